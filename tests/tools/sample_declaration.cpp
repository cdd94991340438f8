// Generates one real declaration through the installed browser, headless, and copies it to the
// given path:
//   QT_QPA_PLATFORM=offscreen sample_declaration OUT.jpeg [SIGNATURE]
// with a drawn signature, or the given signature picture chosen as an operator would (a phone
// photo, a cut-out PNG). Uses a throw-away home folder, so the operator's real files are never
// touched.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include "app/form_state.h"
#include "app/generation.h"
#include "app/signature_card.h"
#include "app/tulvex_app.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/form_entries.h"
#include "support/sample_signature.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: sample_declaration OUT.jpeg [SIGNATURE]\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QTemporaryDir home;
    tulvex::testing::FakeDialogs dialogs;
    tulvex::testing::FakeShell shell;
    tulvex::AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = tulvex::AppPaths::for_home(home.path());
    services.kept_ready_browser = false;
    const QString drawn = QDir(home.path()).filePath(QStringLiteral("scan_20260305_101500.jpg"));
    tulvex::testing::write_sample_signature(drawn);

    QWidget root;
    tulvex::TulvexApp app(&root, services);
    dialogs.file_answers.enqueue(argc == 3 ? QString::fromLocal8Bit(argv[2]) : drawn);
    app.card().choose_file();
    while (app.card().pictures_pending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    dialogs.shown.clear();
    tulvex::form::Customer customer = tulvex::testing::sample_customer();
    customer.residence = QStringLiteral("ग्राम क्षेत्रपाल, तहसील सदर, ज़िला प्रयागराज");
    tulvex::testing::fill_form(&root, customer);
    app.form().set_embed_signature(true);
    app.generation().start();
    while (app.generation().generating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    for (const auto& box : dialogs.shown)
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));

    const QStringList made = QDir(services.paths.cert_dir).entryList({QStringLiteral("*.jpeg")}, QDir::Files);
    if (made.size() != 1)
        return 1;
    QFile::remove(QString::fromLocal8Bit(argv[1]));
    return QFile::copy(QDir(services.paths.cert_dir).filePath(made.front()), QString::fromLocal8Bit(argv[1]))
               ? 0
               : 1;
}
