// Start-up of the application object: the files and folders it creates, the window it shapes and
// the form state it restores.

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "common/build_info.h"
#include "store/settings.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/json_compare.h"
#include "support/store_contents.h"

using tulvex::form::Field;
using tulvex::store::Json;
using tulvex::testing::field_text;

namespace {
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 7, 30));
}

class TestApp : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    tulvex::AppPaths paths_;
    tulvex::testing::FakeDialogs dialogs_;
    tulvex::testing::FakeShell shell_;
    std::unique_ptr<QWidget> master_;

    std::unique_ptr<tulvex::TulvexApp> make_app()
    {
        tulvex::AppServices services;
        services.dialogs = &dialogs_;
        services.shell = &shell_;
        services.paths = paths_;
        services.now = [] { return kNow; };
        master_ = std::make_unique<QWidget>();
        return std::make_unique<tulvex::TulvexApp>(master_.get(), std::move(services));
    }

    void write_settings(const QByteArray& json)
    {
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, json));
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        paths_ = tulvex::AppPaths::for_home(home_->path());
        dialogs_.shown.clear();
    }

    void fresh_home_creates_working_folder_and_window()
    {
        const auto app = make_app();
        QVERIFY(app->is_first_run);
        QVERIFY(QFileInfo(paths_.cert_dir).isDir());
        QVERIFY(QFileInfo(paths_.sign_dir).isDir());
        QCOMPARE(paths_.cert_dir, QDir(home_->path()).filePath(QStringLiteral("Desktop/certificates")));
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file),
                 tulvex::store::to_file_bytes(
                     tulvex::testing::default_settings_json(paths_.cert_dir, paths_.sign_dir)));

        QCOMPARE(master_->windowTitle(), QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion);
        // Fixed, 960 wide and as tall as its content, far less than the 780 it once was.
        QCOMPARE(master_->minimumSize(), master_->maximumSize());
        QCOMPARE(master_->width(), 960);
        QVERIFY2(master_->height() < 600, qPrintable(QString::number(master_->height())));
        QVERIFY(!master_->windowIcon().isNull());

        QCOMPARE(app->scan_status_var.get(), QStringLiteral("तैयार (Ready)"));
        QCOMPARE(field_text(master_.get(), Field::Date), QStringLiteral("05-03-2026"));
        QCOMPARE(field_text(master_.get(), Field::Name), QString());
        QVERIFY(app->embed_sign_var.get());
        QVERIFY(app->save_to_default_var.get());
        QVERIFY(app->auto_copy_residence_var.get());
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void existing_settings_are_not_a_first_run()
    {
        write_settings(R"({"first_setup_complete": true})");
        const auto app = make_app();
        QVERIFY(!app->is_first_run);
        TULVEX_COMPARE_JSON(tulvex::testing::settings_json(app->settings).at("first_setup_complete"),
                            Json(true));
    }

    void form_restored_from_last_values_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("embed");

        QTest::newRow("stored values")
            << QByteArray(R"({"last_values": {"name": "सीता", "age": "45", "date": "1 Jan"}})")
            << QStringLiteral("सीता") << QStringLiteral("45") << QStringLiteral("1 Jan") << true;
        QTest::newRow("empty date takes today") << QByteArray(R"({"last_values": {"date": ""}})") << QString()
                                                << QString() << QStringLiteral("05-03-2026") << true;
        QTest::newRow("today in the configured format")
            << QByteArray(R"({"date_format": "%Y/%m/%d"})") << QString() << QString()
            << QStringLiteral("2026/03/05") << true;
        QTest::newRow("unusable format falls back") << QByteArray(R"({"date_format": "%Q"})") << QString()
                                                    << QString() << QStringLiteral("05-03-2026") << true;
        QTest::newRow("number shown as text") << QByteArray(R"({"last_values": {"age": 45}})") << QString()
                                              << QStringLiteral("45") << QStringLiteral("05-03-2026") << true;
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
        QCOMPARE(field_text(master_.get(), Field::Name), name);
        QCOMPARE(field_text(master_.get(), Field::Age), age);
        QCOMPARE(field_text(master_.get(), Field::Date), date);
        QCOMPARE(app->embed_sign_var.get(), embed);
    }

    void folder_failure_reported_and_start_goes_on_data()
    {
        QTest::addColumn<QString>("output_dir");
        QTest::newRow("below a plain file") << QStringLiteral("BLOCKER/out");
        QTest::newRow("empty text") << QString();
    }

    void folder_failure_reported_and_start_goes_on()
    {
        QFETCH(QString, output_dir);
        const QString blocker = QDir(home_->path()).filePath(QStringLiteral("blocker"));
        QVERIFY(tulvex::testing::write_bytes(blocker, "x"));
        output_dir.replace(QStringLiteral("BLOCKER"), blocker);
        const QString sign = QDir(home_->path()).filePath(QStringLiteral("mysign"));
        Json settings =
            Json::object({{"output_dir", output_dir.toStdString()}, {"signature_dir", sign.toStdString()}});
        write_settings(tulvex::store::to_file_bytes(settings));

        const auto app = make_app();
        QCOMPARE(app->scan_status_var.get(), QStringLiteral("फ़ोल्डर की अनुमति नहीं (Folder permission issue)"));
        QCOMPARE(dialogs_.shown.size(), 1);
        const auto& box = dialogs_.shown.front();
        QCOMPARE(box.kind, QStringLiteral("error"));
        QCOMPARE(box.owner, master_.get());
        QCOMPARE(box.title, QStringLiteral("फ़ोल्डर नहीं बन पाया"));
        // The folder named, the advice, and the system's reason only as the detail line.
        QCOMPARE(box.text.section(QChar(u'\n'), 0, 2), QStringLiteral("यह फ़ोल्डर नहीं बन पाया:\n") +
                                                           QDir::toNativeSeparators(output_dir) +
                                                           QStringLiteral("\n"));
        QVERIFY(
            box.text.contains(QStringLiteral("\n\nकृपया अनुमतियाँ जाँचें या दूसरा फ़ोल्डर चुनें।\n\nविवरण (Details): ")));
        QVERIFY(
            QRegularExpression(QStringLiteral("Details\\): .+ \\(code \\d+\\)$")).match(box.text).hasMatch());
        // The signature folder is not attempted after the output folder failed.
        QVERIFY(!QFileInfo::exists(sign));
        QCOMPARE(master_->windowTitle(), QStringLiteral("Tulvex v") + tulvex::build_info::kShortVersion);
    }

    void existing_folders_are_fine()
    {
        const auto app = make_app();
        dialogs_.shown.clear();
        QVERIFY(app->ensure_app_folders());
        QVERIFY(dialogs_.shown.isEmpty());
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
