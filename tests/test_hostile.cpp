// Hostile inputs end to end: settings of every JSON type, broken history records, damaged and
// oversized pictures, a huge device list and very long names. The program must start, stay usable
// and say what is wrong, never crash.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "common/build_info.h"
#include "generate/output_naming.h"
#include "gui/history_window.h"
#include "gui/settings_window.h"
#include "scanner/devices.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/store_contents.h"

using tulvex::form::Field;

using tulvex::store::Json;

namespace {

// A PNG that declares 40000 x 40000 pixels (6.4 GB as RGBA) with almost no data behind it.
QByteArray png_bomb()
{
    return tulvex::testing::png_declaring(40000, 40000);
}

}  // namespace

// Each test writes its damaged files under paths_ first and calls start() afterwards, so that the
// application meets them while it starts. Tests of plain functions, such as
// ten_thousand_device_lines(), never call start(), so cleanup() also runs when no application was
// created.
class TestHostile : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start()
    {
        // No browsers are offered, and the millisecond limits are kept far below the 60000 ms for
        // which settings_of_every_type() waits for scanning to end.
        tulvex::AppServices services = base_services();
        services.browsers = [] { return QStringList{}; };
        services.scan_timeout_ms = 1500;
        services.listing_timeout_ms = 1500;
        services.scan_wait_ms = 500;
        services.scan_poll_ms = 100;
        create_app(std::move(services));
    }

    // A customer whose particulars pass every check.
    void fill_customer()
    {
        set_field(Field::Name, QStringLiteral("सीता देवी"));
        set_field(Field::FatherOrHusbandName, QStringLiteral("राम"));
        set_field(Field::Age, QStringLiteral("40"));
        set_field(Field::Occupation, QStringLiteral("x"));
        set_field(Field::Residence, QStringLiteral("y"));
        set_field(Field::Place, QStringLiteral("z"));
    }

    // Returns the titles in the order the dialogs were shown. Tests compare the whole list, so an
    // unexpected extra dialog fails them just as a missing one does.
    QStringList titles() const
    {
        QStringList list;
        for (const auto& box : dialogs_.shown) list << box.title;
        return list;
    }

