/*
 * Lists the latest history records in a table that can be sorted and filtered, and opens a
 * record's file or folder or removes the record. The records are read once, when the window is
 * made, and each row's time cell carries its record's index, so sorting and removing rows do not
 * break the link. The filter only hides rows and then moves the selection to one still shown.
 * Buttons, double click and keys lead to the same three actions, which get their record from
 * `selected`.
 */
#include "gui/history_window.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

#include "common/ui_font.h"
#include "form/date_format.h"
#include "form/text.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/write_status.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

// The values are the table's column numbers, in the order of the header labels; `kColumns` is
// their count and must stay last.
enum Column { kTime, kName, kLetter, kSize, kFile, kColumns };
// Where a cell keeps the value it sorts by, and the first cell of a row its record's index.
constexpr int kSortRole = Qt::UserRole;
// The index travels with its cell when rows are sorted, which the row number does not.
constexpr int kRecordRole = Qt::UserRole + 1;

// Sorts by its sort value when both cells have one (times, sizes), otherwise by text.
class Cell final : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // The table calls this when it sorts a column. By number 95 KB comes before 120 KB; by text
    // "120" would come first. Names and files have no sort value and follow the rules of the
    // operator's language.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(kSortRole), theirs = other.data(kSortRole);
        if (mine.isValid() && theirs.isValid())
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        return text().localeAwareCompare(other.text()) < 0;
    }
};

// Made without a parent: the table owns it once it is set there. The flags leave out editing.
// Without a sort value the role stays unset, which makes the cell sort by text.
Cell* cell(const QString& text, const QVariant& sort_value = {})
{
    auto* item = new Cell(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (sort_value.isValid())
        item->setData(kSortRole, sort_value);
    return item;
}

QPushButton* row_button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    // Keeps Enter in the filter field from pressing one of these buttons.
    button->setAutoDefault(false);
    button->setMinimumWidth(QFontMetrics(button->font()).horizontalAdvance(QChar(u'0')) * 12 + 12);
    return button;
}

