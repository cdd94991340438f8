// Outside programs and the program's private temporary folder: output kept bounded however much a
// program writes, time-outs that hold, helpers ended with their program, leftovers of killed runs
// removed at the next start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include "platform/process_runner.h"
#include "platform/shell.h"
#include "platform/temp_space.h"
#include "support/files.h"
#include "support/processes.h"
#include "words/explain.h"

using tulvex::platform::ProcessResult;
using tulvex::platform::TempSpace;

namespace {

// Runs real child programs and makes real folders to test the process runner, the print command
// and the private temporary folder. The helper hands a script to /bin/sh with the system's
// environment and a time-out of 60 seconds unless told otherwise, so a slot can describe a
// misbehaving program in one line of shell. Slots about the temporary folder build a TempSpace
// over a base inside a QTemporaryDir, and rely on its constructor to clear leftovers and its
// destructor to remove its own run. They share no members, so they depend on no order among
// themselves.
ProcessResult shell(const QString& script, int timeout_ms = 60000)
{
    return tulvex::platform::run_process(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                                         QProcessEnvironment::systemEnvironment(), timeout_ms);
}

}  // namespace

// Needs a POSIX system: the slots use /bin/sh, signals, symbolic links and user ids.
class TestProcesses : public QObject {
    Q_OBJECT

private slots:
    // With the limit of 4 used below, "abcd" plus "ef" makes six bytes, so two go from the front
    // and "cdef" stays. "cdefgh" is too long by itself: "ab" is lost whole and only its last four
    // bytes, "efgh", remain.
    void keep_tail_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QByteArray>("more");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("fits") << QByteArray("ab") << QByteArray("cd") << QByteArray("abcd");
        QTest::newRow("front dropped") << QByteArray("abcd") << QByteArray("ef") << QByteArray("cdef");
        QTest::newRow("more alone too long")
            << QByteArray("ab") << QByteArray("cdefgh") << QByteArray("efgh");
        QTest::newRow("nothing more") << QByteArray("abcd") << QByteArray() << QByteArray("abcd");
    }

    void keep_tail()
    {
        QFETCH(QByteArray, kept);
        QFETCH(QByteArray, more);
        QFETCH(QByteArray, expected);
        // Changes its first argument in place. QFETCH made kept a local copy, so the table's row
        // is not touched.
        tulvex::platform::keep_tail(kept, more, 4);
        QCOMPARE(kept, expected);
    }

    // yes repeats its line until it is stopped, so only the time-out of 1500 ms can end this run.
    // The result must still count as started, with the time-out reported separately and the last
    // output kept.
    void endless_output_is_bounded_and_timed_out()
    {
        const ProcessResult result = shell(QStringLiteral("yes flood"), 1500);
        QVERIFY(result.started);
        QVERIFY(result.timed_out);
        QVERIFY(result.error.contains(QStringLiteral("did not finish")));
        // The text is plain ASCII, one character for each byte, so its length can be held against
        // a limit given in bytes.
        QVERIFY(result.standard_output.size() <= tulvex::platform::kKeptOutputBytes);
        QVERIFY(result.standard_output.endsWith(QStringLiteral("flood\n")) ||
                result.standard_output.endsWith(QStringLiteral("flood")));
    }

    void large_error_output_keeps_its_end()
    {
        // tr turns 20,000,000 zero bytes into the letter e on standard error, and the marker
        // follows last. Keeping the end means the marker survives, with the last of the e's right
        // before it.
        const ProcessResult result =
            shell(QStringLiteral("head -c 20000000 /dev/zero | tr '\\0' e >&2; echo the-end >&2; echo out"));
        QVERIFY(!result.timed_out);
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(result.standard_error.size(), tulvex::platform::kKeptOutputBytes);
        QVERIFY(result.standard_error.endsWith(QStringLiteral("eeethe-end\n")));
        // The two streams are kept apart: the flood on standard error must not push out the one
        // short line on standard output.
        QCOMPARE(result.standard_output, QStringLiteral("out\n"));
    }

    void helpers_end_with_their_program()
    {
        // The program leaves a helper running and ends normally: the helper must not outlive it.
        const ProcessResult result = shell(QStringLiteral("sleep 300 & echo $!"));
        QCOMPARE(result.exit_code, 0);
        // $! is the process id of the background sleep, printed before the shell exits. Text that
        // is not a number converts to 0, which the next check refuses.
        const qint64 helper = result.standard_output.trimmed().toLongLong();
        QVERIFY(helper > 0);
        // The sleep would last 300 seconds, longer than the shell's time-out and this wait
        // together (60 + 60), so it cannot pass by simply running out.
        QTRY_VERIFY_WITH_TIMEOUT(tulvex::testing::has_ended(helper), 60000);
    }

    // A program that ran and failed gives its exit code and its own error text. One that could not
    // be started has started false and a reason in error.
    void exit_status_and_missing_program()
    {
        const ProcessResult failed = shell(QStringLiteral("echo oops >&2; exit 3"));
        QCOMPARE(failed.exit_code, 3);
        QCOMPARE(failed.standard_error, QStringLiteral("oops\n"));
        const ProcessResult missing = tulvex::platform::run_process(
            QStringLiteral("/nonexistent/program"), {}, QProcessEnvironment::systemEnvironment(), 5000);
        QVERIFY(!missing.started);
        QVERIFY(!missing.error.isEmpty());
    }

    // The exit code appears inside the sentence, so exit 3 must be told as (code 3). In the last
    // row the script would succeed, which leaves the missing file as the only reason for failure.
    void print_failures_are_worded_for_the_operator_data()
    {
        QTest::addColumn<QString>("script");  // empty: no print program at all
        QTest::addColumn<bool>("file_exists");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("details");
        QTest::newRow("refused with a reason")
            << QStringLiteral("echo 'lp: Error - No default destination.' >&2; exit 1") << true
            << QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code 1)।")
            << QStringLiteral("lp: Error - No default destination.");
        QTest::newRow("refused silently")
            << QStringLiteral("exit 3") << true << QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code 3)।")
            << QString();
        QTest::newRow("no print program")
            << QString() << true << QStringLiteral("प्रिंट प्रोग्राम शुरू नहीं हुआ:")
            << QStringLiteral("?");  // the system's own words, whatever they are
        QTest::newRow("file gone") << QStringLiteral("exit 0") << false
                                   << QStringLiteral("फ़ाइल नहीं मिली (File not found):") << QString();
    }

    // A small script stands in for the print program, and its path is given to DesktopShell, so no
    // printer is involved. The explained text is one line, or two when there are details.
    void print_failures_are_worded_for_the_operator()
    {
        QFETCH(QString, script);
        QFETCH(bool, file_exists);
        QFETCH(QString, sentence);
        QFETCH(QString, details);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("lp"));
        // With an empty script the program file is not written at all, so starting it fails.
        if (!script.isEmpty()) {
            QVERIFY(tulvex::testing::write_bytes(program, "#!/bin/sh\n" + script.toUtf8() + "\n"));
            // A newly written file is not executable; without this bit the script could not be
            // started and every row would look like a missing print program.
            QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        }
        const QString jpeg = dir.filePath(QStringLiteral("letter.jpeg"));
        if (file_exists)
            QVERIFY(tulvex::testing::write_bytes(jpeg, "jpeg"));

        tulvex::platform::DesktopShell shell(program, 60000);
        const tulvex::platform::PrintOutcome outcome = shell.print_file(jpeg, [] { return false; });
        QVERIFY(!outcome.ok);
        // A refusal must not be mistaken for a time-out, which the outcome reports separately.
        QVERIFY(!outcome.timed_out());
        const QString told = tulvex::words::explain(outcome);
        const QStringList lines = told.split(QChar(u'\n'));
        QVERIFY2(lines.first().startsWith(sentence), qPrintable(told));
        // The raw text is only ever a detail line of its own, never inside the sentence.
        const QString detail_prefix = QStringLiteral("विवरण (Details): ");
        if (details.isEmpty()) {
            QCOMPARE(lines.size(), 1);
        } else {
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines.last().startsWith(detail_prefix));
            // The mark ? asks only that a detail line is there, since the system's wording differs
            // between machines.
            if (details != QStringLiteral("?"))
                QCOMPARE(lines.last().mid(detail_prefix.size()), details);
        }
    }

    void temp_space_lives_with_its_run()
    {
        QTemporaryDir dir;
        const QString base = QDir(dir.path()).filePath(QStringLiteral("tulvex-test"));
        QString folder;
        {
            // The inner block sets the lifetime: at its end both spaces are destroyed, and the
            // checks after it look at what they left behind.
            TempSpace space(base);
            QVERIFY2(space.valid(), qPrintable(space.error()));
            folder = space.path();
            QVERIFY(QFileInfo(folder).isDir());
            QCOMPARE(QFileInfo(folder).path(), base);
            // The mask picks three permissions that must be off, reading by the group and reading
            // or writing by others; an empty result means none of them is set.
            QCOMPARE(
                QFileInfo(base).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                QFile::Permissions());
            // A second run beside it, and a new start, leave a live run alone.
            TempSpace second(base);
            QVERIFY(second.valid());
            QVERIFY(second.path() != folder);
            // Two runs are alive under this base, so nothing counts as stale and 0 is returned.
            QCOMPARE(TempSpace::remove_stale_runs(base), 0);
            QVERIFY(QFileInfo(folder).isDir());
        }
        QVERIFY(!QFileInfo::exists(folder));
        // Hidden entries are listed too, so a leftover lock file would be noticed as well as a
        // folder.
        QVERIFY(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void killed_runs_are_cleared_at_the_next_start()
    {
        QTemporaryDir dir;
        const QString base = QDir(dir.path()).filePath(QStringLiteral("tulvex-test"));
        // A run killed mid-generation: its folder holds a page, a screenshot and a browser profile.
        QProcess run;
        // A helper program whose path is set at build time. It makes a temporary space under base
        // and prints the folder's path.
        run.setProgram(QStringLiteral(STORE_WRITER));
        run.setArguments({QStringLiteral("temp-space"), base});
        run.start();
        // The printed line shows that the folder exists, so the kill below cannot come too early.
        QVERIFY(run.waitForReadyRead(30000));
        const QString killed = QString::fromLocal8Bit(run.readLine()).trimmed();
        QVERIFY(QFileInfo(killed).isDir());
        QVERIFY(
            tulvex::testing::write_bytes(QDir(killed).filePath(QStringLiteral("raw_decl_1_100.png")), "png"));
        // A nested folder makes sure the later clearing removes whole trees and not only files.
        // SIGKILL then cannot be caught, so the helper gets no chance to clean up.
        QVERIFY(QDir(killed).mkpath(QStringLiteral("decl_browser_prof_abc/Default")));
        ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
        QVERIFY(run.waitForFinished(30000));
        // The leftover must still be there after the kill, otherwise the checks below would prove
        // nothing.
        QVERIFY(QFileInfo(killed).isDir());

        // Constructing the next space is enough to clear the dead run; remove_stale_runs is not
        // called here. The folder and its .lock file must both go, leaving only the new run.
        TempSpace next(base);
        QVERIFY(next.valid());
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY(!QFileInfo::exists(killed + QStringLiteral(".lock")));
        QCOMPARE(QDir(base).entryList({QStringLiteral("run-*")}, QDir::Dirs).size(), 1);
    }

    // A TMPDIR that names no folder: the private folder goes into the system's own temporary
    // folder, never into the folder the program was started from.
    void missing_system_temporary_folder_falls_back()
    {
        QTemporaryDir started_in;
        const QString before_folder = QDir::currentPath();
        // Both the current folder and TMPDIR belong to the whole process, so they are noted here
        // and put back before the checks, where a failure would return early.
        const QByteArray before = qgetenv("TMPDIR");
        QVERIFY(QDir::setCurrent(started_in.path()));
        // Points below the starting folder at a path that does not exist, so a fallback to the
        // current folder, or an attempt to create the path, would leave something there for the
        // last check to find.
        qputenv("TMPDIR", QDir(started_in.path()).filePath(QStringLiteral("gone/tmp")).toLocal8Bit());
        const QString base = TempSpace::default_base();
        QString folder;
        {
            TempSpace space;
            QVERIFY2(space.valid(), qPrintable(space.error()));
            folder = space.path();
        }
        QDir::setCurrent(before_folder);
        qputenv("TMPDIR", before);
        QVERIFY2(QDir::isAbsolutePath(base), qPrintable(base));
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
        QVERIFY2(!folder.startsWith(started_in.path()), qPrintable(folder));
        QVERIFY(QDir(started_in.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    }

    // A space that could not be made has an empty path and an error that names the obstacle, so
    // callers must check valid() before using the path.
    void unusable_base_is_reported()
    {
        // Nothing can be made below a plain file.
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("plain"));
        QVERIFY(tulvex::testing::write_bytes(file, "x"));
        TempSpace space(QDir(file).filePath(QStringLiteral("tulvex-test")));
        QVERIFY(!space.valid());
        QVERIFY(space.path().isEmpty());
        QVERIFY(space.error().contains(QStringLiteral("plain")));
    }

    // Three ways the wanted name can already be taken by something this run must not use.
    void base_not_ours_gives_way_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to another folder") << QStringLiteral("link");
        QTest::newRow("a plain file") << QStringLiteral("file");
        QTest::newRow("another account's folder") << QStringLiteral("owner");
    }

    void base_not_ours_gives_way()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString base = QDir(dir.path()).filePath(QStringLiteral("tulvex-test"));
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        if (kind == QStringLiteral("link")) {
            QVERIFY(QFile::link(elsewhere, base));
        } else if (kind == QStringLiteral("file")) {
            QVERIFY(tulvex::testing::write_bytes(base, "x"));
        } else {
            QVERIFY(QDir().mkpath(base));
            // The user id is tested first, so chown is tried only as root. Without root this row
            // is skipped and not failed.
            if (::getuid() != 0 || ::chown(QFile::encodeName(base).constData(), 65534, 65534) != 0)
                QSKIP("making a folder of another account needs root");
        }
        TempSpace space(base);
        QVERIFY2(space.valid(), qPrintable(space.error()));
        // The run folder's parent is the base really used: the taken name tulvex-test is passed
        // over for tulvex-test-1.
        QCOMPARE(QFileInfo(QFileInfo(space.path()).path()).fileName(), QStringLiteral("tulvex-test-1"));
        // In the link row a base used through the link would have put its run folder in here.
        QVERIFY(QDir(elsewhere).isEmpty());
        QCOMPARE(QFileInfo(QFileInfo(space.path()).path()).ownerId(), ::getuid());
    }

    void leftover_link_removed_not_followed()
    {
        QTemporaryDir dir;
        const QString base = QDir(dir.path()).filePath(QStringLiteral("tulvex-test"));
        const QString precious = QDir(dir.path()).filePath(QStringLiteral("precious"));
        QVERIFY(tulvex::testing::write_bytes(QDir(precious).filePath(QStringLiteral("keep.txt")), "keep"));
        QVERIFY(QDir().mkpath(base));
        // The link carries a name like a run's, which makes it a candidate for removal, but it
        // points to a folder with a file worth keeping.
        QVERIFY(QFile::link(precious, QDir(base).filePath(QStringLiteral("run-0000000000000001"))));
        QCOMPARE(TempSpace::remove_stale_runs(base), 1);
        // Asks about the link itself; an exists() check would follow it to its target.
        QVERIFY(!QFileInfo(QDir(base).filePath(QStringLiteral("run-0000000000000001"))).isSymLink());
        // Only the link may go: deleting through it would have taken this file too.
        QCOMPARE(tulvex::testing::read_bytes(QDir(precious).filePath(QStringLiteral("keep.txt"))),
                 QByteArray("keep"));
    }
};

// Makes a QCoreApplication without a GUI, so these tests need no display. QProcess and the timed
// waits still get the application object they work with.
QTEST_GUILESS_MAIN(TestProcesses)
#include "test_processes.moc"
