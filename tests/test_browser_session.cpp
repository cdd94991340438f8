// The browser kept ready between declarations, with Debian's real Chromium: its pictures against
// the one-shot command line's, long letters, a session that dies, browsers that cannot keep a
// session, and no browser left behind when the program ends.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include "app/tulvex_app.h"
#include "common/constants.h"
#include "common/resource_path.h"
#include "control/letter_maker.h"
#include "generate/page_camera.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/browser_session.h"
#include "render/page_template.h"
#include "render/sealed_page.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/processes.h"

using tulvex::form::Field;

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");

// With repeat above 1 the text fields are said that many times over, joined by spaces so that the
// lines can still wrap: customer(2) has the name twice. Age and date stay single.
tulvex::form::Customer customer(int repeat = 1)
{
    auto many = [repeat](const QString& text) {
        QStringList parts;
        for (int i = 0; i < repeat; ++i) parts << text;
        return parts.join(QChar(u' '));
    };
    return {many(QStringLiteral("सुनीता देवी")),
            many(QStringLiteral("रामकृष्ण प्रसाद")),
            QStringLiteral("42"),
            many(QStringLiteral("गृहिणी")),
            many(QStringLiteral("ग्राम क्षेत्रपाल, तहसील सदर, ज़िला प्रयागराज")),
            many(QStringLiteral("प्रयागराज")),
            QStringLiteral("05-03-2026")};
}

}  // namespace

// The tests work at three levels: a BrowserSession given pages from write_page(), a PageCamera
// made by hand, and the whole application set up by start() and driven through its window.
class TestBrowserSession : public tulvex::testing::AppFixture {
    Q_OBJECT

    QTemporaryDir work_;

    // The shipped letter filled with `values`, written as `name` for the one-shot command line; the
    // page as the session is given it.
    tulvex::render::LetterPage write_page(const QString& name, const tulvex::form::Customer& values,
                                          QString* path)
    {
        const QFileInfo shipped(tulvex::resource_path(tulvex::TEMPLATE_FILE));
        QString error;
        const auto page = tulvex::render::PageTemplate::load(shipped.path(), shipped.fileName(), &error);
        *path = QDir(work_.path()).filePath(name);
        // A template that does not load gives an empty page. The path has been set by then, so the
        // caller gets a name in either case.
        if (!page)
            return {};
        const tulvex::render::FilledPage filled = page->fill({values, std::nullopt, {}});
        // The same sealed bytes go into the file and into the returned page, so a difference
        // between the two pictures can only come from the way they were taken.
        const tulvex::render::LetterPage letter{tulvex::render::sealed_page(filled.html).toUtf8(),
                                                filled.shown};
        // A page that could not be written is returned empty as well, so a test does not go on to
        // compare with a file that is not there.
        return tulvex::testing::write_bytes(*path, letter.html) ? letter : tulvex::render::LetterPage{};
    }

    QImage one_shot(const QString& html)
    {
        tulvex::render::CaptureOptions options;
        // Chromium is the only browser offered, so the comparison picture comes from the same
        // program as the session's.
        options.browsers = {kChromium};
        options.timeout_ms = 60000;
        options.profile_parent = work_.path();
        const QString png = html + QStringLiteral(".oneshot.png");
        tulvex::render::capture_page(html, png, options);
        // A capture that left no file gives a null image here, and its size then fails the
        // caller's size check. The conversion puts both pictures into one pixel format, which
        // QImage's equality needs.
        return QImage(png).convertToFormat(QImage::Format_RGB888);
    }

    void start(bool keep_ready, QStringList browsers = {kChromium})
    {
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = keep_ready;
        // The list is captured by value, because the service is called after start() has returned.
        services.browsers = [browsers] { return browsers; };
        services.browser_timeout_ms = 60000;
        create_app(std::move(services));
        // The form can be filled only once create_app() has made the window.
        tulvex::testing::fill_form(master_.get(), customer());
        set_checked("embed_sign_check", false);
    }

