// Whole generations: with Debian's real Chromium end to end, with small stand-in browser scripts
// for every way a capture can fail, the card's signature, and a window that stays live.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

#include "app/tulvex_app.h"
#include "gui/preview_window.h"
#include "imaging/image.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "signature/latest_image.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/generation_fixture.h"

using tulvex::form::Field;

using tulvex::testing::kChromium;
using tulvex::testing::kRenderFailed;
using tulvex::testing::runs_of;
using tulvex::testing::write_browser;

namespace {

// Event filter that counts the paint events reaching the widget it is installed on. The total
// lives in the caller's int, reached through a plain pointer, so that int must outlive the filter.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(int* count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*count_;
        // Returning false passes the event on, so the watched widget still paints; true would
        // swallow the very repaint being counted.
        return false;
    }

private:
    int* count_;
};

}  // namespace

// Each case fills browsers_ first, then calls start(), and only then touches app_, master_ or a
// named widget. Qt Test runs the private slots that return void and take no arguments, once per
// row of the matching _data slot. The helpers further down share the section but return a QString,
// so they are not run as cases.
class TestGeneration : public tulvex::testing::GenerationFixture {
    Q_OBJECT

private slots:
    // initTestCase() runs once before the first case, while init() and cleanup() surround each
    // data row, so rows of one case do not share the state set up here.
    void initTestCase() { set_up_suite(); }
    void init() { set_up_case(); }
    void cleanup() { tear_down_case(); }

    void real_chromium_end_to_end_data()
    {
        QTest::addColumn<bool>("with_signature");
        QTest::newRow("without signature") << false;
        QTest::newRow("with signature") << true;
    }

