// The settings window: its values, saving and its checks, device detection with the console
// stand-in, and the first-run opening.

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "gui/option_menu.h"
#include "gui/settings_window.h"
#include "gui/wrapping_label.h"
#include "platform/conventions.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "support/store_contents.h"
#include "words/words.h"

using tulvex::gui::OptionMenu;
using tulvex::store::Json;

class TestSettingsWindow : public tulvex::testing::AppFixture {
    Q_OBJECT

    QString exe_;

    // A generous listing limit, as the wait ends on the listing's end; rows of drivers that hang
    // give a short one.
    void start(const Json& stored = Json::object(), int listing_timeout_ms = 60000)
    {
        tulvex::AppServices services = stored_services(stored);
        // Set between preparing the services and handing them over, because create_app() takes
        // them by move and they can't be changed here afterwards.
        services.listing_timeout_ms = listing_timeout_ms;
        create_app(std::move(services));
    }
    // The services of an application started with these settings stored, set up once.
    tulvex::AppServices stored_services(const Json& stored)
    {
        Json settings = stored;
        // Without this default a test that stores nothing about the first run would get the
        // first-run window by itself. A value the test gives, such as false, is left as it is.
        if (!settings.contains("first_setup_complete"))
            settings["first_setup_complete"] = true;
        // On failure QVERIFY leaves the enclosing function with a plain return, which doesn't
        // compile in a function that returns a value, so it sits in a void lambda. A failed write
        // is thus recorded as a test failure, but stored_services() itself carries on.
        [&] {
            QVERIFY(
                tulvex::testing::write_bytes(paths_.settings_file, tulvex::store::to_file_bytes(settings)));
        }();
        tulvex::AppServices services = base_services();
        // A fixed clock, 5 March 2026 at 09:00, makes date texts predictable: %d-%m-%Y gives
        // 05-03-2026 and %d/%m/%Y gives 05/03/2026.
        services.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); };
        return services;
    }

    // Searches the whole tree below the window by object name and gives null if nothing matches,
    // so the names used in the tests must stay equal to those the window sets.
    QLineEdit* field(QWidget* window, const char* name) const
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    OptionMenu* menu(QWidget* window, const char* name) const
    {
        return window->findChild<OptionMenu*>(QString::fromLatin1(name));
    }
    // Finds a button by the text it shows. The detect button changes its text while it works, so
    // the tests look that one up by object name instead.
    QPushButton* button(QWidget* window, const QString& text) const
    {
        return tulvex::testing::child_with_text<QPushButton>(window, text);
    }
    // Reads the disk anew on each call. Tests that expect nothing to be saved compare these bytes,
    // so even a rewrite with a different layout would be noticed.
    QByteArray file() const { return tulvex::testing::read_bytes(paths_.settings_file); }
    Json saved() const { return Json::parse(file().toStdString()); }

    void list_as(const QByteArray& behaviour)
    {
        QVERIFY(tulvex::testing::write_bytes(
            QDir(QFileInfo(exe_).path()).filePath(QStringLiteral("standin.list")), behaviour));
    }

