// The History window (listing, open, folder, delete) and the About window.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "app/tulvex_app.h"
#include "common/build_info.h"
#include "common/constants.h"
#include "gui/about_window.h"
#include "gui/history_window.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/json_compare.h"

using tulvex::store::Json;

namespace {

// Builds a record in the form the history file stores. path is only text here: no file is created
// for it, so a test that needs one has to write it. The "date" member is the same in every record
// and appears in no column; the table shows created_at.
Json entry(const QString& created_at, const QString& name, const QString& path, int kb = 50,
           const char* kind = nullptr)
{
    Json e = Json::object();
    e["created_at"] = created_at.toStdString();
    e["name"] = name.toStdString();
    e["date"] = "05-03-2026";
    e["path"] = path.toStdString();
    e["size_kb"] = kb;
    // Without a kind the member is left out altogether, and the window lists such a record as a
    // general declaration.
    if (kind != nullptr)
        e["kind"] = kind;
    return e;
}

// Titles expected in the letter column. They hold both languages, which is why the filter can find
// a letter by its Hindi or its English name.
const QString kGeneralTitle = QStringLiteral("सामान्य स्व-घोषणा (General declaration)");
const QString kIncomeTitle = QStringLiteral("आय स्व-घोषणा (Income declaration)");

// Finds a button by its visible text, so a label changed in the window has to be changed in these
// tests too.
QPushButton* button(QWidget* window, const QString& text)
{
    return tulvex::testing::child_with_text<QPushButton>(window, text);
}

}  // namespace

