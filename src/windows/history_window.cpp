/*
 * Lists the newest history records and lets the user open a record's file or folder or delete the
 * record. open_history_window fills one HistoryState, which every button handler shares. Its
 * record vector and the list widget run in parallel: row n of one is row n of the other, and the
 * actions rely on that to find their record. A deletion therefore goes to the history file first
 * and then to both of them.
 */
#include "windows/history_window.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "common/constants.h"
#include "common/window_icon.h"
#include "platform/action_guard.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/write_status.h"
#include "store/history_store.h"

namespace tulvex::windows {

namespace {

// The columns of a row are lined up with spaces, which needs a font of fixed width. When Consolas
// is not installed, the system's own fixed font takes its place.
QFont monospace()
{
    QFont font(QStringLiteral("Consolas"), 9);
    if (!QFontInfo(font).exactMatch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Set again because the system font brings its own size.
    font.setPointSize(9);
    return font;
}

// What the window's actions share: the shown records and the widgets they act on.
struct HistoryState {
    // A copy, so the caller's struct may go away, but the dialogs and shell it points to must
    // outlive the window.
    HistoryWindowContext context;
    std::vector<store::HistoryRow> display_history;
    QWidget* window = nullptr;
    QListWidget* list = nullptr;

    // The index of the chosen record, or -1 when nothing is selected or the row has no record
    // behind it. Callers must test for -1 before they index display_history.
    int selected() const
    {
        const auto rows = list->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return -1;
        const int row = rows.front().row();
        return row < static_cast<int>(display_history.size()) ? row : -1;
    }

    // Does nothing without a selection. A record with no path, or whose file no longer exists,
    // brings up the warning instead.
    void open_file() const
    {
        const int row = selected();
        if (row < 0)
            return;
        const QString path = display_history[static_cast<std::size_t>(row)].path;
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            context.shell->open_path(path);
            return;
        }
        context.dialogs->show_warning(window, QStringLiteral("फ़ाइल नहीं मिली"),
                                      QStringLiteral("यह फ़ाइल हट चुकी है या स्थान बदल गया है।"));
    }

    // Works from the path's text, so the folder opens even when the file itself is gone:
    // "C:/out/a.pdf" gives "C:/out". A folder that does not exist is passed over without a
    // message.
    void open_folder() const
    {
        const int row = selected();
        if (row < 0)
            return;
        const QString path = display_history[static_cast<std::size_t>(row)].path;
        const QString folder = path.isEmpty() ? context.fallback_folder : QFileInfo(path).path();
        if (QFileInfo(folder).isDir())
            context.shell->open_path(folder);
    }

    // The order matters: ask, remove from the file, then update the window. A refusal or a failed
    // write returns early, so the window still shows the record.
    void delete_selected_entry()
    {
        const int row = selected();
        if (row < 0)
            return;
        // The whole record is kept, not its row number, because the window's rows are reversed and
        // limited and do not match positions in the file.
        const store::HistoryRow entry = display_history[static_cast<std::size_t>(row)];
        if (!context.dialogs->ask_yes_no(window, QStringLiteral("रिकॉर्ड हटाएं"),
                                         QStringLiteral("क्या आप '") + entry.name +
                                             QStringLiteral("' का हिस्ट्री रिकॉर्ड हटाना चाहते हैं?")))
            return;
        // A fresh reading under the history's lock, so records made since the window opened (by
        // this program or another copy of it) survive.
        const QDate today = context.now ? context.now().date() : QDate::currentDate();
        // Without a `now` function in the context, the date passed is the system's current one.
        const platform::WriteStatus status = store::remove_history_row(entry, context.history_file, today);
        if (!status) {
            context.dialogs->show_error(window, QStringLiteral("रिकॉर्ड नहीं हटा"),
                                        QStringLiteral("हिस्ट्री (history.json) सेव नहीं हो पाई, रिकॉर्ड नहीं हटाया "
                                                       "गया:\n") +
                                            platform::write_failure_text(status));
            return;
        }
        // takeItem gives up ownership, so the item has to be deleted here. The vector loses the
        // same row next; skipping either step would make later actions hit the neighbouring
        // record. Older records beyond the limit do not move up into the freed place.
        delete list->takeItem(row);
        display_history.erase(display_history.begin() + row);
    }
};

QPushButton* row_button(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    // Room for 12 digits plus 12 pixels, so short captions still give buttons of similar width.
    button->setMinimumWidth(QFontMetrics(button->font()).horizontalAdvance(QChar(u'0')) * 12 + 12);
    return button;
}

}  // namespace

QString history_row_text(const store::HistoryRow& entry)
{
    QString name = entry.name;
    // Counts code points, not UTF-16 units, so a character stored as a surrogate pair counts once.
    // Devanagari vowel signs count separately: "राम" is 3 and gets 15 spaces.
    const qsizetype code_points = name.toUcs4().size();
    if (code_points < 18)
        name += QString(18 - code_points, QChar(u' '));
    const QString separator = QStringLiteral("  |  ");
    return entry.created_at + separator + name + separator + entry.size_kb + QStringLiteral(" KB  |  ") +
           QFileInfo(entry.path).fileName();
}

QWidget* open_history_window(QWidget* owner, const HistoryWindowContext& context)
{
    // Each handler holds a share of the state, so it outlives this function and is freed once the
    // window's connections are gone.
    auto state = std::make_shared<HistoryState>();
    state->context = context;
    const std::vector<store::HistoryRow> history = store::load_history_rows(context.history_file);
    // With 75 records `first` is 15, and the loop copies index 74 down to 15, which is 60 rows.
    // With 60 or fewer it is 0 and all are taken. Reading from the end puts the newest first
    // because new records stand last. Using i - 1 keeps the unsigned counter from passing below
    // zero, even for an empty history.
    const std::size_t first = history.size() > kHistoryRows ? history.size() - kHistoryRows : 0;
    for (std::size_t i = history.size(); i > first; --i)
        state->display_history.push_back(history[i - 1]);

    auto* window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The handlers use this pointer as the parent of their dialogs, so it is set before anything
    // is connected.
    state->window = window;
    apply_stable_icon(window, APP_ICON_FILE);
    window->setWindowTitle(QStringLiteral("पुराने फ़ॉर्म (History)"));
    window->setFixedSize(820, 400);

    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("हाल ही में बने घोषणा-पत्र (डबल-क्लिक करके फ़ाइल खोलें):"), window);
    QFont heading_font(QStringLiteral("Arial"), 12);
    heading_font.setBold(true);
    heading->setFont(heading_font);
    column->addWidget(heading, 0, Qt::AlignLeft);
    column->addSpacing(6);

