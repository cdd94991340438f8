#include "store/json_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

#include "platform/system_paths.h"

namespace tulvex::store {

namespace {

// Deeper documents are refused before parsing: writing them back would recurse once per level.
constexpr int kMaxDepth = 512;

bool nesting_within_limit(const QByteArray& bytes)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

JsonRead read_json_file(const QString& path)
{
    JsonRead result;
    if (!QFileInfo::exists(path))
        return result;

    result.status = JsonRead::Status::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;
    if (bytes.startsWith("\xEF\xBB\xBF") || !nesting_within_limit(bytes))
        return result;

    // The parser checks that every string is well-formed UTF-8; bytes outside strings must be
    // JSON syntax anyway.
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return result;
    result.status = JsonRead::Status::Parsed;
    result.value = std::move(value);
    return result;
}

QByteArray to_file_bytes(const Json& value)
{
    const std::string text = value.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

bool write_json_file(const QString& path, const Json& value)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray bytes = to_file_bytes(value);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void set_aside_broken(const QString& path)
{
    std::error_code ignored;
    // std::filesystem::rename replaces an existing target on both platforms.
    std::filesystem::rename(platform::to_fs_path(path), platform::to_fs_path(path + QStringLiteral(".broken")), ignored);
}

}  // namespace tulvex::store
