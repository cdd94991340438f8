// What a generation ends in besides a declaration: no signature, a cancelled or new folder, a
// missing template, the preview's buttons and printing, an unusable temporary folder, a browser's
// long output, and typed text that tries to turn the letter around.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/tulvex_app.h"
#include "gui/preview_window.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/generation_fixture.h"

using tulvex::form::Field;

using tulvex::testing::kChromium;
using tulvex::testing::kRenderFailed;
using tulvex::testing::runs_of;
using tulvex::testing::write_browser;

// Puts a generation into a chosen state and checks what it leaves behind: the message box, the
// status line, the output files, the temporary leftovers and the generate button. A case usually
// adds a browser script to browsers_, sets template_path_ if it needs to, calls start(), changes
// the form and queues dialog answers, and then calls generate_and_wait(). The answers have to be
// queued first, because the dialogs are shown while that call is running. Two cases build the
// application with create_app() instead, as they need another shell or temporary folder.
class TestGenerationOutcomes : public tulvex::testing::GenerationFixture {
    Q_OBJECT

private slots:
    void initTestCase() { set_up_suite(); }
    // Qt Test runs init() and cleanup() around every data row, not just around every test
    // function, so a row can't rely on files or settings left by the row before it.
    void init() { set_up_case(); }
    void cleanup() { tear_down_case(); }

    // The option is on but no signature is put in place, so the generation must stop at a warning
    // before the browser starts. The script would succeed if it ran, so an empty run list shows
    // that this step was never reached.
    void embed_on_without_signature_starts_no_browser()
    {
        // The browser is a small shell script that copies $fixture to $shot, so a generation that
        // gets as far as rendering succeeds.
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        start();
        set_checked("embed_sign_check", true);
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("हस्ताक्षर नहीं मिला"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->kind, QStringLiteral("warning"));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर गायब"));
        QVERIFY(runs_of(browsers_.front()).isEmpty());
        QVERIFY(outputs().isEmpty());
        QVERIFY(leftovers().isEmpty());
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
    }

