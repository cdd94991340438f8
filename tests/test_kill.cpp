// Settings and history written in a loop by another process, killed with SIGKILL at random
// moments: after every kill both files hold one of the two contents whole, never a torn file.
// And the program killed in the middle of generations (the command-line front end with Debian's
// Chromium): the history stays a list, no declaration is partial, and what a killed run left
// behind (its private folder, its browser) is gone after the next start.

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include "imaging/image.h"
#include "store/json_file.h"
#include "support/files.h"
#include "support/store_contents.h"

class TestKill : public QObject {
    Q_OBJECT

private slots:
    void files_survive_kills()
    {
        QTemporaryDir dir;
        const QString settings = QDir(dir.path()).filePath(QStringLiteral("settings.json"));
        const QString history = QDir(dir.path()).filePath(QStringLiteral("history.json"));
        const QByteArray settings_a = tulvex::store::to_file_bytes(tulvex::testing::settings_content(true));
        const QByteArray settings_b = tulvex::store::to_file_bytes(tulvex::testing::settings_content(false));
        const QByteArray history_a = tulvex::store::to_file_bytes(tulvex::testing::history_content(true));
        const QByteArray history_b = tulvex::store::to_file_bytes(tulvex::testing::history_content(false));

        QRandomGenerator random(20261214);
        constexpr int kKills = 200;
        int checked = 0;
        int torn = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(STORE_WRITER), {dir.path()});
            QVERIFY(writer.waitForStarted());
            // The first rounds wait for both files; later ones kill at any moment.
            if (kill == 0)
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(history), 60000);
            QThread::usleep(static_cast<unsigned long>(random.bounded(500, 15000)));
            writer.kill();
            QVERIFY(writer.waitForFinished());

            for (const auto& [path, a, b] :
                 {std::tuple{settings, settings_a, settings_b}, std::tuple{history, history_a, history_b}}) {
                const QByteArray bytes = tulvex::testing::read_bytes(path);
                ++checked;
                if (bytes != a && bytes != b)
                    ++torn;
            }
        }
        qInfo("kills: %d, files checked: %d, torn: %d", kKills, checked, torn);
        QCOMPARE(torn, 0);
        QCOMPARE(checked, 2 * kKills);
    }

    void generations_survive_kills()
    {
        QTemporaryDir home;
        QTemporaryDir temp;  // the system temporary folder of the runs, to count their leftovers
        const QString jobs = QDir(home.path()).filePath(QStringLiteral("jobs.json"));
        const QByteArray customer =
            R"({"name": "Ram Kumar", "father_or_husband_name": "Shyam Lal", "age": "35",
            "occupation": "Kisan", "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026"})";
        QVERIFY(tulvex::testing::write_bytes(jobs, "[" + customer + "," + customer + "," + customer + "]"));
        const QString certificates = QDir(home.path()).filePath(QStringLiteral("Desktop/certificates"));
        const QString runs =
            QDir(temp.path())
                .filePath(
                    QStringLiteral("tulvex-%1").arg(qEnvironmentVariable("USER", QStringLiteral("user"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        auto start = [&](const QString& job_file) {
            auto program = std::make_unique<QProcess>();
            program->setProcessEnvironment(environment);
            program->start(QStringLiteral(TULVEX_LAUNCHER_PATH), {QStringLiteral("--generate"), job_file});
            return program;
        };
        // Browsers of killed runs: their profiles are in the runs' folders.
        auto browsers_left = [&] {
            QProcess ps;
            ps.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), temp.path()});
            ps.waitForFinished();
            return ps.readAllStandardOutput().split('\n').size() - 1;
        };

        QRandomGenerator random(20261215);
        constexpr int kKills = 12;
        int left_folders = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            auto program = start(jobs);
            QVERIFY(program->waitForStarted());
            // Anywhere in the run: the browser's start, a capture, the picture, the history.
            QThread::msleep(static_cast<unsigned long>(random.bounded(300, 4000)));
            program->kill();
            QVERIFY(program->waitForFinished());

            const auto history =
                tulvex::store::read_json_file(QDir(certificates).filePath(QStringLiteral("history.json")));
            QVERIFY(history.status != tulvex::store::JsonRead::Status::Damaged);
            QVERIFY(history.status == tulvex::store::JsonRead::Status::Missing || history.value.is_array());
            for (const QString& name :
                 QDir(certificates).entryList({QStringLiteral("*.jpeg")}, QDir::Files)) {
                QString error;
                QVERIFY2(!tulvex::imaging::load_image(QDir(certificates).filePath(name), &error).empty(),
                         qPrintable(name + QStringLiteral(": ") + error));
            }
            left_folders +=
                static_cast<int>(QDir(runs).entryList({QStringLiteral("run-*")}, QDir::Dirs).size());
        }
        // A browser left by a killed run ends once its pipe is gone, or at its own time-out.
        QTRY_COMPARE_WITH_TIMEOUT(browsers_left(), 0, 60000);
        // The next start clears what the killed runs left.
        QVERIFY(tulvex::testing::write_bytes(QDir(home.path()).filePath(QStringLiteral("none.json")), "[]"));
        auto next = start(QDir(home.path()).filePath(QStringLiteral("none.json")));
        QVERIFY(next->waitForFinished(60000));
        QCOMPARE(next->exitCode(), 0);
        QCOMPARE(QDir(runs).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::Files | QDir::Hidden),
                 QStringList());
        qInfo(
            "generation kills: %d, run folders left behind (summed over the kills): %d, left after the next "
            "start: 0",
            kKills, left_folders);
    }
};

QTEST_GUILESS_MAIN(TestKill)
#include "test_kill.moc"
