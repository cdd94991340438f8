// Writes the store's files for the tests that need another process:
//   store_writer FOLDER                 writes settings and history in a loop, switching between two
//                                       known contents, until it is killed (the kill test)
//   store_writer append FILE N PREFIX   appends N history records named PREFIX0.. PREFIX(N-1), one by
//                                       one, as a second copy of the program would
//   store_writer temp-space BASE        makes a run's private temporary folder, prints its path and
//                                       waits to be killed

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QThread>

#include <cstdio>

#include "platform/temp_space.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "support/store_contents.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "append") {
        const QString file = QString::fromLocal8Bit(argv[2]);
        const int count = QByteArray(argv[3]).toInt();
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromLocal8Bit(argv[4]) + QString::number(i);
            const auto entry = tulvex::store::make_history_entry(QStringLiteral("01-01-2026 10:00"), name, {},
                                                                 QStringLiteral("/out/") + name, 1024);
            // Archived, past the cap, under the day the records are dated: the same on any day.
            if (!tulvex::store::append_history_entry(entry, file, QDate(2026, 1, 1)))
                return 1;
        }
        return 0;
    }
    if (argc == 3 && QByteArray(argv[1]) == "temp-space") {
        tulvex::platform::TempSpace space(QString::fromLocal8Bit(argv[2]));
        if (!space.valid())
            return 1;
        std::printf("%s\n", qPrintable(space.path()));
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    }
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString settings_file = QDir(folder).filePath(QStringLiteral("settings.json"));
    const QString history_file = QDir(folder).filePath(QStringLiteral("history.json"));
    for (unsigned round = 0;; ++round) {
        const bool first = round % 2 == 0;
        tulvex::store::write_json_file(settings_file, tulvex::testing::settings_content(first));
        tulvex::store::save_history(tulvex::testing::history_content(first), history_file, QDate(2026, 1, 1));
    }
}
