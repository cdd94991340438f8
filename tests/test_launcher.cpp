// The start-up program run as a real process: crash log and exit status on a failed start, and a
// headless start that creates the working folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/store_contents.h"

namespace {

// A platform plugin that does not exist: Qt cannot show the error box, exactly as on a machine
// without a display, so the launcher must still log and exit 1 without blocking.
QProcessEnvironment environment_for(const QString& home, const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}

struct Run {
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
};

Run run_launcher(const QString& program, const QString& home)
{
    QProcess process;
    process.setProcessEnvironment(environment_for(home, QStringLiteral("unavailable-for-test")));
    process.start(program, {});
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit_code = process.exitCode();
    run.status = process.exitStatus();
    return run;
}

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString launcher_;

    // A copy of the launcher in a folder of its own, beside `library` (none when empty).
    void install_launcher(const QString& library_source)
    {
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
        launcher_ = QDir(dir_.path()).filePath(QStringLiteral("tulvex"));
        QVERIFY(QFile::copy(QStringLiteral(TULVEX_LAUNCHER_PATH), launcher_));
        QVERIFY(QFile::setPermissions(launcher_, QFile::permissions(launcher_) | QFile::ExeOwner));
        if (!library_source.isEmpty())
            QVERIFY(
                QFile::copy(library_source, QDir(dir_.path()).filePath(QStringLiteral("tulvex_core.so"))));
    }

    QString crash_log() const { return QDir(dir_.path()).filePath(QStringLiteral("crash_launcher.log")); }

private slots:
    void failed_start_is_logged_and_exits_1_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("kind");
        QTest::newRow("core library missing") << QString() << QStringLiteral("LibraryLoadError: ");
        QTest::newRow("core library not a library")
            << QStringLiteral("garbage") << QStringLiteral("LibraryLoadError: ");
        QTest::newRow("entry missing")
            << QStringLiteral(NO_ENTRY_LIBRARY_PATH) << QStringLiteral("EntryPointError: ");
    }

    void failed_start_is_logged_and_exits_1()
    {
        QFETCH(QString, library);
        QFETCH(QString, kind);
        if (library == QStringLiteral("garbage")) {
            install_launcher({});
            QVERIFY(tulvex::testing::write_bytes(QDir(dir_.path()).filePath(QStringLiteral("tulvex_core.so")),
                                                 "this is not a shared library"));
        } else {
            install_launcher(library);
        }
        QTemporaryDir home;

        const Run first = run_launcher(launcher_, home.path());
        QCOMPARE(first.status, QProcess::NormalExit);
        QCOMPARE(first.exit_code, 1);
        const Run second = run_launcher(launcher_, home.path());
        QCOMPARE(second.exit_code, 1);

        const QString log = QString::fromUtf8(tulvex::testing::read_bytes(crash_log()));
        const QStringList lines = log.split(QChar(u'\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);  // appended, not replaced
        for (const QString& line : lines) QVERIFY2(line.contains(kind), qPrintable(line));
        QVERIFY(log.endsWith(QChar(u'\n')));
    }

    // The whole program, started as an operator starts it: it makes its working folder, writes
    // its settings, readies its browser, and says nothing on the console.
    void headless_start_creates_working_folder()
    {
        TULVEX_STARTS_REAL_BROWSER();
        QTemporaryDir home;
        const QString build_log = QFileInfo(QStringLiteral(TULVEX_LAUNCHER_PATH))
                                      .dir()
                                      .filePath(QStringLiteral("crash_launcher.log"));
        const QByteArray log_before = tulvex::testing::read_bytes(build_log);
        QProcess process;
        QProcessEnvironment environment = environment_for(home.path(), QStringLiteral("offscreen"));
        // A runtime folder as a desktop session has one, so Qt has nothing to say about it.
        const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        const QString temp = QDir(home.path()).filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        environment.insert(QStringLiteral("TMPDIR"), temp);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TULVEX_LAUNCHER_PATH), {});
        QVERIFY(process.waitForStarted());

        const QString cert = QDir(home.path()).filePath(QStringLiteral("Desktop/certificates"));
        const QString settings = QDir(cert).filePath(QStringLiteral("settings.json"));
        const QString sign = QDir(cert).filePath(QStringLiteral("sign"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(sign).isDir(), 20000);
        QCOMPARE(process.state(), QProcess::Running);

        QCOMPARE(tulvex::testing::read_bytes(settings),
                 tulvex::store::to_file_bytes(tulvex::testing::default_settings_json(cert, sign)));
        QCOMPARE(tulvex::testing::read_bytes(build_log), log_before);
        // The browser is made ready once the window is up: by then every label has been laid out.
        const auto browser_profile = [&temp] {
            QDirIterator it(temp, {QStringLiteral("decl_browser_session_*")}, QDir::Dirs,
                            QDirIterator::Subdirectories);
            return it.hasNext();
        };
        QTRY_VERIFY_WITH_TIMEOUT(browser_profile(), 60000);

        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        // Only the offscreen platform's own note, which a desktop's platform does not give.
        QStringList said =
            QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput())
                .split(u'\n', Qt::SkipEmptyParts);
        said.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "test_launcher.moc"
