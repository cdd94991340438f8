// Generates one real declaration through the installed browser, headless, and copies it to the
// given path:
//   QT_QPA_PLATFORM=offscreen sample_declaration OUT.jpeg [SIGNATURE] [--kind ID]
// with a drawn signature, or the given signature picture chosen as an operator would (a phone
// photo, a cut-out PNG); with --kind, a letter of that shipped kind with sample values. Uses a throw-away
// home folder, so the operator's real files are never touched.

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
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    QString kind;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--kind"));
        at > 0 && at + 1 < arguments.size()) {
        kind = arguments[at + 1];
        arguments.remove(at, 2);
    }
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fputs("usage: sample_declaration OUT.jpeg [SIGNATURE] [--kind ID]\n", stderr);
        return 2;
    }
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
    dialogs.file_answers.enqueue(arguments.size() == 3 ? arguments[2] : drawn);
    app.card().choose_file();
    while (app.card().pictures_pending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    dialogs.shown.clear();
    tulvex::form::Customer customer = tulvex::testing::sample_customer();
    customer.residence = QStringLiteral("ग्राम क्षेत्रपाल, तहसील सदर, ज़िला प्रयागराज");
    tulvex::testing::fill_form(&root, customer);
    if (!kind.isEmpty()) {
        if (!tulvex::testing::choose_kind(&root, kind))
            return 2;
        tulvex::testing::fill_extras(&root, tulvex::testing::sample_extras(kind));
    }
    app.form().set_embed_signature(true);
    app.generation().start();
    while (app.generation().generating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    for (const auto& box : dialogs.shown)
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));

    const QStringList made = QDir(services.paths.cert_dir).entryList({QStringLiteral("*.jpeg")}, QDir::Files);
    if (made.size() != 1)
        return 1;
    QFile::remove(arguments[1]);
    return QFile::copy(QDir(services.paths.cert_dir).filePath(made.front()), arguments[1]) ? 0 : 1;
}