    // Follows one click on the generate button through to its results: the saved JPEG, the history
    // record, the status line, the preview picture and the folders left behind. Both rows run the
    // same checks, and the signed one also looks for ink in the picture.
    void real_chromium_end_to_end()
    {
        TULVEX_STARTS_REAL_BROWSER();
        QFETCH(bool, with_signature);
        // Checked before anything starts, so a machine without the browser fails with this
        // sentence and not with a render error much later.
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        // The list holds this one browser, so no other candidate can step in and hide a failure.
        browsers_ = {kChromium};
        start(20000);
        if (with_signature) {
            put_signature();
            set_checked("embed_sign_check", true);
        }

        QTest::mouseClick(named<QPushButton>("generate_button"), Qt::LeftButton);
        // qWaitFor keeps the event loop turning while it polls, which the generation needs in
        // order to finish. The limit of two minutes is well above the 20000 given to start(), so a
        // slow render is reported by the application before the test gives up.
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));

        // The condition is repeated inside the message because the message may be evaluated even
        // when the check holds, and shown[0] must not be read from an empty list.
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty()
                                ? QString()
                                : dialogs_.shown[0].title + QChar(u':') + dialogs_.shown[0].text));
        const QStringList files = outputs();
        QCOMPARE(files.size(), 1);
        // The name is built from the form: the customer's name with its space turned into an
        // underscore, the age 42, the date 05-03-2026, then three digits that differ from run to
        // run and are therefore matched only by shape.
        QVERIFY2(QRegularExpression(QStringLiteral("^सुनीता_देवी_42_05-03-2026_\\d{3}\\.jpeg$"))
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        const QString output = QDir(paths_.cert_dir).filePath(files[0]);
        // 97280 bytes is 95 × 1024. The status line checked below divides by 1024 in whole
        // numbers, so it can show at most 95 KB, and a file of 97279 bytes reads as 94 KB.
        QVERIFY(QFileInfo(output).size() <= 97280);
        const QImage result(output);
        QCOMPARE(result.width(), 792);
        QVERIFY(result.height() > 300 && result.height() <= 1039);

        const auto history = tulvex::store::load_history(paths_.history_file);
        QCOMPARE(history.size(), std::size_t(1));
        // The history keeps the path with the platform's own separators, so the expected path is
        // converted before the comparison.
        QCOMPARE(QString::fromStdString(history[0].at("path").get<std::string>()),
                 QDir::toNativeSeparators(output));
        QCOMPARE(app_->activity().status(),
                 QStringLiteral("सेव हुआ: %1 KB").arg(QFileInfo(output).size() / 1024));

        QWidget* preview = preview_window();
        QVERIFY(preview != nullptr);
        auto* headline = preview->findChild<QLabel*>(QStringLiteral("headline"));
        QCOMPARE(headline->palette().color(headline->foregroundRole()), QColor(0x05, 0x96, 0x69));
        // The picture is made before the window from the bytes in memory: it must be the saved
        // file's, pixel for pixel.
        QString error;
        QFile saved(output);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Decoding into the preview's own picture box gives the same scaled size as the window
        // shows; another box would make the comparison below fail on size alone.
        const QImage from_file = tulvex::imaging::to_qimage(tulvex::imaging::decode_fitted(
            saved.readAll(), tulvex::gui::PreviewWindow::picture_box(), &error));
        QVERIFY2(!from_file.isNull(), qPrintable(error));
        const QImage shown_picture =
            preview->findChild<QLabel*>(QStringLiteral("picture"))->pixmap().toImage();
        // Image equality also takes the pixel format into account, and a pixmap may hand back
        // another format than the decoder, so the shown picture is converted first.
        QCOMPARE(shown_picture.convertToFormat(from_file.format()), from_file);
        QVERIFY(leftovers().isEmpty());
        // Nothing of the generation ever lands among the signatures.
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files),
                 with_signature ? QStringList{QStringLiteral("scan_20260305_101500.jpg")} : QStringList{});
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
        QCOMPARE(named<QPushButton>("generate_button")->text(), QStringLiteral("घोषणा-पत्र जनरेट करें"));

        if (with_signature) {
            // The signature box, lower right of the letter, holds dark ink.
            const QImage grey = result.convertToFormat(QImage::Format_Grayscale8);
            // Counts pixels darker than 120 on the 0 to 255 grey scale in the lower right quarter;
            // at a width of 792 that is columns 396 to 791. The limit of 300 asks for a real
            // stroke and not a few stray specks.
            int dark = 0;
            for (int y = grey.height() / 2; y < grey.height(); ++y)
                for (int x = grey.width() / 2; x < grey.width(); ++x) dark += qGray(grey.pixel(x, y)) < 120;
            QVERIFY2(dark > 300, qPrintable(QString::number(dark)));
        }
    }

    // The script bodies are shell text in which $shot is where the picture is expected and
    // $fixture is a ready-made one to copy there. An exit code of 0 without a picture still counts
    // as a failure, as the silent rows show.
    void browser_failures_data()
    {
        QTest::addColumn<QStringList>("behaviours");  // one stand-in browser each, in order
        QTest::addColumn<QString>("message");         // start of the error text; empty: success
        QTest::addColumn<int>("runs_of_first");
        QTest::newRow("none found") << QStringList{} << QStringLiteral("कोई भी कंपैटिबल वेब ब्राउज़र") << 0;
        // The first browser cannot be executed, so it has no runs at all, and success has to come
        // from moving on to the second.
        QTest::newRow("first broken, second good")
            << QStringList{QStringLiteral("NOT-EXECUTABLE"), QStringLiteral("cp \"$fixture\" \"$shot\"")}
            << QString() << 0;
        // The script leaves without a picture when its first argument is --headless=new and copies
        // one otherwise. The first run therefore gives nothing, the second with the older flag
        // succeeds, and that makes two runs.
        QTest::newRow("new headless ignored, legacy works")
            << QStringList{QStringLiteral("[ \"$1\" = --headless=new ] && exit 0\ncp \"$fixture\" \"$shot\"")}
            << QString() << 2;
        // A zero-byte picture is treated like none: the first browser gets its second run, then
        // the next browser is tried. Neither writes anything to its error output, so the expected
        // message is the one without a details part.
        QTest::newRow("empty PNG then all silent")
            << QStringList{QStringLiteral(": > \"$shot\""), QStringLiteral("exit 0")}
            << QStringLiteral(
                   "ब्राउज़र घोषणा-पत्र का चित्र (screenshot) नहीं ले पाया (ब्राउज़र रेंडरिंग टाइमआउट या फ़ाइल लॉक)")
            << 2;
        // What the browser said is the detail of a sentence that says what to do.
        const QString advice = QStringLiteral(
            "ब्राउज़र घोषणा-पत्र का चित्र (screenshot) नहीं ले पाया। दोबारा जनरेट करें; फिर भी न बने तो कंप्यूटर "
            "दोबारा चालू करके देखें।\nविवरण (Details): ");
        QTest::newRow("error text reported")
            << QStringList{QStringLiteral("echo 'GPU process crashed' >&2; exit 1")}
            << advice + QStringLiteral("GPU process crashed") << 2;
        // With exec the shell becomes the sleep process, so killing the browser ends the sleep
        // too, instead of leaving a child behind. A run that times out is not repeated with the
        // older flag, hence one run.
        QTest::newRow("hanging browser killed")
            << QStringList{QStringLiteral("exec sleep 30")} << advice << 1;
    }

    // Runs one generation against the row's browsers and checks both the outcome and the route to
    // it: how often the first browser was started, with which arguments, and that failure leaves
    // the window usable.
    void browser_failures()
    {
        QFETCH(QStringList, behaviours);
        QFETCH(QString, message);
        QFETCH(int, runs_of_first);
        for (int i = 0; i < behaviours.size(); ++i) {
            // This word is a marker and not a script: such a browser is written with an empty body
            // and without permission to execute.
            const bool broken = behaviours[i] == QStringLiteral("NOT-EXECUTABLE");
            browsers_ << write_browser(home_->path(), QStringLiteral("browser%1").arg(i),
                                       broken ? QString() : behaviours[i], fixture_, !broken);
        }
        // Only the hanging browser waits for the time-out.
        start(behaviours.contains(QStringLiteral("exec sleep 30")) ? 3000 : 60000);
        QVERIFY(generate_and_wait());

        if (message.isEmpty()) {
            QVERIFY2(dialogs_.shown.isEmpty(),
                     qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
            QCOMPARE(outputs().size(), 1);
        } else {
            const auto* box = shown(kRenderFailed);
            QVERIFY(box != nullptr);
            // Only the start is compared, because whatever the browser printed follows the advice
            // and varies with the row; for the hanging browser no particular detail is expected.
            QVERIFY2(box->text.startsWith(message), qPrintable(box->text));
            QCOMPARE(outputs().size(), 0);
            // The status line names the step that failed, not the last progress it reached.
            QCOMPARE(app_->activity().status(),
                     QStringLiteral("घोषणा-पत्र नहीं बना: ब्राउज़र रेंडर नहीं कर पाया (Browser)"));
        }
        // The row without browsers has no front element to ask about, and reading the front of an
        // empty list is undefined.
        if (!browsers_.isEmpty())
            QCOMPARE(runs_of(browsers_.front()).size(), runs_of_first);
        // Each was asked first to seal the page over DevTools, once.
        for (int i = 0; i < behaviours.size(); ++i)
            QCOMPARE(tulvex::testing::pipe_attempts_of(browsers_[i]),
                     behaviours[i] == QStringLiteral("NOT-EXECUTABLE") ? 0 : 1);
        if (runs_of_first == 2) {
            // The fallback run uses the same private profile folder as the first.
            const QStringList first = runs_of(browsers_.front())[0].split(QChar(u'\n'));
            const QStringList second = runs_of(browsers_.front())[1].split(QChar(u'\n'));
            QCOMPARE(first[0], QStringLiteral("--headless=new"));
            QCOMPARE(second[0], QStringLiteral("--headless"));
            QCOMPARE(first[1], second[1]);
            // The profile lives in the run's private temporary folder.
            QVERIFY2(first[1].startsWith(QStringLiteral("--user-data-dir=") + app_->temp_space().path() +
                                         QStringLiteral("/decl_browser_prof_")),
                     qPrintable(first[1]));
        }
        // Checked for failed rows as well as good ones: temporary files must go and the button
        // must come back whichever way the generation ended.
        QVERIFY(leftovers().isEmpty());
        QVERIFY(named<QPushButton>("generate_button")->isEnabled());
    }

    // A stand-in browser that keeps a copy of the page it was given.
    QString page_keeping_browser()
    {
        return write_browser(
            home_->path(), QStringLiteral("browser"),
            QStringLiteral("uri=\"${@: -1}\"\ncp \"${uri#file://}\" \"%1\"\ncp \"$fixture\" \"$shot\"")
                .arg(kept_page()),
            fixture_);
    }
    QString kept_page() const { return QDir(home_->path()).filePath(QStringLiteral("kept_page.html")); }
    // Returns the first embedded JPEG of the kept page as a complete data URI, or an empty string
    // when the page has none. A later generation overwrites the page, so the answer is about the
    // latest one.
    QString embedded_signature() const
    {
        const QString page = QString::fromUtf8(tulvex::testing::read_bytes(kept_page()));
        const QRegularExpression image(QStringLiteral("src=\"(data:image/jpeg;base64,[^\"]+)\""));
        return image.match(page).captured(1);
    }
    // Draws a sine stroke seven pixels thick around y = 130, reaching at most from 87 to 173 in a
    // picture 260 high. The wave argument stretches it: 37 gives a period of about 232 pixels and
    // 11 about 69, so different values give clearly different signatures. Returns an empty string
    // if the picture cannot be saved.
    QString signature_file(const QString& name, int wave)
    {
        QImage scan(900, 260, QImage::Format_RGB888);
        scan.fill(Qt::white);
        for (int x = 80; x < 820; ++x)
            for (int d = -3; d <= 3; ++d)
                scan.setPixelColor(x, 130 + int(40 * std::sin(x / double(wave))) + d, QColor(20, 30, 90));
        const QString path = QDir(home_->path()).filePath(name);
        return scan.save(path, "PNG") ? path : QString();
    }

    // Puts two pictures in competition, the one on the card and a newer one in the signature
    // folder, and reads from the kept page which of them went into the letter.
    void the_card_signature_is_the_one_embedded()
    {
        browsers_ << page_keeping_browser();
        start();
        set_checked("embed_sign_check", true);
        const QString chosen = signature_file(QStringLiteral("customer.png"), 37);
        // The answer has to be queued before choose_file(), which takes it in place of an operator
        // picking a file.
        dialogs_.file_answers.enqueue(chosen);
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());
        QVERIFY(app_->card().shown().has_value());
        dialogs_.shown.clear();  // the file chooser
        // A newer picture lands in the signature folder after the card was filled.
        const QString other = signature_file(QStringLiteral("other.png"), 11);
        const QString newer = QDir(paths_.sign_dir).filePath(QStringLiteral("zz_newer.png"));
        QVERIFY(QFile::copy(other, newer));
        // Newer than the card's copy by the file times themselves, whatever the clock says.
        QFile stamped(newer);
        // setFileTime() works only on an open file, so the copy is opened for writing although its
        // contents stay as they are.
        QVERIFY(stamped.open(QIODevice::ReadWrite));
        QVERIFY(stamped.setFileTime(QFileInfo(app_->card().shown()->path).lastModified().addSecs(60),
                                    QFileDevice::FileModificationTime));
        stamped.close();
        // Confirms that the trap is set: a lookup of the latest picture in the folder would now
        // return the wrong one. Without this the checks below could pass for no reason.
        QVERIFY(
            tulvex::signature::latest_sign_image(paths_.sign_dir)->endsWith(QStringLiteral("zz_newer.png")));

        QVERIFY(generate_and_wait());
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QString error;
        // The expected value is made from the card's file by the same imaging function, so the two
        // strings can be compared exactly, with no decoding.
        QCOMPARE(embedded_signature(),
                 tulvex::imaging::signature_data_uri(app_->card().shown()->path, &error).value());
        QVERIFY(embedded_signature() != tulvex::imaging::signature_data_uri(other, &error).value());
        QCOMPARE(outputs().size(), 1);
    }

    void a_signature_is_decoded_once_per_version_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("same version: the card's decoding serves the letter") << false;
        QTest::newRow("changed since: read again") << true;
    }

    // A generation embeds what the card's decoding of that very file version made, instead of
    // decoding the file a second time. Another picture put under the card's name with the same size
    // and time shows which one was used.
    void a_signature_is_decoded_once_per_version()
    {
        QFETCH(bool, changed);
        browsers_ << page_keeping_browser();
        start();
        set_checked("embed_sign_check", true);
        dialogs_.file_answers.enqueue(signature_file(QStringLiteral("customer.png"), 37));
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());
        const QString card = app_->card().shown()->path;
        QString error;
        // Taken while the file still holds the first picture; after the overwrite below this value
        // could not be made again.
        const QString decoded = tulvex::imaging::signature_data_uri(card, &error).value();

        // A straight bar, rows 120 to 139, which differs from the wave and must also compress to
        // no more bytes than the card's file.
        QImage line(900, 260, QImage::Format_RGB888);
        line.fill(Qt::white);
        for (int x = 80; x < 820; ++x)
            for (int y = 120; y < 140; ++y) line.setPixelColor(x, y, QColor(20, 30, 90));
        const QString other = QDir(home_->path()).filePath(QStringLiteral("line.png"));
        QVERIFY(line.save(other, "PNG"));
        QByteArray bytes = tulvex::testing::read_bytes(other);
        const QFileInfo before(card);
        // Only a picture that is not larger can be padded to the old size; a larger one would make
        // the padding count below negative.
        QVERIFY(bytes.size() <= before.size());
        bytes.append(QByteArray(before.size() - bytes.size(), '\0'));  // after the picture's end
        // Read before the overwrite, because writing gives the file a new modification time and
        // the unchanged row has to put the old one back.
        const QDateTime modified = before.lastModified();
        QVERIFY(tulvex::testing::write_bytes(card, bytes));
        QFile file(card);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Size and name are the same in both rows, so the time alone separates them: two seconds
        // later must count as a new version, the identical time as the same one.
        QVERIFY(
            file.setFileTime(changed ? modified.addSecs(2) : modified, QFileDevice::FileModificationTime));
        file.close();
        const QString replaced = tulvex::imaging::signature_data_uri(card, &error).value();
        // If both pictures gave the same data URI, the last comparison could not tell the card's
        // decoding from a second read.
        QVERIFY(replaced != decoded);

        QVERIFY(generate_and_wait());
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(embedded_signature(), changed ? replaced : decoded);
    }

    void carried_over_signature_is_asked_about_once_data()
    {
        QTest::addColumn<bool>("same_customer");
        QTest::newRow("yes: embedded") << true;
        QTest::newRow("no: card cleared") << false;
    }

    // A picture already in the signature folder at start-up is put on the card as carried over,
    // and the first generation asks whether it belongs to this customer. The answer decides
    // between embedding it and stopping before a browser is run.
    void carried_over_signature_is_asked_about_once()
    {
        QFETCH(bool, same_customer);
        browsers_ << page_keeping_browser();
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        // Must be in place before start(), since this case relies on the application finding it
        // while starting.
        QVERIFY(QFile::copy(signature_file(QStringLiteral("earlier.png"), 37),
                            QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260304_170000.png"))));
        start();
        set_checked("embed_sign_check", true);
        // The card is filled some time after start() returns, so its state is polled for up to 30
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(app_->card().shown().has_value(), 30000);
        QVERIFY(app_->card().shown()->carried_over);
        QVERIFY(signature_pictures_shown());
        QVERIFY(
            named<QLabel>("main_sign_name_label")->text().startsWith(QStringLiteral("पिछली बार का हस्ताक्षर")));

        dialogs_.yes_no_answers.enqueue(same_customer);
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("yes_no"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("पिछला हस्ताक्षर (Previous signature)"));
        QVERIFY(dialogs_.shown[0].text.contains(QStringLiteral("scan_20260304_170000.png")));
        if (!same_customer) {
            QVERIFY(!app_->card().shown().has_value());
            QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर गायब"));
            QVERIFY(outputs().isEmpty());
            // The refusal comes before rendering: the browser has no recorded run, not merely no
            // saved file.
            QVERIFY(runs_of(browsers_.front()).isEmpty());
            return;
        }
        QCOMPARE(outputs().size(), 1);
        // A yes settles the matter for this card: the carried-over mark is gone and the label
        // shows the plain file name without its prefix.
        QVERIFY(!app_->card().shown()->carried_over);
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QStringLiteral("scan_20260304_170000.png"));
        // Generating again for the same customer (a typo fixed) keeps it and asks nothing.
        set_field(Field::Age, QStringLiteral("43"));
        QVERIFY(generate_and_wait());
        // The list was not cleared after the first generation, so a total of one means that the
        // second asked nothing.
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(outputs().size(), 2);
        QVERIFY(!embedded_signature().isEmpty());
    }

    // A stand-in browser that writes its picture only once the test lets it (the file `release`).
    QString held_browser()
    {
        // Polls every 20 ms and has no limit of its own, so a case must write the release file or
        // the generation lasts until the application's time-out. The file stays once written,
        // which lets later generations in the same case run straight through.
        return write_browser(
            home_->path(), QStringLiteral("held-browser"),
            QStringLiteral("while [ ! -e \"%1\" ]; do sleep 0.02; done\ncp \"$fixture\" \"$shot\"")
                .arg(release_file()),
            fixture_);
    }
    QString release_file() const { return QDir(home_->path()).filePath(QStringLiteral("release")); }

    void window_stays_live_during_a_generation()
    {
        // The browser finishes only when a timer on the GUI thread lets it, after the status line
        // has shown the rendering stage: the generation can only end if the window's event loop
        // runs throughout.
        browsers_ << held_browser();
        start();
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
        int ticks = 0;
        bool saw_rendering = false;
        qint64 longest_gap_ms = 0;
        QElapsedTimer since_tick;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // restart() returns the milliseconds since the previous tick and begins the next
            // measurement in one step. Any blocking of the GUI thread between two ticks shows up
            // here as a long gap.
            longest_gap_ms = std::max(longest_gap_ms, since_tick.restart());
            ++ticks;
            // The text must equal the application's status exactly. If the wording changes there,
            // the browser is never released and the wait below fails.
            if (app_->activity().status() == QStringLiteral("ब्राउज़र द्वारा घोषणा-पत्र रेंडर हो रहा है...")) {
                saw_rendering = true;
                tulvex::testing::write_bytes(release_file(), "go");
            }
        });
        int paints = 0;
        PaintCounter counter(&paints);
        // Installed once the window is exposed, to watch the label whose text changes as the
        // generation moves on. The filter is a local object, and Qt drops it from the label when
        // it is destroyed.
        named<QLabel>("status_label")->installEventFilter(&counter);

        app_->generation().start();
        // start() returns with the work still under way, so the timer and the move below really
        // happen during the generation.
        QVERIFY(app_->generation().generating());
        // Started before the ticker, because the first tick already calls restart() on it.
        since_tick.start();
        ticker.start();
        const QPoint before = master_->pos();
        master_->move(before + QPoint(30, 20));  // the window can be moved meanwhile
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));
        ticker.stop();
        QVERIFY(saw_rendering);
        QVERIFY(ticks > 0);
        QVERIFY(paints > 0);
        QCOMPARE(master_->pos(), before + QPoint(30, 20));
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QCOMPARE(outputs().size(), 1);
        // The gap is printed and not checked, so a loaded machine does not fail the case; the
        // liveness proof is that the browser was released at all.
        qInfo("longest gap between 20 ms timer ticks during the generation: %lld ms", longest_gap_ms);
    }

    void repeated_clicks_make_one_declaration()
    {
        // Double, triple and late clicks with real mouse events, and the keyboard, while the
        // browser is still at work: one declaration, one history record.
        browsers_ << held_browser();
        start();
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
        QPushButton* button = named<QPushButton>("generate_button");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(app_->generation().generating());
        // The button is already off when the first click returns, before any further event is
        // handled, which leaves no gap for the clicks that follow.
        QVERIFY(!button->isEnabled());
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits for the rendering stage, so that the next attempts arrive while the browser is
        // waiting and not during preparation.
        QVERIFY(QTest::qWaitFor(
            [this] {
                return app_->activity().status() == QStringLiteral("ब्राउज़र द्वारा घोषणा-पत्र रेंडर हो रहा है...");
            },
            60000));
        QTest::mouseClick(button, Qt::LeftButton);  // late, while the browser runs
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        // Goes around the button, so what refuses here is the generation itself and not the
        // disabled widget.
        app_->generation().start();  // and directly: refused too
        QVERIFY(tulvex::testing::write_bytes(release_file(), "go"));
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));
        // Delivers whatever the extra clicks may have left queued. A second generation waiting
        // there would begin now and be caught by the next check.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!app_->generation().generating());
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(tulvex::store::load_history(paths_.history_file).size(), std::size_t(1));
        QCOMPARE(runs_of(browsers_.front()).size(), 1);

        // Once it has ended, a click makes the next declaration: of the same form, when asked for.
        QVERIFY(button->isEnabled());
        // The form is unchanged, so the click raises the already-saved question and a yes is
        // queued for it. The release file still exists, and the browser therefore does not wait
        // this time.
        dialogs_.yes_no_answers.enqueue(true);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));
        QCOMPARE(outputs().size(), 2);
    }

    void keys_during_a_generation_act_on_nothing_data()
    {
        QTest::addColumn<bool>("by_mouse");
        QTest::newRow("Tab to generate, Space, then Space twice") << false;
        QTest::newRow("click, then Enter twice") << true;
    }

    // A disabled generate button used to hand the keyboard on to "साफ़ करें": the next key wiped the
    // customer and the signature while the letter was being made.
    void keys_during_a_generation_act_on_nothing()
    {
        QFETCH(bool, by_mouse);
        browsers_ << held_browser();
        // Set up before, so the first-run settings window cannot take the keyboard in a slow build.
        QVERIFY(QDir().mkpath(paths_.cert_dir));
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, R"({"first_setup_complete": true})"));
        start();
        set_checked("embed_sign_check", true);
        put_signature();
        QVERIFY(signature_pictures_shown());
        const QString signature = app_->card().shown()->path;
        master_->show();
        master_->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // key presses below need this one to be active first.
        QVERIFY(QTest::qWaitForWindowActive(master_.get()));

        QPushButton* generate = named<QPushButton>("generate_button");
        const Qt::Key key = by_mouse ? Qt::Key_Return : Qt::Key_Space;
        if (by_mouse) {
            QTest::mouseClick(generate, Qt::LeftButton);
        } else {
            // Focus starts on the widget just before the generate button in the tab order, and the
            // check after Tab confirms that order.
            named<QWidget>("save_to_default_check")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), generate);
            QTest::keyClick(generate, Qt::Key_Space);
        }
        QVERIFY(app_->generation().generating());
        QVERIFY(!named<QPushButton>("clear_button")->isEnabled());
        // Each key goes to whatever holds the focus at that moment, as with a real keyboard. The
        // holder must exist and must not be a button, since a focused button could take the key as
        // a click.
        for (int i = 0; i < 2; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            QVERIFY2(qobject_cast<QAbstractButton*>(focused) == nullptr, qPrintable(focused->objectName()));
            QTest::keyClick(focused, key);
        }
        QVERIFY(tulvex::testing::write_bytes(release_file(), "go"));
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));

        const QStringList typed{field_text(Field::Name),      field_text(Field::FatherOrHusbandName),
                                field_text(Field::Age),       field_text(Field::Occupation),
                                field_text(Field::Residence), field_text(Field::Place),
                                field_text(Field::Date)};
        // The inner parentheses keep the commas of the braced list from being read as further
        // macro arguments. The values are the sample form's, so any field that was wiped or typed
        // into shows up as a difference.
        QCOMPARE(typed, (QStringList{QStringLiteral("सुनीता देवी"), QStringLiteral("रामकृष्ण प्रसाद"),
                                     QStringLiteral("42"), QStringLiteral("गृहिणी"),
                                     QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"), QStringLiteral("प्रयागराज"),
                                     QStringLiteral("05-03-2026")}));
        QVERIFY(app_->card().shown().has_value());
        QCOMPARE(app_->card().shown()->path, signature);
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(runs_of(browsers_.front()).size(), 1);
        QVERIFY(app_->activity().status().startsWith(QStringLiteral("सेव हुआ: ")));
        // The keyboard is back where the next declaration starts.
        QCOMPARE(master_->focusWidget(), generate);
        QVERIFY(generate->isEnabled());
        QVERIFY(named<QPushButton>("clear_button")->isEnabled());
    }

    // "Was this just saved?" is asked of the letter itself: for a true repeat however the form came
    // back to it, never for a letter that differs in anything it shows.
    void the_same_letter_is_asked_about_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing changed") << QString() << true;
        QTest::newRow("an income letter saved in between") << QStringLiteral("income saved, general") << true;
        QTest::newRow("another kind looked at in between") << QStringLiteral("income, general") << true;
        // The file is chosen from another place under another name, so the question has to depend
        // on the picture and not on its path.
        QTest::newRow("the same signature file chosen again") << QStringLiteral("same file") << true;
        QTest::newRow("the signature box turned off and on") << QStringLiteral("off, on") << true;
        QTest::newRow("the age typed over with itself") << QStringLiteral("age 42") << true;
        QTest::newRow("another kind") << QStringLiteral("income") << false;
        QTest::newRow("another relation") << QStringLiteral("relation") << false;
        QTest::newRow("another value") << QStringLiteral("age 43") << false;
        QTest::newRow("another signature file") << QStringLiteral("other file") << false;
        QTest::newRow("the signature left off") << QStringLiteral("off") << false;
    }

    // Saves one letter, carries out the row's steps, then generates again and checks for the
    // question. The variable saved follows the number of files expected so far, as one row saves
    // another letter on the way.
    void the_same_letter_is_asked_about()
    {
        QFETCH(QString, between);
        QFETCH(bool, asked);
        browsers_ = {QStringLiteral(DEVTOOLS_STAND_IN)};
        start();
        put_signature();
        set_checked("embed_sign_check", true);
        const auto generate = [this] {
            // Cleared before each run, so asked_again() speaks only about the latest generation.
            dialogs_.shown.clear();
            QTest::mouseClick(named<QPushButton>("generate_button"), Qt::LeftButton);
            return QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000);
        };
        const auto asked_again = [this] {
            return shown(QStringLiteral("पहले ही सेव हुआ (Already saved)")) != nullptr;
        };
        const auto choose_signature = [this](const QString& file) {
            dialogs_.file_answers.enqueue(file);
            app_->card().choose_file();
            // Also requires the card's path to differ from the chosen file, which shows that the
            // card holds its own copy.
            return signature_pictures_shown() && app_->card().shown()->path != file;
        };
        QVERIFY(generate());
        QCOMPARE(outputs().size(), 1);
        // Remembered now because a later step may put another file on the card.
        const QString first_signature = app_->card().shown()->path;
        const QString outside = QDir(tmp_.path()).filePath(QStringLiteral("other.png"));
        int saved = 1;
        // Skipping empty parts makes the empty string of the first row mean no steps; otherwise it
        // would give one empty step and end in QFAIL.
        for (const QString& step : between.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("income") || step == QLatin1String("income saved")) {
                QVERIFY(tulvex::testing::choose_kind(master_.get(), QStringLiteral("income")));
                tulvex::testing::fill_extras(master_.get(),
                                             tulvex::testing::sample_extras(QStringLiteral("income")));
                if (step == QLatin1String("income saved")) {
                    QVERIFY(generate());
                    QVERIFY(!asked_again());
                    // The comparison evaluates its arguments once, so the count goes up by exactly
                    // one for the extra letter.
                    QCOMPARE(outputs().size(), ++saved);
                }
            } else if (step == QLatin1String("general")) {
                QVERIFY(tulvex::testing::choose_kind(master_.get(), QStringLiteral("general")));
            } else if (step == QLatin1String("same file")) {
                // QFile::copy() refuses to overwrite, so this works because a row has at most one
                // step that writes this file.
                QVERIFY(QFile::copy(first_signature, outside));
                QVERIFY(choose_signature(outside));
            } else if (step == QLatin1String("other file")) {
                // A sawtooth stroke nine pixels thick: the height grows by one pixel for every
                // nine across and falls back after 50 steps. At x = 60 it is centred on 120 + 6 =
                // 126, and it stays between 116 and 173.
                QImage other(700, 240, QImage::Format_RGB888);
                other.fill(Qt::white);
                for (int x = 60; x < 640; ++x)
                    for (int d = -4; d <= 4; ++d)
                        other.setPixelColor(x, 120 + (x / 9) % 50 + d, QColor(10, 10, 80));
                QVERIFY(other.save(outside, "PNG"));
                QVERIFY(choose_signature(outside));
            } else if (step == QLatin1String("off") || step == QLatin1String("on")) {
                set_checked("embed_sign_check", step == QLatin1String("on"));
            } else if (step.startsWith(QLatin1String("age "))) {
                // Takes what follows the four characters of "age ", so "age 42" types the value
                // already there and "age 43" a new one.
                set_field(Field::Age, step.mid(4));
            } else if (step == QLatin1String("relation")) {
                auto* relation = named<QComboBox>("relation_entry");
                const int daughter = relation->findData(QStringLiteral("पुत्री"));
                // findData() gives -1 when there is no such entry, and choosing the current entry
                // would change nothing, so both are ruled out before the step counts as a change.
                QVERIFY(daughter >= 0 && daughter != relation->currentIndex());
                relation->setCurrentIndex(daughter);
            } else {
                // A misspelt step in a row fails here instead of passing as though nothing had
                // been done.
                QFAIL(qPrintable(step));
            }
        }
        // Asked, the operator answers no: nothing more is written.
        QVERIFY(generate());
        // No answer is queued for this generation, and the case counts on the dialogs then saying
        // no. A row that expects the question keeps its file count, the others gain one.
        QCOMPARE(asked_again(), asked);
        QCOMPARE(outputs().size(), asked ? saved : saved + 1);
        QCOMPARE(app_->activity().status().startsWith(QStringLiteral("सेव हुआ: ")), !asked);
        if (asked) {
            // And yes makes the copy.
            dialogs_.yes_no_answers.enqueue(true);
            QVERIFY(generate());
            QVERIFY(asked_again());
            QCOMPARE(outputs().size(), saved + 1);
        }
    }

    // The two jobs overlap in a fixed order: the generation is held by its browser while a scan
    // starts and ends. The end of the scan must not switch the generate button back on.
    void scan_ending_during_a_generation_leaves_generate_off()
    {
        const QString exe =
            install_in_home(QStringLiteral(NAPS2_STAND_IN), QStringLiteral("naps2/NAPS2.Console"));
        QVERIFY(!exe.isEmpty());
        browsers_ << held_browser();
        start();
        app_->settings().set(tulvex::store::keys::scanner_exe, exe);
        app_->settings().set(tulvex::store::keys::scanner_device, QStringLiteral("Brother DCP-B7640DW"));
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));

        QPushButton* generate = named<QPushButton>("generate_button");
        QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY(app_->generation().generating());
        // Scanning stays available during a generation, unlike the clear button, which makes the
        // overlap possible.
        QVERIFY(named<QPushButton>("scan_button")->isEnabled());
        QTest::mouseClick(named<QPushButton>("scan_button"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !app_->scans().scanning(); }, 120000));
        // The scan's page is on the card (the status line may already show the generation's
        // progress again, which comes from the worker in its own time).
        QVERIFY(app_->card().shown().has_value());
        QVERIFY2(QFileInfo(app_->card().shown()->path).fileName().startsWith(QStringLiteral("scan_")),
                 qPrintable(app_->card().shown()->path));
        // The release file has not been written yet, so the generation is sure to outlast the
        // scan, however slow either is.
        QVERIFY(app_->generation().generating());
        QVERIFY(!generate->isEnabled());
        QCOMPARE(generate->text(), QStringLiteral("घोषणा-पत्र बनाया जा रहा है..."));
        // A click that would start a second letter if the scan had revived the button; the single
        // browser run counted at the end shows that it did not.
        QTest::mouseClick(generate, Qt::LeftButton);

        QVERIFY(tulvex::testing::write_bytes(release_file(), "go"));
        QVERIFY(QTest::qWaitFor([this] { return !app_->generation().generating(); }, 120000));
        QVERIFY(generate->isEnabled());
        QCOMPARE(generate->text(), QStringLiteral("घोषणा-पत्र जनरेट करें"));
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(runs_of(browsers_.front()).size(), 1);
    }
};

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is
// declared in this source file and not in a header, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestGeneration)
#include "test_generation.moc"
