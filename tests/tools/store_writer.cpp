// Writes the settings and history files in a loop, switching between two known contents, until it
// is killed:  store_writer FOLDER
// The kill test stops it at random moments and checks that both files always hold one of the two.

#include <QCoreApplication>
#include <QDir>

#include "store/history_store.h"
#include "store/settings_store.h"
#include "support/store_contents.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString settings_file = QDir(folder).filePath(QStringLiteral("settings.json"));
    const QString history_file = QDir(folder).filePath(QStringLiteral("history.json"));
    for (unsigned round = 0;; ++round) {
        const bool first = round % 2 == 0;
        tulvex::store::save_settings(tulvex::testing::settings_content(first), settings_file);
        tulvex::store::save_history(tulvex::testing::history_content(first), history_file);
    }
}
