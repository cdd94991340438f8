#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace tulvex::store {

using Json = nlohmann::ordered_json;

// What reading a JSON file gave.
struct JsonRead {
    enum class Status {
        Missing,  // no file at the path
        Damaged,  // present, but it could not be opened, was not UTF-8 or was not JSON
        Parsed,   // `value` holds the document
    };
    Status status = Status::Missing;
    Json value;
};

// Reads a whole UTF-8 JSON document. A byte-order mark counts as damage: the files are written
// without one, so its presence means a foreign editor rewrote the file.
JsonRead read_json_file(const QString& path);

// The stored byte format: two-space indent, `"key": value`, non-ASCII as itself, `{}` and `[]`
// for empty containers, no newline at the end.
QByteArray to_file_bytes(const Json& value);

// Writes the document whole through a temporary file and a rename, creating missing parent
// folders, so a crash or a full disk never leaves a truncated file. False on any failure.
bool write_json_file(const QString& path, const Json& value);

// Moves a damaged file aside to `path` + ".broken", replacing an older one. Errors are ignored:
// the caller goes on and writes fresh content over the original.
void set_aside_broken(const QString& path);

}  // namespace tulvex::store
