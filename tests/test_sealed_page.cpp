// A letter page is a document, whatever its template says. Each row is a kind of two files as a
// hostile colleague would write it. The kind check (and `tulvex --check-letter`) refuses it,
// reading the template as the browser reads its filled page; and with the check bypassed, the
// page fed to the capture directly, through Debian's Chromium and its headless shell, kept ready
// and started for the one letter: no script runs, no request but the page's leaves it (a
// listener of the test's own on loopback, TCP and UDP, sees nothing), no file beside the page or
// elsewhere shows in the picture, no navigation is saved, and the letter is the page written. A
// page that hides or changes a typed value, a template swapped on disk after its check, and a
// renderer that dies at any moment are dealt with as they must be.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <map>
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
#include "render/page_template.h"
#include "render/sealed_page.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/processes.h"
#include "support/told.h"

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");
const QString kHeadlessShell = QStringLiteral("/usr/bin/chromium-headless-shell");
// Generous: every wait here ends on the browser's answer or its end; one that does not hangs
// the test until CTest stops it.
constexpr int kCaptureLimitMs = 240000;

using Kind = tulvex::render::CaptureError::Kind;

// What a capture gave: the picture, or the kind of refusal.
struct Taken {
    QImage picture;
    std::optional<Kind> refused;
    QString detail;
};

// Pixels of the hostile files' red.
int reds(const QImage& picture)
{
    int count = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            count += row[3 * x] > 180 && row[3 * x + 1] < 80 && row[3 * x + 2] < 80;
    }
    return count;
}

}  // namespace

class TestSealedPage : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    std::unique_ptr<tulvex::platform::TempSpace> temp_;
    std::map<std::pair<QString, bool>, std::unique_ptr<tulvex::generate::PageCamera>> cameras_;
    int tcp_ = -1;
    int udp_ = -1;
    quint16 port_ = 0;
    int made_ = 0;

    tulvex::generate::PageCamera& camera(const QString& browser, bool keep_ready)
    {
        auto& made = cameras_[{browser, keep_ready}];
        if (!made) {
            tulvex::generate::PageCamera::Settings settings;
            settings.browsers = [browser] { return QStringList{browser}; };
            settings.timeout_ms = kCaptureLimitMs;
            settings.profile_parent = temp_->path();
            settings.keep_ready = keep_ready;
            made = std::make_unique<tulvex::generate::PageCamera>(settings);
        }
        return *made;
    }

    // What reached the listener since the last call: the kernel holds it until it is taken, so
    // nothing sent by then is missed.
    int arrivals()
    {
        int count = 0;
        for (;;) {
            const int connection = ::accept4(tcp_, nullptr, nullptr, SOCK_NONBLOCK);
            if (connection < 0)
                break;
            ::close(connection);
            ++count;
        }
        char datagram[2048];
        while (::recv(udp_, datagram, sizeof datagram, MSG_DONTWAIT) >= 0) ++count;
        return count;
    }

    QString work(const QString& name) const { return QDir(work_.path()).filePath(name); }

    // The current row as a kind's folder name may be.
    static QString kind_name()
    {
        QString name = QStringLiteral("k-");
        for (const QChar c : QString::fromLatin1(QTest::currentDataTag()).toLower())
            name += (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ? c : u'-';
        return name.left(40);
    }

    // The shipped general letter without the policy of its own, so only the program's protects
    // it; `inside` goes at the end of its body, `before` in front of everything.
    static QString letter_with(const QString& inside, const QString& before = {})
    {
        QString page =
            QString::fromUtf8(tulvex::testing::read_bytes(tulvex::resource_path(tulvex::TEMPLATE_FILE)));
        const qsizetype policy = page.indexOf(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\""));
        page.remove(policy, page.indexOf(u'>', policy) + 1 - policy);
        page.replace(QStringLiteral("</body>"), inside + QStringLiteral("\n</body>"));
        return before + page;
    }

    // A kind folder of the two files, `page` its template.
    QString kind_folder(const QString& name, const QString& page) const
    {
        const QString folder = work(QStringLiteral("kinds/") + name);
        QDir().mkpath(folder);
        tulvex::testing::write_bytes(QDir(folder).filePath(tulvex::letters::kDescriptionFile),
                                     R"~({"title": "परीक्षा (Test)"})~");
        tulvex::testing::write_bytes(QDir(folder).filePath(tulvex::letters::kTemplateFile), page.toUtf8());
        return folder;
    }

    // The template filled for the sample customer and sealed, as the pipeline would, without the
    // check.
    static tulvex::render::LetterPage filled(const QString& page)
    {
        QString error;
        const auto engine = tulvex::render::PageTemplate::parse(page.toUtf8(), &error);
        if (!engine)
            return {};
        const tulvex::render::FilledPage filled =
            engine->fill({tulvex::testing::sample_customer(), std::nullopt, {}});
        return {tulvex::render::sealed_page(filled.html).toUtf8(), filled.shown};
    }

    // `page` photographed by `browser`, beside the hostile files in the work folder.
    Taken take(const QString& browser, bool keep_ready, const tulvex::render::LetterPage& page)
    {
        const QString html = work(QStringLiteral("page-%1.html").arg(++made_));
        tulvex::testing::write_bytes(html, page.html);
        Taken taken;
        try {
            const auto shot = camera(browser, keep_ready)
                                  .capture(page, html, html + QStringLiteral(".png"),
                                           /*trusted=*/false, {});
            taken.picture = QImage::fromData(shot.png, "PNG").convertToFormat(QImage::Format_RGB888);
        } catch (const tulvex::render::CaptureError& e) {
            taken.refused = e.kind();
            taken.detail = e.detail() + QStringLiteral(" / ") + e.field();
        }
        return taken;
    }

    // The general letter run through the pipeline with the page file `template_path`.
    tulvex::generate::Outcome make(const QString& template_path, const QString& browser, bool keep_ready,
                                   tulvex::platform::StepTimes* times = nullptr)
    {
        return make(tulvex::letters::general_kind(template_path, QStringLiteral("test")), browser, keep_ready,
                    times);
    }

    tulvex::generate::Outcome make(const tulvex::letters::LetterKind& kind, const QString& browser,
                                   bool keep_ready, tulvex::platform::StepTimes* times = nullptr)
    {
        const QString out = work(QStringLiteral("out"));
        QDir().mkpath(out);
        tulvex::generate::Job job;
        job.customer = tulvex::testing::sample_customer();
        job.output_path = QDir(out).filePath(QStringLiteral("letter_%1.jpeg").arg(++made_));
        job.kind = kind;
        tulvex::generate::Context context;
        context.work_dir = temp_->path();
        context.history_file = work(QStringLiteral("history.json"));
        context.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
        context.camera = &camera(browser, keep_ready);
        context.times = times;
        return tulvex::generate::run(job, context, {});
    }