    // The third row repeats the "no" answer while the card is still decoding, so the ink check
    // must not depend on the card having read the file first.
    void signature_without_ink_is_questioned_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("card_shown_first");  // false: generate clicked while it decodes
        QTest::newRow("no: a new signature first") << false << true;
        QTest::newRow("yes: made without one") << true << true;
        QTest::newRow("clicked before the card has read it") << false << false;
    }

    // Generates twice in one application: first with a blank scan, which must raise a question,
    // then with an ordinary signature, which must not. The outputs add up over both runs: after
    // "yes" there is 1 and then 2, after "no" there is 0 and then 1.
    void signature_without_ink_is_questioned()
    {
        QFETCH(bool, answer);
        QFETCH(bool, card_shown_first);
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        start();
        set_checked("embed_sign_check", true);
        // A scan of blank paper: a picture, but nothing signed on it.
        QImage blank(900, 260, QImage::Format_RGB888);
        // One uniform light grey: not pure white, yet without a single stroke that stands out from
        // it.
        blank.fill(QColor(240, 240, 240));
        // QImage::save() doesn't create missing folders, so the folder has to exist before the
        // scan is written.
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        const QString scanned = QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg"));
        QVERIFY(blank.save(scanned, "JPEG"));
        app_->card().show_file(scanned);
        // The first branch waits until the card has its pictures. The other goes straight on after
        // show_file() and confirms that decoding is still pending; without that check the third
        // row could silently turn into a copy of the first.
        if (card_shown_first)
            QVERIFY(signature_pictures_shown());
        else
            QVERIFY(app_->card().pictures_pending());
        // Queued before the generation, since the question comes up while generate_and_wait() is
        // running.
        dialogs_.yes_no_answers.enqueue(answer);

        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("हस्ताक्षर में लिखावट नहीं (No ink)"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->kind, QStringLiteral("yes_no"));
        QVERIFY(box->text.contains(QStringLiteral("scan_20260305_101500.jpg")));
        // "Yes" lets the generation finish without ink; "no" ends it with nothing saved and the
        // reason on the status line.
        QCOMPARE(outputs().size(), answer ? 1 : 0);
        if (!answer)
            QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर में लिखावट नहीं मिली"));
        // The ordinary signature of put_signature() is never questioned.
        dialogs_.reset();
        put_signature();
        QVERIFY(signature_pictures_shown());
        QVERIFY(generate_and_wait());
        // The first question had this same title, so without the reset above shown() would still
        // find the old box.
        QVERIFY(shown(QStringLiteral("हस्ताक्षर में लिखावट नहीं (No ink)")) == nullptr);
        QCOMPARE(outputs().size(), answer ? 2 : 1);
    }

    // No folder answer is queued, so the chooser comes back as cancelled. That is the user's own
    // decision and not a failure: the chooser stays the only dialog and no error box follows.
    void chooser_cancelled()
    {
        start();
        set_checked("save_to_default_check", false);
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("घोषणा-पत्र सेव करने के लिए फ़ोल्डर चुनें"));
        // For a folder dialog the recorded text is the path the chooser was given, here the
        // default certificate folder.
        QCOMPARE(dialogs_.shown[0].text, paths_.cert_dir);
        QCOMPARE(app_->activity().status(), QStringLiteral("सेव रद्द किया गया"));
        QVERIFY(outputs().isEmpty());
    }

    void chosen_folder_is_created_and_remembered()
    {
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        start();
        set_checked("save_to_default_check", false);
        // Neither "new folder" nor "march" exists yet, so the generation has to create both
        // levels, and the space must survive on the way to the saved file.
        const QString chosen = QDir(home_->path()).filePath(QStringLiteral("new folder/march"));
        dialogs_.folder_answers.enqueue(chosen);
        QVERIFY(generate_and_wait());
        QCOMPARE(QDir(chosen).entryList({QStringLiteral("*.jpeg")}).size(), 1);
        // Looks at the file on disk as well as the live settings: a choice kept only in memory
        // would be lost when the program closes.
        QVERIFY(tulvex::testing::read_bytes(paths_.settings_file).contains("march"));
        QCOMPARE(app_->settings().get(tulvex::store::keys::last_selected_dir), chosen);
        QVERIFY(!app_->settings().get(tulvex::store::keys::save_to_default));
    }

    // The folder "nowhere" is never created, so the template can't be read. The box must give the
    // bare file name on a line of its own before any technical detail.
    void template_missing_names_the_file()
    {
        template_path_ = QDir(home_->path()).filePath(QStringLiteral("nowhere/my_custom_form_template.html"));
        start();
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("टेम्पलेट नहीं मिला (Template missing)"));
        QVERIFY(box != nullptr);
        // The comparison ends at the details label, because the reason after it isn't fixed by
        // this test.
        QVERIFY(box->text.startsWith(QStringLiteral(
            "घोषणा-पत्र की टेम्पलेट फ़ाइल नहीं मिली:\nmy_custom_form_template.html\n\nविवरण (Details): ")));
        QVERIFY(leftovers().isEmpty());
    }

    // The columns are the failure to stage, the status line expected at the end and the title of
    // the box. An empty title means that no box is looked for.
    void status_line_names_the_failed_step_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        // Shared start of the status line for real failures. The cancelled row leaves it out,
        // since cancelling isn't reported as a failure.
        const QString not_made = QStringLiteral("घोषणा-पत्र नहीं बना: ");
        // The card has already accepted this signature, so only the generation's own reading of
        // the file can notice the damage.
        QTest::newRow("signature damaged after it was shown")
            << QStringLiteral("signature") << not_made + QStringLiteral("हस्ताक्षर की समस्या (Signature)")
            << QStringLiteral("त्रुटि");
        QTest::newRow("template missing")
            << QStringLiteral("template") << not_made + QStringLiteral("टेम्पलेट नहीं मिला (Template)")
            << QStringLiteral("टेम्पलेट नहीं मिला (Template missing)");
        QTest::newRow("browser failed")
            << QStringLiteral("browser") << not_made + QStringLiteral("ब्राउज़र रेंडर नहीं कर पाया (Browser)")
            << kRenderFailed;
        QTest::newRow("page cut at the bottom")
            << QStringLiteral("picture") << not_made + QStringLiteral("इमेज नहीं बन पाई (Image)")
            << QStringLiteral("घोषणा-पत्र अधूरा");
        QTest::newRow("folder chooser cancelled")
            << QStringLiteral("cancel") << QStringLiteral("सेव रद्द किया गया") << QString();
        QTest::newRow("a chosen folder that is a file")
            << QStringLiteral("folder") << not_made + QStringLiteral("फ़ोल्डर में सेव नहीं हो सकता (Folder)")
            << QStringLiteral("फ़ाइल नहीं बनी (File error)");
    }

    // Whatever stops a generation, the status line ends on what stopped it, never on the progress
    // text the generation had reached.
    void status_line_names_the_failed_step()
    {
        QFETCH(QString, failure);
        QFETCH(QString, status);
        QFETCH(QString, box);
        // Only the "picture" row replaces the good fixture. The other rows keep it, so their
        // failure comes from the one thing they disturb.
        QString picture = fixture_;
        if (failure == QStringLiteral("picture")) {
            // Ink down to the last row: the page went on below the photograph.
            QImage page(800, 1050, QImage::Format_RGB888);
            page.fill(Qt::white);
            // Inks rows 100, 102 and so on up to 1048, from x = 60 to 739. The last row of the
            // picture is 1049, so just one white row is left at the bottom and the text runs
            // practically to the edge.
            for (int y = 100; y < 1050; y += 2)
                for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, Qt::black);
            picture = QDir(home_->path()).filePath(QStringLiteral("cut.png"));
            QVERIFY(page.save(picture, "PNG"));
        }
        // The "browser" row writes a line to standard error and exits with 1 without making a
        // picture. The other rows copy theirs and exit normally.
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   failure == QStringLiteral("browser")
                                       ? QStringLiteral("echo broken >&2; exit 1")
                                       : QStringLiteral("cp \"$fixture\" \"$shot\""),
                                   picture);
        if (failure == QStringLiteral("template"))
            template_path_ = QDir(home_->path()).filePath(QStringLiteral("nowhere/template.html"));
        start();
        // The order matters: the picture is spoiled only once the card has shown it. Spoiled
        // earlier, the card itself would meet the bad file and a different case would be tested.
        if (failure == QStringLiteral("signature")) {
            set_checked("embed_sign_check", true);
            put_signature();
            QVERIFY(signature_pictures_shown());
            QVERIFY(tulvex::testing::write_bytes(app_->card().shown()->path, "no longer a picture"));
        }
        if (failure == QStringLiteral("cancel"))
            set_checked("save_to_default_check", false);
        // The path given to the chooser already belongs to an ordinary file, so no folder can be
        // made there.
        if (failure == QStringLiteral("folder")) {
            set_checked("save_to_default_check", false);
            const QString file = QDir(home_->path()).filePath(QStringLiteral("not a folder"));
            QVERIFY(tulvex::testing::write_bytes(file, "x"));
            dialogs_.folder_answers.enqueue(file);
        }

        QVERIFY(generate_and_wait());
        // An unusable folder has to be found before the browser is started, and the box must say
        // that something is in the way.
        if (failure == QStringLiteral("folder")) {
            QVERIFY(runs_of(browsers_.front()).isEmpty());
            QVERIFY2(shown(box)->text.contains(QStringLiteral("In the way")), qPrintable(shown(box)->text));
        }
        QCOMPARE(app_->activity().status(), status);
        // The cancelled row has no title, so there is no box to check for it.
        if (!box.isEmpty()) {
            QVERIFY(shown(box) != nullptr);
            QCOMPARE(shown(box)->kind, QStringLiteral("error"));
        }
        // Holds for every row: nothing is saved, and the button is enabled again so the user can
        // retry.
        QVERIFY(outputs().isEmpty());
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
    }

    // Opens the preview directly on a JPEG put in place by hand, so no generation runs. The
    // buttons act through shell_, which records what it was asked to open or print and reports
    // print_outcome as the result.
    void preview_buttons_and_printing()
    {
        start();
        const QString jpeg = QDir(paths_.cert_dir).filePath(QStringLiteral("Ram_35_05-03-2026_457.jpeg"));
        QVERIFY(QImage(fixture_).save(jpeg, "JPEG"));
        app_->generation().show_preview(jpeg, paths_.cert_dir, 50000);
        QWidget* preview = preview_window();
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("picture"))->pixmap().size(), QSize(350, 460));
        auto* print = preview->findChild<QPushButton*>(QStringLiteral("print_button"));
        preview->findChild<QPushButton*>(QStringLiteral("open_file_button"))->click();
        preview->findChild<QPushButton*>(QStringLiteral("open_folder_button"))->click();
        QCOMPARE(shell_.opened, (QStringList{jpeg, paths_.cert_dir}));

        // Printing runs on a worker: the button is held off until it comes back.
        print->click();
        QVERIFY(!print->isEnabled());
        // The macro keeps the event loop running while it waits, which lets the worker's result
        // reach the window.
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        QCOMPARE(shell_.printed, QStringList{jpeg});
        QCOMPARE(app_->activity().status(), QStringLiteral("प्रिंट कमांड भेजी गई"));

        // Starts from a default outcome so that nothing of the earlier one remains, then describes
        // a refusal with code 1. This is done between two prints, when no worker is using the
        // shell.
        shell_.print_outcome = {};
        shell_.print_outcome.fault = tulvex::platform::PrintOutcome::Fault::Refused;
        shell_.print_outcome.code = 1;
        shell_.print_outcome.detail = QStringLiteral("lp: Error - No default destination.");
        print->click();
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        const auto* box = shown(QStringLiteral("प्रिंट नहीं हुआ (Print failed)"));
        QVERIFY(box != nullptr);
        // What to do in Hindi; the print service's own words only on the detail line.
        QCOMPARE(box->text,
                 QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code 1)। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह "
                                "जाँचें।\nविवरण (Details): lp: Error - No default destination."));
        QCOMPARE(app_->activity().status(), QStringLiteral("प्रिंट नहीं हुआ"));

        // Escape closes the preview.
        QPointer<QWidget> alive(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        // Closing may also delete the window, so it is watched through a QPointer, which turns
        // null instead of dangling. Gone or merely hidden both count as closed.
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());
    }

    void print_program_that_never_answers_is_a_failure()
    {
        // The real desktop shell with a print program that hangs, and a short time-out.
        const QString hanging =
            write_browser(home_->path(), QStringLiteral("lp"), QStringLiteral("sleep 60"), fixture_);
        // The limit of 300 runs out long before the script's 60 seconds are over, so the time-out
        // is what ends this print.
        tulvex::platform::DesktopShell shell(hanging, 300);
        tulvex::AppServices services = base_services();
        services.shell = &shell;
        create_app(std::move(services));
        const QString jpeg = QDir(paths_.cert_dir).filePath(QStringLiteral("Ram_35_05-03-2026_457.jpeg"));
        QVERIFY(QImage(fixture_).save(jpeg, "JPEG"));
        // Puts a known text on the status line, so the check at the end shows that the failed
        // print replaced it.
        app_->activity().tell(QStringLiteral("before"));
        auto* preview = app_->generation().show_preview(jpeg, paths_.cert_dir, 50000);
        auto* print = preview->findChild<QPushButton*>(QStringLiteral("print_button"));
        print->click();
        // The click has returned with the print still running: nothing waited on it.
        QVERIFY(dialogs_.shown.isEmpty());
        QVERIFY(!print->isEnabled());
        // The 30 seconds allowed here are less than the script's 60, so a program that waited for
        // the script to finish would fail this check.
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        const auto* box = shown(QStringLiteral("प्रिंट नहीं हुआ (Print failed)"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text.startsWith(
                     QStringLiteral("प्रिंट नहीं हो पाया: प्रिंट प्रोग्राम ने समय पर उत्तर नहीं दिया (timeout)।")),
                 qPrintable(box->text));
        QCOMPARE(app_->activity().status(), QStringLiteral("प्रिंट नहीं हुआ"));
        // One run only: a print that timed out isn't tried again on its own.
        QCOMPARE(runs_of(hanging).size(), 1);
        // The application holds a pointer to the local shell, so it has to be closed before this
        // function returns. Waiting for cleanup() would be too late, as shell is destroyed by
        // then.
        close_app();
    }

    void unusable_temporary_folder_is_a_file_error()
    {
        // Not even root may create a folder in /proc: the run has no private folder for the page.
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        // Built by hand because temp_base has to be set before the application is created. The
        // form is therefore filled in by hand too.
        tulvex::AppServices services = base_services();
        // A function and not a copy: browsers_ is read when the program asks for the list.
        services.browsers = [this] { return browsers_; };
        services.temp_base = QStringLiteral("/proc/tulvex-test");
        create_app(std::move(services));
        set_field(Field::Name, QStringLiteral("Ram Kumar"));
        set_field(Field::FatherOrHusbandName, QStringLiteral("Shyam"));
        set_field(Field::Age, QStringLiteral("42"));
        set_field(Field::Occupation, QStringLiteral("Kisan"));
        set_field(Field::Residence, QStringLiteral("Prayagraj"));
        set_field(Field::Place, QStringLiteral("Prayagraj"));
        set_field(Field::Date, QStringLiteral("05-03-2026"));
        // With the option off, a missing signature can't end the run before the temporary folder
        // is needed.
        set_checked("embed_sign_check", false);
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("फ़ाइल नहीं बनी (File error)"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text.startsWith(
                     QStringLiteral("घोषणा-पत्र की अस्थायी पेज फ़ाइल (Temporary HTML) नहीं बन पाई:\n")),
                 qPrintable(box->text));
        QVERIFY(box->text.contains(QStringLiteral("/proc/tulvex-test")));
        QVERIFY(runs_of(browsers_.front()).isEmpty());
        QVERIFY(outputs().isEmpty());
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
    }

    // The scripts flood the output in different ways. last_logged is the text the log file must
    // end with; an empty value skips the log checks.
    void long_browser_output_is_cut_and_logged_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("last_logged");
        QTest::newRow("60 log lines")
            << QStringLiteral("for i in $(seq 1 60); do echo \"line $i of the log\" >&2; done; exit 1")
            << QStringLiteral("line 60 of the log");
        // tr turns a million zero bytes into x and echo adds " end", so everything is on one line
        // that finishes with "x end". Cutting by number of lines alone would not shorten it.
        QTest::newRow("1 MB on one line")
            << QStringLiteral("head -c 1000000 /dev/zero | tr '\\0' x >&2; echo ' end' >&2; exit 1")
            << QStringLiteral("x end");
        // exec replaces the script's shell with yes, so killing the process stops the writer
        // itself and leaves no child running.
        QTest::newRow("endless output, killed at the time-out")
            << QStringLiteral("exec yes 'no end'") << QString();
    }

    void long_browser_output_is_cut_and_logged()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, last_logged);
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"), behaviour, fixture_);
        // A short limit keeps the endless row brief, since only the time-out ends it.
        start(2000);
        QVERIFY(generate_and_wait());
        const auto* box = shown(kRenderFailed);
        QVERIFY(box != nullptr);
        // A box of a few short lines always fits the screen.
        QVERIFY2(box->text.count(QChar(u'\n')) <= 10, qPrintable(box->text.left(2000)));
        for (const QString& line : box->text.split(QChar(u'\n'))) QVERIFY(line.size() <= 200);
        const QString log = QDir(paths_.cert_dir).filePath(QStringLiteral("browser_errors.log"));
        if (!last_logged.isEmpty()) {
            QVERIFY(box->text.contains(log));
            const QByteArray logged = tulvex::testing::read_bytes(log);
            // The log must keep the end of the output, where the last message before the failure
            // stands, so any cut has to come earlier.
            QVERIFY(logged.trimmed().endsWith(last_logged.toUtf8()));
            // The bound is 131172 bytes, while the one-line row writes over a million, so that row
            // passes only if the log is really cut.
            QVERIFY(logged.size() <= 2 * 64 * 1024 + 100);
        }
        QVERIFY(outputs().isEmpty());
        QVERIFY(leftovers().isEmpty());
    }

    void direction_controls_never_reorder_the_letter()
    {
        // A right-to-left override typed into the name must not reorder the wording after it
        // (the age 42 would print as 24), nor do stray spaces show: the declaration and its
        // history record are the same as without them.
        TULVEX_STARTS_REAL_BROWSER();
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        browsers_ = {kChromium};
        // A real browser needs far longer to start than the scripts used elsewhere, hence the
        // larger limit.
        start(20000);
        QByteArray pictures[2];
        // The first pass uses the plain name. The second adds two spaces in front, the override
        // U+202E and three spaces between the words, and a tab at the end. Nothing else on the
        // form changes, so the two pictures can be compared byte for byte.
        for (int i = 0; i < 2; ++i) {
            const QStringList before = outputs();
            set_field(Field::Name,
                      i == 0 ? QStringLiteral("सुनीता देवी") : QStringLiteral("  सुनीता\u202E   देवी\t"));
            // Cleaned, the second name is the first: the program knows this letter was just saved.
            if (i == 1)
                dialogs_.yes_no_answers.enqueue(true);
            QVERIFY(generate_and_wait());
            // The pass number doubles as the expected count: no dialog in pass 0, and one question
            // about the repeated letter in pass 1.
            QCOMPARE(dialogs_.shown.size(), i);
            if (i == 1)
                QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("yes_no"));
            QStringList made = outputs();
            // Taking away the names seen before this pass leaves only the file it made, whatever
            // that file is called.
            for (const QString& old : before) made.removeAll(old);
            QCOMPARE(made.size(), 1);
            pictures[i] = tulvex::testing::read_bytes(QDir(paths_.cert_dir).filePath(made.front()));
        }
        // The repeated letter is saved beside the first one and doesn't overwrite it.
        QCOMPARE(outputs().size(), 2);
        QVERIFY(pictures[0] == pictures[1]);
        // Index 1 is the record of the second pass, the one typed with the stray characters; it
        // must hold the cleaned name.
        const auto history = tulvex::store::load_history(paths_.history_file);
        QCOMPARE(QString::fromStdString(history[1].at("name").get<std::string>()),
                 QStringLiteral("सुनीता देवी"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestGenerationOutcomes)
#include "test_generation_outcomes.moc"
