// The kept-ready browser's pipe as outside input: a stand-in browser that misbehaves in one way
// per row. The program never crashes, its memory stays bounded, the page is photographed through
// the one-shot command line instead (or by the session, where the fault is harmless), and no
// process of the browser's is left once the camera is closed. And the message reader's own rules:
// framing, depth, and fields of the wrong type.

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/constants.h"
#include "common/resource_path.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "render/browser_capture.h"
#include "render/devtools_message.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/processes.h"
#include "words/explain.h"
#include "words/words.h"

using tulvex::render::devtools::FrameReader;

namespace {

// Resets the peak resident size the kernel keeps for this process.
bool reset_peak_memory()
{
    // Writing 5 here makes the kernel set VmHWM back to the current resident size. Without it a
    // row would be measured from the peak of an earlier, hungrier row, and its own growth could
    // stay hidden below that.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // The byte may sit in QFile's buffer until refs is destroyed, which happens on return and so
    // before the caller takes its first reading.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Gives the peak resident size in kB, or -1 when the status file cannot be opened or has no VmHWM
// line.
qint64 peak_memory_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go, because files under /proc report a size of 0 and a loop that asks for the
    // end of the file could stop at once. A line such as "VmHWM:   153600 kB" loses its
    // six-character label, is trimmed to "153600 kB", and its first word becomes the number.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

class TestDevtoolsFaults : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString fixture_;
    // The encoded bytes of the file at fixture_, so that a picture can be compared byte for byte
    // and not merely by its pixels.
    QByteArray fixture_png_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QImage page(800, 1050, QImage::Format_RGB888);
        page.fill(Qt::white);
        // Ten black lines, at y = 100, 130 and so on up to 370, each from x = 60 to 739, so that
        // the page is not blank.
        for (int y = 100; y < 400; y += 30)
            for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, Qt::black);
        fixture_ = QDir(dir_.path()).filePath(QStringLiteral("fixture.png"));
        QVERIFY(page.save(fixture_, "PNG"));
        fixture_png_ = tulvex::testing::read_bytes(fixture_);
    }

    void misbehaving_browser_data()
    {
        QTest::addColumn<QString>("fault");
        // False leaves the session out altogether, so the picture has to come from the one-shot
        // command line whatever the fault is.
        QTest::addColumn<bool>("keep_ready");
        QTest::addColumn<bool>("from_session");  // the session's picture, or the one-shot's
        QTest::addColumn<int>("bound_mb");       // how much the peak memory may grow
        // The control row: with no fault the session itself must deliver. If this one fails, the
        // rows below prove little.
        QTest::newRow("well behaved") << QString() << true << true << 400;
        QTest::newRow("a tab id that is a number") << QStringLiteral("wrong-type") << true << false << 400;
        QTest::newRow("an event whose method is a number")
            << QStringLiteral("method-number") << true << false << 400;
        QTest::newRow("an error nested 100,000 deep") << QStringLiteral("deep-error") << true << false << 400;
        QTest::newRow("a message that never ends") << QStringLiteral("endless") << true << false << 400;
        QTest::newRow("a 133 MB screenshot") << QStringLiteral("huge-payload") << true << false << 400;
        QTest::newRow("a 30000 x 30000 screenshot")
            << QStringLiteral("huge-dimensions") << true << false << 400;
        // The events come to 16 x 8 = 128 MB, more than the 100 MB bound, so a session that kept
        // them all would fail here. The flood is otherwise harmless, and the picture is still
        // expected from the session.
        QTest::newRow("16 events of 8 MB") << QStringLiteral("event-flood") << true << true << 100;
        QTest::newRow("silence") << QStringLiteral("silence") << true << false << 400;
        QTest::newRow("death in the middle of a capture") << QStringLiteral("dies") << true << false << 400;
        QTest::newRow("a tab's renderer that crashes")
            << QStringLiteral("renderer-crash") << true << false << 400;
        // A process in a session of its own has also left the browser's process group, so a signal
        // to that group does not reach it. The picture is unaffected; what this row tests is the
        // check for leftover processes at the end.
        QTest::newRow("a helper in its own session") << QStringLiteral("setsid-child") << true << true << 400;
        QTest::newRow("a helper in its own session, one-shot")
            << QStringLiteral("setsid-child") << false << false << 400;
    }

    void misbehaving_browser()
    {
        QFETCH(QString, fault);
        QFETCH(bool, keep_ready);
        QFETCH(bool, from_session);
        QFETCH(int, bound_mb);
        // One pid file per row, so that a row does not wait for the processes of another. The
        // row's name becomes part of the file name, so it must not contain a slash.
        const QString pids =
            QDir(dir_.path())
                .filePath(QStringLiteral("pids-%1").arg(QString::fromUtf8(QTest::currentDataTag())));
        // Child processes take a copy of the environment when they start, so these have to be set
        // before the capture.
        qputenv("STAND_IN_FAULT", fault.toUtf8());
        qputenv("STAND_IN_PNG", fixture_.toUtf8());
        qputenv("STAND_IN_PIDS", pids.toUtf8());
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Memory is not measured under a sanitizer, and an instrumented build on a busy machine
        // needs minutes to read 128 MB of events: the flood there is of 1 MB events, still each
        // far over what a kept event may hold.
        qputenv("STAND_IN_EVENT_MB", "1");
#else
        qputenv("STAND_IN_EVENT_MB", "8");
#endif
        // Taken before the camera exists, so that everything it allocates counts as growth.
        QVERIFY(reset_peak_memory());
        const qint64 before_kb = peak_memory_kb();

        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [] { return QStringList{QStringLiteral(DEVTOOLS_STAND_IN)}; };
        // No row tests the capture's time-out, and a sanitizer build reads the floods slowly.
        settings.timeout_ms = 180000;
        settings.profile_parent = dir_.path();
        settings.keep_ready = keep_ready;
        // Held by pointer so that the camera can be closed in the middle of the test, before the
        // processes are counted.
        auto camera = std::make_unique<tulvex::generate::PageCamera>(settings);
        const QString html = QDir(dir_.path()).filePath(QStringLiteral("page.html"));
        QVERIFY(tulvex::testing::write_bytes(html, "<html></html>"));
        const QString png = QDir(dir_.path()).filePath(QStringLiteral("page.png"));
        tulvex::platform::StopToken stop;
        QElapsedTimer clock;
        clock.start();
        const tulvex::generate::PageCamera::Shot shot =
            camera->capture(tulvex::render::LetterPage{"<html></html>", {}}, html, png, true, stop);
        // No row tests the capture's time-out: whatever went wrong was noticed, not waited out.
        QVERIFY2(clock.elapsed() < settings.timeout_ms, qPrintable(QString::number(clock.elapsed())));
        // Tells which way the picture came. The session's own error is printed along with it,
        // since after a fallback the capture still succeeds and would not show why.
        QVERIFY2(
            shot.from_session == from_session,
            qPrintable(
                QStringLiteral("from the session: %1; %2").arg(shot.from_session).arg(shot.session_error)));
        // Both ways must hand over the browser's file unchanged: encoding the same pixels again
        // could already fail this.
        QVERIFY(shot.png == fixture_png_);
        // The picture and whatever the browser sent: a few times the largest message at most. A
        // sanitizer's shadow memory and quarantine multiply that, so it is measured without one.
        const qint64 grown_mb = (peak_memory_kb() - before_kb) / 1024;
        qInfo("peak memory grew by %lld MB", grown_mb);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // The division above drops the remainder: under a bound of 100, growth of 102,399 kB
        // counts as 99 MB and passes, while 102,400 kB counts as 100 and fails.
        QVERIFY2(grown_mb < bound_mb, qPrintable(QStringLiteral("%1 MB").arg(grown_mb)));
#else
        Q_UNUSED(bound_mb);
#endif

        // Closing the camera is what has to end the processes, so it comes before the pids are
        // looked at.
        camera.reset();
        // One pid per line. Trimming removes the last line break, which would otherwise leave an
        // empty entry that reads as process 0.
        const QList<QByteArray> started = tulvex::testing::read_bytes(pids).trimmed().split('\n');
        QVERIFY(!started.isEmpty());
        // Killed, they go once the kernel gets round to them; a helper never killed sleeps for ever.
        for (const QByteArray& pid : started)
            QTRY_VERIFY2_WITH_TIMEOUT(tulvex::testing::has_ended(pid.toLongLong()), pid.constData(), 60000);
    }

    // A tab that shows another address than the page's: refused as the page's doing, without the
    // one-shot command line, which would only photograph the other address.
    // A picture the browser answers with that holds (next to) nothing: the generation fails with
    // the picture's own cause, in the operator's words, never as an unexpected error.
    void a_picture_of_nothing_is_told_as_such_data()
    {
        // In each row one side is that of the ordinary fixture and the other a single pixel, so
        // each dimension is tested by itself.
        QTest::addColumn<QSize>("size");
        QTest::newRow("a line") << QSize(800, 1);
        QTest::newRow("a column") << QSize(1, 1050);
    }

    void a_picture_of_nothing_is_told_as_such()
    {
        QFETCH(QSize, size);
        QImage empty(size, QImage::Format_RGB888);
        empty.fill(Qt::white);
        const QString png = QDir(dir_.path()).filePath(QStringLiteral("nothing.png"));
        QVERIFY(empty.save(png, "PNG"));
        // No fault: the browser behaves, and the picture is the only thing wrong.
        qputenv("STAND_IN_FAULT", "");
        qputenv("STAND_IN_PNG", png.toUtf8());
        qputenv("STAND_IN_PIDS", QDir(dir_.path()).filePath(QStringLiteral("pids-nothing")).toUtf8());
        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [] { return QStringList{QStringLiteral(DEVTOOLS_STAND_IN)}; };
        settings.timeout_ms = 180000;
        settings.profile_parent = dir_.path();
        // The context below keeps a plain pointer to this camera, so it has to outlive the run.
        tulvex::generate::PageCamera camera(settings);
        tulvex::generate::Job job;
        job.customer = tulvex::testing::sample_customer();
        job.kind = tulvex::letters::general_kind(tulvex::resource_path(tulvex::TEMPLATE_FILE),
                                                 QStringLiteral("test"));
        job.output_path = QDir(dir_.path()).filePath(QStringLiteral("nothing.jpeg"));
        tulvex::generate::Context context;
        context.work_dir = dir_.path();
        context.history_file = QDir(dir_.path()).filePath(QStringLiteral("history.json"));
        // A fixed clock, so that the run does not depend on the day the test is started.
        context.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
        context.camera = &camera;
        const tulvex::generate::Outcome outcome = tulvex::generate::run(job, context, {});
        QVERIFY(!outcome.made());
        // Ends the test if there is no failure to look at, as the next lines dereference it.
        QVERIFY(outcome.failure());
        QCOMPARE(outcome.failure()->cause, tulvex::generate::Cause::PictureUnusable);
        // Only the beginning is compared, which leaves room for further text after the cause.
        QVERIFY(
            tulvex::words::explain(*outcome.failure()).text.startsWith(tulvex::words::picture_unusable()));
        // A failed run must not leave a letter behind at the output path.
        QVERIFY(!QFileInfo::exists(job.output_path));
    }

    // The capture has to throw. A picture from either way would be one of the wrong page, so a
    // normal return counts as a failure.
    void tab_that_went_elsewhere_is_refused()
    {
        qputenv("STAND_IN_FAULT", "elsewhere");
        qputenv("STAND_IN_PNG", fixture_.toUtf8());
        qputenv("STAND_IN_PIDS", QDir(dir_.path()).filePath(QStringLiteral("pids-elsewhere")).toUtf8());
        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [] { return QStringList{QStringLiteral(DEVTOOLS_STAND_IN)}; };
        settings.timeout_ms = 180000;
        settings.profile_parent = dir_.path();
        tulvex::generate::PageCamera camera(settings);
        const QString html = QDir(dir_.path()).filePath(QStringLiteral("elsewhere.html"));
        QVERIFY(tulvex::testing::write_bytes(html, "<html></html>"));
        // A name of its own: page.png from the earlier rows may still lie in the shared directory
        // and would spoil the check that no picture was written.
        const QString png = html + QStringLiteral(".png");
        try {
            camera.capture(tulvex::render::LetterPage{"<html></html>", {}}, html, png, true, {});
            QFAIL("photographed");
        } catch (const tulvex::render::CaptureError& refused) {
            QCOMPARE(refused.kind(), tulvex::render::CaptureError::Kind::PageRefused);
            // The message must name the address the tab really showed, so that the refusal can be
            // understood from its text.
            QVERIFY2(QString::fromUtf8(refused.what()).contains(QStringLiteral("file:///etc/passwd")),
                     refused.what());
        }
        QVERIFY(!QFileInfo::exists(png));
    }

    void frames_data()
    {
        QTest::addColumn<QList<QByteArray>>("slices");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<bool>("too_long");
        // Messages end with a zero byte. The length is given explicitly because QByteArray would
        // otherwise stop at the first zero and hold only "a".
        QTest::newRow("two in one slice")
            << QList<QByteArray>{QByteArray("a\0bc\0", 5)} << QList<QByteArray>{"a", "bc"} << false;
        // The "e" after the zero byte starts a message that never ends, so it must not come out as
        // a frame.
        QTest::newRow("one across slices")
            << QList<QByteArray>{"ab", "c", QByteArray("d\0e", 3)} << QList<QByteArray>{"abcd"} << false;
        // A lone zero byte is a complete message of length 0, which is different from having
        // nothing to read.
        QTest::newRow("empty message")
            << QList<QByteArray>{QByteArray("\0", 1)} << QList<QByteArray>{""} << false;
        // The limit of 8 counts the message without its end mark: 8 bytes and a zero pass, though
        // 9 bytes arrive.
        QTest::newRow("at the limit") << QList<QByteArray>{QByteArray(8, 'x') + QByteArray("\0", 1)}
                                      << QList<QByteArray>{QByteArray(8, 'x')} << false;
        // After the second slice 10 bytes are waiting with no end in sight. The refusal must come
        // now, or a message without end would grow without bound.
        QTest::newRow("past the limit, no end yet")
            << QList<QByteArray>{QByteArray(5, 'x'), QByteArray(5, 'x')} << QList<QByteArray>{} << true;
        // One byte over is refused even when the end mark is already there, so the outcome does
        // not depend on how the bytes were sliced.
        QTest::newRow("past the limit, ended")
            << QList<QByteArray>{QByteArray(9, 'x') + QByteArray("\0", 1)} << QList<QByteArray>{} << true;
    }

    void frames()
    {
        QFETCH(QList<QByteArray>, slices);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(bool, too_long);
        FrameReader reader(8);
        QList<QByteArray> got;
        bool refused = false;
        for (const QByteArray& slice : slices) {
            reader.append(slice);
            // A slice can complete several messages, so the reader is drained before the next
            // append. For "a", zero, "bc", zero it yields two frames, and the third call ends the
            // loop.
            for (QByteArray frame;;) {
                const auto next = reader.next(&frame);
                if (next == FrameReader::Next::Frame) {
                    got << frame;
                    continue;
                }
                // Once set it stays set, so a refusal in an early slice is not lost when later
                // slices are read.
                refused = refused || next == FrameReader::Next::TooLong;
                break;
            }
        }
        QCOMPARE(got, frames);
        QCOMPARE(refused, too_long);
    }

    void message_fields_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("answer") << QByteArray(R"({"id":3,"result":{"targetId":"T"}})") << true;
        QTest::newRow("event") << QByteArray(
                                      R"({"method":"Page.loadEventFired","sessionId":"S","params":{}})")
                               << true;
        // An error that is a number is still an error answer, so the message is accepted, unlike
        // the wrongly typed fields below.
        QTest::newRow("error without message") << QByteArray(R"({"id":1,"error":7})") << true;
        QTest::newRow("id as text") << QByteArray(R"({"id":"3","result":{}})") << false;
        QTest::newRow("method as number") << QByteArray(R"({"method":5})") << false;
        QTest::newRow("session as object") << QByteArray(R"({"method":"x","sessionId":{}})") << false;
        QTest::newRow("result as list") << QByteArray(R"({"id":1,"result":[]})") << false;
        QTest::newRow("target as number") << QByteArray(R"({"id":1,"result":{"targetId":42}})") << false;
        QTest::newRow("height as text")
            << QByteArray(R"({"id":1,"result":{"cssContentSize":{"height":"tall"}}})") << false;
        QTest::newRow("data as number") << QByteArray(R"({"id":1,"result":{"data":1}})") << false;
        // The outer object and "result" are two levels, and 62 lists make 64, the deepest that is
        // accepted. One list more, in the next row, is refused.
        QTest::newRow("64 deep") << QByteArray(R"({"id":1,"result":{"x":)") + QByteArray(62, '[') +
                                        QByteArray(62, ']') + "}}"
                                 << true;
        QTest::newRow("65 deep") << QByteArray(R"({"id":1,"result":{"x":)") + QByteArray(63, '[') +
                                        QByteArray(63, ']') + "}}"
                                 << false;
        // The escaped quote after the 200 brackets does not end the string. A depth count that
        // took it for the end would go wrong on the bracket behind it.
        QTest::newRow("brackets inside a string do not count")
            << QByteArray("{\"id\":1,\"result\":{\"data\":\"") + QByteArray(200, '[') + "\\\"]\"}}" << true;
        // Valid JSON, but a message has to be an object at the top.
        QTest::newRow("not an object") << QByteArray("[1]") << false;
        QTest::newRow("not JSON") << QByteArray("{\"id\":") << false;
    }

    void message_fields()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QString error;
        const auto message = tulvex::render::devtools::parse_message(text, &error);
        QCOMPARE(message.has_value(), accepted);
        // The error text is filled exactly when the message is refused, so a caller can rely on
        // either sign.
        QCOMPARE(error.isEmpty(), accepted);
    }

    void picture_size_from_its_header()
    {
        // The picture arrives as base64 text, so the size is asked for in that form.
        const QByteArray png = tulvex::testing::png_declaring(800, 16001);
        const auto size = tulvex::render::devtools::png_size_from_base64(png.toBase64().toStdString());
        QVERIFY(size.has_value());
        QCOMPARE(size->width, 800);
        QCOMPARE(size->height, 16001);
        // Sound base64 whose content is no PNG: the signature has to be checked, not just the
        // decoding.
        QVERIFY(
            !tulvex::render::devtools::png_size_from_base64(QByteArray("GIF89a").toBase64().toStdString()));
        // Twenty bytes hold the 8-byte signature, the chunk's length and type, and the width. The
        // height is cut off, so no size may be given.
        QVERIFY(!tulvex::render::devtools::png_size_from_base64(png.left(20).toBase64().toStdString()));
    }
};

// Runs without a GUI application, so no display is needed; QImage can be filled, saved and loaded
// without one.
QTEST_GUILESS_MAIN(TestDevtoolsFaults)
#include "test_devtools_faults.moc"
