// Scanning through the scanner console program, against a stand-in that plays its behaviours:
// the command, device listing, signature scans, test scans and closing during a scan.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "gui/option_menu.h"
#include "gui/settings_window.h"
#include "scanner/devices.h"
#include "scanner/scan_command.h"
#include "store/json_file.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/processes.h"

using tulvex::form::Field;

using tulvex::gui::OptionMenu;
using tulvex::scanner::DeviceEntry;
using tulvex::scanner::ScanSettings;

Q_DECLARE_METATYPE(ScanSettings)

class TestScanner : public tulvex::testing::AppFixture {
    Q_OBJECT

    QString exe_;

    QString beside(const QString& name) const { return QDir(QFileInfo(exe_).path()).filePath(name); }

    void behave(const QString& scan)
    {
        QVERIFY(tulvex::testing::write_bytes(beside(QStringLiteral("standin.scan")), scan.toUtf8()));
    }

    QList<QStringList> runs() const
    {
        QList<QStringList> list;
        // Arguments are joined by the unit separator 0x1f and not by a space, so "Brother DCP
        // B7640" comes back as one argument. The newline that ends the log would give an empty
        // last piece, hence the skip; an empty log gives an empty list.
        for (const QByteArray& line :
             tulvex::testing::read_bytes(beside(QStringLiteral("standin.log"))).split('\n'))
            if (!line.isEmpty())
                list << QString::fromUtf8(line).split(QChar(0x1f));
        return list;
    }

    // Generous limits, as every wait ends on the scanner's end; the rows that test a time-out (a
    // scanner that hangs, a page that never comes) give short ones.
    void start(const QByteArray& extra_settings = {}, int scan_timeout_ms = 60000, int scan_wait_ms = 30000)
    {
        // The defaults describe a set-up application with a chosen device, so a plain start() can
        // scan at once. Keys in extra_settings are laid over them afterwards and win, while keys
        // it leaves out keep the value set here.
        tulvex::store::Json settings = tulvex::store::Json::object();
        settings["scanner_exe"] = exe_.toStdString();
        settings["scanner_device"] = "Brother DCP-B7640DW";
        settings["first_setup_complete"] = true;
        if (!extra_settings.isEmpty())
            settings.update(tulvex::store::Json::parse(extra_settings.toStdString()));
        // The settings must be on disk before create_app(), so that the application starts with
        // them. If the write fails, QVERIFY returns here and no application is created.
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, tulvex::store::to_file_bytes(settings)));
        tulvex::AppServices services = base_services();
        services.scan_timeout_ms = scan_timeout_ms;
        services.listing_timeout_ms = 60000;
        services.scan_wait_ms = scan_wait_ms;
        services.scan_poll_ms = 100;
        create_app(std::move(services));
    }

    // Presses scan and waits for the outcome on the GUI thread.
    void scan_and_wait()
    {
        // The 120 seconds exceed the default scan limit and file wait together (60 + 30 seconds),
        // so a slow scan ends by its own limits before this check gives up. QTRY keeps the event
        // loop turning, without which a result could not reach the GUI thread. The pictures are
        // checked last, as they follow from the scan's result.
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!app_->scans().scanning(), 120000);
        QVERIFY(signature_pictures_shown());
    }

