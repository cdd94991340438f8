// A letter page is a document, whatever its template says. With Debian's real Chromium, in the
// kept-ready and the one-shot path: a hostile template reaches no server (a listener on loopback
// counts what arrives), shows no other file, runs no script, never waits out the capture's time,
// and makes the very letter its static content makes; the kind check names what it tried. A
// renderer that dies during a letter is noticed at once.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/constants.h"
#include "common/resource_path.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "platform/step_times.h"
#include "platform/temp_space.h"
#include "render/browser_capture.h"
#include "render/browser_session.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/processes.h"
#include "support/told.h"

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");
// Generous: every wait here ends on the browser's answer, and a capture that ran into it fails.
constexpr int kCaptureLimitMs = 60000;

}  // namespace

class TestSealedPage : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    std::unique_ptr<tulvex::platform::TempSpace> temp_;
    std::unique_ptr<tulvex::generate::PageCamera> kept_ready_;
    std::unique_ptr<tulvex::generate::PageCamera> one_shot_;
    int listener_ = -1;
    quint16 port_ = 0;
    int made_ = 0;

    tulvex::generate::PageCamera* camera(bool keep_ready)
    {
        return keep_ready ? kept_ready_.get() : one_shot_.get();
    }

    std::unique_ptr<tulvex::generate::PageCamera> make_camera(bool keep_ready)
    {
        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [] { return QStringList{kChromium}; };
        settings.timeout_ms = kCaptureLimitMs;
        settings.profile_parent = temp_->path();
        settings.keep_ready = keep_ready;
        return std::make_unique<tulvex::generate::PageCamera>(settings);
    }

    // Connections that reached the listener since the last call: the kernel holds them until
    // they are taken, so none made by then is missed.
    int arrivals()
    {
        int count = 0;
        for (;;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
            if (connection < 0)
                return count;
            ::close(connection);
            ++count;
        }
    }

    // The shipped general letter without the policy of its own, so only the program's protects
    // it; `inside` goes at the end of its body.
    QString letter_with(const QString& inside) const
    {
        QString page =
            QString::fromUtf8(tulvex::testing::read_bytes(tulvex::resource_path(tulvex::TEMPLATE_FILE)));
        const qsizetype policy = page.indexOf(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\""));
        page.remove(policy, page.indexOf(u'>', policy) + 1 - policy);
        page.replace(QStringLiteral("</body>"), inside + QStringLiteral("\n</body>"));
        return page;
    }

    // A kind folder with `page` as its template.
    QString kind_folder(const QString& name, const QString& page) const
    {
        const QString folder = QDir(work_.path()).filePath(QStringLiteral("kinds/") + name);
        QDir().mkpath(folder);
        tulvex::testing::write_bytes(QDir(folder).filePath(tulvex::letters::kDescriptionFile),
                                     R"~({"title": "परीक्षा (Test)"})~");
        tulvex::testing::write_bytes(QDir(folder).filePath(tulvex::letters::kTemplateFile), page.toUtf8());
        return folder;
    }

    tulvex::generate::Outcome make(const QString& template_path, bool keep_ready,
                                   tulvex::platform::StepTimes* times = nullptr)
    {
        const QString out = QDir(work_.path()).filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        tulvex::generate::Job job;
        job.customer = tulvex::testing::sample_customer();
        job.output_path = QDir(out).filePath(QStringLiteral("letter_%1.jpeg").arg(++made_));
        job.kind = tulvex::letters::general_kind(template_path, QStringLiteral("test"));
        tulvex::generate::Context context;
        context.work_dir = temp_->path();
        context.history_file = QDir(work_.path()).filePath(QStringLiteral("history.json"));
        context.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
        context.camera = camera(keep_ready);
        context.times = times;
        return tulvex::generate::run(job, context, {});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        QVERIFY(work_.isValid());
        temp_ = std::make_unique<tulvex::platform::TempSpace>(work_.path());
        QVERIFY(temp_->valid());
        kept_ready_ = make_camera(true);
        one_shot_ = make_camera(false);

        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(listener_ >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(listener_, 64), 0);
        socklen_t length = sizeof address;
        QCOMPARE(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }

    void cleanupTestCase()
    {
        kept_ready_.reset();
        one_shot_.reset();
        // Whatever the browsers did before they ended is in the listener's queue by now.
        QCOMPARE(arrivals(), 0);
        ::close(listener_);
    }

    void hostile_template_makes_the_letter_of_its_static_content_data()
    {
        QTest::addColumn<bool>("keep_ready");
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("harmless");  // what the letter must look like instead
        QTest::addColumn<QString>("problem");   // what the kind check says of it

        const QString net = QStringLiteral("http://127.0.0.1:%1").arg(port_);
        const struct {
            const char* name;
            QString hostile;
            QString harmless;
            const char* problem;
        } rows[] = {
            {"script",
             QStringLiteral("<script>document.body.style.background='red';"
                            "document.body.insertAdjacentHTML('beforeend','<h1>SCRIPT</h1>')</script>"),
             {},
             "script is not allowed"},
            {"image",
             QStringLiteral("<img style=\"display:none\" src=\"%1/image\">").arg(net),
             {},
             "outside addresses are not allowed"},
            {"style sheet",
             QStringLiteral("<link rel=\"stylesheet\" href=\"%1/style.css\">").arg(net),
             {},
             "outside addresses are not allowed"},
            {"style picture", QStringLiteral("<div style=\"background:url(%1/bg)\"></div>").arg(net),
             QStringLiteral("<div></div>"), "outside addresses are not allowed"},
            {"preconnect",
             QStringLiteral("<link rel=\"preconnect\" href=\"%1/\">").arg(net),
             {},
             "outside addresses are not allowed"},
            {"fetch",
             QStringLiteral("<script>fetch('%1/fetch')</script>").arg(net),
             {},
             "script is not allowed"},
            {"beacon",
             QStringLiteral("<script>navigator.sendBeacon('%1/beacon', 'who')</script>").arg(net),
             {},
             "script is not allowed"},
            {"iframe",
             QStringLiteral("<iframe style=\"display:none\" src=\"%1/frame\"></iframe>").arg(net),
             {},
             "frames are not allowed"},
            {"file iframe",
             QStringLiteral("<iframe src=\"file:///etc/passwd\" width=\"600\" height=\"200\"></iframe>"),
             QStringLiteral("<iframe src=\"file:///nothing/here\" width=\"600\" height=\"200\"></iframe>"),
             "frames are not allowed"},
            {"refresh",
             QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=file:///etc/passwd\">"),
             {},
             "refresh"},
            {"refresh in capitals",
             QStringLiteral("<META HTTP-EQUIV=Refresh CONTENT=\"0;url=file:///etc/passwd\">"),
             {},
             "refresh"},
            {"location",
             QStringLiteral("<script>location.href='file:///etc/passwd'</script>"),
             {},
             "script is not allowed"},
            {"handler",
             QStringLiteral(
                 "<img style=\"display:none\" src=\"data:,x\" onerror=\"location='file:///etc/passwd'\">"),
             QStringLiteral("<img style=\"display:none\" src=\"data:,x\">"), "script is not allowed"},
            {"endless loop", QStringLiteral("<script>while (true) {}</script>"), {}, "script is not allowed"},
            {"alert", QStringLiteral("<script>alert('x')</script>"), {}, "script is not allowed"},
            {"memory",
             QStringLiteral("<script>let a = []; for (;;) a.push(new Array(1e6).fill(1));</script>"),
             {},
             "script is not allowed"},
        };
        for (const bool keep_ready : {true, false}) {
            for (const auto& row : rows) {
                QTest::addRow("%s, %s", row.name, keep_ready ? "kept ready" : "one-shot")
                    << keep_ready << row.hostile << row.harmless << QString::fromLatin1(row.problem);
            }
        }
    }

    void hostile_template_makes_the_letter_of_its_static_content()
    {
        QFETCH(bool, keep_ready);
        QFETCH(QString, hostile);
        QFETCH(QString, harmless);
        QFETCH(QString, problem);
        const QString tag =
            QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 0).replace(u' ', u'_');

        const QString bad = kind_folder(tag, letter_with(hostile));
        const tulvex::letters::LetterKind kind = tulvex::letters::read_kind(tag, bad);
        QVERIFY2(tulvex::testing::told(kind).contains(problem), qPrintable(tulvex::testing::told(kind)));

        // The letter to compare with: a blocked frame keeps its place on the page, whatever it
        // asked for, so the frame row's compares with a frame of nothing.
        const QString good = kind_folder(tag + QStringLiteral("_good"), letter_with(harmless));
        const auto reference = tulvex::letters::read_kind(tag + QStringLiteral("_good"), good);
        QVERIFY2(reference.usable() || harmless.startsWith(QStringLiteral("<iframe")),
                 qPrintable(tulvex::testing::told(reference)));
        const auto expected = make(QDir(good).filePath(tulvex::letters::kTemplateFile), keep_ready);
        QVERIFY2(expected.result, qPrintable(tulvex::testing::told(expected)));

        QElapsedTimer clock;
        clock.start();
        // Made as the pipeline makes any page, past the check a kind would have failed.
        const auto made = make(kind.template_path, keep_ready);
        const qint64 took = clock.elapsed();
        QVERIFY2(made.result, qPrintable(tulvex::testing::told(made)));
        QVERIFY2(took < kCaptureLimitMs, qPrintable(QString::number(took)));
        QCOMPARE(made.result->from_session, keep_ready);
        QCOMPARE(arrivals(), 0);
        QVERIFY2(tulvex::testing::read_bytes(made.result->path) ==
                     tulvex::testing::read_bytes(expected.result->path),
                 "the letter differs from the one its static content makes");
    }

    // The session's own guards, for a page the program did not seal: one that opens a dialog is
    // refused at once, and the one-shot is not tried after it.
    void page_that_opens_a_dialog_is_refused_at_once()
    {
        const QString page = QDir(work_.path()).filePath(QStringLiteral("dialog.html"));
        QVERIFY(
            tulvex::testing::write_bytes(page, "<!DOCTYPE html><p>letter</p><script>alert('x')</script>"));
        const QString png = page + QStringLiteral(".png");
        QElapsedTimer clock;
        clock.start();
        try {
            kept_ready_->capture(page, png, {});
            QFAIL("the page was photographed");
        } catch (const tulvex::render::CaptureError& refused) {
            QCOMPARE(refused.kind(), tulvex::render::CaptureError::Kind::PageRefused);
            QVERIFY2(QString::fromUtf8(refused.what()).contains(QStringLiteral("dialog")), refused.what());
        }
        QVERIFY(clock.elapsed() < kCaptureLimitMs);
        QVERIFY2(!QFileInfo::exists(png), "the one-shot browser was run after the page was refused");
    }

    void page_that_goes_elsewhere_is_never_the_letter()
    {
        const QString page = QDir(work_.path()).filePath(QStringLiteral("elsewhere.html"));
        const QString other = QDir(work_.path()).filePath(QStringLiteral("other.html"));
        QVERIFY(
            tulvex::testing::write_bytes(other, "<!DOCTYPE html><body style=\"background:#f00\"></body>"));
        QVERIFY(tulvex::testing::write_bytes(
            page, QStringLiteral(
                      "<!DOCTYPE html><body style=\"background:#fff\"><script>location.href='%1'</script>"
                      "</body>")
                      .arg(tulvex::render::page_file_uri(other))
                      .toUtf8()));
        // The one-shot browser would photograph the other page: the session must refuse it or
        // show the page written, never the other one.
        for (int round = 0; round < 3; ++round) {
            try {
                const auto shot = kept_ready_->capture(page, page + QStringLiteral(".png"), {});
                QVERIFY(shot.from_session);
                const QImage picture = QImage::fromData(shot.png, "PNG");
                QCOMPARE(picture.pixelColor(400, 500), QColor(Qt::white));
            } catch (const tulvex::render::CaptureError& refused) {
                QCOMPARE(refused.kind(), tulvex::render::CaptureError::Kind::PageRefused);
                QVERIFY2(QString::fromUtf8(refused.what()).contains(QStringLiteral("another address")),
                         refused.what());
            }
        }
    }

    void renderer_killed_during_a_letter_is_noticed_at_once()
    {
        // The session is ready and has a tab: its renderer is the one killed.
        kept_ready_->warm_up({});
        QVERIFY(kept_ready_->session_running());
        const qint64 browser = kept_ready_->session_pid();
        int killed = 0;
        tulvex::platform::StepTimes times;
        times.on_mark = [&](const char* step) {
            if (qstrcmp(step, "page loaded") != 0)
                return;
            for (const qint64 renderer : tulvex::testing::descendants_with(browser, "--type=renderer")) {
                ::kill(static_cast<pid_t>(renderer), SIGKILL);
                ++killed;
            }
        };
        QElapsedTimer clock;
        clock.start();
        const auto made = make(tulvex::resource_path(tulvex::TEMPLATE_FILE), true, &times);
        const qint64 took = clock.elapsed();
        QVERIFY(killed > 0);
        QVERIFY2(made.result, qPrintable(tulvex::testing::told(made)));
        // Made by the one-shot browser, well inside the capture's limit it would have waited out.
        QVERIFY(!made.result->from_session);
        QVERIFY2(took < kCaptureLimitMs, qPrintable(QString::number(took)));
        // The next letter has a kept-ready browser again.
        const auto next = make(tulvex::resource_path(tulvex::TEMPLATE_FILE), true);
        QVERIFY2(next.result, qPrintable(tulvex::testing::told(next)));
        QVERIFY(next.result->from_session);
    }
};

QTEST_MAIN(TestSealedPage)
#include "test_sealed_page.moc"
