#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

#include "store/history_store.h"

class QWidget;

namespace tulvex::platform {
class Dialogs;
class Shell;
}  // namespace tulvex::platform

namespace tulvex::windows {

// How many of the newest records the window lists.
inline constexpr std::size_t kHistoryRows = 60;

// The row text of one history element: time, name padded to 18 code points (never cut), size in
// KB and file name, joined by "  |  ". Missing members or members of another type show as empty.
QString history_row_text(const store::HistoryRow& entry);

struct HistoryWindowContext {
    platform::Dialogs* dialogs = nullptr;
    platform::Shell* shell = nullptr;
    QString history_file;
    QString fallback_folder;         // the output folder, for records without a path
    std::function<QDateTime()> now;  // dates the archive of records pushed out by a deletion
};

// Opens a History window owned by `owner`: the newest 60 records, newest first, with open file
// (also by double click), open folder and delete record.
QWidget* open_history_window(QWidget* owner, const HistoryWindowContext& context);

}  // namespace tulvex::windows
