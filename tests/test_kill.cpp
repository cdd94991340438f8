// Settings and history written in a loop by another process, killed with SIGKILL at random
// moments: after every kill both files hold one of the two contents whole, never a torn file.

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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
                QTRY_VERIFY(QFile::exists(history));
            QThread::usleep(static_cast<unsigned long>(random.bounded(500, 15000)));
            writer.kill();
            QVERIFY(writer.waitForFinished());

            for (const auto& [path, a, b] : {std::tuple{settings, settings_a, settings_b},
                                             std::tuple{history, history_a, history_b}}) {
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
};

QTEST_GUILESS_MAIN(TestKill)
#include "test_kill.moc"
