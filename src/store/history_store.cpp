#include "store/history_store.h"

namespace tulvex::store {

Json load_history(const QString& history_file)
{
    JsonRead read = read_json_file(history_file);
    if (read.status == JsonRead::Status::Parsed && read.value.is_array())
        return std::move(read.value);
    return Json::array();
}

bool save_history(const Json& history, const QString& history_file)
{
    Json kept = Json::array();
    if (history.is_array()) {
        const std::size_t skip = history.size() > kHistoryLimit ? history.size() - kHistoryLimit : 0;
        for (auto it = history.begin() + static_cast<std::ptrdiff_t>(skip); it != history.end(); ++it)
            kept.push_back(*it);
    }
    return write_json_file(history_file, kept);
}

Json make_history_entry(const QString& created_at, const QString& name, const QString& date,
                        const QString& path, std::int64_t size_bytes)
{
    Json entry = Json::object();
    entry["created_at"] = created_at.toStdString();
    entry["name"] = name.toStdString();
    entry["date"] = date.toStdString();
    entry["path"] = path.toStdString();
    // Whole KB, rounded down; sizes are never negative.
    entry["size_kb"] = size_bytes / 1024;
    return entry;
}

bool append_history_entry(const Json& entry, const QString& history_file)
{
    JsonRead read = read_json_file(history_file);
    Json history = Json::array();
    if (read.status == JsonRead::Status::Damaged)
        set_aside_broken(history_file);
    else if (read.status == JsonRead::Status::Parsed && read.value.is_array())
        history = std::move(read.value);
    history.push_back(entry);
    return save_history(history, history_file);
}

}  // namespace tulvex::store