    state->list = new QListWidget(window);
    state->list->setObjectName(QStringLiteral("history_list"));
    state->list->setFont(monospace());
    // At most one row can be selected, which is why selected() looks only at the first.
    state->list->setSelectionMode(QAbstractItemView::SingleSelection);
    state->list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Items go in by vector order, which sets up the row-for-row match that the actions depend on.
    for (const store::HistoryRow& entry : state->display_history)
        state->list->addItem(history_row_text(entry));
    column->addWidget(state->list, 1);
    column->addSpacing(10);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addStretch(1);
    auto* open_file = row_button(window, QStringLiteral("फ़ाइल खोलें"));
    auto* open_folder = row_button(window, QStringLiteral("फ़ोल्डर खोलें"));
    auto* remove = row_button(window, QStringLiteral("रिकॉर्ड हटाएं"));
    remove->setStyleSheet(QStringLiteral("color: #DC2626;"));
    row->addWidget(open_file);
    row->addWidget(open_folder);
    row->addWidget(remove);
    column->addLayout(row);

    // `state` is captured by value, as a shared pointer; a reference would dangle once this
    // function returns.
    QObject::connect(open_file, &QPushButton::clicked, window,
                     [state] { platform::run_guarded("history_open_file", [&] { state->open_file(); }); });
    // The first press of a double click already selects the row, so open_file finds it through
    // selected().
    QObject::connect(state->list, &QListWidget::itemDoubleClicked, window,
                     [state] { platform::run_guarded("history_open_file", [&] { state->open_file(); }); });
    QObject::connect(open_folder, &QPushButton::clicked, window,
                     [state] { platform::run_guarded("history_open_folder", [&] { state->open_folder(); }); });
    QObject::connect(remove, &QPushButton::clicked, window, [state] {
        platform::run_guarded("delete_selected_entry", [&] { state->delete_selected_entry(); });
    });
    window->show();
    return window;
}

}  // namespace tulvex::windows