    QStringList outputs() const
    {
        // Lists the files directly in the certificates folder and does not go into subfolders, so
        // the operator's kinds stored below it are not counted as letters.
        return QDir(paths_.cert_dir).entryList({QStringLiteral("*.jpeg")}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        // A failure here, unlike a skip, turns the run red, and Qt Test then runs none of the test
        // functions.
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        QVERIFY(work_.isValid());
    }

    void init() { QVERIFY(fresh_home()); }
    void cleanup() { close_app(); }

    void session_picture_equals_the_one_shot()
    {
        QString html;
        const tulvex::render::LetterPage letter =
            write_page(QStringLiteral("ordinary.html"), customer(), &html);
        // Making the session does not start the browser; start() does that and reports why it
        // could not.
        tulvex::render::BrowserSession session(kChromium, work_.path(),
                                               tulvex::render::browser_environment());
        QString error;
        QVERIFY2(session.start(60000, {}, &error), qPrintable(error));
        for (int round = 0; round < 2; ++round) {  // a fresh tab each time, and the same picture
            const auto shot = session.capture(letter, 60000, {}, &error);
            QVERIFY2(shot.has_value(), qPrintable(error));
            // The height of a capture whose letter fits the ordinary page. Longer letters are
            // measured and come out taller, as the next test shows.
            QCOMPARE(shot->height, 1050);
            const QImage ours = QImage::fromData(shot->png, "PNG").convertToFormat(QImage::Format_RGB888);
            const QImage theirs = one_shot(html);
            // The sizes are compared first because a mismatch then prints its numbers, while the
            // pixel comparison below can only say that the pictures differ.
            QCOMPARE(ours.size(), QSize(800, 1050));
            QCOMPARE(theirs.size(), QSize(800, 1050));
            QVERIFY(ours == theirs);
        }
        // Closed by hand and not left to the destructor, so that the state afterwards can be
        // checked.
        session.close();
        QVERIFY(!session.ready());
    }

    void long_letter_captured_whole()
    {
        // About 320 characters in each field: through the session the letter is photographed at
        // its full height, footer (place, date, signature line, name) included.
        QString html;
        const tulvex::render::LetterPage letter =
            write_page(QStringLiteral("long.html"), customer(24), &html);
        tulvex::render::BrowserSession session(kChromium, work_.path(),
                                               tulvex::render::browser_environment());
        QString error;
        QVERIFY2(session.start(60000, {}, &error), qPrintable(error));
        const auto shot = session.capture(letter, 60000, {}, &error);
        QVERIFY2(shot.has_value(), qPrintable(error));
        QVERIFY(!shot->cut);
        // The ordinary height is 1050, so anything above 1100 means the capture grew with the
        // letter.
        QVERIFY2(shot->height > 1100, qPrintable(QString::number(shot->height)));
        const QImage picture = QImage::fromData(shot->png, "PNG").convertToFormat(QImage::Format_Grayscale8);
        // The height the session reports has to be the height of the picture it delivers, since
        // the checks below rely on both.
        QCOMPARE(picture.height(), shot->height);
        // The page ends in white paper: nothing runs off its bottom.
        int lowest_ink = -1;
        // Rows are scanned from the top, so the last one that holds a pixel darker than middle
        // grey remains as the lowest ink. A blank picture leaves the value at -1.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    lowest_ink = y;
        // Ink below row 1050 shows that the part beyond the ordinary page was really drawn, not
        // just added as empty paper. A blank picture, at -1, fails here.
        QVERIFY(lowest_ink > 1050);
        // At least 20 rows of paper must follow the last ink: in a picture 2000 rows high, the
        // lowest ink may be in row 1979 at most.
        QVERIFY(lowest_ink < picture.height() - 20);
    }

    void waiting_tab_draws_its_next_letters_as_a_fresh_tab_data()
    {
        QTest::addColumn<QString>("browser");
        // The headless shell is started with switches of its own.
        QTest::newRow("chromium") << kChromium;
        QTest::newRow("headless shell") << QStringLiteral("/usr/bin/chromium-headless-shell");
    }

    void waiting_tab_draws_its_next_letters_as_a_fresh_tab()
    {
        // A tab is made small while it waits for its next letter: that letter, short or long, is
        // drawn at the capture's width and height all the same, as a tab of its own draws it.
        QFETCH(QString, browser);
        QVERIFY2(QFileInfo(browser).isExecutable(), qPrintable(browser));
        // Only the returned pages matter in this test; the path is asked for because write_page()
        // needs somewhere to put it, and the second call overwrites it.
        QString html;
        const tulvex::render::LetterPage ordinary =
            write_page(QStringLiteral("waiting-ordinary.html"), customer(), &html);
        const tulvex::render::LetterPage tall =
            write_page(QStringLiteral("waiting-long.html"), customer(24), &html);
        // Takes one letter with a browser started for it alone, which is gone again when the
        // lambda returns. A failed start or capture gives an empty array, caught by the check
        // after both calls.
        const auto fresh = [&](const tulvex::render::LetterPage& page) -> QByteArray {
            tulvex::render::BrowserSession own(browser, work_.path(), tulvex::render::browser_environment());
            QString error;
            if (!own.start(60000, {}, &error))
                return {};
            const auto shot = own.capture(page, 60000, {}, &error);
            return shot ? shot->png : QByteArray();
        };
        const QByteArray ordinary_alone = fresh(ordinary);
        const QByteArray tall_alone = fresh(tall);
        QVERIFY(!ordinary_alone.isEmpty() && !tall_alone.isEmpty());

        tulvex::render::BrowserSession session(browser, work_.path(), tulvex::render::browser_environment());
        QString error;
        QVERIFY2(session.start(60000, {}, &error), qPrintable(error));
        // A height of 0 marks a letter with no fixed height, which only has to exceed 1100. The
        // order short, long, short makes the waiting tab grow for one letter and shrink back for
        // the next, so nothing of the tall layout may linger.
        const struct {
            const tulvex::render::LetterPage* page;
            const QByteArray* alone;
            int height;
        } letters[] = {
            {&ordinary, &ordinary_alone, 1050}, {&tall, &tall_alone, 0}, {&ordinary, &ordinary_alone, 1050}};
        for (const auto& letter : letters) {
            const auto shot = session.capture(*letter.page, 60000, {}, &error);
            QVERIFY2(shot.has_value(), qPrintable(error));
            if (letter.height != 0)
                QCOMPARE(shot->height, letter.height);
            else
                QVERIFY2(shot->height > 1100, qPrintable(QString::number(shot->height)));
            // The encoded PNG bytes are compared, not just the pixels. That is possible because
            // both pictures come from the same browser program.
            QVERIFY(shot->png == *letter.alone);
            // As the program does once it has dealt with the picture: the tab then waits.
            QVERIFY2(session.prepare_tab(60000, {}, &error), qPrintable(error));
        }
    }

    void long_letter_through_the_window_data()
    {
        QTest::addColumn<bool>("keep_ready");
        QTest::newRow("kept-ready browser") << true;
        QTest::newRow("a browser for the one letter") << false;
    }

    void long_letter_through_the_window()
    {
        QFETCH(bool, keep_ready);
        // The customer's fields keep a letter within its page; a kind of the operator's with
        // long notes of its own does not.
        const QString folder = QDir(paths_.cert_dir).filePath(QStringLiteral("letters/notes"));
        // The folder's name is the id by which the kind is chosen below, and its files have to be
        // in place before start() makes the application.
        QVERIFY(QDir().mkpath(folder));
        QString fields;
        constexpr int kNotes = 8;
        // Builds the field list note1 to note8, with a comma before every entry but the first. The
        // keys must match the placeholders put into the template further down.
        for (int i = 1; i <= kNotes; ++i)
            fields += QStringLiteral(
                          R"(%1{"key": "note%2", "label": "टिप्पणी %2", "kind": "text", "max_length": 200})")
                          .arg(i > 1 ? QStringLiteral(", ") : QString())
                          .arg(i);
        // The raw string needs a delimiter of its own because the title ends in a bracket followed
        // by a quote, which would close a plain raw string too early.
        QVERIFY(tulvex::testing::write_bytes(
            QDir(folder).filePath(QStringLiteral("letter.json")),
            (QStringLiteral(R"~({"title": "टिप्पणियाँ (Notes)", "fields": [)~") + fields + QStringLiteral("]}"))
                .toUtf8()));
        QString page =
            QString::fromUtf8(tulvex::testing::read_bytes(tulvex::resource_path(tulvex::TEMPLATE_FILE)));
        QString notes;
        for (int i = 1; i <= kNotes; ++i)
            notes += QStringLiteral("<p class=\"closing\">{{note%1}}</p>").arg(i);
        // The notes go in front of the footer and push it down, so a picture cut at the ordinary
        // height would lose the place, date and signature line.
        page.replace(QStringLiteral("<div class=\"footer\">"),
                     notes + QStringLiteral("<div class=\"footer\">"));
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("template.html")),
                                             page.toUtf8()));
        start(keep_ready);
        QVERIFY(tulvex::testing::choose_kind(master_.get(), QStringLiteral("notes")));
        // Cut to the 200 characters the field allows; trimming then removes a space the cut may
        // have left at the end, so the text can only get shorter.
        const QString note = customer(10).residence.left(200).trimmed();
        tulvex::form::ExtraValues values;
        for (int i = 1; i <= kNotes; ++i) values.insert(QStringLiteral("note%1").arg(i), note);
        tulvex::testing::fill_extras(master_.get(), values);
        QVERIFY(generate_and_wait());
        // Both ways measure the page and photograph all of it: the whole letter, or none.
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QCOMPARE(outputs().size(), 1);
        const QImage declaration(QDir(paths_.cert_dir).filePath(outputs().front()));
        QVERIFY(declaration.height() > 1039);
        // The limit of 97280 bytes (95 * 1024) holds for the tall picture too, so a longer letter
        // does not get a larger file.
        QVERIFY(QFileInfo(QDir(paths_.cert_dir).filePath(outputs().front())).size() <= 97280);
        // Shows that the row took the way it was meant to: a session is running after the letter
        // only if the browser was to be kept ready.
        QCOMPARE(app_->maker().camera().session_running(), keep_ready);
    }

    void killed_session_is_restarted()
    {
        start(true);
        // The browser is started in the background, so its process id can be taken only once the
        // session is up.
        QTRY_VERIFY_WITH_TIMEOUT(app_->maker().camera().session_running(), 60000);
        // The id is also that of the browser's process group. The kill below passes it negated,
        // which ends the browser's child processes along with it.
        const qint64 first = app_->maker().camera().session_pid();
        QVERIFY(generate_and_wait());
        QCOMPARE(outputs().size(), 1);
        // The same process as before the letter: the waiting browser was used and not replaced by
        // a new one.
        QCOMPARE(app_->maker().camera().session_pid(), first);

        ::kill(-static_cast<pid_t>(first), SIGKILL);
        // Noticed gone; the live letter may already have started the next one.
        QTRY_VERIFY_WITH_TIMEOUT(
            !app_->maker().camera().session_running() || app_->maker().camera().session_pid() != first,
            30000);
        // A name different from the first letter's, so that the count of 2 below can tell the new
        // file from the one already there.
        set_field(Field::Name, QStringLiteral("Ram Kumar Verma"));
        QVERIFY(generate_and_wait());
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QCOMPARE(outputs().size(), 2);
        QVERIFY(app_->maker().camera().session_running());
        QVERIFY(app_->maker().camera().session_pid() != first);
    }

    void browser_without_pipe_support_falls_back_data()
    {
        QTest::addColumn<QString>("on_pipe");  // what the stand-in does when asked for a session
        // The two ways a session can fail to come up: the process ends at once, or it lives on and
        // never answers. With exec the sleep takes the shell's place, so ending that process
        // leaves no sleeper behind.
        QTest::newRow("refuses and exits") << QStringLiteral("echo 'unknown option' >&2; exit 1");
        QTest::newRow("ignores it and stays silent") << QStringLiteral("exec sleep 60");
    }

    void browser_without_pipe_support_falls_back()
    {
        QFETCH(QString, on_pipe);
        QImage page(800, 1050, QImage::Format_RGB888);
        page.fill(Qt::white);
        for (int y = 100; y < 400; y += 30)
            for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, Qt::black);
        const QString fixture = QDir(home_->path()).filePath(QStringLiteral("fixture.png"));
        QVERIFY(page.save(fixture, "PNG"));
        const QString browser = QDir(home_->path()).filePath(QStringLiteral("old-browser"));
        // The script's first loop acts when it finds the pipe switch among its arguments; the
        // second copies the fixture to the path given with --screenshot. It thus serves single
        // captures but no session. Both texts are put in by one arg() call, so a percent sign in
        // the first is not taken for a placeholder.
        QVERIFY(tulvex::testing::write_bytes(
            browser,
            QStringLiteral(
                "#!/bin/bash\n"
                "for a; do [ \"$a\" = --remote-debugging-pipe ] && { %1; }; done\n"
                "for a; do case \"$a\" in --screenshot=*) cp '%2' \"${a#--screenshot=}\";; esac; done\n")
                .arg(on_pipe, fixture)
                .toUtf8()));
        // A newly written file is not executable, and without this bit the script could not be
        // started at all.
        QVERIFY(QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner));

        tulvex::AppServices services = base_services();
        services.kept_ready_browser = true;
        services.browsers = [browser] { return QStringList{browser}; };
        // A silent browser is given up at its first answer, soon for the test.
        services.browser_first_answer_ms = 500;
        create_app(std::move(services));
        set_field(Field::Name, QStringLiteral("Ram Kumar"));
        set_field(Field::FatherOrHusbandName, QStringLiteral("Shyam Lal"));
        set_field(Field::Age, QStringLiteral("35"));
        set_field(Field::Occupation, QStringLiteral("Kisan"));
        set_field(Field::Residence, QStringLiteral("Prayagraj"));
        set_field(Field::Place, QStringLiteral("Prayagraj"));
        set_field(Field::Date, QStringLiteral("05-03-2026"));
        set_checked("embed_sign_check", false);
        // The second round shows that letters are still made after the session has failed once.
        // The changed name gives each round a file of its own to count.
        for (int round = 1; round <= 2; ++round) {
            set_field(Field::Name,
                      round == 1 ? QStringLiteral("Ram Kumar") : QStringLiteral("Ram Kumar Verma"));
            QVERIFY(generate_and_wait());
            QVERIFY2(dialogs_.shown.isEmpty(),
                     qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
            QCOMPARE(outputs().size(), round);
        }
        // The letters came from single captures: no session was up at any point the test could
        // have used one.
        QVERIFY(!app_->maker().camera().session_running());
    }

    void no_browser_outlives_the_program()
    {
        start(true);
        QTRY_VERIFY_WITH_TIMEOUT(app_->maker().camera().session_running(), 60000);
        QVERIFY(generate_and_wait());
        // Has to be read before close_app(), because the camera that knows it goes away with the
        // application.
        const qint64 browser = app_->maker().camera().session_pid();
        QVERIFY(browser > 0);
        // Shows that the group is found while the browser lives; without this, an empty list after
        // closing would prove nothing.
        QVERIFY(!tulvex::testing::group_members(browser).isEmpty());
        close_app();
        // Killed processes need a moment to disappear, so the group is looked at again until it is
        // empty; the message names those still there.
        QTRY_VERIFY2_WITH_TIMEOUT(tulvex::testing::group_members(browser).isEmpty(),
                                  qPrintable(tulvex::testing::group_members(browser).join(QChar(u' '))),
                                  60000);
    }

    void idle_browser_is_closed()
    {
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = true;
        services.browsers = [] { return QStringList{kChromium}; };
        // Short enough for a test to wait for. No letter is made here, so the browser started at
        // the beginning stays unused until the limit passes.
        services.browser_idle_ms = 1500;
        create_app(std::move(services));
        QTRY_VERIFY_WITH_TIMEOUT(app_->maker().camera().session_running(), 60000);
        const qint64 browser = app_->maker().camera().session_pid();
        QTRY_VERIFY_WITH_TIMEOUT(!app_->maker().camera().session_running(), 60000);
        // The camera letting go of its session is not enough; the browser's processes have to end
        // as well.
        QTRY_VERIFY_WITH_TIMEOUT(tulvex::testing::group_members(browser).isEmpty(), 60000);
    }

    void warmed_browser_counts_as_just_used()
    {
        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [] { return QStringList{kChromium}; };
        settings.timeout_ms = 60000;
        settings.profile_parent = work_.path();
        tulvex::generate::PageCamera camera(settings);
        QElapsedTimer warming;
        warming.start();
        // Returns when the browser is up, so the time measured around it is the length of the
        // start.
        camera.warm_up({});
        const qint64 took = warming.elapsed();
        QVERIFY(camera.session_running());
        // Counted from the camera's making, it has been unused for longer than half the start
        // took; counted from when the browser was ready, it has just been used.
        QVERIFY(took >= 2);
        // If the start took 800 ms, the limit is 400 ms: counted from the camera's making the
        // browser would be 800 ms idle and be closed, counted from its readiness it is hardly idle
        // at all. The check above keeps the limit at 1 ms or more.
        QVERIFY(!camera.close_if_idle(took / 2));
        QVERIFY(camera.session_running());
    }

    // The browser's own temporary files (a killed one leaves its socket folder) stay in the
    // program's run folders, even when the profiles' folder is too long a path for them.
    void a_killed_browser_leaves_nothing_in_the_temporary_folder()
    {
        QTemporaryDir system_temp;
        const QByteArray before = qgetenv("TMPDIR");
        // Set before the browser is started, because a child process takes over the environment as
        // it is at that moment.
        qputenv("TMPDIR", system_temp.path().toLocal8Bit());
        // A Unix socket's path may be only about a hundred bytes long, and this folder uses up
        // much of that before the browser adds any names of its own.
        const QString parent = QDir(work_.path())
                                   .filePath(QStringLiteral("a folder for profiles whose path is "
                                                            "too long for a browser's socket"));
        QVERIFY(QDir().mkpath(parent));
        {
            // The inner block ends the camera's life before the temporary folder is examined, so
            // its own clearing up is done by then.
            tulvex::generate::PageCamera::Settings settings;
            settings.browsers = [] { return QStringList{kChromium}; };
            settings.timeout_ms = 60000;
            settings.profile_parent = parent;
            tulvex::generate::PageCamera camera(settings);
            camera.warm_up({});
            QVERIFY(camera.session_running());
            const qint64 browser = camera.session_pid();
            ::kill(-static_cast<pid_t>(browser), SIGKILL);
            // The killed browser must have ended before the camera is destroyed, so that the case
            // tested is a browser that could not tidy up after itself.
            QTRY_VERIFY_WITH_TIMEOUT(tulvex::testing::has_ended(browser), 60000);
        }
        // The folder is deleted when this function returns, so later tests must not be left
        // pointing to it.
        qputenv("TMPDIR", before);
        // Hidden entries are asked for too, since names that begin with a dot would otherwise be
        // missed.
        const QStringList left =
            QDir(system_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    void generation_steps_are_timed_in_order()
    {
        // What the benchmark's per-step table is made of: every step of a warm generation, once,
        // in the order they happen, from the click to the preview.
        tulvex::platform::StepTimes times;
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = true;
        services.browsers = [] { return QStringList{kChromium}; };
        services.browser_timeout_ms = 60000;
        services.step_times = &times;
        create_app(std::move(services));
        tulvex::testing::fill_form(master_.get(), customer());
        set_checked("embed_sign_check", false);
        // A warm generation is wanted, so the browser has to be up before the click; its start
        // would otherwise fall within the measured steps.
        QTRY_VERIFY_WITH_TIMEOUT(app_->maker().camera().session_running(), 60000);

        // Begins the record anew, so that it holds this one letter's steps and nothing from the
        // start of the program.
        times.restart();
        QVERIFY(generate_and_wait());
        QStringList names;
        for (const auto& step : times.steps()) {
            names << QString::fromLatin1(step.name);
            QVERIFY(step.ns >= 0);
        }
        // The lists are compared whole, so a step that is missing, recorded twice or out of order
        // fails. A renamed or added step has to be entered here as well.
        QCOMPARE(names, QStringList({QStringLiteral("form to job"), QStringLiteral("template"),
                                     QStringLiteral("page written"), QStringLiteral("tab ready"),
                                     QStringLiteral("page loaded"), QStringLiteral("layout measured"),
                                     QStringLiteral("values checked"), QStringLiteral("captured"),
                                     QStringLiteral("decoded"), QStringLiteral("trimmed and shrunk"),
                                     QStringLiteral("size ladder"), QStringLiteral("file written"),
                                     QStringLiteral("history"), QStringLiteral("preview fitted"),
                                     QStringLiteral("preview shown")}));
    }

    void setting_turns_the_session_off()
    {
        // Written before start(), which asks for a kept-ready browser all the same: the operator's
        // stored setting has to win over the service's value.
        QVERIFY(tulvex::testing::write_bytes(
            paths_.settings_file, R"({"keep_browser_ready": false, "first_setup_complete": true})"));
        start(true);
        QVERIFY(!app_->maker().camera().keep_ready());
        QVERIFY(generate_and_wait());
        QCOMPARE(outputs().size(), 1);
        // The letter was made with a browser for that one capture, and making it did not bring a
        // session up.
        QVERIFY(!app_->maker().camera().session_running());
    }
};

QTEST_MAIN(TestBrowserSession)
#include "test_browser_session.moc"