private slots:
    // Qt Test calls this before every data row as well as every plain test, so no row sees files
    // left by the one before. If it fails, the test body is not run.
    void init() { QVERIFY(fresh_home()); }

    // Runs even after a QVERIFY has returned early from a test, so the application is closed
    // before the next init() replaces the home folder.
    void cleanup() { close_app(); }

    // The column holds raw JSON text, which the test parses. The last row is a string, the right
    // type for a text setting, but with characters that mean something in format strings and in
    // rich text.
    void settings_of_every_type_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("number") << QByteArray("7");
        QTest::newRow("float") << QByteArray("-1.5e300");
        QTest::newRow("array") << QByteArray(R"([1, "x", null])");
        QTest::newRow("object") << QByteArray(R"({"a": {"b": []}})");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("text") << QByteArray(R"("%Q<&>")");
    }

    void settings_of_every_type()
    {
        QFETCH(QByteArray, value);
        Json settings = Json::object();
        // One row gives its value to every key in the table at once. In the "number" row, for
        // example, each setting holds 7, whatever type it should have.
        for (const tulvex::store::SettingEntry& entry : tulvex::store::kSettingTable)
            settings[entry.key] = Json::parse(value.toStdString());
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, tulvex::store::to_file_bytes(settings)));
        start();
        // The title is compared whole, so nothing from the settings may leak into it.
        QCOMPARE(master_->windowTitle(), QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion);
        QVERIFY(!field_text(Field::Date).isEmpty());  // today's date in the default format stands in

        // Every window opens and every action ends with a message at most.
        fill_customer();
        // This test supplies no signature picture, so embedding is switched off to keep the
        // outcome dependent on the settings alone.
        set_checked("embed_sign_check", false);
        QVERIFY(generate_and_wait());
        // The button has to be usable again after the run, otherwise a second application could
        // not be generated.
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
        app_->scans().start();
        // Scanning ends asynchronously. The macro keeps the event loop running while it polls, and
        // fails after 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!app_->scans().scanning(), 60000);
        app_->open_history_window();
        app_->open_about_window();
        QWidget* settings_window = app_->open_settings_window();
        QVERIFY(settings_window != nullptr);
        // The save button is picked out by its visible label, so a change to that text has to be
        // made here too.
        for (auto* b : settings_window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("सेटिंग्स सेव करें"))
                b->click();
        app_->card().preview_latest();
        app_->card().choose_file();
        // The settings file must still be there after all these actions. Its contents are not
        // compared.
        QVERIFY(QFileInfo(paths_.settings_file).isFile());
    }

    void history_of_broken_records()
    {
        // Seven records: four that are not objects at all, then three objects with fields of the
        // wrong type, missing fields or absurd sizes. The table must show seven rows, so even the
        // bare 5 and the null get a row instead of being dropped.
        QVERIFY(tulvex::testing::write_bytes(
            paths_.history_file,
            R"([5, "text", null, [], {"created_at": 1, "name": {"x": 1}, "path": 3, "size_kb": "9"},
                {"name": "राम", "size_kb": -4}, {"created_at": "t", "path": "/nowhere/x.jpeg", "size_kb": 1e300}])"));
        start();
        app_->open_history_window();
        QTableWidget* table = nullptr;
        // The table is looked up by object name among all top-level windows, because the test has
        // no pointer to the history window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = w->findChild<QTableWidget*>(QStringLiteral("history_table")))
                table = found;
        QVERIFY(table != nullptr);
        QCOMPARE(table->rowCount(), 7);
        QWidget* window = table->window();
        for (int row = 0; row < 7; ++row) {
            // Always row 0, because each round removes a record and the others move up. Selecting
            // by the loop counter would run past the end at row 4, when only three records remain.
            table->selectRow(0);
            // Opening a broken record's file or folder ends in a message at most.
            window->findChild<QPushButton*>(QStringLiteral("open_file_button"))->click();
            window->findChild<QPushButton*>(QStringLiteral("open_folder_button"))->click();
            // The answer is queued before the click because the confirmation is asked while
            // click() is running. One answer is needed for each removal.
            dialogs_.yes_no_answers.enqueue(true);
            window->findChild<QPushButton*>(QStringLiteral("remove_record_button"))->click();
        }
        QCOMPARE(table->rowCount(), 0);
        // Reads the file again, so removing rows from the table alone would not pass.
        QVERIFY(tulvex::store::load_history(paths_.history_file).empty());
    }

    void damaged_pictures_in_the_signature_folder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // A real picture is encoded and then cut to its first third. The PNG header with the size
        // survives, so the damage shows only when the pixel data runs out.
        QImage big(1200, 900, QImage::Format_RGB888);
        big.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "PNG");
        QTest::newRow("truncated PNG") << QStringLiteral("cut.png") << png.left(png.size() / 3);
        QTest::newRow("PNG bomb") << QStringLiteral("bomb.png") << png_bomb();
        QTest::newRow("zero-byte JPEG") << QStringLiteral("empty.jpg") << QByteArray();
        QTest::newRow("text named .png") << QStringLiteral("note.png") << QByteArray("not a picture");
    }

    void damaged_pictures_in_the_signature_folder()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // The picture has to be in the folder before start(), so that the application comes upon
        // it by itself.
        QVERIFY(tulvex::testing::write_bytes(QDir(paths_.sign_dir).filePath(name), bytes));
        start();
        // The thumbnail's text is polled with the event loop running, since the result may arrive
        // some time after start() returns.
        QTRY_COMPARE_WITH_TIMEOUT(named<QLabel>("main_sign_thumb_label")->text(),
                                  QStringLiteral("हस्ताक्षर लोड करने में समस्या"), 60000);

        // A picture that cannot be read never becomes the card's signature.
        QVERIFY(!app_->card().shown().has_value());
        fill_customer();
        set_checked("embed_sign_check", true);
        QVERIFY(generate_and_wait());
        // Named as damaged, not reported as missing.
        QCOMPARE(titles(), QStringList{QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है (Damaged file)")});
        // The message shows the path with the platform's own separators, so the expected path is
        // converted too. On Windows, C:/a/b.png becomes C:\a\b.png.
        QVERIFY(
            dialogs_.shown[0].text.contains(QDir::toNativeSeparators(QDir(paths_.sign_dir).filePath(name))));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है"));

        // Without clearing, the damaged-file title from the generation would still head the list
        // and the next comparison would fail.
        dialogs_.shown.clear();
        app_->card().preview_latest();
        QCOMPARE(titles(), QStringList{QStringLiteral("त्रुटि")});
        // Only the fixed opening is compared, because the reason after the line break can differ
        // between the four kinds of damage.
        QVERIFY(dialogs_.shown[0].text.startsWith(QStringLiteral("हस्ताक्षर नहीं दिख पाया:\n")));
    }

    void ten_thousand_device_lines()
    {
        QString lines;
        // The listing is passed twice over, which makes 20000 lines with each name occurring
        // twice, and 10000 entries must remain. The lines end in \r\n, and the exact label below
        // would show a \r left on the name.
        for (int i = 0; i < 10000; ++i) lines += QStringLiteral("Scanner %1\r\n").arg(i);
        const auto entries = tulvex::scanner::without_duplicates(
            tulvex::scanner::parse_listing(QStringLiteral("wia"), lines + lines, QString()));
        QCOMPARE(entries.size(), std::size_t(10000));
        QCOMPARE(entries.back().label, QStringLiteral("WIA | Scanner 9999"));
    }

    void very_long_names_are_cut_to_fit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("5000 ASCII letters") << QString(5000, QChar(u'a'));
        // The limit is in UTF-8 bytes, not letters. An ASCII letter takes 1 byte, U+0915 takes 3,
        // so this name is 15000 bytes. U+1D49C takes 4 bytes and two UTF-16 units, so a cut can
        // fall inside a letter.
        QTest::newRow("5000 Devanagari letters") << QString(5000, QChar(0x0915));
        QTest::newRow("letters outside the basic plane")
            << QString::fromUcs4(std::u32string(3000, U'\U0001D49C').data(), 3000);
    }

    void very_long_names_are_cut_to_fit()
    {
        QFETCH(QString, name);
        // The second part is 500 digits long, so cutting the name alone would not be enough.
        const QString file = tulvex::compose_output_file_name(
            tulvex::make_safe_filename_part(name, QStringLiteral("Applicant")), QString(500, QChar(u'9')),
            QStringLiteral("05-03-2026"), 457);
        // Common file systems allow 255 bytes for a name. A ceiling of 250 leaves 5 bytes for a
        // suffix such as _1.
        QVERIFY2(file.toUtf8().size() <= 250, qPrintable(QString::number(file.toUtf8().size())));
        // The date, the number and the extension must survive whole, so the cut has to come out of
        // the parts before them.
        QVERIFY(file.endsWith(QStringLiteral("_05-03-2026_457.jpeg")));
        // Fails if the cut separated the two halves of a surrogate pair.
        QVERIFY(file.isValidUtf16());
        // A real file of that name can be made, with room for a uniqueness suffix.
        QVERIFY(tulvex::testing::write_bytes(QDir(home_->path()).filePath(file), "x"));
        // The first file exists by now, so the path needs a suffix, and the write shows that the
        // longer name is still accepted.
        const QString unique = tulvex::make_unique_output_path(home_->path(), file);
        QVERIFY(tulvex::testing::write_bytes(unique, "y"));
        // Parts that are short enough pass through unchanged, joined by underscores.
        QCOMPARE(tulvex::compose_output_file_name(QStringLiteral("Ram"), QStringLiteral("35"),
                                                  QStringLiteral("05-06-2024"), 457),
                 QStringLiteral("Ram_35_05-06-2024_457.jpeg"));
    }
};

QTEST_MAIN(TestHostile)
#include "test_hostile.moc"