private slots:
    // Detection and the test scan each hold their own button off while they run.
    void scanner_buttons_follow_the_tasks_data()
    {
        using tulvex::gui::SettingsTask;
        // Qt Test runs the _data slot first to fill this table, then the test of the same name
        // once for each row. QFETCH finds a column by name and type, so both must match on the two
        // sides.
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("detect");
        QTest::addColumn<QString>("detect_text");
        QTest::addColumn<bool>("test");
        QTest::addColumn<QString>("test_text");
        // Each task has one bit in the mask, at the position of its enum value, so tasks running
        // together are joined with a bitwise or.
        const int detecting = 1 << int(SettingsTask::Detecting);
        const int testing = 1 << int(SettingsTask::TestScanning);
        const QString find = QStringLiteral("स्कैनर खोजें"), check = QStringLiteral("जाँच करें");
        const QString finding = tulvex::words::detecting(), checking = tulvex::words::testing();
        QTest::newRow("idle") << 0 << true << find << true << check;
        QTest::newRow("detecting") << detecting << false << finding << true << check;
        QTest::newRow("test scanning") << testing << true << find << false << checking;
        // With both bits set neither button may win over the other: both are off and each shows
        // its own progress text.
        QTest::newRow("both") << (detecting | testing) << false << finding << false << checking;
    }

    void scanner_buttons_follow_the_tasks()
    {
        QFETCH(int, tasks);
        QFETCH(bool, detect);
        QFETCH(QString, detect_text);
        QFETCH(bool, test);
        QFETCH(QString, test_text);
        // The look of the buttons is worked out from the mask alone by a static function, so this
        // test needs neither an application nor a window. The table carries the mask as int, hence
        // the cast.
        const auto look = tulvex::gui::SettingsWindow::buttons_for(static_cast<std::uint8_t>(tasks));
        QCOMPARE(look.detect_enabled, detect);
        QCOMPARE(look.detect_text, detect_text);
        QCOMPARE(look.test_enabled, test);
        QCOMPARE(look.test_text, test_text);
    }

    void init()
    {
        QVERIFY(fresh_home());
        exe_ = install_in_home(QStringLiteral(NAPS2_STAND_IN), QStringLiteral("naps2/NAPS2.Console"));
        QVERIFY(!exe_.isEmpty());
    }

    // Runs after a failed test as well, so that no application lives on into the next one. Some
    // tests close the application themselves, so close_app() gets called a second time from here.
    void cleanup() { close_app(); }

    void first_run_opens_by_itself_with_the_placeholder()
    {
        start(Json::object({{"first_setup_complete", false}}));
        QWidget* window = nullptr;
        // The macro evaluates its expression again on each try, so the lambda searches the
        // top-level windows afresh until the first-run window is up, and leaves it in the outer
        // variable for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT(
            (window = [&]() -> QWidget* {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->windowTitle() == QStringLiteral("पहली बार सेटअप") && w->isVisible())
                        return w;
                return nullptr;
            }()) != nullptr,
            3000);
        QCOMPARE(window->size(), QSize(1130, 620));
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("settings_header"))->text(),
                 QStringLiteral("पहली बार सेटअप करें"));
        OptionMenu* device = menu(window, "device_menu");
        QCOMPARE(device->text(), QString());
        QCOMPARE(device->entry_labels(), QStringList{tulvex::words::no_scanner_chosen()});
        // The placeholder can be picked like an entry but never becomes the value: the menu's text
        // stays empty, so the placeholder can't be taken for a scanner's name.
        QVERIFY(device->choose(tulvex::words::no_scanner_chosen()));
        QCOMPARE(device->text(), QString());
    }

    void no_first_run_window_once_set_up()
    {
        start();
        // A timer scheduled after the start-up ones, and later than the first-run window's 400 ms,
        // has fired: the window would be open by then.
        bool later_timer_fired = false;
        // A precise timer keeps the order of 500 ms after 400 ms dependable. With master_ as its
        // context, the callback, which writes to a local variable of this test, is dropped if that
        // window is destroyed first.
        QTimer::singleShot(500, Qt::PreciseTimer, master_.get(), [&] { later_timer_fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later_timer_fired, 30000);
        // Other top-level widgets may exist, but they have to be hidden.
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(w == master_.get() || !w->isVisible());
    }

    void saved_twain_device_is_its_one_entry()
    {
        start(Json::object({{"scanner_driver", "twain"}, {"scanner_device", "Canon LiDE 300"}}));
        QWidget* window = app_->open_settings_window();
        QCOMPARE(window->windowTitle(), QStringLiteral("सेटिंग्स"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("settings_header"))->text(),
                 QStringLiteral("सॉफ़्टवेयर सेटिंग्स"));
        // No detection has run here, so the entry is built from the stored settings. Its label
        // carries the driver in capitals before the name, while the menu's own text is the bare
        // device name.
        QCOMPARE(menu(window, "device_menu")->entry_labels(),
                 QStringList{QStringLiteral("TWAIN | Canon LiDE 300")});
        QCOMPARE(menu(window, "device_menu")->text(), QStringLiteral("Canon LiDE 300"));
        QCOMPARE(menu(window, "driver_menu")->text(), QStringLiteral("twain"));
    }

    // The browser the letters are drawn by is named, and a renderer without its sandbox is told.
    void the_browser_and_its_sandbox_are_named()
    {
        start();
        auto* line = app_->open_settings_window()->findChild<tulvex::gui::WrappingLabel*>(
            QStringLiteral("browser_line"));
        QVERIFY(line != nullptr);
        // Just the beginning is compared, because notes about the sandbox may follow the path.
        QVERIFY2(line->text().startsWith(QStringLiteral("ब्राउज़र (Browser): ") +
                                         QDir::toNativeSeparators(QStringLiteral(DEVTOOLS_STAND_IN))),
                 qPrintable(line->text()));
        // Both sides must agree: the note appears exactly when the platform reports the sandbox as
        // off. That lets the test pass on machines of either kind.
        QCOMPARE(line->text().contains(QStringLiteral("(Sandbox)")),
                 tulvex::platform::browser_sandbox_off() != tulvex::platform::SandboxOff::None);
        // An effective user ID of 0 means the tests run as root, where the line must also give the
        // wording for that cause.
        if (::geteuid() == 0)
            QVERIFY2(line->text().contains(tulvex::words::sandbox_off_root()), qPrintable(line->text()));
        // The second half needs another application with other services, so the first one is
        // closed and the home renewed before it is created.
        close_app();
        QVERIFY(fresh_home());
        tulvex::AppServices services = base_services();
        // An empty list stands for a machine on which no browser was found. The line then says so,
        // and there is no path to put in the tool tip.
        services.browsers = [] { return QStringList(); };
        create_app(std::move(services));
        line = app_->open_settings_window()->findChild<tulvex::gui::WrappingLabel*>(
            QStringLiteral("browser_line"));
        QVERIFY2(line->text().startsWith(tulvex::words::no_browser_line()), qPrintable(line->text()));
        QVERIFY(line->toolTip().isEmpty());
    }

    // However long the browser's path, the whole line is drawn: across the window's columns, as
    // high as its text is there, above the buttons below it; the path whole in its tool tip.
    void a_long_browser_path_is_shown_whole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << QStringLiteral("C:/browser/browser_stand_in.exe") << false;
        QTest::newRow("with blanks") << QStringLiteral(
                                            "C:/Program Files (x86)/Microsoft/Edge/Application/msedge.exe")
                                     << false;
        // The folder name is 220 letters without a blank, so the path can't be drawn in full
        // unless the label breaks inside the name. The rows above do have places to break, or are
        // short.
        QTest::newRow("a folder name longer than the line")
            << QStringLiteral("C:/") + QString(220, QChar(u'b')) + QStringLiteral("/chrome.exe") << true;
    }
    void a_long_browser_path_is_shown_whole()
    {
        QFETCH(QString, path);
        QFETCH(bool, wraps);
        // Uses stored_services() and create_app() rather than start(), because the list of
        // browsers has to be replaced before the services are handed over.
        tulvex::AppServices services = stored_services(Json::object());
        services.browsers = [path] { return QStringList{path}; };
        create_app(std::move(services));
        QWidget* window = app_->open_settings_window();
        // The positions and sizes compared below are dependable once the window is on the screen
        // and its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* line = window->findChild<tulvex::gui::WrappingLabel*>(QStringLiteral("browser_line"));
        QVERIFY(line != nullptr);
        QVERIFY2(line->text().startsWith(tulvex::words::browser_line(QDir::toNativeSeparators(path))),
                 qPrintable(line->text()));
        QCOMPARE(line->toolTip(), QDir::toNativeSeparators(path));
        // Gives a widget's rectangle in the window's coordinates. A widget's own geometry is
        // relative to its parent, so widgets in different containers couldn't be compared
        // directly.
        const auto in_window = [window](const QWidget* widget) {
            return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        };
        const QRect drawn = in_window(line);
        // The span of the first row, from the path entry to its browse button. The browser line
        // has to reach at least as far right as this.
        const QRect first_row =
            in_window(field(window, "scanner_exe_entry"))
                .united(in_window(window->findChild<QWidget*>(QStringLiteral("browse_scanner_button"))));
        QVERIFY2(drawn.right() >= first_row.right(),
                 qPrintable(QStringLiteral("%1 px wide").arg(drawn.width())));
        // heightForWidth() tells how high the wrapped text is at the label's actual width; a label
        // lower than that would cut off its last lines.
        QVERIFY2(
            line->height() >= line->heightForWidth(line->width()),
            qPrintable(
                QStringLiteral("%1 px for %2").arg(line->height()).arg(line->heightForWidth(line->width()))));
        QVERIFY(drawn.bottom() <
                in_window(window->findChild<QWidget*>(QStringLiteral("open_config_button"))).top());
        // Each note below the path starts a line of its own; a folder name longer than the line
        // goes on to the next.
        const int paragraphs = static_cast<int>(line->text().count(QChar(u'\n'))) + 1;
        // With two line breaks in the text there are three paragraphs, so a path that wraps needs
        // at least four drawn lines. It is a lower bound because the notes may wrap too.
        QVERIFY2(line->line_count() >= paragraphs + (wraps ? 1 : 0),
                 qPrintable(QString::number(line->line_count())));
    }

    void empty_values_saved_as_defaults()
    {
        // Two cases in one file: empty values, which must be replaced by defaults, and values with
        // blanks around them, which must be trimmed. The device name also keeps the save from
        // being refused for a missing scanner.
        start(Json::object({{"scanner_driver", ""},
                            {"scanner_dpi", ""},
                            {"scanner_bitdepth", ""},
                            {"output_dir", ""},
                            {"signature_dir", ""},
                            {"scanner_device", "  HP One  "},
                            {"date_format", " %d/%m/%Y "},
                            {"scanner_exe", "  /opt/naps2/NAPS2.Console  "}}));
        QWidget* window = app_->open_settings_window();
        // click() runs the button's handler before it returns, so the file can be read straight
        // away.
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        const Json s = saved();
        QCOMPARE(QString::fromStdString(s.at("scanner_driver").get<std::string>()), QStringLiteral("wia"));
        // The resolution is kept in the file as text, not as a number, and reading it as a string
        // checks that as well.
        QCOMPARE(QString::fromStdString(s.at("scanner_dpi").get<std::string>()), QStringLiteral("300"));
        QCOMPARE(QString::fromStdString(s.at("scanner_bitdepth").get<std::string>()), QStringLiteral("gray"));
        QCOMPARE(QString::fromStdString(s.at("output_dir").get<std::string>()), paths_.cert_dir);
        QCOMPARE(QString::fromStdString(s.at("signature_dir").get<std::string>()), paths_.sign_dir);
        QCOMPARE(QString::fromStdString(s.at("scanner_device").get<std::string>()), QStringLiteral("HP One"));
        QCOMPARE(QString::fromStdString(s.at("date_format").get<std::string>()), QStringLiteral("%d/%m/%Y"));
        QCOMPARE(QString::fromStdString(s.at("scanner_exe").get<std::string>()),
                 QStringLiteral("/opt/naps2/NAPS2.Console"));
        QVERIFY(s.at("first_setup_complete").get<bool>());
        QCOMPARE(app_->activity().status(), QStringLiteral("सेटिंग्स सेव हो गईं"));
        QTRY_VERIFY(!window->isVisible() || QApplication::topLevelWidgets().indexOf(window) < 0);
    }

    void date_style_shows_in_the_example_at_once()
    {
        // No date style is stored, so the first example shows the default one, drawn with the
        // fixed clock.
        start();
        auto* example = named<QLabel>("date_example_label");
        QCOMPARE(example->text(), QStringLiteral("उदाहरण: 05-03-2026"));
        QWidget* window = app_->open_settings_window();
        field(window, "date_format_entry")->setText(QStringLiteral("%d/%m/%Y"));
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        // The same label is read again without a restart, so the save itself must have refreshed
        // it.
        QCOMPARE(example->text(), QStringLiteral("उदाहरण: 05/03/2026"));
    }

    void profile_only_accepted_and_dpi_from_the_menu()
    {
        // A profile without a device is enough to pass the scanner check, so the save below must
        // go through without a dialog.
        start(Json::object({{"scanner_profile", "Office"}}));
        QWidget* window = app_->open_settings_window();
        QVERIFY(menu(window, "dpi_menu")->choose(QStringLiteral("600")));
        QVERIFY(menu(window, "bitdepth_menu")->choose(QStringLiteral("bw")));
        const QString out = QDir(home_->path()).filePath(QStringLiteral("declarations"));
        field(window, "output_dir_entry")->setText(out);
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        QVERIFY(dialogs_.shown.isEmpty());
        QCOMPARE(QString::fromStdString(saved().at("scanner_dpi").get<std::string>()), QStringLiteral("600"));
        QCOMPARE(QString::fromStdString(saved().at("scanner_bitdepth").get<std::string>()),
                 QStringLiteral("bw"));
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->text(),
                 QStringLiteral("सेव फ़ोल्डर (Save): ") + out);
        // The folder didn't exist in the fresh home, so it was made in the course of the save.
        QVERIFY(QFileInfo(out).isDir());
    }

    void refusals_save_nothing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        // A profile of blanks counts as none, just as an empty one would.
        QTest::newRow("neither device nor profile") << QByteArray(R"({"scanner_profile": "   "})")
                                                    << QStringLiteral("स्कैनर नहीं चुना गया (Scanner missing)");
        // %d alone would be readable; it is the unknown %Q that makes this style unusable.
        QTest::newRow("unusable date format")
            << QByteArray(R"({"scanner_profile": "P", "date_format": "%d-%Q"})")
            << QStringLiteral("दिनांक प्रारूप अमान्य");
        QTest::newRow("date style that is plain text")
            << QByteArray(R"({"scanner_profile": "P", "date_format": "abc"})")
            << QStringLiteral("दिनांक प्रारूप अमान्य");
        QTest::newRow("date style without a year")
            << QByteArray(R"({"scanner_profile": "P", "date_format": "%d-%m"})")
            << QStringLiteral("दिनांक प्रारूप अमान्य");
        // The style is 40 + 8 + 40 = 88 characters long. It does contain day, month and year, so
        // its length is the reason left for refusing it.
        QTest::newRow("date format too long")
            << QByteArray("{\"scanner_profile\": \"P\", \"date_format\": \"") + QByteArray(40, 'x') +
                   QByteArray("%d-%m-%Y") + QByteArray(40, 'x') + QByteArray("\"}")
            << QStringLiteral("दिनांक प्रारूप अमान्य");
        // Declarations saved among the signatures would be taken for a signature.
        QTest::newRow("signature folder is the output folder")
            << QByteArray(
                   "{\"scanner_profile\": \"P\", \"output_dir\": \"/tmp/same/\", \"signature_dir\": "
                   "\"/tmp/./same\"}")
            << QStringLiteral("फ़ोल्डर अमान्य");
    }

    void refusals_save_nothing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        start(Json::parse(stored.toStdString()));
        // Taken after the start, so anything the application writes while starting isn't mistaken
        // for a save.
        const QByteArray before = file();
        QWidget* window = app_->open_settings_window();
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        QCOMPARE(dialogs_.shown.size(), 1);
        // In the folder row /tmp/same/ and /tmp/./same are two spellings of one folder, so the
        // refusal shows that the paths aren't compared as plain text.
        QCOMPARE(dialogs_.shown[0].title, title);
        // The message must belong to the settings window, not to the main window behind it.
        QCOMPARE(dialogs_.shown[0].owner, window);
        if (title == QStringLiteral("दिनांक प्रारूप अमान्य")) {
            // The example, and the reason after it.
            QVERIFY(dialogs_.shown[0].text.startsWith(
                QStringLiteral("कृपया सही दिनांक प्रारूप (date format) भरें, जैसे %d-%m-%Y।\n\n")));
            // The fixed opening takes about 60 characters, so a text of more than 70 must have
            // something after it.
            QVERIFY(dialogs_.shown[0].text.size() > 70);
        }
        // A refusal leaves the file byte for byte as it was and the window open, so the operator
        // can correct the value and try again.
        QCOMPARE(file(), before);
        QVERIFY(window->isVisible());
    }

    // The upload limits: edited beside the other settings and saved with them, the preset shown
    // the one in use; a file without presets keeps none until one is changed.
    void upload_limits_are_saved_as_edited_data()
    {
        QTest::addColumn<QByteArray>("stored");    // upload_presets in the file; empty: none
        QTest::addColumn<QString>("edit");         // what the operator does
        QTest::addColumn<QByteArray>("expected");  // upload_presets saved; empty: none written
        // These presets name just a few limits. The others are filled in when the file is read, so
        // Jansunwai appears below with a photo width of 200 although it stores none.
        const QByteArray two = R"({"chosen": "eSathi", "presets": [{"name": ""},
            {"name": "Jansunwai", "document_kb": 200}, {"name": "eSathi", "photo_width": 300}]})";
        QTest::newRow("untouched") << QByteArray() << QStringLiteral("nothing") << QByteArray();
        // Changing one limit writes the preset out in full: 80 for documents, with the other
        // limits at the program's values.
        QTest::newRow("the program's own limit")
            << QByteArray() << QStringLiteral("document 80")
            << QByteArray(R"({"chosen": "", "presets": [{"name": "", "document_kb": 80, "photo_width": 200,
                "photo_height": 230, "photo_min_kb": 20, "photo_max_kb": 50, "signature_kb": 20}]})");
        // The new portal starts with the same numbers as the program's own preset, 95 for
        // documents among them, and differs just where the test edits it, 300 by 400. Being the
        // one shown at the save, it becomes the chosen one.
        QTest::newRow("a new portal, then in use")
            << QByteArray() << QStringLiteral("new eSathi") << QByteArray(R"({"chosen": "eSathi", "presets": [
                {"name": "", "document_kb": 95, "photo_width": 200, "photo_height": 230, "photo_min_kb": 20,
                 "photo_max_kb": 50, "signature_kb": 20},
                {"name": "eSathi", "document_kb": 95, "photo_width": 300, "photo_height": 400, "photo_min_kb": 20,
                 "photo_max_kb": 50, "signature_kb": 20}]})");
        // With eSathi gone the choice moves to Jansunwai, which stood before it, so "chosen"
        // doesn't go on naming a preset that was removed.
        QTest::newRow("the portal shown removed")
            << two << QStringLiteral("remove") << QByteArray(R"({"chosen": "Jansunwai", "presets": [
                {"name": "", "document_kb": 95, "photo_width": 200, "photo_height": 230, "photo_min_kb": 20,
                 "photo_max_kb": 50, "signature_kb": 20},
                {"name": "Jansunwai", "document_kb": 200, "photo_width": 200, "photo_height": 230,
                 "photo_min_kb": 20, "photo_max_kb": 50, "signature_kb": 20}]})");
        // The minimum starts at 20. A maximum of 10 would put it above the maximum, so the minimum
        // is lowered to 10 and the entered maximum stands.
        QTest::newRow("a photograph's minimum kept under its maximum")
            << QByteArray() << QStringLiteral("photo max 10")
            << QByteArray(R"({"chosen": "", "presets": [{"name": "", "document_kb": 95, "photo_width": 200,
                "photo_height": 230, "photo_min_kb": 10, "photo_max_kb": 10, "signature_kb": 20}]})");
    }

    void upload_limits_are_saved_as_edited()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        // The profile satisfies the scanner check; without it each save here would be refused
        // before the limits mattered.
        Json settings = Json::object({{"scanner_profile", "Office"}});
        // For an empty column the key is left out altogether, which is the state of a file without
        // presets.
        if (!stored.isEmpty())
            settings["upload_presets"] = Json::parse(stored.toStdString());
        start(settings);
        QWidget* window = app_->open_settings_window();
        const auto number = [window](const char* name) {
            return window->findChild<QSpinBox*>(QString::fromLatin1(name));
        };
        auto* shown = window->findChild<QComboBox*>(QStringLiteral("presets_box"));
        auto* remove = window->findChild<QPushButton*>(QStringLiteral("remove_preset_button"));
        // The stored presets decide what opens: without any it is the program's own preset, whose
        // name is empty in the file and shown as a fixed wording; otherwise it is the preset named
        // by "chosen".
        if (stored.isEmpty()) {
            // The program's own preset, which keeps its name and stays.
            QCOMPARE(shown->currentText(), tulvex::words::standard_preset());
            QVERIFY(!remove->isEnabled());
            QVERIFY(!field(window, "preset_name_entry")->isEnabled());
        } else {
            QCOMPARE(shown->currentText(), QStringLiteral("eSathi"));
            QCOMPARE(number("photo_width_box")->value(), 300);
        }
        if (edit == QStringLiteral("document 80")) {
            number("document_kb_box")->setValue(80);
        } else if (edit == QStringLiteral("new eSathi")) {
            window->findChild<QPushButton*>(QStringLiteral("new_preset_button"))->click();
            QLineEdit* name = field(window, "preset_name_entry");
            name->clear();
            // Typed as key presses, since QLineEdit reports textEdited for typing but not for
            // setText(). The list has to follow the name while it is being typed.
            QTest::keyClicks(name, QStringLiteral("eSathi"));
            number("photo_width_box")->setValue(300);
            number("photo_height_box")->setValue(400);
            QCOMPARE(shown->currentText(), QStringLiteral("eSathi"));
        } else if (edit == QStringLiteral("remove")) {
            // Of three presets two remain, and the fields must switch at once to the one now
            // shown: 200 is the document limit of Jansunwai.
            remove->click();
            QCOMPARE(shown->count(), 2);
            QCOMPARE(number("document_kb_box")->value(), 200);
        } else if (edit == QStringLiteral("photo max 10")) {
            // The minimum has to follow as soon as the maximum changes, before anything is saved.
            number("photo_max_kb_box")->setValue(10);
            QCOMPARE(number("photo_min_kb_box")->value(), 10);
        }
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        QVERIFY(dialogs_.shown.isEmpty());
        const Json saved_settings = saved();
        // Opening the window and saving without touching the limits must not add the key.
        if (expected.isEmpty()) {
            QVERIFY(!saved_settings.contains("upload_presets"));
        } else {
            // The parsed values are compared, so the layout of the file doesn't matter. After that
            // the application's settings in memory are held against a fresh reading of the file,
            // so the two can't drift apart unnoticed.
            TULVEX_COMPARE_JSON(saved_settings.at("upload_presets"), Json::parse(expected.toStdString()));
            // What the program goes on with.
            QCOMPARE(app_->settings().values().upload_presets(),
                     tulvex::store::Settings::read(paths_.cert_dir, paths_.sign_dir, paths_.settings_file)
                         .upload_presets());
        }
    }

    void upload_limits_that_cannot_be_saved_data()
    {
        QTest::addColumn<QString>("name");  // the new portal's
        QTest::addColumn<QString>("told");
        // A name made of blanks is treated as missing, so trimming comes before the check.
        QTest::newRow("no name") << QStringLiteral("  ") << tulvex::words::preset_name_missing();
        QTest::newRow("a name taken")
            << QStringLiteral("eSathi") << tulvex::words::preset_name_taken(QStringLiteral("eSathi"));
    }

    void upload_limits_that_cannot_be_saved()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        // The scanner check is met and the name eSathi is already in use, so the new preset's name
        // is what the save can object to.
        start(Json::object(
            {{"scanner_profile", "Office"},
             {"upload_presets", Json::parse(R"({"presets": [{"name": ""}, {"name": "eSathi"}]})")}}));
        const QByteArray before = file();
        QWidget* window = app_->open_settings_window();
        window->findChild<QPushButton*>(QStringLiteral("new_preset_button"))->click();
        QLineEdit* entry = field(window, "preset_name_entry");
        entry->clear();
        QTest::keyClicks(entry, name);
        button(window, QStringLiteral("सेटिंग्स सेव करें"))->click();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, tulvex::words::upload_limits());
        QCOMPARE(dialogs_.shown[0].text, told);
        QCOMPARE(dialogs_.shown[0].owner, window);
        // The whole save is refused, not just the preset: no other setting is written either.
        QCOMPARE(file(), before);
        QVERIFY(window->isVisible());
    }

    void close_discards()
    {
        start(Json::object({{"scanner_profile", "Office"}}));
        const QByteArray before = file();
        const QString program = app_->settings().get(tulvex::store::keys::scanner_exe);
        QWidget* window = app_->open_settings_window();
        field(window, "scanner_exe_entry")->setText(QStringLiteral("/somewhere/else"));
        button(window, QStringLiteral("बंद करें"))->click();
        QCOMPARE(file(), before);
        // The edit must not linger in memory either, or it would take effect until the next start
        // without being in the file.
        QCOMPARE(app_->settings().get(tulvex::store::keys::scanner_exe), program);
    }

    void escape_closes_as_cancel_does()
    {
        start(Json::object({{"scanner_profile", "Office"}}));
        const QByteArray before = file();
        QWidget* window = app_->open_settings_window();
        // Closing may hide the window or delete it. The QPointer turns null on deletion, so the
        // wait below can check for both without touching a dead object.
        QPointer<QWidget> alive(window);
        QLineEdit* exe = field(window, "scanner_exe_entry");
        exe->setText(QStringLiteral("/somewhere/else"));
        // The key goes to the entry being edited, as for an operator in the middle of typing, and
        // has to reach the window from there.
        QTest::keyClick(exe, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());
        QCOMPARE(file(), before);
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void fields_and_buttons_have_their_own_names()
    {
        start(Json::object({{"scanner_profile", "Office"}}));
        QWidget* window = app_->open_settings_window();
        QSet<QString> names, accessible;
        const auto inputs = window->findChildren<QLineEdit*>();
        const auto buttons = window->findChildren<QPushButton*>();
        // The search covers the whole tree, so the line edits inside the spin boxes are included
        // and need names of their own too.
        for (QWidget* w : QList<QWidget*>(inputs.begin(), inputs.end()) +
                              QList<QWidget*>(buttons.begin(), buttons.end())) {
            names << w->objectName();
            accessible << w->accessibleName();
        }
        // A set drops duplicates, so the sizes agree only if all names differ. One widget with an
        // empty name would still pass this count, which is why the empty string is ruled out
        // separately.
        QCOMPARE(names.size(), inputs.size() + buttons.size());
        QCOMPARE(accessible.size(), inputs.size() + buttons.size());
        QVERIFY(!names.contains(QString()) && !accessible.contains(QString()));
        QCOMPARE(field(window, "date_format_entry")->accessibleName(), QStringLiteral("दिनांक स्टाइल"));
    }

    void browse_starting_folders()
    {
        const QString gone = QDir(home_->path()).filePath(QStringLiteral("gone"));
        start(Json::object({{"scanner_exe", ""}, {"output_dir", gone.toStdString()}}));
        QVERIFY(QDir(gone).removeRecursively());  // made at start-up, removed since
        QWidget* window = app_->open_settings_window();
        // No program known: the empty field says how to choose one.
        QCOMPARE(field(window, "scanner_exe_entry")->text(), QString());
        QVERIFY(
            field(window, "scanner_exe_entry")->placeholderText().contains(QStringLiteral("NAPS2.Console")));
        dialogs_.file_answers.enqueue(exe_);
        window->findChild<QPushButton*>(QStringLiteral("browse_scanner_button"))->click();
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("open_file"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("NAPS2.Console.exe चुनें"));
        // For a file or folder dialog the recorded text is the folder it starts in: the home
        // folder, as no program is known.
        QCOMPARE(dialogs_.shown[0].text, QDir::homePath());
#ifndef Q_OS_WIN
        // Programs here have no .exe to filter by.
        QCOMPARE(dialogs_.shown[0].filters, QStringList{QStringLiteral("All files (*)")});
#endif
        QCOMPARE(field(window, "scanner_exe_entry")->text(), exe_);
        // No answer is queued for this one, which counts as the operator cancelling.
        window->findChild<QPushButton*>(QStringLiteral("browse_output_button"))->click();
        QCOMPARE(dialogs_.shown[1].kind, QStringLiteral("folder"));
        QCOMPARE(dialogs_.shown[1].title, QStringLiteral("फ़ोल्डर चुनें"));
        // The stored folder no longer exists, so the dialog starts in the default output folder,
        // while the entry keeps the stored path.
        QCOMPARE(dialogs_.shown[1].text, paths_.cert_dir);
        QCOMPARE(field(window, "output_dir_entry")->text(), gone);  // cancelled
    }

    void detection_selects_keeps_and_switches()
    {
        // Two scanners from one driver and one from another, with no device stored, so detection
        // is free to pick the first it finds.
        list_as("wia two\ntwain dup\n");
        start(Json::object({{"scanner_exe", exe_.toStdString()}, {"scanner_device", ""}}));
        QWidget* window = app_->open_settings_window();
        auto* detect = window->findChild<QPushButton*>(QStringLiteral("detect_btn"));
        detect->click();
        // The click returns while the listing still runs in the background, so the progress state
        // can be seen here. The button coming back on is the sign that the outcome has been shown.
        QVERIFY(!detect->isEnabled());
        QCOMPARE(detect->text(), QStringLiteral("खोज रहे हैं..."));
        QTRY_VERIFY_WITH_TIMEOUT(detect->isEnabled(), 120000);
        // Three are counted: two from WIA and one from TWAIN, as the "dup" listing leads to a
        // single entry.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("scan_feedback_label"))->text(),
                 QStringLiteral("3 स्कैनर मिले"));
        OptionMenu* device = menu(window, "device_menu");
        QCOMPARE(device->entry_labels(), (QStringList{QStringLiteral("WIA | Brother DCP-B7640DW"),
                                                      QStringLiteral("WIA | Canon LiDE 300"),
                                                      QStringLiteral("TWAIN | Epson Perfection V39")}));
        QCOMPARE(device->text(), QStringLiteral("Brother DCP-B7640DW"));
        QCOMPARE(menu(window, "driver_menu")->text(), QStringLiteral("wia"));

        // An entry is chosen by its full label, but the value is the bare name. The driver menu
        // must follow along, since a device belongs to the driver that listed it.
        QVERIFY(device->choose(QStringLiteral("TWAIN | Epson Perfection V39")));
        QCOMPARE(menu(window, "driver_menu")->text(), QStringLiteral("twain"));
        QCOMPARE(device->text(), QStringLiteral("Epson Perfection V39"));

        // A second detection keeps the choice.
        detect->click();
        QTRY_VERIFY_WITH_TIMEOUT(detect->isEnabled(), 120000);
        QCOMPARE(device->text(), QStringLiteral("Epson Perfection V39"));
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void detection_counts_what_it_can_offer_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QString>("feedback");
        QTest::addColumn<QStringList>("devices");
        QTest::newRow("one scanner, in the singular")
            << QByteArray("twain dup\n") << QStringLiteral("1 स्कैनर मिला")
            << QStringList{QStringLiteral("TWAIN | Epson Perfection V39")};
        // Lines that are messages rather than scanners must stay out of both the list and the
        // count, so three drivers with output give two scanners.
        QTest::newRow("console messages are not offered")
            << QByteArray("wia two\ntwain unknown\nescl status1\n") << QStringLiteral("2 स्कैनर मिले")
            << QStringList{QStringLiteral("WIA | Brother DCP-B7640DW"),
                           QStringLiteral("WIA | Canon LiDE 300")};
    }

    void detection_counts_what_it_can_offer()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QString, feedback);
        QFETCH(QStringList, devices);
        list_as(listing);
        start(Json::object({{"scanner_exe", exe_.toStdString()}, {"scanner_device", ""}}));
        QWidget* window = app_->open_settings_window();
        auto* detect = window->findChild<QPushButton*>(QStringLiteral("detect_btn"));
        detect->click();
        QTRY_VERIFY_WITH_TIMEOUT(detect->isEnabled(), 120000);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("scan_feedback_label"))->text(), feedback);
        QCOMPARE(menu(window, "device_menu")->entry_labels(), devices);
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void detection_finding_nothing_clears_and_warns_data()
    {
        // Three ways to end up with nothing: empty output, drivers that don't answer, and output
        // made up of messages. All must look the same to the operator.
        QTest::addColumn<QByteArray>("listing");
        QTest::newRow("no scanner") << QByteArray("");
        QTest::newRow("only error entries") << QByteArray("wia hang\ntwain hang\nescl hang\n");
        QTest::newRow("only console messages") << QByteArray("wia unknown\ntwain status1\n");
    }

    void detection_finding_nothing_clears_and_warns()
    {
        QFETCH(QByteArray, listing);
        list_as(listing);
        // An old device is stored to show that it gets cleared. A row with "hang" ends by the time
        // limit, so it gets 1500 ms rather than 60000.
        start(Json::object({{"scanner_exe", exe_.toStdString()},
                            {"scanner_driver", "twain"},
                            {"scanner_device", "Old"}}),
              listing.contains("hang") ? 1500 : 60000);
        QWidget* window = app_->open_settings_window();
        auto* detect = window->findChild<QPushButton*>(QStringLiteral("detect_btn"));
        detect->click();
        QTRY_VERIFY_WITH_TIMEOUT(detect->isEnabled(), 120000);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("scan_feedback_label"))->text(),
                 QStringLiteral("कोई स्कैनर नहीं मिला"));
        QCOMPARE(menu(window, "device_menu")->entry_labels(), QStringList{QStringLiteral("स्कैनर नहीं मिला")});
        // The old device is dropped and the notice in the list isn't taken as a value, yet the
        // driver stays at the stored twain.
        QCOMPARE(menu(window, "device_menu")->text(), QString());
        QCOMPARE(menu(window, "driver_menu")->text(), QStringLiteral("twain"));
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("स्कैनर नहीं मिला"));
    }

    void detection_checks_the_path_and_drops_late_outcomes()
    {
        list_as("wia two\n");
        start(Json::object({{"scanner_exe", "  " + exe_.toStdString() + "  "}}));
        QWidget* window = app_->open_settings_window();
        auto* detect = window->findChild<QPushButton*>(QStringLiteral("detect_btn"));
        detect->click();  // surrounding blanks are removed before the path is tested
        QVERIFY(!detect->isEnabled());
        window->close();
        // The order matters: first the background work has to end, then the outcome it queued for
        // this thread is delivered, and only then does an empty list of dialogs show that a closed
        // window's outcome is dropped.
        QVERIFY(app_->background().wait_for_done(60000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(dialogs_.shown.isEmpty());

        QWidget* second = app_->open_settings_window();
        const QString missing = QDir(home_->path()).filePath(QStringLiteral("no/naps2"));
        // A path that doesn't exist is refused within the click, so the dialog can be checked
        // without waiting. The count of one also shows that nothing came late from the first
        // window.
        field(second, "scanner_exe_entry")->setText(missing);
        second->findChild<QPushButton*>(QStringLiteral("detect_btn"))->click();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("NAPS2 नहीं मिला"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("सही NAPS2.Console.exe पाथ चुनें:\n") + missing);
    }

    void quitting_during_detection_stops_the_listing()
    {
        // A listing that never ends and a time-out far beyond the test's own limit: the
        // application can end only by stopping the listing.
        list_as("wia hang_for_good\n");
        // 3600 * 1000 ms is one hour.
        start(Json::object({{"scanner_exe", exe_.toStdString()}}), 3600 * 1000);
        const QString pid_file = QDir(QFileInfo(exe_).path()).filePath(QStringLiteral("standin.pid"));
        QWidget* window = app_->open_settings_window();
        window->findChild<QPushButton*>(QStringLiteral("detect_btn"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pid_file).size() > 0, 30000);
        const QByteArray pid = tulvex::testing::read_bytes(pid_file);

        QElapsedTimer quitting;
        quitting.start();
        // A process that has ended but hasn't been waited for still has its folder under /proc, so
        // the check below needs the application to collect the process as well as stop it.
        close_app();
        // The time is reported for information and not compared with a limit.
        qInfo("quitting during a detection took %lld ms", static_cast<long long>(quitting.elapsed()));
        // The listing program is gone with it, not left running.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));
    }

    void reset_reopens_in_first_run_mode()
    {
        start(Json::object({{"scanner_profile", "Office"}}));
        QWidget* window = app_->open_settings_window();
        // The reset asks for confirmation, and this is the answer, yes.
        dialogs_.yes_no_answers.enqueue(true);
        button(window, QStringLiteral("सेटिंग्स रीसेट करें (Reset Config)"))->click();
        QCOMPARE(dialogs_.shown[0].owner, window);
        QWidget* reopened = nullptr;
        // Searched once without waiting, so the first-run window must be open by the time the
        // click returns.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QStringLiteral("पहली बार सेटअप") && w->isVisible())
                reopened = w;
        QVERIFY(reopened != nullptr);
        QVERIFY(!app_->settings().get(tulvex::store::keys::first_setup_complete));
        // The stored profile "Office" has given way to the default one, so the reset covers the
        // values and not just the first-run flag.
        QCOMPARE(app_->settings().get(tulvex::store::keys::scanner_profile),
                 QStringLiteral("Brother DCP-B7640DW"));
    }

    void config_buttons_use_the_shell()
    {
        start(Json::object({{"scanner_profile", "Office"}}));
        QWidget* window = app_->open_settings_window();
        button(window, QStringLiteral("सेटिंग्स फ़ाइल खोलें (Open Config)"))->click();
        button(window, QStringLiteral("फ़ोल्डर खोलें (Open Folder)"))->click();
        QCOMPARE(shell_.opened, (QStringList{paths_.settings_file, paths_.cert_dir}));
    }
};

// Supplies main(), which creates the application object and runs the test slots in the order they
// are declared. The .moc file is included because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
