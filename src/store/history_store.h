#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/write_status.h"
#include "store/json_file.h"

namespace tulvex::store {

// The file keeps only the newest entries; older ones move to a monthly archive beside it.
inline constexpr std::size_t kHistoryLimit = 100;

// The history list, oldest first. Empty for a missing, damaged or non-array file; elements are
// passed on unexamined.
Json load_history(const QString& history_file);

// The archive that records pushed out of the history in the month of `today` go to:
// "history_archive_YYYY-MM.json" beside the history file, or, once that has grown to three
// quarters of a readable store file, "history_archive_YYYY-MM-2.json" and so on.
QString history_archive_file(const QString& history_file, const QDate& today);

// Writes the last 100 elements of `history`; the list passed in is not shortened. Elements before
// those are first appended to the month's archive, so no record is dropped (an archive that cannot
// be written leaves the history file untouched). Takes no lock: callers that read, change and
// write hold one (the functions below do).
platform::WriteStatus save_history(const Json& history, const QString& history_file, const QDate& today);

// One record of a saved declaration, members in their stored order; "kind" only for a letter kind
// other than the general declaration, so its records keep the form they always had.
Json make_history_entry(const QString& created_at, const QString& name, const QString& date,
                        const QString& path, std::int64_t size_bytes, const QString& kind = {});

// One record of a file made for an upload: the same members as a declaration's, then "upload",
// what the file is for ("document", "photo" or "signature"). Readers that know only declarations
// see an ordinary record.
Json make_upload_entry(const QString& created_at, const QString& name, const QString& date,
                       const QString& path, std::int64_t size_bytes, const QString& upload);

// A history element as a window shows it: members that are missing or of another type show as
// empty text, whatever a hand-edited file holds. `match` identifies the element for removal.
struct HistoryRow {
    QString created_at;
    QString name;
    QString date;
    QString path;
    QString size_kb;  // the whole number as text
    QString kind;     // the letter kind's id; empty for the general declaration (and older records)
    QString upload;   // what an upload's file is for; empty for a declaration
    struct Match {
        std::string path;  // the stored members as JSON text ("null" when absent)
        std::string created_at;
    } match;
};

// The history's elements as rows, oldest first.
std::vector<HistoryRow> load_history_rows(const QString& history_file);

// Removes the elements `row` matches (see remove_history_entries).
platform::WriteStatus remove_history_row(const HistoryRow& row, const QString& history_file,
                                         const QDate& today);

// How the history's lock file is waited for. A record is written under the lock in well under a
// second, even on a loaded machine: a lock older than `stale_ms` is left over (a power cut, a
// crash, another PC on a synced desktop) whatever it holds, and `wait_ms` is long enough for a
// lock made just before to become stale.
struct LockTimes {
    int stale_ms = 5000;
    int wait_ms = 15000;
};

// Appends one entry. Runs under the history's lock file, so two running copies of the program
// never lose each other's records. A file that is damaged or holds something other than a list is
// first set aside (an earlier set-aside copy is kept), so an operator's records are never
// silently replaced.
platform::WriteStatus append_history_entry(const Json& entry, const QString& history_file, const QDate& today,
                                           const LockTimes& lock = {});

// Removes every element whose "path" and "created_at" equal the given ones (an absent member
// counts as null), from a fresh reading and under the lock, with the same care for damaged files.
platform::WriteStatus remove_history_entries(const Json& path, const Json& created_at,
                                             const QString& history_file, const QDate& today,
                                             const LockTimes& lock = {});

}  // namespace tulvex::store