bool is_enter(const QKeyEvent* key)
{
    // Return is the main key, Enter the one on the number pad.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

HistoryWindow::HistoryWindow(QWidget* owner, HistoryWindowContext context)
    : QDialog(owner), context_(std::move(context))
{
    QWidget* content = set_up_window(this, "history_window", words::history(), QSize(900, 400));

    const std::vector<store::HistoryRow> history = store::load_history_rows(context_.history_file);
    // Only the last `kHistoryRows` records are taken, the file's last one first. With five records
    // and a limit of three, `first` is 2 and records 4, 3 and 2 are added. The comparison keeps
    // the unsigned subtraction from wrapping for a shorter history, and counting with `i - 1` does
    // the same for the loop.
    const std::size_t first = history.size() > kHistoryRows ? history.size() - kHistoryRows : 0;
    for (std::size_t i = history.size(); i > first; --i) records_.push_back(history[i - 1]);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(0);
    auto* top = new QHBoxLayout();
    QLabel* heading = make_label(this, words::history_heading(), arial(12, true));
    top->addWidget(heading, 1, Qt::AlignLeft);
    const QString filter_text = words::history_filter();
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("history_filter"));
    filter_->setAccessibleName(filter_text);
    filter_->setPlaceholderText(words::history_filter_hint());
    filter_->setClearButtonEnabled(true);
    filter_->setFixedWidth(240);
    top->addWidget(filter_);
    column->addLayout(top);
    column->addSpacing(6);

    table_ = new QTableWidget(static_cast<int>(records_.size()), kColumns, this);
    table_->setObjectName(QStringLiteral("history_table"));
    table_->setAccessibleName(words::history());
    table_->setHorizontalHeaderLabels({words::history_column_time(), words::history_column_name(),
                                       words::letter(), words::history_column_size(),
                                       words::history_column_file()});
    // Whole rows, one at a time: `selected` and the removal look only at the front of the selected
    // rows.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the buttons instead of going from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Filled while sorting is still off; with it on, setting a cell could move its row and the
    // next cells would land in another record's row. Every cell is set, so the filter can read
    // them without a null check.
    for (int r = 0; r < static_cast<int>(records_.size()); ++r) {
        const store::HistoryRow& record = records_[static_cast<std::size_t>(r)];
        const auto created = form::parse_date(QStringLiteral("%d-%m-%Y %H:%M"), record.created_at);
        // A time or size that cannot be read sorts below every real one.
        Cell* time = cell(record.created_at,
                          created ? created->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
        // `selected` reads the index from this column, so it has to stay on the time cell.
        time->setData(kRecordRole, r);
        table_->setItem(r, kTime, time);
        table_->setItem(r, kName, cell(record.name));
        // A kind no longer installed is named by its id; an upload's file by what it is for.
        table_->setItem(r, kLetter,
                        cell(record.upload.isEmpty() ? context_.kind_titles.value(record.kind, record.kind)
                                                     : words::upload_title(record.upload)));
        bool whole = false;
        // `whole` is false for an empty or broken size, and for one such as "12.5". That cell
        // still shows its text but sorts as -1, below a real size of 0.
        const qlonglong kb = record.size_kb.toLongLong(&whole);
        table_->setItem(r, kSize,
                        cell(record.size_kb.isEmpty() ? QString() : record.size_kb + QStringLiteral(" KB"),
                             whole ? kb : qlonglong{-1}));
        table_->item(r, kSize)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the file's name is shown, so the filter does not match folders; the full path stays
        // in the record.
        table_->setItem(r, kFile, cell(QFileInfo(record.path).fileName()));
    }
    // The file's own order (newest first) until the operator sorts by a column.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    // Turning sorting on sorts at once by the column the header marks, so the mark has to be taken
    // away first.
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setSectionResizeMode(kTime, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kLetter, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(kSize, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(kFile, QHeaderView::Stretch);
    // The newest record is selected, and with the focus given to the table at the end, Enter opens
    // its file straight away.
    if (table_->rowCount() > 0)
        table_->selectRow(0);
    // Brings Enter and Delete to `eventFilter` before the table handles them.
    table_->installEventFilter(this);
    column->addWidget(table_, 1);
    column->addSpacing(10);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addStretch(1);
    QPushButton* open_file_button = row_button(this, words::open_file(), "open_file_button");
    QPushButton* open_folder_button = row_button(this, words::open_folder(), "open_folder_button");
    QPushButton* remove_button = row_button(this, words::remove_record(), "remove_record_button");
    row->addWidget(open_file_button);
    row->addWidget(open_folder_button);
    row->addWidget(remove_button);
    column->addLayout(row);

    connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::set_filter);
    connect(open_file_button, &QPushButton::clicked, this,
            [this] { platform::run_guarded("history_open_file", [this] { open_file(); }); });
    connect(table_, &QTableWidget::itemDoubleClicked, this,
            [this] { platform::run_guarded("history_open_file", [this] { open_file(); }); });
    connect(open_folder_button, &QPushButton::clicked, this,
            [this] { platform::run_guarded("history_open_folder", [this] { open_folder(); }); });
    connect(remove_button, &QPushButton::clicked, this,
            [this] { platform::run_guarded("delete_selected_entry", [this] { delete_selected_entry(); }); });
    setTabOrder(filter_, table_);
    setTabOrder(table_, open_file_button);
    setTabOrder(open_file_button, open_folder_button);
    setTabOrder(open_folder_button, remove_button);
    table_->setFocus(Qt::OtherFocusReason);
}

void HistoryWindow::set_filter(const QString& text)
{
    // Both sides go through the same key function, so they are compared in the same form. A row
    // stays when the name, letter or file column contains the text; time and size are not
    // searched. An empty key shows all rows.
    const QString wanted = form::search_key(text);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const bool shown = wanted.isEmpty() ||
                           form::search_key(table_->item(r, kName)->text()).contains(wanted) ||
                           form::search_key(table_->item(r, kLetter)->text()).contains(wanted) ||
                           form::search_key(table_->item(r, kFile)->text()).contains(wanted);
        table_->setRowHidden(r, !shown);
    }
    // The selection follows what is shown, so an action never acts on a hidden record.
    const auto selected_rows = table_->selectionModel()->selectedRows();
    // A selected row that is still shown stays selected while the operator types. Otherwise the
    // first shown row, in the table's present order, takes its place.
    if (selected_rows.isEmpty() || table_->isRowHidden(selected_rows.front().row())) {
        // Done before the search, so that with no match at all nothing stays selected and the
        // actions do nothing.
        table_->clearSelection();
        for (int r = 0; r < table_->rowCount(); ++r) {
            if (!table_->isRowHidden(r)) {
                table_->selectRow(r);
                break;
            }
        }
    }
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (is_enter(key)) {
            platform::run_guarded("history_open_file", [this] { open_file(); });
            // Used up here, so that Enter does not go on to the table or the dialog.
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            platform::run_guarded("delete_selected_entry", [this] { delete_selected_entry(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The one way from the table to a record, null when nothing usable is selected. The pointer goes
// into `records_`, which is not changed after the constructor, so it stays valid while a question
// is on screen.
const store::HistoryRow* HistoryWindow::selected() const
{
    const auto rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty() || table_->isRowHidden(rows.front().row()))
        return nullptr;
    // The row number would be wrong after sorting: record 4 may stand in row 0, and its cell still
    // says 4.
    const int index = table_->item(rows.front().row(), kTime)->data(kRecordRole).toInt();
    return &records_[static_cast<std::size_t>(index)];
}

void HistoryWindow::open_file()
{
    const store::HistoryRow* record = selected();
    if (record == nullptr)
        return;
    // The file may have been moved or deleted since it was recorded, so it is looked for at the
    // time of opening; a record without a path gets the same warning.
    if (!record->path.isEmpty() && QFileInfo::exists(record->path)) {
        context_.shell->open_path(record->path);
        return;
    }
    context_.dialogs->show_warning(this, words::file_not_found_title(), words::file_moved());
}

void HistoryWindow::open_folder()
{
    const store::HistoryRow* record = selected();
    if (record == nullptr)
        return;
    // The folder comes from the recorded path alone, so it opens even when the file itself is
    // gone. The fallback is for a record without a path. When the folder is not there, nothing
    // opens.
    const QString folder = record->path.isEmpty() ? context_.fallback_folder : QFileInfo(record->path).path();
    if (QFileInfo(folder).isDir())
        context_.shell->open_path(folder);
}

// The history file is changed first and the table only after that succeeded, so a failed write
// leaves the row in place and the window still agrees with the file.
void HistoryWindow::delete_selected_entry()
{
    const store::HistoryRow* record = selected();
    if (record == nullptr)
        return;
    if (!context_.dialogs->ask_yes_no(
            this, words::remove_record(),
            words::remove_record_question_start() + record->name + words::remove_record_question_end()))
        return;
    // A fresh reading under the history's lock, so records made since the window opened (by this
    // program or another copy of it) survive.
    const QDate today = context_.now().date();
    // The record itself is passed, not its index: the window's order is reversed and may hold only
    // the latest part, so its positions are not the file's.
    const platform::WriteStatus status = store::remove_history_row(*record, context_.history_file, today);
    if (!status) {
        context_.dialogs->show_error(this, words::record_not_removed_title(),
                                     words::record_not_removed() + words::explain(status));
        return;
    }
    // The row in the table's present order, which after sorting differs from the record's index.
    const int row = table_->selectionModel()->selectedRows().front().row();
    // Only the table's row goes. The record stays in `records_`, because the other rows hold
    // indexes into it: taking out record 2 would make a row that holds 4 point at the wrong one.
    table_->removeRow(row);
    // Run again for its second half, which selects a shown row if the removal left none selected
    // or a hidden one.
    set_filter(filter_->text());
}

}  // namespace tulvex::gui
