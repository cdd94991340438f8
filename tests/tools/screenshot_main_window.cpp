// Renders the main window with a sample customer into a PNG, headless:
//   QT_QPA_PLATFORM=offscreen screenshot_main_window OUT.png [--with-signature | --history | --about |
//   --settings | --first-run | --preview [DECLARATION.jpeg] | --documents | --documents-photo] [--kind ID]
//   [--whole-screen] [--typing NAME [--view-picture VIEW.png]]
// With --with-signature a drawn signature is put in the signature folder first, so the card shows it;
// --history, --about, --settings and --first-run render those windows instead, the history with
// sample records; --documents renders the documents window with two photographed pages of a ration
// card and a phone photo added, the first page shown as it will be saved, --documents-photo the same
// with the phone photo chosen as the applicant's photograph; --kind chooses that shipped letter kind
// and fills its fields; --typing types NAME into the name field and waits for its live letter, the
// keyboard left in the field (and saves the live letter's picture as the operator sees it to VIEW.png).
// Uses a throw-away home folder, so the operator's real settings are never touched.

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

#include "app/tulvex_app.h"
#include "control/generation.h"
#include "control/live_letter.h"
#include "gui/documents_window.h"
#include "gui/letter_view.h"
#include "gui/preview_window.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "store/history_store.h"
#include "support/document_photo.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/sample_signature.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: screenshot_main_window OUT.png [--with-signature]\n", stderr);
        return 2;
    }
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool with_signature = mode == QStringLiteral("--with-signature");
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
    // The day its customer and files are dated, whatever the clock says.
    services.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(18, 0)); };

    if (with_signature) {
        tulvex::testing::write_sample_signature(
            QDir(services.paths.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg")));
    }

    // Set up already, so the first-run settings window does not open over the picture.
    tulvex::store::Json settings = tulvex::store::Json::object();
    settings["first_setup_complete"] = mode != QStringLiteral("--first-run");
    if (mode == QStringLiteral("--settings")) {
        settings["scanner_driver"] = "wia";
        settings["scanner_device"] = "Brother DCP-B7640DW";
    }
    tulvex::store::write_json_file(services.paths.settings_file, settings);
    if (mode == QStringLiteral("--history")) {
        const char* names[] = {"सुनीता देवी", "Ramesh Kumar Yadav", "मोहम्मद आरिफ़", "गीता", "Anita Singh"};
        const char* kinds[] = {"", "income", "", "caste", "residence"};
        tulvex::store::Json list = tulvex::store::Json::array();
        for (int i = 0; i < 5; ++i) {
            const QString name = QString::fromUtf8(names[i]);
            list.push_back(tulvex::store::make_history_entry(
                QStringLiteral("0%1-03-2026 1%2:2%3").arg(i + 1).arg(i).arg(i), name,
                QStringLiteral("05-03-2026"),
                QDir(services.paths.cert_dir)
                    .filePath(QStringLiteral("%1_4%2_05-03-2026_31%3.jpeg").arg(name).arg(i).arg(i)),
                52000 + 3000 * i, QString::fromLatin1(kinds[i])));
        }
        tulvex::store::save_history(list, services.paths.history_file, services.now().date());
    }

    QWidget root;
    tulvex::TulvexApp app(&root, std::move(services));
    tulvex::form::Customer customer = tulvex::testing::sample_customer();
    customer.father_or_husband_name = QStringLiteral("श्री रामकृष्ण प्रसाद");
    customer.residence = QStringLiteral("ग्राम क्षेत्रपाल, तहसील सदर, ज़िला प्रयागराज");
    // The date stays today's, as a fresh start shows it.
    customer.date = tulvex::testing::field_text(&root, tulvex::form::Field::Date);
    tulvex::testing::fill_form(&root, customer);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--kind"));
        at > 0 && at + 1 < arguments.size()) {
        if (!tulvex::testing::choose_kind(&root, arguments[at + 1]))
            return 2;
        tulvex::testing::fill_extras(&root, tulvex::testing::sample_extras(arguments[at + 1]));
    }
    root.show();
    // Let the start-up refresh of the signature thumbnail run.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The live letter is made once the browser is ready: the picture shows it (or why there is
    // none, which comes as soon).
    const auto wait_for_letter = [&app](int made_before) {
        QDeadlineTimer letter_deadline(60000);
        while (app.live_letter().enabled() && !letter_deadline.hasExpired() &&
               (app.live_letter().made() <= made_before || !app.live_letter().idle()))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    wait_for_letter(0);
    // While typing: the name typed anew, the keyboard still in it.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--typing"));
        at > 0 && at + 1 < arguments.size()) {
        QLineEdit* name = tulvex::testing::field_entry(&root, tulvex::form::Field::Name);
        root.activateWindow();
        name->setFocus(Qt::OtherFocusReason);
        const int made = app.live_letter().made();
        name->setText(arguments[at + 1]);
        wait_for_letter(made);
        QApplication::processEvents();
        if (const qsizetype view_at = arguments.indexOf(QStringLiteral("--view-picture"));
            view_at > 0 && view_at + 1 < arguments.size()) {
            auto* view = root.findChild<tulvex::gui::LetterView*>();
            if (view == nullptr || !view->shown_picture().save(arguments[view_at + 1], "PNG"))
                return 1;
        }
    }
    QWidget* shot = &root;
    if (mode == QStringLiteral("--preview")) {
        // A declaration saved deep in a folder with long Hindi names: the whole path must show.
        QString folder = QDir(home.path()).filePath(QStringLiteral("Desktop/certificates"));
        for (const char* part : {"ग्राम पंचायत क्षेत्रपाल", "जन सेवा केंद्र प्रयागराज", "मार्च 2026 के घोषणा-पत्र"})
            folder = QDir(folder).filePath(QString::fromUtf8(part));
        const QString jpeg = QDir(folder).filePath(QStringLiteral("सुनीता_देवी_42_05-03-2026_317.jpeg"));
        QImage page(792, 1039, QImage::Format_RGB888);
        page.fill(Qt::white);
        if (argc > 3)
            page.load(QString::fromLocal8Bit(argv[3]));
        if (!QDir().mkpath(folder) || !page.save(jpeg, "JPEG", 80))
            return 1;
        shot = app.generation().show_preview(jpeg, folder, QFileInfo(jpeg).size());
        QApplication::processEvents();
    }
    if (mode == QStringLiteral("--documents") || mode == QStringLiteral("--documents-photo")) {
        const QString folder = QDir(home.path()).filePath(QStringLiteral("Pictures"));
        const QImage card = tulvex::testing::printed_page();
        tulvex::testing::PhotoLook second;
        second.tilt_degrees = -2.0;
        second.seed = 11;
        const struct {
            const char* name;
            QByteArray bytes;
        } pictures[] = {
            {"राशन_कार्ड_पन्ना_1.jpg", tulvex::testing::photographed(card)},
            {"राशन_कार्ड_पन्ना_2.jpg", tulvex::testing::photographed(card, second)},
            {"IMG_20260305_101500.jpg", tulvex::testing::phone_photo(1200, 1600)},
        };
        QStringList files;
        for (const auto& picture : pictures) {
            files << QDir(folder).filePath(QString::fromUtf8(picture.name));
            if (!tulvex::testing::write_bytes(files.back(), picture.bytes))
                return 1;
        }
        dialogs.files_answers.enqueue(files);
        tulvex::gui::DocumentsWindow* window = app.open_documents_window();
        window->findChild<QPushButton*>(QStringLiteral("add_pictures_button"))->click();
        const auto* saved = window->findChild<QLabel*>(QStringLiteral("saved_picture"));
        const auto shown = [&] {
            QDeadlineTimer deadline(120000);
            while (!deadline.hasExpired() && (static_cast<qsizetype>(window->pages().size()) < files.size() ||
                                              saved->pixmap().isNull()))
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            return !saved->pixmap().isNull();
        };
        window->findChild<QListWidget*>(QStringLiteral("pages_list"))->setCurrentRow(0);
        if (!shown())
            return 1;
        if (mode == QStringLiteral("--documents-photo")) {
            window->findChild<QListWidget*>(QStringLiteral("pages_list"))->setCurrentRow(2);
            window->findChild<QRadioButton*>(QStringLiteral("use_photo"))->click();
            if (!shown())
                return 1;
        }
        QApplication::processEvents();
        shot = window;
    }
    if (mode == QStringLiteral("--history") || mode == QStringLiteral("--about") ||
        mode == QStringLiteral("--settings") || mode == QStringLiteral("--first-run")) {
        const QWidgetList before = QApplication::topLevelWidgets();
        if (mode == QStringLiteral("--history"))
            app.open_history_window();
        else if (mode == QStringLiteral("--about"))
            app.open_about_window();
        else
            app.open_settings_window(mode == QStringLiteral("--first-run"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                shot = w;
        QApplication::processEvents();
    }
    // The whole screen with the windows on it, to show how they fit (a real display, as Xvfb).
    if (QCoreApplication::arguments().contains(QStringLiteral("--whole-screen"))) {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() &&
               (shot->windowHandle() == nullptr || !shot->windowHandle()->isExposed()))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")
                   ? 0
                   : 1;
    }
    return shot->grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
