// Renders the main window with a sample customer into a PNG, headless:
//   QT_QPA_PLATFORM=offscreen screenshot_main_window OUT.png [--with-signature]
// With --with-signature a drawn signature is put in the signature folder first, so the card shows it.
// Uses a throw-away home folder, so the operator's real settings are never touched.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "app/tulvex_app.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"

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
        // A handwritten-looking stroke on slightly grey paper.
        QImage scan(900, 260, QImage::Format_RGB888);
        scan.fill(QColor(238, 238, 236));
        QPainter painter(&scan);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 30, 90), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath stroke(QPointF(60, 170));
        stroke.cubicTo(120, 40, 170, 230, 230, 120);
        stroke.cubicTo(280, 30, 320, 200, 380, 140);
        stroke.cubicTo(430, 90, 470, 190, 540, 130);
        stroke.cubicTo(600, 80, 660, 170, 720, 150);
        stroke.moveTo(150, 200);
        stroke.cubicTo(350, 215, 600, 205, 840, 185);
        painter.drawPath(stroke);
        painter.end();
        QDir().mkpath(services.paths.sign_dir);
        scan.save(QDir(services.paths.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg")), "JPEG", 92);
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