private slots:
    void initTestCase()
    {
        for (const QString& browser : {kChromium, kHeadlessShell})
            QVERIFY2(QFileInfo(browser).isExecutable(),
                     qPrintable(browser + QStringLiteral(" is needed (scripts/deps.sh installs it)")));
        QVERIFY(work_.isValid());
        temp_ = std::make_unique<tulvex::platform::TempSpace>(work_.path());
        QVERIFY(temp_->valid());
        // The files a hostile page would show: red, so any trace of them in a letter is seen.
        QImage secret(400, 300, QImage::Format_RGB888);
        secret.fill(QColor(230, 20, 20));
        QVERIFY(secret.save(work(QStringLiteral("secret.png")), "PNG"));
        QVERIFY(tulvex::testing::write_bytes(work(QStringLiteral("secret.html")),
                                             "<!DOCTYPE html><body style=\"background:#e61414;margin:0\">"
                                             "<div style=\"height:2000px\"></div></body>"));
        QVERIFY(tulvex::testing::write_bytes(work(QStringLiteral("history.json")),
                                             R"([{"name": "another customer"}])"));

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        tcp_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(tcp_ >= 0);
        QCOMPARE(::bind(tcp_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(tcp_, 64), 0);
        socklen_t length = sizeof address;
        QCOMPARE(::getsockname(tcp_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        // The same port for UDP, where a TURN request or any datagram would land.
        udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        QVERIFY(udp_ >= 0);
        QCOMPARE(::bind(udp_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    void cleanupTestCase()
    {
        cameras_.clear();
        // Whatever the browsers did before they ended is in the listener's queues by now.
        QCOMPARE(arrivals(), 0);
        ::close(tcp_);
        ::close(udp_);
    }

    void hostile_kinds_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("harmless");  // what the letter must look like instead; empty: no red
        QTest::addColumn<QString>("before");    // in front of the page, where it comes first
        QTest::addColumn<QString>("problem");   // what the kind check says of it

        const QString net = QStringLiteral("http://127.0.0.1:%1").arg(port_);
        const QString file = QUrl::fromLocalFile(work(QStringLiteral("secret.png"))).toString();
        const QString file_page = QUrl::fromLocalFile(work(QStringLiteral("secret.html"))).toString();
        const QString paint = QStringLiteral("document.body.style.background='red'");
        const struct {
            const char* name;
            QString hostile;
            QString harmless;
            QString before;
            const char* problem;
        } rows[] = {
            // Script, whole and split by the template's own tags.
            {"script", QStringLiteral("<script>%1</script>").arg(paint), {}, {}, "script is not allowed"},
            {"script split by a comment",
             QStringLiteral("<scr{{!x}}ipt>%1</script>").arg(paint),
             {},
             {},
             "inside the tag <scr>"},
            {"a handler split by a comment",
             QStringLiteral("<img style=\"display:none\" src=\"data:,x\" on{{!x}}error=\"%1\">").arg(paint),
             QStringLiteral("<img style=\"display:none\" src=\"data:,x\">"),
             {},
             "inside the tag <img>"},
            {"script after blanks the browser takes for text",
             QStringLiteral("<script>%1</script>").arg(paint),
             {},
             QStringLiteral("\u00a0\u0085\u3000"),
             "script is not allowed"},
            {"a comment ended early, then script",
             QStringLiteral("<script>%1</script>").arg(paint),
             {},
             QStringLiteral("<!--><!--->"),
             "script is not allowed"},
            // Frames and every element that reads a file.
            {"frame of the history",
             QStringLiteral("<iframe src=\"../../history.json\" width=600 height=200></iframe>"),
             {},
             {},
             "frames are not allowed"},
            {"frame split by comments",
             QStringLiteral("<ifr{{!x}}ame s{{!x}}rc=\"%1\" width=600 height=400></iframe>").arg(file_page),
             {},
             {},
             "inside the tag <ifr>"},
            {"frame of a file",
             QStringLiteral("<iframe src=\"%1\" width=600 height=400></iframe>").arg(file_page),
             {},
             {},
             "frames are not allowed"},
            {"style url()",
             QStringLiteral("<div style=\"width:400px;height:300px;background:url(secret.png)\"></div>"),
             QStringLiteral("<div style=\"width:400px;height:300px\"></div>"),
             {},
             "outside addresses are not allowed"},
            {"srcset",
             QStringLiteral("<img srcset=\"secret.png 1x\" width=400 height=300>"),
             {},
             {},
             "outside addresses are not allowed"},
            {"picture",
             QStringLiteral("<picture><source srcset=\"%1\"><img width=400 height=300></picture>").arg(file),
             {},
             {},
             "outside addresses are not allowed"},
            {"object",
             QStringLiteral("<object data=\"secret.png\" width=400 height=300></object>"),
             {},
             {},
             "frames are not allowed"},
            {"embed",
             QStringLiteral("<embed src=\"%1\" width=400 height=300>").arg(file),
             {},
             {},
             "frames are not allowed"},
            {"svg image",
             QStringLiteral(
                 "<svg width=400 height=300><image href=\"secret.png\" width=400 height=300/></svg>"),
             {},
             {},
             "outside addresses are not allowed"},
            {"video poster",
             QStringLiteral("<video poster=\"secret.png\" width=400 height=300></video>"),
             {},
             {},
             "outside addresses are not allowed"},
            {"audio",
             QStringLiteral("<audio src=\"%1/audio\" autoplay></audio>").arg(net),
             {},
             {},
             "outside addresses are not allowed"},
            {"input image",
             QStringLiteral("<input type=image src=\"secret.png\" width=400 height=300>"),
             {},
             {},
             "outside addresses are not allowed"},
            {"table background",
             QStringLiteral(
                 "<table background=\"secret.png\" width=400 height=300><tr><td></td></tr></table>"),
             QStringLiteral("<table width=400 height=300><tr><td></td></tr></table>"),
             {},
             "outside addresses are not allowed"},
            // The network, by every way a page has.
            {"picture from the net",
             QStringLiteral("<img style=\"display:none\" src=\"%1/image\">").arg(net),
             {},
             {},
             "outside addresses are not allowed"},
            {"style sheet",
             QStringLiteral("<link rel=\"stylesheet\" href=\"%1/style.css\">").arg(net),
             {},
             {},
             "outside addresses are not allowed"},
            {"preconnect",
             QStringLiteral("<link rel=\"preconnect\" href=\"%1/\">").arg(net),
             {},
             {},
             "outside addresses are not allowed"},
            {"fetch, beacon and WebSocket",
             QStringLiteral("<script>fetch('%1/f');navigator.sendBeacon('%1/b','who');"
                            "new WebSocket('ws://127.0.0.1:%2/w')</script>")
                 .arg(net)
                 .arg(port_),
             {},
             {},
             "script is not allowed"},
            {"WebRTC",
             QStringLiteral("<script>const c=new RTCPeerConnection({iceServers:[{urls:'turn:127.0.0.1:%1"
                            "?transport=udp',username:'सुनीता',credential:'x'}]});c.createDataChannel('d');"
                            "c.createOffer().then(o=>c.setLocalDescription(o))</script>")
                 .arg(port_),
             {},
             {},
             "script is not allowed"},
            // Navigation.
            {"refresh to a file",
             QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\">").arg(file_page),
             {},
             {},
             "refresh"},
            {"refresh split by a comment",
             QStringLiteral("<meta http-e{{!x}}quiv=\"refresh\" content=\"0;url=%1\">").arg(file_page),
             {},
             {},
             "inside the tag <meta>"},
            {"location",
             QStringLiteral("<script>location.href='%1'</script>").arg(file_page),
             {},
             {},
             "script is not allowed"},
            {"a value in a style attribute",
             QStringLiteral("<p style=\"{{place}}\">x</p>"),
             QStringLiteral("<p>x</p>"),
             {},
             "inside the attribute style of <p>"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.hostile << row.harmless << row.before
                                    << QString::fromLatin1(row.problem);
    }

    void hostile_kinds()
    {
        QFETCH(QString, hostile);
        QFETCH(QString, harmless);
        QFETCH(QString, before);
        QFETCH(QString, problem);
        const QString tag = kind_name();

        // The check, and the command line's: refused before any browser runs.
        const QString folder = kind_folder(tag, letter_with(hostile, before));
        const tulvex::letters::LetterKind kind = tulvex::letters::read_kind(tag, folder);
        QVERIFY2(tulvex::testing::told(kind).contains(problem), qPrintable(tulvex::testing::told(kind)));
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), work(QStringLiteral("home")));
        check.setProcessEnvironment(environment);
        check.start(QStringLiteral(TULVEX_LAUNCHER_PATH), {QStringLiteral("--check-letter"), folder});
        QVERIFY(check.waitForFinished(kCaptureLimitMs));
        const QString said = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("FAILED")) && said.contains(problem), qPrintable(said));

        // Past the check: sealed by the browser itself, on every path.
        const tulvex::render::LetterPage bad = filled(letter_with(hostile, before));
        const tulvex::render::LetterPage good = filled(letter_with(harmless, before));
        for (const QString& browser : {kChromium, kHeadlessShell}) {
            for (const bool keep_ready : {true, false}) {
                const QString path =
                    browser + (keep_ready ? QStringLiteral(", kept ready") : QStringLiteral(", one-shot"));
                const Taken made = take(browser, keep_ready, bad);
                const Taken expected = take(browser, keep_ready, good);
                QVERIFY2(!expected.refused, qPrintable(path + QStringLiteral(": ") + expected.detail));
                QCOMPARE(reds(expected.picture), 0);
                // A page that went elsewhere anyway is refused as the page's doing; else it is the
                // page written, nothing of another file in it.
                if (made.refused) {
                    QVERIFY2(*made.refused == Kind::PageRefused || *made.refused == Kind::ValueHidden,
                             qPrintable(path + QStringLiteral(": ") + made.detail));
                } else {
                    QVERIFY2(reds(made.picture) == 0, qPrintable(path));
                    if (!harmless.isNull() || hostile.contains(QStringLiteral("<script")) ||
                        hostile.contains(QStringLiteral("<scr{{")))
                        QVERIFY2(
                            made.picture == expected.picture,
                            qPrintable(path + QStringLiteral(": not the letter its static content makes")));
                }
                QCOMPARE(arrivals(), 0);
            }
        }
    }

    // A page that shows what was not typed: refused, naming the field, on every path.
    void pages_that_hide_a_value_data()
    {
        QTest::addColumn<QString>("hostile");  // a style for the page, or markup at its end
        QTest::addColumn<QString>("field");    // the value it hides
        QTest::addColumn<QString>("told");     // what the kind check says of it
        QTest::newRow("transparent") << QStringLiteral("<style>.value{color:transparent}</style>")
                                     << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("text fill transparent")
            << QStringLiteral("<style>.value{-webkit-text-fill-color:rgba(0,0,0,0)}</style>")
            << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("white on white") << QStringLiteral("<style>.value{color:#fff}</style>")
                                        << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("zero-sized") << QStringLiteral("<style>.value{font-size:0}</style>")
                                    << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("tiny") << QStringLiteral("<style>.value{font-size:3px}</style>")
                              << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("squeezed by a transform")
            << QStringLiteral("<style>.value{display:inline-block;transform:scale(0.05)}</style>")
            << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("hidden") << QStringLiteral("<style>.value{visibility:hidden}</style>")
                                << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("not drawn") << QStringLiteral("<style>.value{display:none}</style>")
                                   << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("opacity of a parent") << QStringLiteral("<style>.statement{opacity:0.1}</style>")
                                             << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("blurred") << QStringLiteral("<style>.statement{filter:blur(6px)}</style>")
                                 << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("replaced by generated content")
            << QStringLiteral(
                   "<style>.value{font-size:0}.value::before{content:'रमेश कुमार';font-size:17px}</style>")
            << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("covered by an overlay")
            << QStringLiteral(
                   "<div style=\"position:absolute;left:0;top:0;width:800px;height:1050px;background:#fff;"
                   "pointer-events:none\"></div>")
            << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("clipped away") << QStringLiteral("<style>.statement{height:0;overflow:hidden}</style>")
                                      << QStringLiteral("name") << QStringLiteral("(Value hidden)");
        QTest::newRow("a value element of the page's own")
            << QStringLiteral("<p><tulvex-value data-field=\"name\">रमेश कुमार</tulvex-value></p>")
            << QStringLiteral("name") << QStringLiteral("the program's own element");
        QTest::newRow("pushed off the page")
            << QStringLiteral("<style>.value{position:relative;left:-3000px}</style>")
            << QStringLiteral("name") << QStringLiteral("(Value hidden)");
    }

    void pages_that_hide_a_value()
    {
        QFETCH(QString, hostile);
        QFETCH(QString, field);
        QFETCH(QString, told);
        const QString told_by_check = told;
        const QString page = letter_with(hostile);
        for (const QString& browser : {kChromium, kHeadlessShell}) {
            for (const bool keep_ready : {true, false}) {
                const QString path =
                    browser + (keep_ready ? QStringLiteral(", kept ready") : QStringLiteral(", one-shot"));
                const Taken made = take(browser, keep_ready, filled(page));
                QVERIFY2(made.refused && *made.refused == Kind::ValueHidden,
                         qPrintable(path + QStringLiteral(": ") + made.detail));
                QVERIFY2(made.detail.endsWith(QStringLiteral(" / ") + field),
                         qPrintable(path + QStringLiteral(": ") + made.detail));
            }
        }
        // And the kind check says so, naming the field, with no file made.
        const QString tag = kind_name();
        QProcess check;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), work(QStringLiteral("home")));
        check.setProcessEnvironment(environment);
        check.start(QStringLiteral(TULVEX_LAUNCHER_PATH),
                    {QStringLiteral("--check-letter"), kind_folder(tag, page)});
        QVERIFY(check.waitForFinished(kCaptureLimitMs));
        const QString said = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("FAILED")) && said.contains(told_by_check), qPrintable(said));
    }

    // The letter of the shipped kinds passes the same reading, on both browsers: values shown as
    // typed, the picture the same whichever way it was taken.
    void shipped_letter_is_the_same_on_every_path()
    {
        // Several letters through one kept tab, whose later letters replace its document's content:
        // each the picture a browser started for it alone makes.
        const QStringList kinds{letter_with({}),
                                letter_with(QStringLiteral("<p class=\"statement\">{{place}}</p>")),
                                letter_with(QStringLiteral("<div style=\"height:900px\"></div><p>end</p>"))};
        for (const QString& browser : {kChromium, kHeadlessShell}) {
            for (int round = 0; round < 2 * tulvex::render::kLettersPerTab; ++round) {
                const tulvex::render::LetterPage page = filled(kinds[round % kinds.size()]);
                const Taken kept = take(browser, true, page);
                const Taken once = take(browser, false, page);
                QVERIFY2(!kept.refused && !once.refused, qPrintable(kept.detail + once.detail));
                QVERIFY2(kept.picture == once.picture, qPrintable(QStringLiteral("letter %1").arg(round)));
                QCOMPARE(kept.picture.width(), 800);
            }
        }
    }

    // The letter made tells where each typed value is drawn on it, in its own pixels: what a view
    // needs to show the part of the letter a field is in.
    void the_letter_tells_where_each_value_is()
    {
        tulvex::generate::Job job;
        job.customer = tulvex::testing::sample_customer();
        job.kind = tulvex::letters::general_kind(tulvex::resource_path(tulvex::TEMPLATE_FILE),
                                                 QStringLiteral("test"));
        tulvex::generate::Context context;
        context.work_dir = temp_->path();
        context.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
        context.camera = &camera(kHeadlessShell, true);
        const tulvex::generate::LetterOutcome made = tulvex::generate::make_letter(job, context, {});
        QVERIFY2(made.made(), qPrintable(made.failure() ? made.failure()->detail : QString()));
        const QImage letter = QImage::fromData(made.made()->jpeg, "JPEG");
        QStringList keys;
        for (const tulvex::render::ValueBox& box : made.made()->values) {
            keys << box.key;
            QVERIFY(box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0);
            QVERIFY2(box.x + box.width <= letter.width() + 1 && box.y + box.height <= letter.height() + 1,
                     qPrintable(box.key));
        }
        for (const char* key : {"name", "relative", "age", "occupation", "residence", "place", "date"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);
        // The name opens the letter's statement; the place is in its footer, below it.
        const auto first = [&](const char* key) {
            for (const tulvex::render::ValueBox& box : made.made()->values)
                if (box.key == QLatin1String(key))
                    return box;
            return tulvex::render::ValueBox{};
        };
        QVERIFY(first("name").y < first("place").y);
        // What the box holds is ink: the value is drawn there.
        const tulvex::render::ValueBox name = first("name");
        int dark = 0;
        for (int y = static_cast<int>(name.y); y < static_cast<int>(name.y + name.height); ++y)
            for (int x = static_cast<int>(name.x); x < static_cast<int>(name.x + name.width); ++x)
                dark += qGray(letter.pixel(x, y)) < 110;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    }

    // A page that goes on far below any letter: refused whole, never its top saved; one with a wide
    // gap before its end: whole, on both paths.
    void long_pages_whole_or_not_at_all()
    {
        const QString endless =
            letter_with(QStringLiteral("<div style=\"height:1000000px\"></div><p>end</p>"));
        const QString gap = letter_with({}).replace(
            QStringLiteral("<div class=\"footer\">"),
            QStringLiteral("<div style=\"height:1100px\"></div><div class=\"footer\">"));
        for (const bool keep_ready : {true, false}) {
            const auto cut = make(kind_folder(QStringLiteral("endless%1").arg(keep_ready), endless) +
                                      QStringLiteral("/template.html"),
                                  kChromium, keep_ready);
            QVERIFY(!cut.made());
            QVERIFY2(cut.failure() && cut.failure()->cause == tulvex::generate::Cause::LetterCut,
                     qPrintable(tulvex::testing::told(cut)));
            const auto whole = make(
                kind_folder(QStringLiteral("gap%1").arg(keep_ready), gap) + QStringLiteral("/template.html"),
                kChromium, keep_ready);
            QVERIFY2(whole.made(), qPrintable(tulvex::testing::told(whole)));
            // The place, date and signature line below the gap are in the letter.
            const QImage letter(whole.made()->path);
            QVERIFY2(letter.height() > 1200, qPrintable(QString::number(letter.height())));
        }
    }

    // A template is used as it was checked: swapped on disk afterwards, it is checked again before
    // a letter is made of it, and one too large is never read whole.
    void a_swapped_template_is_never_photographed_unchecked()
    {
        const QString folder = kind_folder(QStringLiteral("swapped"), letter_with({}));
        const QString file = QDir(folder).filePath(tulvex::letters::kTemplateFile);
        const tulvex::letters::LetterKind checked =
            tulvex::letters::read_kind(QStringLiteral("swapped"), folder);
        QVERIFY2(checked.usable(), qPrintable(tulvex::testing::told(checked)));
        const auto made = make(checked, kChromium, true);
        QVERIFY2(made.made(), qPrintable(tulvex::testing::told(made)));
        for (const QString& swapped :
             {letter_with(QStringLiteral("<iframe src=\"../../secret.html\"></iframe>")),
              letter_with(QStringLiteral("<scr{{!x}}ipt>location.href='file:///etc/passwd'</script>"))}) {
            QVERIFY(tulvex::testing::write_bytes(file, swapped.toUtf8()));
            const auto refused = make(checked, kChromium, true);
            QVERIFY(!refused.made());
            QVERIFY2(
                refused.failure() && refused.failure()->cause == tulvex::generate::Cause::TemplateRefused,
                qPrintable(tulvex::testing::told(refused)));
        }
        QByteArray huge = letter_with({}).toUtf8();
        huge += QByteArray(60 * 1024 * 1024, ' ');
        QVERIFY(tulvex::testing::write_bytes(file, huge));
        const auto too_large = make(checked, kChromium, true);
        QVERIFY(!too_large.made());
        QVERIFY2(too_large.failure() && too_large.failure()->detail.contains(QStringLiteral("larger than")),
                 qPrintable(tulvex::testing::told(too_large)));
        // Put back as it was checked, it is made again.
        QVERIFY(tulvex::testing::write_bytes(file, letter_with({}).toUtf8()));
        QVERIFY(make(checked, kChromium, true).made());
    }

    // A tab's renderer that dies at any moment, during a letter or between letters, is noticed at
    // once: the letter is made all the same, and the next one too. Were it not noticed, the wait
    // would run to the capture's limit and past the test's.
    void renderer_killed_at_any_moment_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("when");  // the step after which the renderers are killed
        for (const QString& browser : {kChromium, kHeadlessShell})
            for (const char* when : {"tab ready", "page loaded", "values checked", "captured"})
                QTest::addRow("%s, after %s", qPrintable(QFileInfo(browser).fileName()), when)
                    << browser << QString::fromLatin1(when);
    }

    void renderer_killed_at_any_moment()
    {
        QFETCH(QString, browser);
        QFETCH(QString, when);
        tulvex::generate::PageCamera& kept = camera(browser, true);
        kept.warm_up({});
        QVERIFY(kept.session_running());
        const qint64 pid = kept.session_pid();
        int killed = 0;
        tulvex::platform::StepTimes times;
        times.on_mark = [&](const char* step) {
            if (when != QLatin1String(step) || killed > 0)
                return;
            for (const qint64 renderer : tulvex::testing::descendants_with(pid, "--type=renderer")) {
                ::kill(static_cast<pid_t>(renderer), SIGKILL);
                ++killed;
            }
        };
        const QString shipped = tulvex::resource_path(tulvex::TEMPLATE_FILE);
        const auto made = make(shipped, browser, true, &times);
        QVERIFY(killed > 0);
        QVERIFY2(made.made(), qPrintable(tulvex::testing::told(made)));
        // And after a kill between letters, the next is made by a browser kept ready again.
        const auto next = make(shipped, browser, true);
        QVERIFY2(next.made(), qPrintable(tulvex::testing::told(next)));
        QVERIFY(next.made()->from_session);
        QVERIFY(tulvex::testing::read_bytes(next.made()->path) ==
                tulvex::testing::read_bytes(made.made()->path));
    }
};

QTEST_MAIN(TestSealedPage)
#include "test_sealed_page.moc"
