#include "store/json_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/system_paths.h"

namespace tulvex::store {

namespace {

// Deeper documents are refused: writing them back would recurse once per level.
constexpr std::size_t kMaxDepth = 512;

// Builds an ordered document. nlohmann's own ordered parser looks every key up by a linear search
// of its object, which makes a file of many keys quadratic; here each open object keeps an index
// of its keys.
class OrderedBuilder final : public nlohmann::json_sax<Json> {
public:
    Json root;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return put(Json(value)); }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        Frame& frame = stack_.back();
        Json::object_t::Container& members = *frame.container->get_ptr<Json::object_t*>();
        const auto [it, inserted] = frame.keys.try_emplace(name, members.size());
        if (inserted)
            members.emplace_back(std::move(name), Json());
        pending_ = &members[it->second].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    struct Frame {
        Json* container;
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Where the next value goes: the root, the pending member of an object, or the end of an array.
    Json* slot()
    {
        if (stack_.empty())
            return &root;
        Json* container = stack_.back().container;
        if (container->is_array()) {
            container->get_ptr<Json::array_t*>()->emplace_back();
            return &container->get_ptr<Json::array_t*>()->back();
        }
        return pending_;
    }

    bool put(Json value)
    {
        *slot() = std::move(value);
        return true;
    }

    bool open(Json empty)
    {
        if (stack_.size() >= kMaxDepth)
            return false;
        Json* target = slot();
        *target = std::move(empty);
        // A container stays at its place while it is open: its parent grows only after it closes.
        stack_.push_back({target, {}});
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
    Json* pending_ = nullptr;
};

}  // namespace

std::optional<Json> parse_json(const QByteArray& bytes)
{
    OrderedBuilder builder;
    // The parser checks that every string is well-formed UTF-8; bytes outside strings must be
    // JSON syntax anyway.
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::json,
                         /*strict=*/true))
        return std::nullopt;
    return std::move(builder.root);
}

JsonRead read_json_file(const QString& path)
{
    JsonRead result;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return result;

    result.status = JsonRead::Status::Damaged;
    if (!platform::is_regular_file(path))
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.read(kMaxStoreFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxStoreFileBytes)
        return result;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return result;
    auto value = parse_json(bytes);
    if (!value)
        return result;
    result.status = JsonRead::Status::Parsed;
    result.value = std::move(*value);
    return result;
}

QByteArray to_file_bytes(const Json& value)
{
    const std::string text = value.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

platform::WriteStatus write_json_file(const QString& path, const Json& value)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return platform::folder_failure(
            folder, QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    const QByteArray bytes = to_file_bytes(value);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return platform::status_after_write(file, folder, bytes.size());
    // Qt 6.4's commit() renames the temporary file into place even when the buffered bytes could
    // not all be written (ENOSPC at the final flush), so the flush is checked here first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const platform::WriteStatus status = platform::status_after_write(file, folder, bytes.size());
        file.cancelWriting();
        return status;
    }
    if (!file.commit())
        return platform::status_after_write(file, folder, bytes.size());
    return {};
}

void set_aside_broken(const QString& path)
{
    std::error_code ignored;
    // std::filesystem::rename replaces an existing target on both platforms.
    std::filesystem::rename(platform::to_fs_path(path),
                            platform::to_fs_path(path + QStringLiteral(".broken")), ignored);
}

void set_aside_keeping_earlier(const QString& path)
{
    QString target = path + QStringLiteral(".broken");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".broken-%1").arg(n);
    std::error_code ignored;
    std::filesystem::rename(platform::to_fs_path(path), platform::to_fs_path(target), ignored);
}

}  // namespace tulvex::store
