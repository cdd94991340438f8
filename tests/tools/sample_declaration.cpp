// Generates one real declaration through the installed browser, headless, and copies it to the
// given path:
//   QT_QPA_PLATFORM=offscreen sample_declaration OUT.jpeg [SIGNATURE] [--kind ID] [--relation WORD]
//                                               [--late-father]
// with a drawn signature, or the given signature picture chosen as an operator would (a phone
// photo, a cut-out PNG); with --kind, a letter of that shipped kind with sample values; with
// --relation (पुत्र, पुत्री or पत्नी), in that person's grammar (a wife's relative her late husband,
// her father given where the kind asks); with --late-father, the father named is marked स्व.
// (hers where the kind asks for it, else the relative). Uses a throw-away home folder, so the
// operator's real files are never touched.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include "app/tulvex_app.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/signature_card.h"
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
    const auto option = [&arguments](const char* name) {
        QString value;
        if (const qsizetype at = arguments.indexOf(QLatin1String(name));
            at > 0 && at + 1 < arguments.size()) {
            value = arguments[at + 1];
            arguments.remove(at, 2);
        }
        return value;
    };
    const QString kind = option("--kind");
    const QString relation = option("--relation");
    const bool late_father = arguments.removeAll(QStringLiteral("--late-father")) > 0;
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fputs(
            "usage: sample_declaration OUT.jpeg [SIGNATURE] [--kind ID] [--relation WORD] [--late-father]\n",
            stderr);
        return 2;
    }
    QTemporaryDir home;
    tulvex::testing::FakeDialogs dialogs;
    tulvex::testing::FakeShell shell;
    tulvex::AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = tulvex::AppPaths::for_home(home.path());
    // The day its customer and files are dated, whatever the clock says.
    services.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 15)); };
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
    const bool wife = relation == QStringLiteral("पत्नी");
    if (wife)
        customer.father_or_husband_name = QStringLiteral("स्व. रामशंकर सिंह");
    else if (late_father)
        customer.father_or_husband_name = QStringLiteral("स्व. ") + customer.father_or_husband_name;
    tulvex::testing::fill_form(&root, customer);
    app.form().variable(tulvex::form::Field::Relation).set(relation);
    if (!kind.isEmpty()) {
        if (!tulvex::testing::choose_kind(&root, kind))
            return 2;
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(kind);
        extras.insert(QStringLiteral("father_name"),
                      wife && late_father ? QStringLiteral("स्व. रामदेव वर्मा") : QStringLiteral("रामदेव वर्मा"));
        tulvex::testing::fill_extras(&root, extras);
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