private slots:
    void init()
    {
        QVERIFY(fresh_home());
        exe_ = install_in_home(QStringLiteral(NAPS2_STAND_IN), QStringLiteral("naps2/NAPS2.Console"));
        QVERIFY(!exe_.isEmpty());
    }

    // Qt Test runs this after each row even when a check failed, so an application left open by an
    // early return is still closed before the next init().
    void cleanup() { close_app(); }

    // Rows differ only in what follows the fixed first six arguments. They pin the rules of the
    // command: a device brings "--noprofile", the driver and the device; a profile alone brings
    // "-p" and no driver; when both are given the device wins.
    void scan_command_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<ScanSettings>("values");
        QTest::addColumn<QStringList>("tail");  // after exe, -o, output, --jpegquality, 92, --dpi
        // The untouched defaults: the rows that use them expect 300 dpi and "gray".
        const ScanSettings standard;
        QTest::newRow("device with spaces")
            << QStringLiteral("Brother DCP B7640") << QString() << standard
            << QStringList{QStringLiteral("300"),      QStringLiteral("--bitdepth"),
                           QStringLiteral("gray"),     QStringLiteral("--noprofile"),
                           QStringLiteral("--driver"), QStringLiteral("wia"),
                           QStringLiteral("--device"), QStringLiteral("Brother DCP B7640")};
        QTest::newRow("profile only")
            << QString() << QStringLiteral("My Profile") << standard
            << QStringList{QStringLiteral("300"), QStringLiteral("--bitdepth"), QStringLiteral("gray"),
                           QStringLiteral("-p"), QStringLiteral("My Profile")};
        QTest::newRow("device wins over profile")
            << QStringLiteral("Canon") << QStringLiteral("P") << standard
            << QStringList{QStringLiteral("300"),      QStringLiteral("--bitdepth"),
                           QStringLiteral("gray"),     QStringLiteral("--noprofile"),
                           QStringLiteral("--driver"), QStringLiteral("wia"),
                           QStringLiteral("--device"), QStringLiteral("Canon")};
        // With no colour mode the "--bitdepth" flag has to go together with its value. Left alone,
        // it would take the next argument, "--noprofile", as its value.
        QTest::newRow("empty colour mode")
            << QStringLiteral("Canon") << QString() << ScanSettings{QStringLiteral("300"), QString()}
            << QStringList{QStringLiteral("300"), QStringLiteral("--noprofile"), QStringLiteral("--driver"),
                           QStringLiteral("wia"), QStringLiteral("--device"),    QStringLiteral("Canon")};
        // The two settings are treated differently when empty: "--dpi" stays and is followed by an
        // empty argument, which is why the tail starts with an empty string, while an empty colour
        // mode drops its flag. With neither device nor profile nothing is added after the colour
        // mode.
        QTest::newRow("neither") << QString() << QString() << ScanSettings{QString(), QStringLiteral("bw")}
                                 << QStringList{QString(), QStringLiteral("--bitdepth"),
                                                QStringLiteral("bw")};
    }

    // Splits the built command at index 6. Items 0 to 5 are the program, "-o", the output path,
    // "--jpegquality", "92" and "--dpi"; item 6 is the dpi value, the first entry of each row's
    // tail.
    void scan_command()
    {
        QFETCH(QString, device);
        QFETCH(QString, profile);
        QFETCH(ScanSettings, values);
        QFETCH(QStringList, tail);
        const QStringList command = tulvex::scanner::build_scan_command(
            QStringLiteral("C:\\NAPS2\\NAPS2.Console.exe"), QStringLiteral("C:\\s\\scan_1.jpg"),
            QStringLiteral("wia"), device, profile, values);
        QCOMPARE(command.mid(0, 6),
                 (QStringList{QStringLiteral("C:\\NAPS2\\NAPS2.Console.exe"), QStringLiteral("-o"),
                              QStringLiteral("C:\\s\\scan_1.jpg"), QStringLiteral("--jpegquality"),
                              QStringLiteral("92"), QStringLiteral("--dpi")}));
        QCOMPARE(command.mid(6), tail);
    }

    // Feeds both output streams of one listing through the parser. Of the lines given, the two
    // that mention "--listdevices" (in either letter case) and the blank one are dropped, and the
    // second "HP One" goes as a duplicate, leaving two entries in their first order. The text
    // mixes "\r\n", "\n" and a lone "\r", and each must end a line.
    void listing_lines()
    {
        const auto entries = tulvex::scanner::parse_listing(
            QStringLiteral("wia"), QStringLiteral("> echo --listdevices\r\nHP One\r\n  \r\nHP One\n"),
            QStringLiteral("usage: --LISTDEVICES\rCanon Two"));
        QCOMPARE(tulvex::scanner::without_duplicates(entries),
                 (std::vector<DeviceEntry>{
                     {QStringLiteral("wia"), QStringLiteral("HP One"), QStringLiteral("WIA | HP One"), false},
                     {QStringLiteral("wia"), QStringLiteral("Canon Two"), QStringLiteral("WIA | Canon Two"),
                      false}}));
    }

    // Runs a real process for each driver. The control file gives one behaviour per driver: two
    // devices for wia, a complaint for twain and a repeated device for escl, which makes 2 + 1 + 1
    // = 4 entries.
    void listing_through_the_console_program()
    {
        QVERIFY(tulvex::testing::write_bytes(beside(QStringLiteral("standin.list")),
                                             "wia two\ntwain unknown\nescl dup\n"));
        const auto devices = tulvex::scanner::list_naps2_devices(exe_, 60000);
        QCOMPARE(devices.size(), std::size_t(4));
        QCOMPARE(devices[0].label, QStringLiteral("WIA | Brother DCP-B7640DW"));
        QCOMPARE(devices[1].label, QStringLiteral("WIA | Canon LiDE 300"));
        // A driver that fails still gets an entry, flagged as an error and with an empty device
        // name, so it can be shown in the list without being taken for a scanner. Its label starts
        // with the driver's name in capitals.
        QCOMPARE(devices[2].driver, QStringLiteral("twain"));
        QVERIFY(devices[2].error);
        QVERIFY(devices[2].device.isEmpty());
        QVERIFY(devices[2].label.startsWith(QStringLiteral("TWAIN: error - ")));
        QCOMPARE(devices[3], (DeviceEntry{QStringLiteral("escl"), QStringLiteral("Epson Perfection V39"),
                                          QStringLiteral("ESCL | Epson Perfection V39"), false}));
        // One run per driver, in the order wia, twain, escl; the failure of twain must not keep
        // escl from being asked.
        QCOMPARE(runs().size(), 3);
        QCOMPARE(runs()[1], (QStringList{QStringLiteral("--listdevices"), QStringLiteral("--driver"),
                                         QStringLiteral("twain")}));
    }

    // A driver whose listing never ends is waited for no longer than the listing's time (short
    // here: the time-out is what is tried), becomes its error entry, and the next driver is asked.
    void a_listing_that_hangs_is_its_drivers_error()
    {
        // The control file has no line for wia, and that driver adds no entry here. So two entries
        // are expected, twain's error and escl's device, although all three drivers are asked.
        QVERIFY(
            tulvex::testing::write_bytes(beside(QStringLiteral("standin.list")), "twain hang\nescl dup\n"));
        const auto devices = tulvex::scanner::list_naps2_devices(exe_, 500);
        QCOMPARE(devices.size(), std::size_t(2));
        QCOMPARE(devices[0].driver, QStringLiteral("twain"));
        QVERIFY(devices[0].error);
        QCOMPARE(devices[1].label, QStringLiteral("ESCL | Epson Perfection V39"));
        // The third run proves that the listing went on after the driver that hung, and did not
        // stop at its time-out.
        QCOMPARE(runs().size(), 3);
    }

    // Covers text that could be mistaken for a device. Noise around a real scanner leaves just the
    // scanner, and a failing exit or a complaint in the output becomes the label of that driver's
    // single error entry.
    void listing_noise_and_status()
    {
        QVERIFY(tulvex::testing::write_bytes(beside(QStringLiteral("standin.list")),
                                             "wia noise\ntwain status1\nescl unknown\n"));
        const auto devices = tulvex::scanner::list_naps2_devices(exe_, 60000);
        QCOMPARE(devices.size(), std::size_t(3));
        QCOMPARE(devices[0].label, QStringLiteral("WIA | HP ScanJet Pro"));
        // What a failed listing or the console's complaint says is no device, only the driver's error.
        QCOMPARE(devices[1],
                 (DeviceEntry{QStringLiteral("twain"), QString(),
                              QStringLiteral("TWAIN: error - The driver is not available."), true}));
        QCOMPARE(devices[2], (DeviceEntry{QStringLiteral("escl"), QString(),
                                          QStringLiteral("ESCL: error - Unknown driver: escl"), true}));
    }

    void console_messages_are_no_devices_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("message");
        QTest::newRow("unknown driver") << QStringLiteral("Unknown driver: twain") << true;
        QTest::newRow("error") << QStringLiteral("ERROR: No scanning device was found") << true;
        QTest::newRow("warning") << QStringLiteral("Warning - WIA service not running") << true;
        QTest::newRow(".NET exception")
            << QStringLiteral("System.InvalidOperationException: bad state") << true;
        QTest::newRow("stack frame") << QStringLiteral("at NAPS2.Scan.Wia.WiaScanDriver.GetDevices()")
                                     << true;
        QTest::newRow("nothing found") << QStringLiteral("No devices found.") << true;
        QTest::newRow("scanner") << QStringLiteral("Brother DCP-B7640DW") << false;
        QTest::newRow("scanner with a colon") << QStringLiteral("HP LaserJet MFP M135w: USB") << false;
        QTest::newRow("name starting like a word") << QStringLiteral("Errorless Scan 3000") << false;
        QTest::newRow("network address") << QStringLiteral("EPSON ET-2810 at 192.168.1.20") << false;
    }

    void console_messages_are_no_devices()
    {
        QFETCH(QString, line);
        QFETCH(bool, message);
        QCOMPARE(tulvex::scanner::is_console_message(line), message);
    }

    // A missing program is reported by an exception and not by error entries for the drivers, so a
    // caller can tell "no program" from "no device".
    void listing_without_the_program()
    {
        const QString missing = QDir(home_->path()).filePath(QStringLiteral("nowhere.exe"));
        QVERIFY_THROWS_EXCEPTION(tulvex::scanner::ScannerMissing,
                                 tulvex::scanner::list_naps2_devices(missing, 1000));
        // Runs the call again to look inside the exception. If nothing were thrown, this block
        // would pass without checking anything, so the check above, which returns on failure, has
        // to come first.
        try {
            tulvex::scanner::list_naps2_devices(missing, 1000);
        } catch (const tulvex::scanner::ScannerMissing& e) {
            QCOMPARE(e.path(), missing);
        }
    }

    void checks_before_a_scan_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        // The device from start() stays set in this row, so the program is the only thing missing.
        // The next row is the reverse: the installed program is kept and only the choice of
        // scanner is absent.
        QTest::newRow("no program") << QByteArray(R"({"scanner_exe": ""})") << QStringLiteral("स्कैनर नहीं मिला")
                                    << QStringLiteral("स्कैनर का पाथ नहीं मिला (Scanner path missing)");
        QTest::newRow("nothing chosen")
            << QByteArray(R"({"scanner_device": "", "scanner_profile": ""})") << QStringLiteral("स्कैनर चुनें")
            << QStringLiteral("स्कैनर नहीं चुना गया (Scanner not selected)");
    }

    // These problems are found before any process is launched. The checks run directly after
    // start() with no event loop in between, so the box and the status must already be there when
    // the call returns.
    void checks_before_a_scan()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, title);
        QFETCH(QString, status);
        start(settings);
        app_->scans().start();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, title);
        QCOMPARE(dialogs_.shown[0].owner, nullptr);
        QCOMPARE(app_->activity().status(), status);
        // A refused scan must leave the button usable, so the operator can correct the settings
        // and try again.
        QVERIFY(named<QPushButton>("scan_button")->isEnabled());
        QVERIFY(runs().isEmpty());
        if (title == QStringLiteral("स्कैनर नहीं मिला"))
            // The setting is named as the settings window labels it, not by its key.
            QCOMPARE(dialogs_.shown[0].text,
                     QStringLiteral("स्कैनर प्रोग्राम (NAPS2) इस पाथ पर नहीं मिला:\n\n\nसेटिंग्स (Settings) "
                                    "में 'स्कैनर प्रोग्राम (NAPS2)' का सही पाथ चुनें।"));
    }

    // Each row pairs a behaviour with the exact text of the box. An asterisk in the text stands
    // for a part that varies, such as the time in the file's name, and makes the test match by
    // pattern instead of comparing.
    void scan_failures_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("message");
        // The program's own English is never all the operator reads: it is the detail of a
        // sentence that says what to do.
        const QString failed = QStringLiteral(
            "स्कैनर प्रोग्राम ने स्कैन नहीं किया। स्कैनर चालू है, केबल जुड़ी है और कागज़ ठीक लगा है, यह जाँचें, फिर दोबारा "
            "स्कैन करें।");
        const QString details = QStringLiteral("\nविवरण (Details): ");
        // The complaint arrives on standard output here and on standard error in a later row; both
        // must end up in the details, with inner line breaks kept.
        QTest::newRow("offline, on standard output")
            << QStringLiteral("offline")
            << failed + details +
                   QStringLiteral("The selected scanner is offline.\r\nNo scanned pages to export.");
        QTest::newRow("busy") << QStringLiteral("busy")
                              << failed + details + QStringLiteral("The scanner is busy.");
        QTest::newRow("standard error only")
            << QStringLiteral("stderr_only")
            << failed + details + QStringLiteral("Device communication error.");
        // With nothing to quote, the details line is left out altogether, so the message is the
        // bare sentence. White space alone on standard error counts as nothing too.
        QTest::newRow("both empty") << QStringLiteral("empty_fail") << failed;
        QTest::newRow("blank standard error") << QStringLiteral("blank_stderr") << failed;
        QTest::newRow("time-out") << QStringLiteral("hang")
                                  << QStringLiteral("स्कैनर ने समय पर उत्तर नहीं दिया। कृपया स्कैनर जाँचें।");
        // An exit code of 0 is not taken as proof of a page. The application waits for the file,
        // and only when that wait runs out does it report this.
        QTest::newRow("exit 0 without a file")
            << QStringLiteral("exit0_nofile")
            << QStringLiteral("स्कैन पूरा हुआ, लेकिन हस्ताक्षर की नई फ़ाइल नहीं मिली।");
        // Success reported, but the page is unusable: a failure, and the file is removed.
        QTest::newRow("exit 0 with an empty file")
            << QStringLiteral("zero_byte")
            << QStringLiteral(
                   "स्कैन पूरा हुआ, लेकिन स्कैन की फ़ाइल खाली या ख़राब है। कृपया दोबारा स्कैन करें।\n"
                   "फ़ाइल (File): scan_*\nविवरण (Details): empty file");
        QTest::newRow("exit 0 with half a JPEG")
            << QStringLiteral("cut_short")
            << QStringLiteral(
                   "स्कैन पूरा हुआ, लेकिन स्कैन की फ़ाइल खाली या ख़राब है। "
                   "कृपया दोबारा स्कैन करें।\nफ़ाइल (File): scan_*\n"
                   "विवरण (Details): the image file is damaged or cut short*");
    }

    // Follows one failed scan from the press to the restored window. The checks fall in two
    // groups: the busy state right after the click, and the idle state once the scan has ended.
    void scan_failures()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, message);
        behave(behaviour);
        // Only the row that needs a limit to expire gets a short one: 1.5 seconds for the program
        // that hangs, 2.5 seconds for the file that never comes. Shortening the others could turn
        // a slow machine into a false time-out.
        start({}, behaviour == QStringLiteral("hang") ? 1500 : 60000,
              behaviour == QStringLiteral("exit0_nofile") ? 2500 : 30000);
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QVERIFY(app_->scans().scanning());
        QCOMPARE(named<QPushButton>("scan_button")->text(), QStringLiteral("रद्द करें (Cancel)"));
        // A screen reader hears what the button says, and that it is the scan's.
        QCOMPARE(named<QPushButton>("scan_button")->accessibleName(), QStringLiteral("रद्द करें (Cancel)"));
        QCOMPARE(named<QPushButton>("scan_button")->accessibleDescription(),
                 QStringLiteral("हस्ताक्षर स्कैन करें"));
        QCOMPARE(named<QPushButton>("generate_button")->accessibleName(),
                 named<QPushButton>("generate_button")->text());
        QVERIFY(!named<QPushButton>("generate_button")->isEnabled());
        QCOMPARE(named<QPushButton>("generate_button")->text(), QStringLiteral("स्कैन पूरा होने की प्रतीक्षा..."));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर स्कैन हो रहा है..."));
        QTRY_VERIFY_WITH_TIMEOUT(!app_->scans().scanning(), 120000);

        QCOMPARE(app_->activity().status(), QStringLiteral("स्कैन विफल"));
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("स्कैन नहीं हो पाया"));
        // The converted wildcard is unanchored, so on its own it would also accept a box with
        // extra text around the message. Wrapping it in ^(?: )$ makes it cover the whole text
        // again: "scan_*" may take any file name there, but nothing may stand before the sentence.
        if (message.contains(QChar(u'*'))) {
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(
                message, QRegularExpression::UnanchoredWildcardConversion));
            QVERIFY2(QRegularExpression(QStringLiteral("^(?:") + pattern.pattern() + QStringLiteral(")$"))
                         .match(dialogs_.shown[0].text)
                         .hasMatch(),
                     qPrintable(dialogs_.shown[0].text));
        } else {
            QCOMPARE(dialogs_.shown[0].text, message);
        }
        // Nothing of a failed scan stays among the signatures or reaches the card.
        QCOMPARE(QDir(paths_.sign_dir).entryList({QStringLiteral("scan_*")}, QDir::Files), QStringList());
        // The card must still be without a signature and both buttons must have their idle texts
        // back; otherwise a failure would leave the window stuck in its scanning state.
        QVERIFY(!app_->card().shown().has_value());
        QCOMPARE(named<QPushButton>("scan_button")->text(), QStringLiteral("हस्ताक्षर स्कैन करें"));
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
        QCOMPARE(named<QPushButton>("generate_button")->text(), QStringLiteral("घोषणा-पत्र जनरेट करें"));
    }

    // While scanning, the scan button cancels: the scanner program and its child are ended, no box
    // is shown, and nothing reaches the card.
    void scan_cancelled_from_its_button()
    {
        // The behaviour starts a second process, because ending only the program that was launched
        // could leave its child running.
        behave(QStringLiteral("hang_with_child"));
        start();
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QVERIFY(app_->scans().scanning());
        QCOMPARE(named<QPushButton>("scan_button")->text(), QStringLiteral("रद्द करें (Cancel)"));
        // The button must stay enabled during the scan, unlike the generate button, since it is
        // now the way to cancel.
        QVERIFY(named<QPushButton>("scan_button")->isEnabled());
        const QString pids = beside(QStringLiteral("standin.pids"));
        // Both processes are up once both have written their pid.
        QTRY_VERIFY_WITH_TIMEOUT(tulvex::testing::read_bytes(pids).count('\n') == 2, 60000);

        // The same button is pressed a second time, and now it cancels. Doing so before both pids
        // are written could end the program before its child exists, and the check on the child
        // would prove nothing.
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!app_->scans().scanning(), 120000);
        QCOMPARE(app_->activity().status(), QStringLiteral("स्कैन रद्द किया गया"));
        QCOMPARE(named<QPushButton>("scan_button")->text(), QStringLiteral("हस्ताक्षर स्कैन करें"));
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QVERIFY(!app_->card().shown().has_value());
        // Trimming removes the last newline, which would otherwise give an empty piece that reads
        // as pid 0. Each pid is polled, because a process may take a moment to disappear after the
        // scan is reported as over.
        for (const QByteArray& pid : tulvex::testing::read_bytes(pids).trimmed().split('\n'))
            QTRY_VERIFY2_WITH_TIMEOUT(tulvex::testing::has_ended(pid.toLongLong()), pid.constData(), 60000);
    }

    // Both rows must end alike for the operator: a page that is there when the program exits, and
    // one that turns up only while the application is waiting for it.
    void scan_successes_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::newRow("file written") << QStringLiteral("success");
        QTest::newRow("late file found by the wait") << QStringLiteral("late_file");
    }

    void scan_successes()
    {
        QFETCH(QString, behaviour);
        behave(behaviour);
        // Overrides the defaults with a device name that contains spaces and with a dpi given as a
        // JSON number. Both are looked for in the logged arguments below, where the number has
        // become the text "600".
        start(R"({"scanner_device": "Brother DCP B7640", "scanner_dpi": 600})");
        scan_and_wait();
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        const QString status = app_->activity().status();
        QVERIFY2(QRegularExpression(QStringLiteral("^हस्ताक्षर तैयार: scan_\\d{8}_\\d{6}\\.jpg$"))
                     .match(status)
                     .hasMatch(),
                 qPrintable(status));
        // Cutting the fixed prefix off the status leaves the bare file name. The label and the
        // card's path are compared with it, so all three must speak of the same page.
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(),
                 status.mid(QStringLiteral("हस्ताक्षर तैयार: ").size()));
        QVERIFY(!named<QLabel>("main_sign_thumb_label")->pixmap().isNull());
        // The scanned page is the card's signature, fresh for this customer.
        QVERIFY(app_->card().shown().has_value());
        QCOMPARE(QFileInfo(app_->card().shown()->path).fileName(),
                 status.mid(QStringLiteral("हस्ताक्षर तैयार: ").size()));
        QVERIFY(!app_->card().shown()->carried_over);

        // The log leaves out the program's path, so the output file is at index 1 and the fixed
        // options begin at index 2, one place earlier than in scan_command().
        const QStringList argv = runs().front();
        QCOMPARE(argv[0], QStringLiteral("-o"));
        QVERIFY(argv[1].startsWith(paths_.sign_dir));
        QCOMPARE(
            argv.mid(2),
            (QStringList{QStringLiteral("--jpegquality"), QStringLiteral("92"), QStringLiteral("--dpi"),
                         QStringLiteral("600"), QStringLiteral("--bitdepth"), QStringLiteral("gray"),
                         QStringLiteral("--noprofile"), QStringLiteral("--driver"), QStringLiteral("wia"),
                         QStringLiteral("--device"), QStringLiteral("Brother DCP B7640")}));
    }

    // Two ways in which the form can stop being the one the scan was started for: it is emptied,
    // or it gets another signature while the scan runs.
    void scan_for_a_form_gone_since_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("form cleared") << QStringLiteral("clear");
        QTest::newRow("a file chosen instead") << QStringLiteral("choose");
    }

    // A page scanned for the customer before never lands on the next customer's card.
    void scan_for_a_form_gone_since()
    {
        QFETCH(QString, meanwhile);
        behave(QStringLiteral("held"));
        start();
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QVERIFY(app_->scans().scanning());
        QString chosen;
        if (meanwhile == QStringLiteral("clear")) {
            auto* clear = named<QPushButton>("clear_button");
            QVERIFY(clear->isEnabled());
            QTest::mouseClick(clear, Qt::LeftButton);
            QCOMPARE(field_text(Field::Name), QString());
        } else {
            QImage picture(300, 100, QImage::Format_RGB888);
            picture.fill(Qt::white);
            // Draws a dark saw-tooth line on the white page. The height runs from y = 50 to 69 and
            // falls back at each multiple of 20 (x = 39 gives 69, x = 40 gives 50), so the line
            // stays inside the 100 rows.
            for (int x = 30; x < 270; ++x) picture.setPixelColor(x, 50 + (x % 20), QColor(20, 20, 90));
            const QString picked = QDir(home_->path()).filePath(QStringLiteral("picked.png"));
            QVERIFY(picture.save(picked, "PNG"));
            // The answer has to be queued before the click, because the file dialog is answered
            // from this queue while the click is being handled.
            dialogs_.file_answers.enqueue(picked);
            QTest::mouseClick(named<QPushButton>("choose_button"), Qt::LeftButton);
            QVERIFY(signature_pictures_shown());
            QVERIFY(app_->card().shown().has_value());
            // Remembers which picture the card shows, so that the end of the test can tell it from
            // the scanned page. In the other row this stays empty, and that is how the two cases
            // are told apart below.
            chosen = app_->card().shown()->path;
        }
        // Lets the scan finish, now that the form has changed. Written any earlier, the page could
        // arrive while the form was still the old one.
        QVERIFY(tulvex::testing::write_bytes(beside(QStringLiteral("standin.release")), "go"));
        QTRY_VERIFY_WITH_TIMEOUT(!app_->scans().scanning(), 120000);
        QVERIFY(signature_pictures_shown());

        const QString status = app_->activity().status();
        QVERIFY2(status.startsWith(QStringLiteral("स्कैन पुराने फ़ॉर्म का था, इस्तेमाल नहीं हुआ: scan_")),
                 qPrintable(status));
        if (chosen.isEmpty()) {
            QVERIFY(!app_->card().shown().has_value());
            QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QString());
        } else {
            QCOMPARE(app_->card().shown()->path, chosen);
        }
        // Choosing a file is itself recorded as a shown box, so the list need not be empty. Any
        // other kind would mean that the operator was interrupted about a page that no longer
        // matters.
        for (const auto& box : dialogs_.shown) QCOMPARE(box.kind, QStringLiteral("open_file"));
        // The page stays among the signatures, for whoever it belongs to.
        QCOMPARE(QDir(paths_.sign_dir).entryList({QStringLiteral("scan_*")}, QDir::Files).size(), 1);
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
    }

    // The label column is the text left beside the test button afterwards. Only the time-out
    // leaves one; in the other rows the progress text must be cleared. A missing image is a
    // warning and not an error, as the program itself reported success.
    void test_scan_outcomes_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("success") << QStringLiteral("success") << QStringLiteral("info")
                                 << QStringLiteral("टेस्ट स्कैन सफल (Test scan)") << QString();
        QTest::newRow("failure") << QStringLiteral("offline") << QStringLiteral("error")
                                 << QStringLiteral("टेस्ट स्कैन नहीं हुआ (Test scan failed)") << QString();
        QTest::newRow("no image") << QStringLiteral("exit0_nofile") << QStringLiteral("warning")
                                  << QStringLiteral("टेस्ट स्कैन (Test scan)") << QString();
        QTest::newRow("time-out") << QStringLiteral("hang") << QStringLiteral("error")
                                  << QStringLiteral("समय समाप्त (Timeout)") << QStringLiteral("स्कैनर टाइमआउट");
    }

    // A settings window showing a profile-only twain scanner at 300 dpi in "bw" (as saved), then
    // changed to 600 dpi "color" without saving: a test scan must use what it shows.
    tulvex::gui::SettingsWindow* settings_showing_changes()
    {
        // The window's parts are found by object name, so renaming one in the window means
        // changing it here as well.
        auto* window = app_->open_settings_window();
        window->findChild<QLineEdit*>(QStringLiteral("scanner_profile_entry"))
            ->setText(QStringLiteral("Office"));
        // With a profile in use the driver is not passed on, so this choice leaves no trace in the
        // arguments the tests expect; the dpi, the colour mode and the profile do.
        window->findChild<OptionMenu*>(QStringLiteral("driver_menu"))->choose(QStringLiteral("twain"));
        window->findChild<OptionMenu*>(QStringLiteral("dpi_menu"))->choose(QStringLiteral("600"));
        window->findChild<OptionMenu*>(QStringLiteral("bitdepth_menu"))->choose(QStringLiteral("color"));
        return window;
    }

    // Runs a test scan from changed but unsaved settings and checks three things: the values used
    // are those on screen, the saved file is untouched, and the page leaves nothing behind in the
    // signature folder or on the card.
    void test_scan_outcomes()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, label);
        behave(behaviour);
        // The saved colour mode differs from the one chosen later, so using the saved value would
        // show. The device is emptied because a device would win over the profile "Office".
        start(R"({"scanner_bitdepth": "bw", "scanner_device": "", "scanner_profile": ""})",
              behaviour == QStringLiteral("hang") ? 1500 : 60000,
              behaviour == QStringLiteral("exit0_nofile") ? 2500 : 30000);
        // Taken before the window is changed, to be compared byte for byte once the test scan is
        // over.
        const QByteArray saved = tulvex::testing::read_bytes(paths_.settings_file);
        auto* window = settings_showing_changes();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("test_scan_btn"));
        auto* feedback = window->findChild<QLabel*>(QStringLiteral("scan_feedback_label"));
        // Brings the box's owner to the front while the box is shown, so the settings window is
        // the active one at that moment. The page then has to come forward afterwards for the Esc
        // check to succeed.
        dialogs_.while_shown = [](QWidget* owner) {
            if (owner != nullptr)
                owner->activateWindow();
        };
        button->click();
        // Checked straight after the click, before the event loop can deliver a result. The button
        // being enabled again is what the wait below takes as the end of the test scan.
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("जाँच जारी है..."));
        QCOMPARE(feedback->text(), QStringLiteral("स्कैनर की जाँच की जा रही है, कृपया प्रतीक्षा करें..."));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 120000);

        QCOMPARE(button->text(), QStringLiteral("जाँच करें"));
        QCOMPARE(feedback->text(), label);
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, kind);
        QCOMPARE(dialogs_.shown[0].title, title);
        QCOMPARE(dialogs_.shown[0].owner, static_cast<QWidget*>(window));
        const QStringList argv = runs().front();
        // Index 5 is the dpi value, after "-o", the path, "--jpegquality", "92" and "--dpi". From
        // there on the arguments must be the values shown in the window.
        QCOMPARE(argv.mid(5),
                 (QStringList{QStringLiteral("600"), QStringLiteral("--bitdepth"), QStringLiteral("color"),
                              QStringLiteral("-p"), QStringLiteral("Office")}));
        // Testing is not saving.
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file), saved);
        QVERIFY(QFileInfo(argv[1]).fileName().startsWith(QStringLiteral("test_scan_")));
        // A test page is never a signature: written outside the signature folder, shown in a
        // window of its own, kept out of the card, and removed once shown.
        QVERIFY2(!argv[1].startsWith(paths_.sign_dir), qPrintable(argv[1]));
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files), QStringList());
        QVERIFY(!app_->card().shown().has_value());
        QVERIFY(!QFileInfo::exists(argv[1]));
        if (behaviour == QStringLiteral("success")) {
            // The page was a temporary file, gone by now: its path is not told.
            QCOMPARE(dialogs_.shown[0].text,
                     QStringLiteral("स्कैनर ठीक काम कर रहा है। स्कैन किया गया पेज अलग विंडो में दिख रहा है।"));
            QCOMPARE(app_->activity().status(), QStringLiteral("टेस्ट स्कैन सफल (Test scan)"));
            QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QString());
            QWidget* shown_page = nullptr;
            // The page is a child of the settings window and yet a top-level window, so isWindow()
            // separates it from ordinary widgets inside that window, and the title picks it out
            // from other windows.
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isWindow() && w->windowTitle() == QStringLiteral("टेस्ट स्कैन (Test scan)"))
                    shown_page = w;
            QVERIFY(shown_page != nullptr);
            // After the box, Esc closes the page in front, not the settings behind it.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), shown_page, 60000);
            // The key goes to whichever window is active and not to the page by name, so the test
            // follows the path of a real key press. The settings window must survive it.
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!shown_page->isVisible(), 60000);
            QVERIFY(window->isVisible());
        }
        if (behaviour == QStringLiteral("offline"))
            QVERIFY2(
                dialogs_.shown[0].text.endsWith(QStringLiteral(
                    "।\nविवरण (Details): The selected scanner is offline.\r\nNo scanned pages to export.")),
                qPrintable(dialogs_.shown[0].text));
    }

    // Meets the two refusals one after the other in the same window. First the path is wrong while
    // a profile is set, then the path is right and no scanner is chosen, so each click has a
    // single cause.
    void test_scan_checks()
    {
        start(R"({"scanner_device": "", "scanner_profile": ""})");
        auto* window = app_->open_settings_window();
        auto* exe = window->findChild<QLineEdit*>(QStringLiteral("scanner_exe_entry"));
        auto* button = window->findChild<QPushButton*>(QStringLiteral("test_scan_btn"));
        exe->setText(QDir(home_->path()).filePath(QStringLiteral("none")));
        window->findChild<QLineEdit*>(QStringLiteral("scanner_profile_entry"))->setText(QStringLiteral("X"));
        button->click();
        exe->setText(exe_);
        window->findChild<QLineEdit*>(QStringLiteral("scanner_profile_entry"))->setText(QString());
        button->click();
        // Both boxes are there without any waiting, as these checks are made during the click. The
        // empty log confirms that neither click launched the program.
        QCOMPARE(dialogs_.shown.size(), 2);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("NAPS2 नहीं मिला (NAPS2 missing)"));
        QCOMPARE(dialogs_.shown[1].title, QStringLiteral("स्कैनर नहीं चुना गया (Scanner missing)"));
        QVERIFY(button->isEnabled());
        QVERIFY(runs().isEmpty());
    }

    // The window is deleted right after the click, with no turn of the event loop between, so the
    // result can only arrive once its window is gone. It must then be dropped without a box.
    void test_outcome_for_a_closed_window_is_dropped()
    {
        behave(QStringLiteral("success"));
        start();
        auto* window = settings_showing_changes();
        window->findChild<QPushButton*>(QStringLiteral("test_scan_btn"))->click();
        delete window;
        // Once the work has ended its result is delivered (or dropped) by the event loop.
        QVERIFY(app_->background().wait_for_done(60000));
        // Handles what the finished work has posted to this thread. Without it the test could end
        // before a wrong delivery had the chance to show itself.
        QCoreApplication::sendPostedEvents();
        // Shows that the scan really ran, so the absence of a box is not just the absence of a
        // scan.
        QCOMPARE(runs().size(), 1);
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void closing_during_a_scan_stops_it()
    {
        // The scanner hangs for longer than the test's time-out: closing must kill it, not wait
        // for the 90-second limit.
        behave(QStringLiteral("hang"));
        // The limit is one hour (3600 * 1000 ms), so the scan's own time-out cannot be what ends
        // the program here.
        start({}, 3600 * 1000);
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 1, 30000);
        app_.reset();  // returns once the scan's worker has ended
        master_.reset();
        // Delivers anything the ended scan still posted, after the application is gone. No box may
        // come of it.
        QCoreApplication::sendPostedEvents();
        QVERIFY(dialogs_.shown.isEmpty());
    }
};

// Creates a QApplication, which the widgets need, and runs the private slots as tests. The moc
// include after it is needed because a class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(TestScanner)
#include "test_scanner.moc"
