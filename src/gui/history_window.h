#pragma once

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>
#include <vector>

#include "store/history_store.h"

class QLineEdit;
class QTableWidget;

namespace tulvex::platform {
class Dialogs;
class Shell;
}  // namespace tulvex::platform

namespace tulvex::gui {

// How many of the newest records the window lists.
inline constexpr std::size_t kHistoryRows = 60;

struct HistoryWindowContext {
    platform::Dialogs* dialogs = nullptr;
    platform::Shell* shell = nullptr;
    QString history_file;
    QString fallback_folder;         // the output folder, for records without a path
    std::function<QDateTime()> now;  // required: dates the archive of records pushed out by a deletion
    // Each letter kind's title by the id a record names; a record without a kind is listed under
    // the empty id.
    QMap<QString, QString> kind_titles;
};

// The History window: the newest 60 records in a table (date and time, name, letter kind or what an
// upload is for, size, file), newest first, sortable by any column and narrowed by a filter on name, letter
// or file. The selected record's file opens by double click, Enter or the button; its folder opens, and the
// record can be removed.
class HistoryWindow final : public QDialog {
    Q_OBJECT
public:
    HistoryWindow(QWidget* owner, HistoryWindowContext context);

    // Shows only the records whose name, letter kind or file name contains `text` (any letter case).
    void set_filter(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The shown record of the selected row; nullptr when none is selected.
    const store::HistoryRow* selected() const;
    void open_file();
    void open_folder();
    void delete_selected_entry();

    HistoryWindowContext context_;
    std::vector<store::HistoryRow> records_;  // newest first; rows point into it by index
    QTableWidget* table_ = nullptr;
    QLineEdit* filter_ = nullptr;
};

}  // namespace tulvex::gui
