// Start-up of the application object: the files and folders it creates, the window it shapes and
// the form state it restores.

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "common/build_info.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "support/store_contents.h"

using tulvex::form::Field;
using tulvex::store::Json;

namespace {
// A fixed clock, so that today is 5 March 2026 in every test here and the date field can be
// compared with "05-03-2026".
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 30));
}

class TestApp : public tulvex::testing::AppFixture {
    Q_OBJECT

    tulvex::TulvexApp* make_app()
    {
        tulvex::AppServices services = base_services();
        services.now = [] { return kNow; };
        create_app(std::move(services));
        // The fixture's app_ keeps ownership; the returned pointer is good only until close_app().
        return app_.get();
    }

    // To be called before make_app(), since the settings are read while the application object is
    // made.
    void write_settings(const QByteArray& json)
    {
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, json));
    }

private slots:
    void init() { QVERIFY(fresh_home()); }
    void cleanup() { close_app(); }

    void fresh_home_creates_working_folder_and_window()
    {
        const auto app = make_app();
        QVERIFY(app->settings().first_run());
        QVERIFY(QFileInfo(paths_.cert_dir).isDir());
        QVERIFY(QFileInfo(paths_.sign_dir).isDir());
        QCOMPARE(paths_.cert_dir, QDir(home_->path()).filePath(QStringLiteral("Desktop/certificates")));
        // The whole file is compared byte for byte, so a changed default and a changed layout of
        // the written JSON both show up here.
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file),
                 tulvex::store::to_file_bytes(
                     tulvex::testing::default_settings_json(paths_.cert_dir, paths_.sign_dir)));

        QCOMPARE(master_->windowTitle(), QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion);
        // Fixed, 960 wide and as tall as its content, far less than the 780 it once was.
        QCOMPARE(master_->minimumSize(), master_->maximumSize());
        QCOMPARE(master_->width(), 960);
        QVERIFY2(master_->height() < 600, qPrintable(QString::number(master_->height())));
        QVERIFY(!master_->windowIcon().isNull());

        QCOMPARE(app->activity().status(), QStringLiteral("तैयार (Ready)"));
        QCOMPARE(field_text(Field::Date), QStringLiteral("05-03-2026"));
        QCOMPARE(field_text(Field::Name), QString());
        // Nothing is stored yet, so these three options show their defaults, which are all on.
        QVERIFY(app->form().embeds_signature());
        QVERIFY(app->form().saves_to_default());
        QVERIFY(app->form().copies_residence());
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void existing_settings_are_not_a_first_run()
    {
        write_settings(R"({"first_setup_complete": true})");
        const auto app = make_app();
        QVERIFY(!app->settings().first_run());
        TULVEX_COMPARE_JSON(
            tulvex::testing::settings_json(app->settings().values()).at("first_setup_complete"), Json(true));
    }

    // A damaged settings file is set aside, and the operator is told so before the first-run
    // window asks for everything again.
    void a_damaged_settings_file_is_told_of()
    {
        // The text breaks off where the value of scanner_dpi should stand, as in a file cut short
        // while being written. The complete first key must not save it: the document as a whole
        // does not parse.
        write_settings("{\"first_setup_complete\": true, \"scanner_dpi\": ");
        make_app();
        const QString broken = paths_.settings_file + QStringLiteral(".broken");
        QVERIFY(QFileInfo::exists(broken));
        // The warning may come from a later turn of the event loop, after make_app() has returned,
        // so the test waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_.shown.isEmpty(), 30000);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("सेटिंग्स फ़ाइल ख़राब थी (Settings)"));
        QVERIFY2(dialogs_.shown[0].text.contains(QDir::toNativeSeparators(broken)),
                 qPrintable(dialogs_.shown[0].text));
        // And a file that reads is not.
        close_app();
        // A new home for the second half, so that the file set aside in the first cannot play a
        // part.
        QVERIFY(fresh_home());
        write_settings(R"({"first_setup_complete": true})");
        make_app();
        bool later_timer_fired = false;
        // Looking at once would prove little, as a warning could still be on its way. The timer is
        // started after the application was made, and by the time it fires the event loop has had
        // 100 ms to show one.
        QTimer::singleShot(100, master_.get(), [&] { later_timer_fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later_timer_fired, 30000);
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void form_restored_from_last_values_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("embed");

        // The date "1 Jan" does not match the date format and still comes back as it was: a stored
        // date is restored as text.
        QTest::newRow("stored values")
            << QByteArray(R"({"last_values": {"name": "सीता", "age": "45", "date": "1 Jan"}})")
            << QStringLiteral("सीता") << QStringLiteral("45") << QStringLiteral("1 Jan") << true;
        // An empty stored date counts as none, so the field takes the clock's day, 05-03-2026, and
        // does not stay blank.
        QTest::newRow("empty date takes today") << QByteArray(R"({"last_values": {"date": ""}})") << QString()
                                                << QString() << QStringLiteral("05-03-2026") << true;
        QTest::newRow("today in the configured format")
            << QByteArray(R"({"date_format": "%Y/%m/%d"})") << QString() << QString()
            << QStringLiteral("2026/03/05") << true;
        // A format that yields no usable date must not leave its own text in the field; the
        // default day-month-year order is used.
        QTest::newRow("unusable format falls back") << QByteArray(R"({"date_format": "%Q"})") << QString()
                                                    << QString() << QStringLiteral("05-03-2026") << true;
        // The JSON number 45 has to reach the age field as the text "45".
        QTest::newRow("number shown as text") << QByteArray(R"({"last_values": {"age": 45}})") << QString()
                                              << QStringLiteral("45") << QStringLiteral("05-03-2026") << true;
        // A list where an object is expected is passed over as a whole: the fields stay empty, the
        // date is today's, and the start goes on.
        QTest::newRow("last_values not an object") << QByteArray(R"({"last_values": ["x"]})") << QString()
                                                   << QString() << QStringLiteral("05-03-2026") << true;
        QTest::newRow("embedding stored off") << QByteArray(R"({"embed_signature": false})") << QString()
                                              << QString() << QStringLiteral("05-03-2026") << false;
    }

    void form_restored_from_last_values()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, name);
        QFETCH(QString, age);
        QFETCH(QString, date);
        QFETCH(bool, embed);
        write_settings(settings);
        const auto app = make_app();
        QCOMPARE(field_text(Field::Name), name);
        QCOMPARE(field_text(Field::Age), age);
        QCOMPARE(field_text(Field::Date), date);
        QCOMPARE(app->form().embeds_signature(), embed);
    }

    void folder_failure_reported_and_start_goes_on_data()
    {
        QTest::addColumn<QString>("output_dir");
        // Qt Test calls this function before init() has made the row's home, so the real path is
        // not known yet. The test replaces the word BLOCKER with it.
        QTest::newRow("below a plain file") << QStringLiteral("BLOCKER/out");
        QTest::newRow("empty text") << QString();
    }

    void folder_failure_reported_and_start_goes_on()
    {
        QFETCH(QString, output_dir);
        const QString blocker = QDir(home_->path()).filePath(QStringLiteral("blocker"));
        // No folder can be made below a plain file, whatever rights the user running the test has,
        // so the failure is certain.
        QVERIFY(tulvex::testing::write_bytes(blocker, "x"));
        output_dir.replace(QStringLiteral("BLOCKER"), blocker);
        const QString sign = QDir(home_->path()).filePath(QStringLiteral("mysign"));
        Json settings =
            Json::object({{"output_dir", output_dir.toStdString()}, {"signature_dir", sign.toStdString()}});
        write_settings(tulvex::store::to_file_bytes(settings));

        const auto app = make_app();
        QCOMPARE(app->activity().status(), QStringLiteral("फ़ोल्डर की अनुमति नहीं (Folder permission issue)"));
        // Exactly one box: a single folder failure is reported once.
        QCOMPARE(dialogs_.shown.size(), 1);
        const auto& box = dialogs_.shown.front();
        QCOMPARE(box.kind, QStringLiteral("error"));
        QCOMPARE(box.owner, master_.get());
        QCOMPARE(box.title, QStringLiteral("फ़ोल्डर नहीं बन पाया"));
        // The folder named, the advice, and the system's reason only as the detail line.
        QCOMPARE(box.text.section(QChar(u'\n'), 0, 2), QStringLiteral("यह फ़ोल्डर नहीं बन पाया:\n") +
                                                           QDir::toNativeSeparators(output_dir) +
                                                           QStringLiteral("\n"));
        // The blank lines are part of what is checked: one parts the folder from the advice,
        // another the advice from the details. In the row with the empty path the folder's own
        // line is simply empty.
        QVERIFY(
            box.text.contains(QStringLiteral("\n\nकृपया अनुमतियाँ जाँचें या दूसरा फ़ोल्डर चुनें।\n\nविवरण (Details): ")));
        // The system's wording differs between machines, so only the shape is checked: some
        // reason, then a numeric code in brackets at the very end of the text.
        QVERIFY(
            QRegularExpression(QStringLiteral("Details\\): .+ \\(code \\d+\\)$")).match(box.text).hasMatch());
        // The signature folder is not attempted after the output folder failed.
        QVERIFY(!QFileInfo::exists(sign));
        QCOMPARE(master_->windowTitle(), QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion);
    }

    void existing_folders_are_fine()
    {
        const auto app = make_app();
        // Drops whatever the start may have shown, so the check below speaks only of the second
        // ensure_folders() call, made when both folders already exist.
        dialogs_.shown.clear();
        QVERIFY(app->settings().ensure_folders());
        QVERIFY(dialogs_.shown.isEmpty());
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
