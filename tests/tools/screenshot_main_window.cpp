// Renders the main window with a sample customer into a PNG, headless:
//   QT_QPA_PLATFORM=offscreen screenshot_main_window OUT.png [--with-signature]
// With --with-signature a drawn signature is put in the signature folder first, so the card shows it.
// Uses a throw-away home folder, so the operator's real settings are never touched.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "app/tulvex_app.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/sample_signature.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: screenshot_main_window OUT.png [--with-signature]\n", stderr);
        return 2;
    }
    const bool with_signature = argc > 2 && std::strcmp(argv[2], "--with-signature") == 0;
    QApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;

    tulvex::testing::FakeDialogs dialogs;
    tulvex::testing::FakeShell shell;
    tulvex::AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = tulvex::AppPaths::for_home(home.path());

    if (with_signature) {
        tulvex::testing::write_sample_signature(
            QDir(services.paths.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg")));
    }

    QWidget root;
    tulvex::TulvexApp app(&root, std::move(services));
    app.name_var.set(QStringLiteral("सुनीता देवी"));
    app.father_or_husband_name_var.set(QStringLiteral("श्री रामकृष्ण प्रसाद"));
    app.age_var.set(QStringLiteral("42"));
    app.occupation_var.set(QStringLiteral("गृहिणी"));
    app.residence_var.set(QStringLiteral("ग्राम क्षेत्रपाल, तहसील सदर, ज़िला प्रयागराज"));
    app.place_var.set(QStringLiteral("प्रयागराज"));
    root.show();
    // Let the start-up refresh of the signature thumbnail run.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return root.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
