/*
 * Keeps the list of saved files as a JSON array, oldest first, and moves what exceeds the limit
 * into monthly archives. Both ways of changing it, appending and removing, pass through one
 * routine that takes the lock file, reads the list afresh, applies the change and saves. Saving
 * writes the archive before the shortened history. Windows read rows without the lock and hand a
 * row back to have its element removed.
 */
#include "store/history_store.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "platform/lock_path.h"

namespace tulvex::store {

namespace {

// An archive continues in a new part of the month once it is this large, well before the size
// beyond which a store file is not read.
constexpr qint64 kArchivePartBytes = kMaxStoreFileBytes * 3 / 4;
// How far back the archive is looked at for a record already archived.
constexpr std::size_t kKeptRecordsChecked = 2 * kHistoryLimit;

// Null stands for a member that is absent and for an element that is no object, so a hand-edited
// list holding a bare number can be walked without an exception.
Json member(const Json& entry, const char* key)
{
    if (!entry.is_object())
        return nullptr;
    const auto it = entry.find(key);
    return it == entry.end() ? Json(nullptr) : *it;
}

// The list to change: the file's list, or an empty one after setting aside whatever else the
// file held.
Json history_for_change(const QString& history_file)
{
    JsonRead read = read_json_file(history_file);
    if (read.status == JsonRead::Status::Parsed && read.value.is_array())
        return std::move(read.value);
    // A missing file leaves nothing to keep. A damaged one, or valid JSON that is not a list, is
    // renamed first because the save that follows writes to the same path.
    if (read.status != JsonRead::Status::Missing)
        set_aside_keeping_earlier(history_file);
    return Json::array();
}

// Runs `change` on a fresh reading and saves the result, all under the lock, which is released
// when `lock` goes out of scope on return. `change` edits the list in place and must leave it an
// array: save_history writes an empty list for anything else.
template <typename Change>
platform::WriteStatus change_history(const QString& history_file, const QDate& today, const LockTimes& times,
                                     Change change)
{
    // The lock file lies in this folder, so the folder must exist before locking.
    if (!QDir().mkpath(QFileInfo(history_file).absolutePath()))
        return platform::folder_failure(
            QFileInfo(history_file).absolutePath(),
            QStringLiteral("cannot create folder %1")
                .arg(QDir::toNativeSeparators(QFileInfo(history_file).absolutePath())));
    // The lock is a file of its own because each save replaces history.json by a rename.
    const QString lock_path = history_file + QStringLiteral(".lock");
    // QLockFile would wait out its whole time for a folder in its place, then call it busy.
    if (QString in_the_way; !platform::clear_lock_path(lock_path, &in_the_way)) {
        platform::WriteStatus status =
            platform::WriteStatus::failure(in_the_way, platform::WriteCause::InTheWay);
        status.folder = QFileInfo(history_file).absolutePath();
        return status;
    }
    QLockFile lock(lock_path);
    // Stale by age whatever it holds: Qt would otherwise keep an unreadable or foreign-host lock
    // for good.
    lock.setStaleLockTime(times.stale_ms);
    // With the default times, a lock abandoned just before the call turns stale after 5 of the 15
    // seconds and is then taken over. LockFailedError therefore means another holder; other errors
    // mean the lock file could not be made.
    if (!lock.tryLock(times.wait_ms)) {
        if (lock.error() == QLockFile::LockFailedError)
            return platform::WriteStatus::busy(
                QStringLiteral("history.json is being written by another copy of the program"));
        return platform::folder_failure(QFileInfo(history_file).absolutePath(),
                                        QStringLiteral("cannot create the lock file of history.json"),
                                        lock.error() == QLockFile::PermissionError);
    }
    // Read only once the lock is held: a list read earlier could lack a record another copy has
    // just added, and saving it would erase that record.
    Json history = history_for_change(history_file);
    change(history);
    return save_history(history, history_file, today);
}

}  // namespace

// Takes no lock and leaves a damaged file where it is. Writers replace the file by a rename, so a
// reader gets the old list or the new one, not a mixture.
Json load_history(const QString& history_file)
{
    JsonRead read = read_json_file(history_file);
    if (read.status == JsonRead::Status::Parsed && read.value.is_array())
        return std::move(read.value);
    return Json::array();
}

QString history_archive_file(const QString& history_file, const QDate& today)
{
    const QDir folder(QFileInfo(history_file).absolutePath());
    const QString month = today.toString(QStringLiteral("yyyy-MM"));
    // Takes the first part that is absent or still below 3,145,728 bytes (three quarters of 4
    // MiB). When part 1 has reached that size, the name ending in "-2" is tried next.
    for (int part = 1;; ++part) {
        const QString file =
            folder.filePath(part == 1 ? QStringLiteral("history_archive_%1.json").arg(month)
                                      : QStringLiteral("history_archive_%1-%2.json").arg(month).arg(part));
        const QFileInfo info(file);
        if (!info.exists() || info.size() < kArchivePartBytes)
            return file;
    }
}

platform::WriteStatus save_history(const Json& history, const QString& history_file, const QDate& today)
{
    Json kept = Json::array();
    if (history.is_array()) {
        // With 103 elements `skip` is 3: elements 0 to 2 go to the archive and 3 to 102 stay.
        const std::size_t skip = history.size() > kHistoryLimit ? history.size() - kHistoryLimit : 0;
        if (skip > 0) {
            const QString archive_file = history_archive_file(history_file, today);
            JsonRead archive = read_json_file(archive_file);
            if (archive.status != JsonRead::Status::Missing &&
                !(archive.status == JsonRead::Status::Parsed && archive.value.is_array()))
                set_aside_keeping_earlier(archive_file);
            Json archived = archive.status == JsonRead::Status::Parsed && archive.value.is_array()
                                ? std::move(archive.value)
                                : Json::array();
            // A record already at the archive's end was archived by a change whose history could
            // not be written afterwards: it is not archived twice.
            const std::size_t before = archived.size();
            // Only the last 200 archived records are compared: with 250 in the archive the search
            // starts at index 50. `before` is fixed ahead of the loop, so two equal records pushed
            // out together are both archived.
            const std::size_t from = before > kKeptRecordsChecked ? before - kKeptRecordsChecked : 0;
            auto archived_already = [&](const Json& record) {
                for (std::size_t k = from; k < before; ++k)
                    if (archived[k] == record)
                        return true;
                return false;
            };
            for (std::size_t i = 0; i < skip; ++i)
                if (!archived_already(history[i]))
                    archived.push_back(history[i]);
            // Archived first: a failure or a crash here leaves a record twice, never nowhere.
            if (platform::WriteStatus status = write_json_file(archive_file, archived); !status)
                return status;
        }
        for (auto it = history.begin() + static_cast<std::ptrdiff_t>(skip); it != history.end(); ++it)
            kept.push_back(*it);
    }
    return write_json_file(history_file, kept);
}

Json make_history_entry(const QString& created_at, const QString& name, const QString& date,
                        const QString& path, std::int64_t size_bytes, const QString& kind)
{
    // Json keeps members in insertion order, so the order of these assignments is the order in the
    // file.
    Json entry = Json::object();
    entry["created_at"] = created_at.toStdString();
    entry["name"] = name.toStdString();
    entry["date"] = date.toStdString();
    entry["path"] = path.toStdString();
    // Whole KB, rounded down; sizes are never negative.
    entry["size_kb"] = size_bytes / 1024;
    // An empty kind leaves the member out altogether rather than storing an empty string.
    if (!kind.isEmpty())
        entry["kind"] = kind.toStdString();
    return entry;
}

Json make_upload_entry(const QString& created_at, const QString& name, const QString& date,
                       const QString& path, std::int64_t size_bytes, const QString& upload)
{
    Json entry = make_history_entry(created_at, name, date, path, size_bytes);
    entry["upload"] = upload.toStdString();
    return entry;
}

platform::WriteStatus append_history_entry(const Json& entry, const QString& history_file, const QDate& today,
                                           const LockTimes& lock)
{
    return change_history(history_file, today, lock, [&entry](Json& history) { history.push_back(entry); });
}

platform::WriteStatus remove_history_entries(const Json& path, const Json& created_at,
                                             const QString& history_file, const QDate& today,
                                             const LockTimes& lock)
{
    // An element goes only when both members match. The survivors are collected in a new array,
    // since erasing from `history` would disturb the loop over it. When nothing matches, the list
    // is still written back.
    return change_history(history_file, today, lock, [&](Json& history) {
        Json kept = Json::array();
        for (const Json& element : history) {
            if (member(element, "path") != path || member(element, "created_at") != created_at)
                kept.push_back(element);
        }
        history = std::move(kept);
    });
}

std::vector<HistoryRow> load_history_rows(const QString& history_file)
{
    auto text = [](const Json& entry, const char* key) {
        const Json value = member(entry, key);
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    };
    std::vector<HistoryRow> rows;
    for (const Json& entry : load_history(history_file)) {
        HistoryRow row;
        row.created_at = text(entry, "created_at");
        row.name = text(entry, "name");
        row.date = text(entry, "date");
        row.path = text(entry, "path");
        row.kind = text(entry, "kind");
        row.upload = text(entry, "upload");
        // Only whole numbers are shown; a size stored as 12.5 or as text leaves the column empty.
        const Json size = member(entry, "size_kb");
        if (size.is_number_integer() || size.is_number_unsigned())
            row.size_kb = QString::fromStdString(size.dump());
        // JSON text keeps the type apart: the string "5" is stored with its quotes and the number
        // 5 without, so removal compares exactly what the file held.
        row.match = {member(entry, "path").dump(), member(entry, "created_at").dump()};
        rows.push_back(std::move(row));
    }
    return rows;
}

platform::WriteStatus remove_history_row(const HistoryRow& row, const QString& history_file,
                                         const QDate& today)
{
    // Turns the row's JSON text back into values. The last argument makes malformed text yield a
    // discarded value instead of an exception.
    const Json path = Json::parse(row.match.path, nullptr, false);
    const Json created_at = Json::parse(row.match.created_at, nullptr, false);
    return remove_history_entries(path, created_at, history_file, today);
}

}  // namespace tulvex::store
