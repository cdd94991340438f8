#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include "platform/write_status.h"

namespace tulvex::store {

using Json = nlohmann::ordered_json;

// The settings and history files are a few KB; anything larger than this is not ours and is set
// aside unread, so a hostile file cannot hold up the start or exhaust memory.
inline constexpr qint64 kMaxStoreFileBytes = 4 * 1024 * 1024;

// What reading a JSON file gave.
struct JsonRead {
    enum class Status {
        Missing,  // no file at the path
        Damaged,  // present, but not a regular file, too large, unreadable, not UTF-8 or not JSON
        Parsed,   // `value` holds the document
    };
    Status status = Status::Missing;
    Json value;
};

// Reads a whole UTF-8 JSON document. A byte-order mark counts as damage: the files are written
// without one, so its presence means a foreign editor rewrote the file. Never opens anything but a
// regular file (a FIFO would block the reader).
JsonRead read_json_file(const QString& path);

// Parses JSON in time linear in its size, keeping the order of object members (the first place of
// a repeated key, its last value), at most 512 levels deep. nullopt for anything that is not JSON.
std::optional<Json> parse_json(const QByteArray& bytes);

// The stored byte format: two-space indent, `"key": value`, non-ASCII as itself, `{}` and `[]`
// for empty containers, no newline at the end.
QByteArray to_file_bytes(const Json& value);

// Writes the document whole through a temporary file and a rename, creating missing parent
// folders. Every byte is flushed and checked before the rename, so a full disk or a crash leaves
// the previous file untouched.
platform::WriteStatus write_json_file(const QString& path, const Json& value);

// Moves a damaged file aside to `path` + ".broken", replacing an older one. Errors are ignored:
// the caller goes on and writes fresh content over the original.
void set_aside_broken(const QString& path);

// Like set_aside_broken, but an earlier ".broken" copy is kept: the new one gets the first free
// name of ".broken", ".broken-2", ".broken-3", ...
void set_aside_keeping_earlier(const QString& path);

}  // namespace tulvex::store