// Checks the History and About windows against a history file that a test writes itself. The usual
// order is write_history(), start(), open_history() and then table_of(), with the file written
// first so that the window has something to load. Actions are judged by what reaches dialogs_ and
// shell_ and by what the history file holds afterwards. The file keeps the oldest record first and
// the table shows the newest first, so row numbers run opposite to the order in which the records
// are written.
class TestHistoryAbout : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start()
    {
        tulvex::AppServices services = base_services();
        create_app(std::move(services));
    }

    // The day passed to save_history() is fixed, so the result doesn't depend on when the tests
    // run. QVERIFY returns only from this helper; a failure is recorded, but the calling test
    // carries on.
    void write_history(const Json& list)
    {
        QVERIFY(tulvex::store::save_history(list, paths_.history_file, QDate(2026, 3, 5)));
    }

    // Opens the window the way the program does and then looks for it among the top-level widgets
    // by its title. The visibility check matters because a closed window can still be in that
    // list. Returns null if none is showing.
    QWidget* open_history()
    {
        app_->open_history_window();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("इतिहास (History)") && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Only builds a path inside the certificate folder; it neither creates nor checks the file.
    QString out(const QString& name) const { return QDir(paths_.cert_dir).filePath(name); }

private slots:
    // Prepares a home folder but doesn't build the application, so a test can write its history
    // file before calling start().
    void init() { QVERIFY(fresh_home()); }

    void cleanup() { close_app(); }

    // This and the two helpers below stand among the private slots, but Qt Test runs only slots
    // without arguments as tests, so they aren't taken for test functions.
    QTableWidget* table_of(QWidget* window) const
    {
        return window->findChild<QTableWidget*>(QStringLiteral("history_table"));
    }

    // The texts of a row's cells.
    static QStringList cells(QTableWidget* table, int row)
    {
        QStringList texts;
        // item() returns null for a cell that was never filled, so this relies on the window
        // setting an item in every column, with empty text where it has nothing to show.
        for (int c = 0; c < table->columnCount(); ++c) texts << table->item(row, c)->text();
        return texts;
    }

    // The names column from top to bottom, hidden rows left out.
    static QStringList shown_names(QTableWidget* table)
    {
        QStringList names;
        for (int r = 0; r < table->rowCount(); ++r)
            if (!table->isRowHidden(r))
                names << table->item(r, 1)->text();
        return names;
    }

    // Each element is raw JSON text, because some rows hold things entry() can't produce, such as
    // wrong member types or a bare number. The expected texts follow the columns: time, name,
    // letter, size and the file name without its folder.
    void cells_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("record")
            << QByteArray(
                   R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/a.jpeg", "size_kb": 61})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"), kGeneralTitle,
                           QStringLiteral("61 KB"), QStringLiteral("a.jpeg")};
        QTest::newRow("a letter kind")
            << QByteArray(
                   R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/a.jpeg", "size_kb": 61,)"
                   R"( "kind": "income"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"), kIncomeTitle,
                           QStringLiteral("61 KB"), QStringLiteral("a.jpeg")};
        // A kind without a known title is shown by its raw name, so the record stays recognisable
        // instead of passing for a general declaration.
        QTest::newRow("a kind no longer installed")
            << QByteArray(
                   R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/a.jpeg", "size_kb": 61,)"
                   R"( "kind": "pension"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"),
                           QStringLiteral("pension"), QStringLiteral("61 KB"), QStringLiteral("a.jpeg")};
        // An upload's file is shown as what it is for, never under the declaration's title.
        QTest::newRow("a document upload")
            << QByteArray(
                   R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/r_document_1.jpeg", "size_kb": 88,)"
                   R"( "upload": "document"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"),
                           QStringLiteral("दस्तावेज़ (Document)"), QStringLiteral("88 KB"),
                           QStringLiteral("r_document_1.jpeg")};
        QTest::newRow("a photograph")
            << QByteArray(R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/r_photo.jpeg",)"
                          R"( "size_kb": 31, "upload": "photo"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"),
                           QStringLiteral("फ़ोटो (Photo)"), QStringLiteral("31 KB"),
                           QStringLiteral("r_photo.jpeg")};
        QTest::newRow("a signature")
            << QByteArray(
                   R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/r_signature.jpeg",)"
                   R"( "size_kb": 9, "upload": "signature"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"),
                           QStringLiteral("हस्ताक्षर (Signature)"), QStringLiteral("9 KB"),
                           QStringLiteral("r_signature.jpeg")};
        // The same rule for uploads: an unknown purpose appears as it is stored.
        QTest::newRow("an upload this program does not know")
            << QByteArray(R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/r_caste.jpeg",)"
                          R"( "size_kb": 9, "upload": "caste_certificate"})")
            << QStringList{QStringLiteral("05-03-2026 14:07"), QStringLiteral("राम"),
                           QStringLiteral("caste_certificate"), QStringLiteral("9 KB"),
                           QStringLiteral("r_caste.jpeg")};
        // An element that isn't an object still gets a row, with empty cells and the general
        // title, so it can be seen and doesn't stop the listing.
        QTest::newRow("not a record")
            << QByteArray("5") << QStringList{QString(), QString(), kGeneralTitle, QString(), QString()};
        // Each member has a type the window doesn't expect. It must be treated as absent and not
        // converted: the string "7" doesn't become "7 KB", and the number 5 as a kind falls back
        // to the general title.
        QTest::newRow("wrong member types")
            << QByteArray(
                   R"({"created_at": 3, "name": ["x"], "path": null, "size_kb": "7", "kind": 5, "upload": 2})")
            << QStringList{QString(), QString(), kGeneralTitle, QString(), QString()};
    }

    void cells()
    {
        QFETCH(QByteArray, element);
        QFETCH(QStringList, texts);
        // Written straight to disk, bypassing save_history(), so the window meets exactly these
        // bytes.
        QVERIFY(tulvex::testing::write_bytes(paths_.history_file, "[" + element + "]"));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(cells(table, 0), texts);
    }

    // The window lists at most 60 records; the rows lie above that limit, below it and at zero.
    void newest_sixty_newest_first_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("100 entries") << 100 << 60;
        QTest::newRow("3 entries") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
    }

    void newest_sixty_newest_first()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        Json list = Json::array();
        // The number in each record is its place in the file, so the texts in the table show which
        // records were picked and in what order.
        for (int i = 0; i < count; ++i)
            list.push_back(entry(QStringLiteral("t%1").arg(i), QStringLiteral("N%1").arg(i),
                                 out(QStringLiteral("%1.jpeg").arg(i))));
        write_history(list);
        start();
        QWidget* window = open_history();
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(900, 400));
        QTableWidget* table = table_of(window);
        QCOMPARE(table->rowCount(), rows);
        // Of 100 records the top row is t99 and the bottom one is t40, since 100 - 60 = 40. Of 3
        // records they are t2 and t0. An empty list has no cells to read, so the check is skipped.
        if (rows > 0) {
            QCOMPARE(cells(table, 0).mid(0, 2), (QStringList{QStringLiteral("t%1").arg(count - 1),
                                                             QStringLiteral("N%1").arg(count - 1)}));
            QCOMPARE(table->item(rows - 1, 0)->text(), QStringLiteral("t%1").arg(count - rows));
        }
        // Nothing selected: every action does nothing.
        table->clearSelection();
        button(window, QStringLiteral("फ़ाइल खोलें"))->click();
        button(window, QStringLiteral("रिकॉर्ड हटाएँ"))->click();
        // Enter is the keyboard way to open a record, so it too must do nothing without a
        // selection.
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(dialogs_.shown.isEmpty());
        QVERIFY(shell_.opened.isEmpty());
    }

    // Mixes Devanagari and Latin names of different widths, which would push the later columns out
    // of line if a row were laid out as a single text.
    void hindi_names_keep_the_columns_aligned()
    {
        write_history(Json::array({entry(QStringLiteral("01-03-2026 10:20"), QStringLiteral("सुनीता देवी"),
                                         out(QStringLiteral("a.jpeg"))),
                                   entry(QStringLiteral("02-03-2026 11:21"), QStringLiteral("मोहम्मद आरिफ़"),
                                         out(QStringLiteral("b.jpeg"))),
                                   entry(QStringLiteral("03-03-2026 12:22"), QStringLiteral("Ram"),
                                         out(QStringLiteral("c.jpeg")))}));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        // Each value sits in its own column, whose left edge is the same in every row.
        for (int c = 0; c < table->columnCount(); ++c) {
            // Row 0 sets the left edge for the column and the other rows must match it.
            // visualItemRect() gives positions as they are drawn, after the columns have been laid
            // out.
            const int left = table->visualItemRect(table->item(0, c)).left();
            for (int r = 1; r < table->rowCount(); ++r)
                QCOMPARE(table->visualItemRect(table->item(r, c)).left(), left);
        }
        QCOMPARE(shown_names(table), (QStringList{QStringLiteral("Ram"), QStringLiteral("मोहम्मद आरिफ़"),
                                                  QStringLiteral("सुनीता देवी")}));
        // 50 is the default size in entry(), shown with its unit.
        QCOMPARE(table->item(1, 3)->text(), QStringLiteral("50 KB"));
    }

    void sorting_by_each_column()
    {
        // The newest record comes first in the file's order; the sizes and dates are chosen so a
        // sort by text would differ from the real order.
        write_history(Json::array({entry(QStringLiteral("28-02-2026 09:00"), QStringLiteral("Bela"),
                                         out(QStringLiteral("z.jpeg")), 9, "income"),
                                   entry(QStringLiteral("05-03-2026 10:00"), QStringLiteral("Asha"),
                                         out(QStringLiteral("y.jpeg")), 100),
                                   entry(QStringLiteral("01-03-2026 11:00"), QStringLiteral("Chandni"),
                                         out(QStringLiteral("x.jpeg")), 61, "caste")}));
        start();
        QTableWidget* table = table_of(open_history());
        // Before any sorting the table shows the file's order reversed, so Chandni, written last,
        // is on top.
        QCOMPARE(shown_names(table),
                 (QStringList{QStringLiteral("Chandni"), QStringLiteral("Asha"), QStringLiteral("Bela")}));
        // By date the order is 28-02, 01-03, 05-03, while as text 28-02 would come last. By size
        // it is 9, 61, 100, while as text it would be 100, 61, 9. The file names z, y and x were
        // given in the opposite order to the records' sorting in column 4, where Chandni's x.jpeg
        // comes first.
        const struct {
            int column;
            QStringList ascending;
        } cases[] = {
            {0, {QStringLiteral("Bela"), QStringLiteral("Chandni"), QStringLiteral("Asha")}},
            {1, {QStringLiteral("Asha"), QStringLiteral("Bela"), QStringLiteral("Chandni")}},
            // आय, जाति, सामान्य
            {2, {QStringLiteral("Bela"), QStringLiteral("Chandni"), QStringLiteral("Asha")}},
            {3, {QStringLiteral("Bela"), QStringLiteral("Chandni"), QStringLiteral("Asha")}},
            {4, {QStringLiteral("Chandni"), QStringLiteral("Asha"), QStringLiteral("Bela")}},
        };
        for (const auto& c : cases) {
            table->sortByColumn(c.column, Qt::AscendingOrder);
            QCOMPARE(shown_names(table), c.ascending);
            table->sortByColumn(c.column, Qt::DescendingOrder);
            // Descending must be the exact reverse. That holds because no two records share a
            // value in any column; a tie could keep its order in both directions and break this
            // check.
            QStringList descending = c.ascending;
            std::reverse(descending.begin(), descending.end());
            QCOMPARE(shown_names(table), descending);
        }
    }

    // Narrows one open window step by step. Records that don't match are hidden and not removed,
    // so clearing the filter brings all three back.
    void filter_narrows_by_name_letter_or_file()
    {
        write_history(Json::array(
            {entry(QStringLiteral("t1"), QStringLiteral("सीता देवी"), out(QStringLiteral("Sita_40.jpeg"))),
             entry(QStringLiteral("t2"), QStringLiteral("Ram"), out(QStringLiteral("ram_31.jpeg")), 50,
                   "income"),
             entry(QStringLiteral("t3"), QStringLiteral("Gita"), out(QStringLiteral("gita_22.jpeg")))}));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        auto* filter = window->findChild<QLineEdit*>(QStringLiteral("history_filter"));
        filter->setText(QStringLiteral("सीता"));  // typed through an input method
        QCOMPARE(shown_names(table), QStringList{QStringLiteral("सीता देवी")});
        filter->clear();
        // Typed in capitals to show that the match ignores case. Ram has "ita" neither in the
        // name, nor in the file name, nor in the letter's title, so that row is hidden.
        QTest::keyClicks(filter, QStringLiteral("ITA"));  // "Sita_40.jpeg" by its file, "Gita" by name
        QCOMPARE(shown_names(table), (QStringList{QStringLiteral("Gita"), QStringLiteral("सीता देवी")}));
        // The selection follows: an action never reaches a hidden record.
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        // The selected row must be one that can be seen; otherwise open or delete would act on a
        // record the user has filtered away.
        QVERIFY(!table->isRowHidden(table->selectionModel()->selectedRows().front().row()));
        // By the letter's title, in either language.
        filter->setText(QStringLiteral("income"));
        QCOMPARE(shown_names(table), QStringList{QStringLiteral("Ram")});
        // The two records without a kind are found by the general title, though that word is
        // nowhere in their stored data.
        filter->setText(QStringLiteral("सामान्य"));
        QCOMPARE(shown_names(table), (QStringList{QStringLiteral("Gita"), QStringLiteral("सीता देवी")}));
        // With nothing matching there is no row left to select, so the open button must do
        // nothing, not even show a warning.
        filter->setText(QStringLiteral("nobody"));
        QVERIFY(shown_names(table).isEmpty());
        button(window, QStringLiteral("फ़ाइल खोलें"))->click();
        QVERIFY(dialogs_.shown.isEmpty() && shell_.opened.isEmpty());
        filter->clear();
        QCOMPARE(shown_names(table).size(), 3);
    }

    // U+095B and the pair ज plus U+093C look alike on screen but are unequal as strings, so a
    // plain comparison would miss the record. The rows try both spellings on both sides, a nukta
    // missing on either side, and doubled spaces.
    void filter_compares_normalised_text_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("nukta as one character, stored as two")
            << QStringLiteral("ज\u093Cाकिर हुसैन") << QStringLiteral("\u095Bाकिर");
        QTest::newRow("nukta as two, stored as one")
            << QStringLiteral("\u095Bाकिर हुसैन") << QStringLiteral("ज\u093Cाकिर");
        // Many keyboards have no nukta: "जफर" finds "ज़फ़र", whichever way the nukta was stored.
        QTest::newRow("nukta left out") << QStringLiteral("\u095Bफ़र अली") << QStringLiteral("जफर");
        QTest::newRow("nukta left out, stored as two")
            << QStringLiteral("ज\u093Cफ\u093Cर अली") << QStringLiteral("जफर");
        // The reverse of the rows above: here the typed text has the nukta and the record doesn't.
        // It can match only if the mark is disregarded on both sides.
        QTest::newRow("nukta typed, stored without") << QStringLiteral("जफर अली") << QStringLiteral("ज़फ़र");
        QTest::newRow("two spaces typed") << QStringLiteral("सीता देवी") << QStringLiteral("सीता  देवी");
        QTest::newRow("two spaces stored") << QStringLiteral("राम  प्रसाद") << QStringLiteral("राम प्रसाद");
    }

    void filter_compares_normalised_text()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        // The second record matches none of the typed texts, so a filter that let everything
        // through would fail.
        write_history(Json::array(
            {entry(QStringLiteral("t1"), stored, out(QStringLiteral("a_40.jpeg"))),
             entry(QStringLiteral("t2"), QStringLiteral("Ram"), out(QStringLiteral("ram_31.jpeg")))}));
        start();
        QWidget* window = open_history();
        auto* filter = window->findChild<QLineEdit*>(QStringLiteral("history_filter"));
        filter->setText(typed);
        // Expects the name exactly as it was stored: normalising serves the comparison only and
        // must not change what the table shows.
        QCOMPARE(shown_names(table_of(window)), QStringList{stored});
    }

    // The record names a file that was never created, which looks to the program like one deleted
    // later. Opening it must warn and not reach the shell, while its folder still exists and can
    // be opened.
    void deleted_image_warns_but_folder_opens()
    {
        write_history(Json::array(
            {entry(QStringLiteral("t"), QStringLiteral("Ram"), out(QStringLiteral("gone.jpeg")))}));
        start();
        QWidget* window = open_history();
        table_of(window)->selectRow(0);
        button(window, QStringLiteral("फ़ाइल खोलें"))->click();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("warning"));
        // The warning has to belong to the History window, so that it appears over that window and
        // not over the main one.
        QCOMPARE(dialogs_.shown[0].owner, window);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("फ़ाइल नहीं मिली"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("यह फ़ाइल हट चुकी है या स्थान बदल गया है।"));
        button(window, QStringLiteral("फ़ोल्डर खोलें"))->click();
        // The folder is the only thing opened in this test, which also shows that the failed
        // attempt passed nothing to the shell.
        QCOMPARE(shell_.opened, QStringList{paths_.cert_dir});
    }

    // The files are really written here, as a record whose file is missing would end in a warning
    // instead.
    void double_click_and_enter_open_the_file()
    {
        const QString a = out(QStringLiteral("a.jpeg")), b = out(QStringLiteral("b.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(a, "jpeg") && tulvex::testing::write_bytes(b, "jpeg"));
        write_history(Json::array({entry(QStringLiteral("t1"), QStringLiteral("Ram"), a),
                                   entry(QStringLiteral("t2"), QStringLiteral("Sita"), b)}));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        // Row 1 is Ram, the older record, since the newest is on top.
        const QRect rect = table->visualItemRect(table->item(1, 1));
        // Mouse events go to the viewport because visualItemRect() is given in its coordinates.
        // The plain click comes first, as it does in a real double click, and must open nothing by
        // itself: after both there is one opened file.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(shell_.opened, QStringList{a});
        table->selectRow(0);
        QTest::keyClick(table, Qt::Key_Return);
        // Row 0 is Sita, so Enter adds b after a. The window stays open after either action, so
        // several files can be opened in turn.
        QCOMPARE(shell_.opened, (QStringList{a, b}));
        QVERIFY(window->isVisible());
    }

    void escape_closes_the_window()
    {
        write_history(
            Json::array({entry(QStringLiteral("t"), QStringLiteral("Ram"), out(QStringLiteral("a.jpeg")))}));
        start();
        QPointer<QWidget> window = open_history();
        // The key goes to the table, where the focus usually is, so the table must not swallow
        // Escape.
        QTest::keyClick(table_of(window), Qt::Key_Escape);
        QTRY_VERIFY(window.isNull() || !window->isVisible());
        QVERIFY(shell_.opened.isEmpty());
    }

    // Deletes from a window whose list is out of date: first refused, then confirmed. Only the
    // history record may go; the JPEG it points to stays on disk.
    void delete_removes_the_record_and_keeps_the_file()
    {
        const QString jpeg = out(QStringLiteral("a.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(jpeg, "jpeg"));
        const Json a = entry(QStringLiteral("t1"), QStringLiteral("Ram"), jpeg);
        const Json b = entry(QStringLiteral("t2"), QStringLiteral("Sita"), out(QStringLiteral("b.jpeg")));
        write_history(Json::array({a, b}));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        // A record made after the window opened.
        const Json c = entry(QStringLiteral("t3"), QStringLiteral("Gita"), out(QStringLiteral("c.jpeg")));
        // The file now holds a record the open window doesn't know. If deleting wrote the window's
        // own list back, Gita's record would be lost.
        write_history(Json::array({a, b, c}));

        table->selectRow(1);  // Ram, the older one
        dialogs_.yes_no_answers.enqueue(false);
        button(window, QStringLiteral("रिकॉर्ड हटाएँ"))->click();
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("रिकॉर्ड हटाएँ"));
        QCOMPARE(dialogs_.shown[0].text,
                 QStringLiteral("क्या आप 'Ram' का रिकॉर्ड इतिहास (History) से हटाना चाहते हैं?"));
        // After "no" both rows must still be there.
        QCOMPARE(table->rowCount(), 2);

        dialogs_.yes_no_answers.enqueue(true);
        table->selectRow(1);
        // Uses the Delete key this time, which must ask the same question as the button and take
        // the same path.
        QTest::keyClick(table, Qt::Key_Delete);
        // Ram is gone from the file and Gita, added behind the window's back, is still in it.
        TULVEX_COMPARE_JSON(tulvex::store::load_history(paths_.history_file), Json::array({b, c}));
        // Only the deleted row leaves the table. It isn't reloaded from the file, so Gita doesn't
        // appear in this window.
        QCOMPARE(shown_names(table), QStringList{QStringLiteral("Sita")});
        QVERIFY(QFileInfo::exists(jpeg));
    }

    // Two identical records can't be told apart by their content, so deleting one removes both
    // from the file, while the table drops only the selected row.
    void twins_both_leave_the_file_one_row_goes()
    {
        const Json twin = entry(QStringLiteral("t1"), QStringLiteral("Ram"), out(QStringLiteral("a.jpeg")));
        // The number 5 is not a record, but it has to survive the rewrite. Written last, it is in
        // row 0 and the twins are in rows 1 and 2.
        write_history(Json::array({twin, twin, Json(5)}));
        start();
        QWidget* window = open_history();
        QTableWidget* table = table_of(window);
        QCOMPARE(table->rowCount(), 3);
        table->selectRow(1);
        dialogs_.yes_no_answers.enqueue(true);
        button(window, QStringLiteral("रिकॉर्ड हटाएँ"))->click();
        TULVEX_COMPARE_JSON(tulvex::store::load_history(paths_.history_file), Json::array({Json(5)}));
        // Three rows less the selected one. The other twin stays visible although its record has
        // left the file.
        QCOMPARE(table->rowCount(), 2);
    }

    // The facts are found by numbered object names, so the position in labels is also the number
    // in the name, and a changed order fails the comparison.
    void about_facts_in_order_and_link_colour()
    {
        start();
        app_->open_about_window();
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle().startsWith(QStringLiteral("सॉफ़्टवेयर परिचय")) && w->isVisible())
                window = w;
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(560, 520));
        const QStringList labels{QStringLiteral("Version"),          QStringLiteral("Helpline / WhatsApp"),
                                 QStringLiteral("Brand / Org"),      QStringLiteral("Official Website"),
                                 QStringLiteral("Developer"),        QStringLiteral("Email"),
                                 QStringLiteral("Center / Location")};
        for (int i = 0; i < labels.size(); ++i) {
            auto* key = window->findChild<QLabel*>(QStringLiteral("fact_label_%1").arg(i));
            auto* value = window->findChild<QLabel*>(QStringLiteral("fact_value_%1").arg(i));
            QVERIFY(key && value);
            QCOMPARE(key->text(), labels[i]);
            const QColor link(0x1D, 0x4E, 0xD8);
            // Compares two yes/no values: the link colour must be present on the website fact and
            // absent on all the others.
            QCOMPARE(value->palette().color(value->foregroundRole()) == link,
                     labels[i] == QStringLiteral("Official Website"));
        }
        // The labels are numbered 0 to 6, so a widget with number 7 would mean a fact this test
        // doesn't know about.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("fact_label_7")) == nullptr);
        // The check stops at the opening bracket, as what follows the short version isn't fixed
        // here.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("fact_value_0"))
                    ->text()
                    .startsWith(QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion +
                                QStringLiteral(" (")));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("fact_value_2"))->text(),
                 QStringLiteral("Morvane / Quorlith Automations"));
        // The title names the brand the build was given, as the facts do.
        QCOMPARE(window->windowTitle(), QStringLiteral("सॉफ़्टवेयर परिचय एवं आधिकारिक पोर्टल (About ") +
                                            tulvex::BRAND_NAME + QStringLiteral(")"));

        window->findChild<QPushButton*>(QStringLiteral("chat_button"))->click();
        // The chat link goes through the shell's list of web addresses and must be requested just
        // once.
        QCOMPARE(shell_.urls.size(), 1);
        QVERIFY(shell_.urls[0].startsWith(QStringLiteral("https://wa.me/")));
        button(window, QStringLiteral("बंद करें"))->click();
        QVERIFY(!window->isVisible() || QApplication::topLevelWidgets().indexOf(window) < 0);

        // Opened a second time because the first window was closed with its button; this one is
        // closed with Escape.
        app_->open_about_window();
        QPointer<QWidget> second = tulvex::testing::shown_window(QStringLiteral("about"));
        QVERIFY(!second.isNull());
        QTest::keyClick(second, Qt::Key_Escape);
        QTRY_VERIFY(second.isNull() || !second->isVisible());
    }

    // Every Tab lands on a control, in the About and History windows alike.
    void tab_never_lands_on_nothing()
    {
        write_history(Json::array(
            {entry(QStringLiteral("t1"), QStringLiteral("Ram"), out(QStringLiteral("r_31.jpeg")))}));
        start();
        app_->open_about_window();
        QWidget* about = tulvex::testing::shown_window(QStringLiteral("about"));
        QVERIFY(about != nullptr);
        // Focus moves with Tab only in the active window, so the test waits for activation before
        // it sends any keys.
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Collects where the focus is over 12 presses of Tab. A stop that begins with a bracket is
        // one where no control had the focus, and the message lists all the stops to show where
        // that happened.
        QStringList stops =
            tulvex::testing::tab_stops(about->findChild<QPushButton*>(QStringLiteral("chat_button")), 12);
        for (const QString& stop : stops) QVERIFY2(!stop.startsWith(u'('), qPrintable(stops.join(u' ')));
        // Closed first, so that it doesn't compete with the History window for activation.
        about->close();

        QWidget* history = open_history();
        history->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(history));
        stops =
            tulvex::testing::tab_stops(history->findChild<QLineEdit*>(QStringLiteral("history_filter")), 12);
        for (const QString& stop : stops) QVERIFY2(!stop.startsWith(u'('), qPrintable(stops.join(u' ')));
    }

    // Follows the chain of attempts: open the address as a link, then hand it to the general open
    // call, then report failure. No step shows a message box, so telling the user is left to the
    // caller.
    void open_url_safely_falls_back_silently()
    {
        QVERIFY(tulvex::gui::open_url_safely(shell_, QStringLiteral("https://example.com")));
        // The first attempt worked, so the fallback must not run as well; otherwise the address
        // would be opened twice.
        QVERIFY(shell_.opened.isEmpty());

        shell_.url_succeed = false;
        QVERIFY(tulvex::gui::open_url_safely(shell_, QStringLiteral("https://example.com")));
        QCOMPARE(shell_.opened, QStringList{QStringLiteral("https://example.com")});

        // Now both ways fail, and the only sign of it is the false result.
        shell_.succeed = false;
        QVERIFY(!tulvex::gui::open_url_safely(shell_, QStringLiteral("https://example.com")));
        QVERIFY(dialogs_.shown.isEmpty());
    }

    // The rule looks at the value alone and not at its label. Two rows contain the brand word: in
    // small letters inside a mail address it counts as a link, capitalised in the organisation's
    // name it doesn't.
    void link_colour_rule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("link");
        QTest::newRow("web address") << QStringLiteral("https://www.example.com") << true;
        QTest::newRow("brand word") << QStringLiteral("help@morvane.in") << true;
        QTest::newRow("capitalised brand") << QStringLiteral("Morvane / Quorlith Automations") << false;
        QTest::newRow("phone") << QStringLiteral("+91 99999 00000") << false;
    }

    void link_colour_rule()
    {
        QFETCH(QString, value);
        QFETCH(bool, link);
        QCOMPARE(tulvex::gui::is_link_value(value), link);
    }
};

// Supplies main() with a QApplication. The .moc file has to follow the class, since it holds the
// generated code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestHistoryAbout)
#include "test_history_about.moc"
