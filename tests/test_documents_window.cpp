// The documents window: pictures added from files or scanned (the scanner console's stand-in), each
// page shown as it will be saved, what it is for chosen, the files saved for the customer in the
// form with their history records and previews, and bad pictures told; the window's buttons and
// its background results, which apply only while what they were for is still there.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "app/tulvex_app.h"
#include "gui/crop_view.h"
#include "gui/documents_window.h"
#include "gui/preview_window.h"
#include "gui/wrapping_label.h"
#include "store/history_store.h"
#include "store/json_file.h"
#include "support/app_fixture.h"
#include "support/document_photo.h"
#include "support/fake_dialogs.h"
#include "support/files.h"
#include "support/sample_signature.h"
#include "words/explain.h"
#include "words/words.h"

using tulvex::form::Field;
using tulvex::gui::DocumentsButtons;
using tulvex::gui::DocumentsTask;
using tulvex::gui::DocumentsWindow;
using tulvex::imaging::Box;
using tulvex::store::Json;
using tulvex::testing::write_bytes;

// QVariant can carry these three types only once they are declared to the meta-type system: the
// button states travel through a test table, the crop box through a table and a recorded signal,
// and the wanted look through a recorded signal. The declarations stand at global scope, ahead of
// the first use.
Q_DECLARE_METATYPE(DocumentsButtons)
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(tulvex::gui::SavedLook)

namespace {

// The clock handed to the app in start(). The expected file names end in 03-01-2027 because of
// this date, so changing it means changing them too.
const QDateTime kNow(QDate(2027, 1, 3), QTime(10, 30));
// Milliseconds, so five minutes. It is a ceiling and not a delay: the waits that use it return as
// soon as the save has ended.
constexpr int kSaveWait = 300000;

// The format is Qt's own name for it, such as "PNG" or "JPEG". The buffer writes straight into the
// array, so nothing has to be copied out afterwards.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pictures a test adds, made once: drawing and noising a phone photo takes a second.
const QByteArray& page_photo()
{
    // Built at the first call and kept until the program ends, so later rows reuse the same bytes.
    // Callers get a reference to the shared array and take copies of it, as the row that needs
    // only its first half does.
    static const QByteArray photo = tulvex::testing::photographed(tulvex::testing::printed_page());
    return photo;
}

const QByteArray& second_page_photo()
{
    // The same printed page under another tilt and noise seed, so that a test with two pages adds
    // two different pictures. Look settings not set here keep their defaults.
    static const QByteArray photo = [] {
        tulvex::testing::PhotoLook look;
        look.tilt_degrees = -1.5;
        look.seed = 19;
        return tulvex::testing::photographed(tulvex::testing::printed_page(), look);
    }();
    return photo;
}

// Red on the left half, blue on the right: where a photograph's crop lies shows in the file.
QByteArray halves()
{
    // The colours meet at x = 1000, so a crop whose left edge is below 1000 has red in it and one
    // from 1000 on is all blue. PNG is lossless, which keeps that edge sharp in the source;
    // painting is ended before the picture is encoded.
    QImage picture(2000, 1000, QImage::Format_RGB888);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1000, 1000, QColor(200, 30, 30));
    painter.fillRect(1000, 0, 1000, 1000, QColor(30, 40, 200));
    painter.end();
    return encoded(picture, "PNG");
}

// Previews are top-level windows and not children of the documents window, so they are looked up
// through the application. Hidden ones are left out, and the pointers returned stay owned by
// whoever owns the windows.
QList<QWidget*> shown_previews()
{
    QList<QWidget*> previews;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("preview_window") && window->isVisible())
            previews << window;
    return previews;
}

}  // namespace

// Drives the real window through its widgets, found by object name, and then checks three places:
// what the window says, which dialogs the fake recorded, and what lies on disk. Qt Test calls
// init() before and cleanup() after each test function, and again for each row of its table, so no
// row sees another's files, history or settings.
class TestDocumentsWindow : public tulvex::testing::AppFixture {
    Q_OBJECT

    QString exe_;

    // Kept apart from the "in" folder that holds the source pictures, so that a listing of this
    // one shows just what the saves made.
    QString out_dir() const { return QDir(home_->path()).filePath(QStringLiteral("out")); }
    QString in(const QString& name) const
    {
        return QDir(home_->path()).filePath(QStringLiteral("in/") + name);
    }

    // Set up, saving into a folder of its own, the scanner stand-in chosen; `extra` over that.
    void start(const Json& extra = Json::object())
    {
        // The settings file must be on disk before create_app() runs, so that the app starts from
        // it. The extra settings are applied last and so win over the same key set here; a key
        // such as upload_presets is handed over whole.
        Json settings = Json::object();
        settings["first_setup_complete"] = true;
        settings["output_dir"] = out_dir().toStdString();
        settings["scanner_exe"] = exe_.toStdString();
        settings["scanner_device"] = "Brother DCP-B7640DW";
        settings.update(extra);
        QVERIFY(write_bytes(paths_.settings_file, tulvex::store::to_file_bytes(settings)));
        tulvex::AppServices services = base_services();
        services.now = [] { return kNow; };
        // Longer than any wait below: a scan ends by its stop, never by its time-out.
        services.scan_timeout_ms = 600000;
        // The form exists only once the app is created, so the customer's name is filled in after
        // it. This name comes back in the expected file names with its space turned into an
        // underscore.
        create_app(std::move(services));
        set_field(Field::Name, QStringLiteral("सुनीता देवी"));
    }

    void scan_as(const QByteArray& behaviour)
    {
        QVERIFY(
            write_bytes(QDir(QFileInfo(exe_).path()).filePath(QStringLiteral("standin.scan")), behaviour));
    }

    // Returns null when no child has that name, and the callers use the result without a check, so
    // an object name changed in the window has to change in the tests as well.
    static QPushButton* button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QListWidget* list(QWidget* window)
    {
        return window->findChild<QListWidget*>(QStringLiteral("pages_list"));
    }
    static QLabel* note(QWidget* window) { return window->findChild<QLabel*>(QStringLiteral("saved_note")); }

    // Adds the files as the operator chooses them, and waits until each is read or refused.
    void add(DocumentsWindow* window, const QStringList& files)
    {
        // The answer is queued before the click because the click itself opens the file dialog,
        // which takes it. Each use leaves one "open_files" entry in dialogs_.shown, which is why
        // tests that add pictures find the first message box at index 1 and count it as the second
        // dialog.
        dialogs_.files_answers.enqueue(files);
        button(window, "add_pictures_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Reading), 120000);
    }

    // Waits until the selected page is shown as it will be saved (or why it cannot be).
    static void wait_for_look(DocumentsWindow* window)
    {
        // This watches the note's text and nothing else. With no page in the window the note says
        // something different and the wait ends at once, so call it after a page is added and its
        // use chosen. The timed macro keeps the event loop running, which lets background results
        // arrive.
        QTRY_VERIFY_WITH_TIMEOUT(note(window)->text() != tulvex::words::page_being_made(), 120000);
    }

    // The name is the object name of one of the three radio buttons: use_document, use_photo or
    // use_signature. A real click is used, so the window reacts as it does to the operator.
    static void choose(DocumentsWindow* window, const char* use)
    {
        window->findChild<QRadioButton*>(QString::fromLatin1(use))->click();
    }

    static void save_and_wait(DocumentsWindow* window)
    {
        // The same button stops a save while one is running, so it is pressed once here. The wait
        // ends whether the save succeeded, failed or was refused; the caller has to check which it
        // was.
        button(window, "save_uploads_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Saving), kSaveWait);
    }

    // Sorted by name, so lists compared with this must be in that order. A folder that does not
    // exist gives an empty list, so a test that expects no file passes whether or not the folder
    // was made.
    QStringList written() const
    {
        return QDir(out_dir()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void init()
    {
        QVERIFY(fresh_home());
        exe_ = install_in_home(QStringLiteral(NAPS2_STAND_IN), QStringLiteral("naps2/NAPS2.Console"));
        QVERIFY(!exe_.isEmpty());
    }

    // Qt Test calls this after a failed test too, so an app left open by an early return does not
    // reach the next row.
    void cleanup() { close_app(); }

    void opens_from_the_main_window_for_the_customer_in_the_form()
    {
        start();
        named<QPushButton>("documents_button")->click();
        // The cast gives null both when no such window is shown and when it is of another class,
        // and the check below catches either.
        auto* window =
            qobject_cast<DocumentsWindow*>(tulvex::testing::shown_window(QStringLiteral("documents_window")));
        QVERIFY(window != nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("दस्तावेज़ (Documents)"));
        auto* customer = window->findChild<QLabel*>(QStringLiteral("documents_customer"));
        QCOMPARE(customer->text(), tulvex::words::documents_for(QStringLiteral("सुनीता देवी")));
        // The name as the letter writes it, and as the form holds it now.
        set_field(Field::Name, QStringLiteral("श्रीमती कमला देवी"));
        QCOMPARE(customer->text(), tulvex::words::documents_for(QStringLiteral("कमला देवी")));
        // An empty name must bring up a text of its own, not the usual line with a gap where the
        // name should be.
        set_field(Field::Name, QString());
        QCOMPARE(customer->text(), tulvex::words::documents_no_name());
        // One window: asked again, the open one comes forward.
        QCOMPARE(app_->open_documents_window(), window);
        // With no page added, the note says so and there is nothing to save.
        QCOMPARE(note(window)->text(), tulvex::words::no_pages_yet());
        QVERIFY(!button(window, "save_uploads_button")->isEnabled());
    }

    void buttons_follow_the_tasks_data()
    {
        // A bit mask with one bit for each running task, so that a row can have several tasks at
        // once; 0 means idle.
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("has_pages");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<DocumentsButtons>("expected");
        // The enumerator's value is used as the bit's position: a task numbered 2 would be 1 << 2
        // = 4. The window must count its bits the same way for these rows to mean what their names
        // say.
        const int saving = 1 << int(DocumentsTask::Saving);
        const int scanning = 1 << int(DocumentsTask::Scanning);
        const int reading = 1 << int(DocumentsTask::Reading);
        const QString scan = tulvex::words::scan_page(), save = tulvex::words::save_uploads(),
                      cancel = tulvex::words::cancel();
        // The expected values are given by position, so they depend on the field order of
        // DocumentsButtons. With no page there is nothing to edit or save, but pictures can be
        // added or scanned, and what they are for can be chosen beforehand, as later tests do.
        QTest::newRow("nothing yet") << 0 << false << false
                                     << DocumentsButtons{true, true, scan, false, true, false, save};
        QTest::newRow("pages, one selected")
            << 0 << true << true << DocumentsButtons{true, true, scan, true, true, true, save};
        // A page still coming would be left out of the files.
        QTest::newRow("a picture being read")
            << reading << true << true << DocumentsButtons{true, true, scan, true, true, false, save};
        // The scan button becomes the way to stop the scan, so it stays enabled under another
        // text. Pictures can still be added from files meanwhile, while saving waits until the
        // scanned page is in.
        QTest::newRow("scanning") << scanning << true << true
                                  << DocumentsButtons{true, true, cancel, true, true, false, save};
        // The pages and choices the files are made from stay as they are; save stops.
        QTest::newRow("saving") << saving << true << true
                                << DocumentsButtons{false, false, scan, false, false, true, cancel};
    }

    void buttons_follow_the_tasks()
    {
        QFETCH(int, tasks);
        QFETCH(bool, has_pages);
        QFETCH(bool, selected);
        QFETCH(DocumentsButtons, expected);
        // The rule is a static function of its three arguments, so this test needs neither an app
        // nor a window. The mask is passed in eight bits, so a task whose bit lay above the eighth
        // would be lost here.
        const DocumentsButtons look =
            DocumentsWindow::buttons_for(static_cast<std::uint8_t>(tasks), has_pages, selected);
        // Compared field by field, so that a failure names the button or text that is wrong.
        QCOMPARE(look.add_enabled, expected.add_enabled);
        QCOMPARE(look.scan_enabled, expected.scan_enabled);
        QCOMPARE(look.scan_text, expected.scan_text);
        QCOMPARE(look.edit_enabled, expected.edit_enabled);
        QCOMPARE(look.choose_enabled, expected.choose_enabled);
        QCOMPARE(look.save_enabled, expected.save_enabled);
        QCOMPARE(look.save_text, expected.save_text);
    }

    void each_purpose_is_saved_named_recorded_and_previewed_data()
    {
        // File names without their extension. Their order is the order in which the files are
        // picked, and so the order of the pages and the numbers in the names of the files saved.
        QTest::addColumn<QStringList>("pictures");  // page, page2, photo, signature
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("upload");
        // A file name is built from the customer's name, what the file is for, a page number and
        // the date. Pages saved as JPEGs are numbered even when there is one; the PDF, the
        // photograph and the signature have no number. The names of a row must be in sorted order,
        // and also in the order of the history records, since both are matched by position.
        QTest::newRow("a document page")
            << QStringList{QStringLiteral("page")} << QStringLiteral("use_document") << false
            << QStringList{QStringLiteral("सुनीता_देवी_document_1_03-01-2027.jpeg")}
            << QStringLiteral("document");
        QTest::newRow("two pages, a JPEG each")
            << QStringList{QStringLiteral("page"), QStringLiteral("page2")} << QStringLiteral("use_document")
            << false
            << QStringList{QStringLiteral("सुनीता_देवी_document_1_03-01-2027.jpeg"),
                           QStringLiteral("सुनीता_देवी_document_2_03-01-2027.jpeg")}
            << QStringLiteral("document");
        QTest::newRow("two pages as one PDF")
            << QStringList{QStringLiteral("page"), QStringLiteral("page2")} << QStringLiteral("use_document")
            << true << QStringList{QStringLiteral("सुनीता_देवी_document_03-01-2027.pdf")}
            << QStringLiteral("document");
        QTest::newRow("the applicant's photograph")
            << QStringList{QStringLiteral("photo")} << QStringLiteral("use_photo") << false
            << QStringList{QStringLiteral("सुनीता_देवी_photo_03-01-2027.jpeg")} << QStringLiteral("photo");
        QTest::newRow("the applicant's signature")
            << QStringList{QStringLiteral("signature")} << QStringLiteral("use_signature") << false
            << QStringList{QStringLiteral("सुनीता_देवी_signature_03-01-2027.jpeg")}
            << QStringLiteral("signature");
    }

    void each_purpose_is_saved_named_recorded_and_previewed()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QString, use);
        QFETCH(bool, pdf);
        QFETCH(QStringList, names);
        QFETCH(QString, upload);
        start();
        QStringList files;
        // Two names stand for the prepared page photos and "signature" for a sample that its
        // helper writes itself; another name gets a plain phone photo of 1200 x 1600.
        for (const QString& picture : pictures) {
            files << in(picture + QStringLiteral(".jpg"));
            if (picture == QStringLiteral("signature"))
                QVERIFY(tulvex::testing::write_sample_signature(files.back()));
            else
                QVERIFY(write_bytes(files.back(), picture == QStringLiteral("page") ? page_photo()
                                                  : picture == QStringLiteral("page2")
                                                      ? second_page_photo()
                                                      : tulvex::testing::phone_photo(1200, 1600)));
        }
        DocumentsWindow* window = app_->open_documents_window();
        add(window, files);
        // One dialog so far, the one that asked for the files, and it belongs to the documents
        // window and not to the main one.
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("open_files"));
        QCOMPARE(dialogs_.shown[0].owner, window);
        QCOMPARE(list(window)->count(), files.size());
        QCOMPARE(list(window)->item(0)->text(), QStringLiteral("1. ") + QFileInfo(files[0]).fileName());
        choose(window, qPrintable(use));
        if (pdf)
            window->findChild<QCheckBox*>(QStringLiteral("one_pdf_check"))->setChecked(true);
        wait_for_look(window);
        // The page as it will be saved, and what it will be saved as.
        const QPixmap look = window->findChild<QLabel*>(QStringLiteral("saved_picture"))->pixmap();
        // An empty picture here would mean that the look was refused and the note gives a reason,
        // so the sizes below would say little.
        QVERIFY(!look.isNull());
        // A default preset, as the settings written by start() name no other. The picture's size
        // is compared with its fields and the note with plain numbers, so a changed default shows
        // up as a failure here.
        const tulvex::store::UploadPreset preset;
        if (use == QStringLiteral("use_photo")) {
            QCOMPARE(look.size(), QSize(preset.photo_width, preset.photo_height));
            QCOMPARE(note(window)->text(), tulvex::words::saved_as_photo(200, 230, 20, 50));
        } else if (use == QStringLiteral("use_document")) {
            QCOMPARE(note(window)->text(),
                     pdf ? tulvex::words::saved_as_pdf(95) : tulvex::words::saved_as_jpeg(95));
        }

        // Pressed directly and not through save_and_wait(), because the state during the save is
        // checked first. The event loop does not run between the click and those checks, so the
        // click itself must have marked the save as running.
        button(window, "save_uploads_button")->click();
        // While it saves, what it saves from stays as it is.
        QVERIFY(window->activity().busy(DocumentsTask::Saving));
        QVERIFY(!button(window, "add_pictures_button")->isEnabled());
        QCOMPARE(button(window, "save_uploads_button")->text(), tulvex::words::cancel());
        QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Saving), kSaveWait);

        // The whole folder is compared, so a leftover temporary file or an extra page fails the
        // test as much as a missing one.
        QCOMPARE(written(), names);
        QCOMPARE(window->activity().status(), tulvex::words::uploads_saved(names.size()));
        // Still just the file dialog: a save that goes well opens no message box. If one did open,
        // its text is printed as the reason for the failure.
        QVERIFY2(dialogs_.shown.size() == 1, qPrintable(dialogs_.shown.back().text));
        const std::vector<tulvex::store::HistoryRow> rows =
            tulvex::store::load_history_rows(paths_.history_file);
        // One record for each file and not for each page: the two pages saved as one PDF make a
        // single record.
        QCOMPARE(rows.size(), std::size_t(names.size()));
        // Keyed by the path each preview shows, since top-level windows come in no promised order.
        // Two previews of one file would share a key, so the count below falls short if another
        // file was left without its own.
        QMap<QString, QWidget*> previews;
        for (QWidget* preview : shown_previews())
            previews.insert(
                preview->findChild<tulvex::gui::WrappingLabel*>(QStringLiteral("preview_path"))->text(),
                preview);
        QCOMPARE(previews.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString path = QDir(out_dir()).filePath(names[i]);
            const QByteArray bytes = tulvex::testing::read_bytes(path);
            QCOMPARE(rows[static_cast<std::size_t>(i)].upload, upload);
            QCOMPARE(rows[static_cast<std::size_t>(i)].name, QStringLiteral("सुनीता देवी"));
            // Both sides are brought to the platform's separators, because on Windows one may hold
            // slashes and the other backslashes.
            QCOMPARE(QDir::toNativeSeparators(rows[static_cast<std::size_t>(i)].path),
                     QDir::toNativeSeparators(path));
            if (upload == QStringLiteral("photo")) {
                // The photograph has a lower limit as well as an upper one: 20 to 50 KB, that is
                // 20480 to 51200 bytes. The size is taken from the file on disk, which is what the
                // customer will upload.
                QVERIFY(bytes.size() >= 20 * 1024 && bytes.size() <= 50 * 1024);
                QCOMPARE(QImage::fromData(bytes).size(), QSize(200, 230));
            } else if (upload == QStringLiteral("signature")) {
                QVERIFY(bytes.size() <= 20 * 1024);
            } else {
                // 97280 is 95 x 1024, the same 95 KB that the note and the headline tell the
                // operator.
                QVERIFY2(bytes.size() <= 97280, qPrintable(QString::number(bytes.size())));
            }
            // Each file in a preview of its own, told as what it is.
            const QWidget* preview = previews.value(QDir::toNativeSeparators(path));
            QVERIFY2(preview != nullptr, qPrintable(path));
            QCOMPARE(preview->windowTitle(), tulvex::words::upload_preview_title());
            const QString headline = preview->findChild<QLabel*>(QStringLiteral("headline"))->text();
            // Whole kilobytes, rounded down: a file of 50000 bytes counts as 48. The headline has
            // to round the same way, or the texts differ by one.
            const qint64 kb = bytes.size() / 1024;
            if (upload == QStringLiteral("photo"))
                QCOMPARE(headline, tulvex::words::photo_ready(kb, 20, 50));
            else
                QCOMPARE(headline,
                         tulvex::words::upload_ready(tulvex::words::upload_title(upload), kb,
                                                     upload == QStringLiteral("signature") ? 20 : 95));
            // The table's one PDF has two pages, hence the 2. Its preview tells of the file in
            // words, where the JPEGs get a picture. A further PDF row with another page count
            // would need the number taken from the row.
            if (pdf) {
                QVERIFY(bytes.startsWith("%PDF"));
                QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("picture_name"))->text(),
                         tulvex::words::pdf_note(2));
            } else {
                QVERIFY(preview->findChild<QLabel*>(QStringLiteral("picture")) != nullptr);
            }
        }
    }

    void bad_pictures_are_told_and_make_no_file_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QByteArray>("presets");  // upload_presets in the settings; empty: none
        QTest::addColumn<bool>("added");  // the page is listed, its trouble told on it and by the save
        QTest::addColumn<QString>("told");
        // This decodes without trouble, so the page is listed; it fails later, when a file is to
        // be made from it. The rows where `added` is false fail earlier, while the picture is
        // being read.
        QImage one(1, 1, QImage::Format_RGB888);
        one.fill(Qt::white);
        // An even, slightly grey paper tone and not pure white, so the signature search meets
        // something like real paper and must still find no ink on it.
        QImage paper(1200, 800, QImage::Format_RGB888);
        paper.fill(QColor(236, 234, 228));
        const QString document = QStringLiteral("use_document");
        QTest::newRow("not an image")
            << QStringLiteral("notes.jpg") << QByteArray("Ration card of Sunita Devi\n") << document
            << QByteArray() << false << tulvex::words::upload_not_a_picture();
        // The start of the JPEG is intact and its data breaks off, so it must be told as damaged
        // and not as something that is no picture at all.
        QTest::newRow("truncated") << QStringLiteral("cut.jpg") << page_photo().left(page_photo().size() / 2)
                                   << document << QByteArray() << false << tulvex::words::upload_damaged();
        QTest::newRow("a PDF given as a picture")
            << QStringLiteral("card.jpg")
            << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n") << document
            << QByteArray() << false << tulvex::words::upload_pdf_given();
        // 10000 x 7000 is 70 million pixels, over the 64 that the message names.
        QTest::newRow("70 MP") << QStringLiteral("huge.png") << tulvex::testing::png_declaring(10000, 7000)
                               << document << QByteArray() << false << tulvex::words::upload_too_large(64);
        QTest::newRow("1 x 1") << QStringLiteral("dot.png") << encoded(one, "PNG") << document << QByteArray()
                               << true << tulvex::words::upload_too_small();
        QTest::newRow("1 x 1 as a photograph")
            << QStringLiteral("dot.png") << encoded(one, "PNG") << QStringLiteral("use_photo") << QByteArray()
            << true << tulvex::words::upload_too_small();
        QTest::newRow("blank paper as a signature")
            << QStringLiteral("blank.jpg") << encoded(paper, "JPEG") << QStringLiteral("use_signature")
            << QByteArray() << true << tulvex::words::upload_no_ink();
        // The settings lower the document limit to 8 KB. The same photo is saved without trouble
        // under the usual 95 KB in the test above, so it is the limit alone that makes this row
        // fail.
        QTest::newRow("a page that cannot reach the limit legibly")
            << QStringLiteral("page.jpg") << page_photo() << document
            << QByteArray(R"({"presets": [{"name": "", "document_kb": 8}]})") << true
            << tulvex::words::upload_over_limit(8);
    }

    void bad_pictures_are_told_and_make_no_file()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, use);
        QFETCH(QByteArray, presets);
        QFETCH(bool, added);
        QFETCH(QString, told);
        // An earlier record, which the refusal must leave as it is.
        QVERIFY(tulvex::store::append_history_entry(
            tulvex::store::make_history_entry(QStringLiteral("02-01-2027 09:00"), QStringLiteral("Sita"),
                                              QStringLiteral("02-01-2027"), QStringLiteral("/out/sita.jpeg"),
                                              50000),
            paths_.history_file, QDate(2027, 1, 2)));
        // Taken before the app starts and compared byte for byte at the end, so even a rewrite
        // that kept the same records would be noticed if it changed the file.
        const QByteArray history = tulvex::testing::read_bytes(paths_.history_file);
        Json extra = Json::object();
        if (!presets.isEmpty())
            extra["upload_presets"] = Json::parse(presets.toStdString());
        start(extra);
        const QString file = in(name);
        QVERIFY(write_bytes(file, bytes));
        DocumentsWindow* window = app_->open_documents_window();
        // Chosen before the picture is added, so the first look made is already for this use.
        choose(window, qPrintable(use));
        add(window, {file});
        if (!added) {
            // Told at once, the file named; nothing is listed.
            QCOMPARE(list(window)->count(), 0);
            QCOMPARE(dialogs_.shown.size(), 2);
            QCOMPARE(dialogs_.shown[1].kind, QStringLiteral("error"));
            QCOMPARE(dialogs_.shown[1].owner, window);
            QCOMPARE(dialogs_.shown[1].title, tulvex::words::upload_not_made());
            // The beginning gives the reason and the end names the file; what stands between them
            // is left open, so the wording there can change without breaking the test.
            QVERIFY2(dialogs_.shown[1].text.startsWith(told), qPrintable(dialogs_.shown[1].text));
            QVERIFY(
                dialogs_.shown[1].text.endsWith(tulvex::words::file_line(QDir::toNativeSeparators(file))));
            QVERIFY(!button(window, "save_uploads_button")->isEnabled());
        } else {
            // The picture could be read, so it stays in the list with its trouble told beside it,
            // and the operator may still choose another use for it or remove it.
            QCOMPARE(list(window)->count(), 1);
            wait_for_look(window);
            // What the limit decides is known only once encoded; the rest is told on the page.
            if (told != tulvex::words::upload_over_limit(8)) {
                QVERIFY2(note(window)->text().startsWith(told), qPrintable(note(window)->text()));
                QCOMPARE(note(window)->property("state").toString(), QStringLiteral("problem"));
            }
            // The save button is not held back by the trouble shown on the page. The save runs,
            // ends with a message that begins with the page's number, and makes neither a file nor
            // a preview.
            save_and_wait(window);
            QCOMPARE(dialogs_.shown.size(), 2);
            QCOMPARE(dialogs_.shown[1].title, tulvex::words::upload_not_made());
            QVERIFY2(dialogs_.shown[1].text.startsWith(tulvex::words::upload_page(1) + told),
                     qPrintable(dialogs_.shown[1].text));
            QCOMPARE(window->activity().status(), tulvex::words::upload_not_made());
            QVERIFY(shown_previews().isEmpty());
        }
        QCOMPARE(written(), QStringList());
        QCOMPARE(tulvex::testing::read_bytes(paths_.history_file), history);
    }

    void a_scanned_page_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        QTest::addColumn<QString>("title");  // of the message; empty: none, the page is added
        QTest::addColumn<QString>("told");
        QTest::newRow("a page") << QByteArray("page") << QString() << QString();
        // A failed run and a run that leaves no usable file are told under the scan's own title. A
        // file that is there but breaks off is told as a damaged picture, in the same words as one
        // added from disk.
        QTest::newRow("the scanner offline")
            << QByteArray("offline") << tulvex::words::scan_failed_title() << tulvex::words::scanner_failed();
        QTest::newRow("no file") << QByteArray("zero_byte") << tulvex::words::scan_failed_title()
                                 << tulvex::words::page_scan_no_file();
        QTest::newRow("a page cut short")
            << QByteArray("cut_short") << tulvex::words::upload_not_made() << tulvex::words::upload_damaged();
    }

    void a_scanned_page()
    {
        QFETCH(QByteArray, behaviour);
        QFETCH(QString, title);
        QFETCH(QString, told);
        start();
        scan_as(behaviour);
        DocumentsWindow* window = app_->open_documents_window();
        button(window, "scan_page_button")->click();
        // Checked with no event loop in between: the click itself must mark the scan as running
        // and turn the button into the one that cancels it.
        QVERIFY(window->activity().busy(DocumentsTask::Scanning));
        QCOMPARE(button(window, "scan_page_button")->text(), tulvex::words::cancel());
        QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Scanning), 120000);
        // The page went to the run's own folder, never among the signatures, and is gone once read.
        const QStringList run =
            QString::fromUtf8(tulvex::testing::read_bytes(
                                  QDir(QFileInfo(exe_).path()).filePath(QStringLiteral("standin.log"))))
                .trimmed()
                .split(QChar(0x1f));
        QCOMPARE(run.value(0), QStringLiteral("-o"));
        QVERIFY2(run.value(1).startsWith(app_->temp_space().path()), qPrintable(run.value(1)));
        QVERIFY(!QFileInfo::exists(run.value(1)));
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files), QStringList());
        // In the table an empty title marks the row that succeeds. No file dialog was opened for a
        // scan, so the message of a failed one is the first entry here and not the second.
        if (!title.isEmpty()) {
            QCOMPARE(list(window)->count(), 0);
            QCOMPARE(dialogs_.shown.size(), 1);
            QCOMPARE(dialogs_.shown[0].title, title);
            QCOMPARE(dialogs_.shown[0].owner, window);
            QVERIFY2(dialogs_.shown[0].text.startsWith(told), qPrintable(dialogs_.shown[0].text));
            return;
        }
        QVERIFY(dialogs_.shown.isEmpty());
        QCOMPARE(list(window)->count(), 1);
        QCOMPARE(list(window)->item(0)->text(), QStringLiteral("1. ") + tulvex::words::scanned_page(1));
        wait_for_look(window);
        QCOMPARE(note(window)->text(), tulvex::words::saved_as_jpeg(95));
        save_and_wait(window);
        // value(0) gives an empty entry when nothing was shown, so the text for the failure
        // message can be built whichever way the check goes.
        QVERIFY2(dialogs_.shown.isEmpty(), qPrintable(dialogs_.shown.value(0).text));
        QCOMPARE(written(), QStringList{QStringLiteral("सुनीता_देवी_document_1_03-01-2027.jpeg")});
        QCOMPARE(tulvex::store::load_history_rows(paths_.history_file).size(), std::size_t(1));
    }

    void a_scan_is_ended_by_cancel_or_by_closing_its_window_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("cancel") << false;
        QTest::newRow("the window closed") << true;
    }

    void a_scan_is_ended_by_cancel_or_by_closing_its_window()
    {
        QFETCH(bool, close);
        start();
        // The page would come only once released, which never happens: only a stop ends the scan.
        scan_as("held");
        // Becomes null by itself when the window is destroyed. The closing row waits for exactly
        // that, where a plain pointer would be left dangling.
        QPointer<DocumentsWindow> window = app_->open_documents_window();
        button(window, "scan_page_button")->click();
        QVERIFY(window->activity().busy(DocumentsTask::Scanning));
        if (close) {
            // Closing must also delete the window, not just hide it. The wait runs the event loop,
            // so a deletion put off until then still counts.
            window->close();
            QTRY_VERIFY(window.isNull());
        } else {
            // The second press of the same button is the cancel. The status first says that the
            // scan is being cancelled, and changes to cancelled only when the run has really
            // ended.
            button(window, "scan_page_button")->click();
            QCOMPARE(window->activity().status(), tulvex::words::scan_cancelling());
            QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Scanning), 120000);
            QCOMPARE(window->activity().status(), tulvex::words::scan_cancelled());
            QCOMPARE(list(window)->count(), 0);
        }
        // Two minutes at most, while the scan's own time-out is set to ten in start(). Background
        // work that ends within this wait was therefore stopped, and did not just run out of time.
        QVERIFY(app_->background().wait_for_done(120000));
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void the_crop_follows_the_keyboard_data()
    {
        // On a 2000 x 1000 picture the 200 x 230 crop is at most 869.6 x 1000, centred at first; an
        // arrow moves it by a twentieth of its width, five with Shift; + and - scale it by 5 %.
        QTest::addColumn<QList<int>>("keys");
        // The boxes are rounded to whole pixels: the width is 1000 x 200 / 230 = 869.57, so the
        // centred left edge is 565.2, or 565. One step right is 43.5 and gives 608.7, or 609.
        // Smaller divides by 1.05: the width becomes 828.2 and the height 952.4, hence 586 and 24.
        // Rounding happens at the end, not between steps.
        QTest::addColumn<Box>("crop");
        const Box centred{565, 0, 1435, 1000};
        QTest::newRow("centred at first") << QList<int>{} << centred;
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << Box{609, 0, 1478, 1000};
        QTest::newRow("left") << QList<int>{Qt::Key_Left} << Box{522, 0, 1391, 1000};
        QTest::newRow("up, already at the top") << QList<int>{Qt::Key_Up} << centred;
        QTest::newRow("smaller") << QList<int>{Qt::Key_Minus} << Box{586, 24, 1414, 976};
        QTest::newRow("larger, already the largest") << QList<int>{Qt::Key_Plus} << centred;
        // Each press moves by five twentieths, 217.4 pixels, so three would put the left edge at
        // 1217.4. The furthest it can go is 2000 - 869.57 = 1130.4, where the crop stops with its
        // size unchanged.
        QTest::newRow("far right, kept on the picture")
            << QList<int>{(Qt::ShiftModifier | Qt::Key_Right).toCombined(),
                          (Qt::ShiftModifier | Qt::Key_Right).toCombined(),
                          (Qt::ShiftModifier | Qt::Key_Right).toCombined()}
            << Box{1130, 0, 2000, 1000};
        QTest::newRow("home again") << QList<int>{Qt::Key_Left, Qt::Key_Minus, Qt::Key_Home} << centred;
    }

    void the_crop_follows_the_keyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(Box, crop);
        start();
        QVERIFY(write_bytes(in(QStringLiteral("halves.png")), halves()));
        DocumentsWindow* window = app_->open_documents_window();
        choose(window, "use_photo");
        add(window, {in(QStringLiteral("halves.png"))});
        wait_for_look(window);
        auto* view = window->findChild<tulvex::gui::CropView*>(QStringLiteral("crop_view"));
        QVERIFY(view->isVisibleTo(window));
        // Attached after the page is shown, so the signals sent while the view was being set up
        // are not counted.
        QSignalSpy moved(view, &tulvex::gui::CropView::crop_changed);
        // A row holds the key and its modifiers in one number, which is taken apart again here
        // because keyClick() wants them separately.
        for (const int key : keys) {
            const QKeyCombination combined = QKeyCombination::fromCombined(key);
            QTest::keyClick(view, combined.key(), combined.keyboardModifiers());
        }
        // The box the view reports and the last one it announced must agree. In rows where nothing
        // moves there may be no signal, so that comparison is made only when one came.
        const Box now = view->crop();
        QCOMPARE(now, crop);
        if (!moved.isEmpty())
            QCOMPARE(moved.last().at(0).value<Box>(), crop);
        // The file is cut where the crop lies: all blue at the right edge, half and half centred.
        save_and_wait(window);
        const QImage photo(QDir(out_dir()).filePath(QStringLiteral("सुनीता_देवी_photo_03-01-2027.jpeg")));
        QCOMPARE(photo.size(), QSize(200, 230));
        // Ten pixels in from either side, at half height. In the centred crop x = 10 lies near 608
        // in the source, which is red, and x = 190 near 1391, which is blue. At the far right both
        // lie beyond 1000. The thresholds leave room for what JPEG does to the colours.
        const QColor left = photo.pixelColor(10, 115), right = photo.pixelColor(190, 115);
        const bool red_left = left.red() > 150 && left.blue() < 100;
        QCOMPARE(red_left, crop.left < 1000);
        QVERIFY(right.blue() > 150 && right.red() < 100);
    }

    void the_crop_follows_the_mouse()
    {
        start();
        QVERIFY(write_bytes(in(QStringLiteral("halves.png")), halves()));
        DocumentsWindow* window = app_->open_documents_window();
        choose(window, "use_photo");
        add(window, {in(QStringLiteral("halves.png"))});
        wait_for_look(window);
        auto* view = window->findChild<tulvex::gui::CropView*>(QStringLiteral("crop_view"));
        // The click and the wheel are placed by the view's size, which is settled only when the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A click beside the crop brings it there, kept on the picture.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, view->height() / 2));
        // Centred on the click, the crop would reach past the left edge, so it is pushed back to 0
        // with its size kept; 869.57 rounds to 870.
        QCOMPARE(view->crop(), (Box{0, 0, 870, 1000}));
        // The wheel turned away closes in on the face, about its centre: a tenth smaller.
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        // An angle of 120 is one notch of an ordinary wheel. The crop is divided by 1.1: 869.57
        // becomes 790.5 around the centre 434.8, which gives 40 to 830, and 1000 becomes 909.1
        // around 500, which gives 45 to 955.
        QWheelEvent away(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &away);
        const Box closer = view->crop();
        QCOMPARE(closer, (Box{40, 45, 830, 955}));
        // The page keeps the crop its file will be cut with.
        QCOMPARE(window->pages().front().crop, std::optional<Box>(closer));
    }

    void the_chosen_portal_gives_the_photograph_its_shape()
    {
        // Two presets with the second one chosen, so the test would notice if the window simply
        // started on the first.
        start(Json::object({{"upload_presets", Json::parse(R"({"chosen": "eSathi", "presets": [{"name": ""},
                                 {"name": "eSathi", "photo_width": 300, "photo_height": 400, "photo_min_kb": 10,
                                  "photo_max_kb": 80}]})")}}));
        QVERIFY(write_bytes(in(QStringLiteral("me.jpg")), tulvex::testing::phone_photo(1200, 1600)));
        DocumentsWindow* window = app_->open_documents_window();
        auto* presets = window->findChild<QComboBox*>(QStringLiteral("preset_box"));
        QCOMPARE(presets->count(), 2);
        QCOMPARE(presets->currentText(), QStringLiteral("eSathi"));
        QCOMPARE(presets->itemText(0), tulvex::words::standard_preset());
        choose(window, "use_photo");
        add(window, {in(QStringLiteral("me.jpg"))});
        wait_for_look(window);
        QCOMPARE(note(window)->text(), tulvex::words::saved_as_photo(300, 400, 10, 80));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("saved_picture"))->pixmap().size(),
                 QSize(300, 400));
        // Another portal for this window only: the settings keep theirs.
        presets->setCurrentIndex(0);
        // This relies on the window putting up its "being made" note as soon as the preset
        // changes; otherwise the wait would end on the old picture, still 300 x 400.
        wait_for_look(window);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("saved_picture"))->pixmap().size(),
                 QSize(200, 230));
        QCOMPARE(app_->settings().values().upload_presets().chosen, QStringLiteral("eSathi"));
    }

    void pages_are_kept_in_the_operators_order()
    {
        start();
        QVERIFY(write_bytes(in(QStringLiteral("a.png")), halves()));
        QVERIFY(write_bytes(in(QStringLiteral("b.png")), halves()));
        QVERIFY(write_bytes(in(QStringLiteral("c.png")), halves()));
        DocumentsWindow* window = app_->open_documents_window();
        add(window, {in(QStringLiteral("a.png")), in(QStringLiteral("b.png")), in(QStringLiteral("c.png"))});
        // Reads the window's own pages at each call and not the list's texts, so the order that
        // the files are made in is what is checked; the texts are checked separately.
        const auto order = [window] {
            QStringList names;
            for (const tulvex::gui::UploadPage& page : window->pages()) names << page.name;
            return names;
        };
        QCOMPARE(order(),
                 (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}));
        // The last one added is the one shown.
        QCOMPARE(list(window)->currentRow(), 2);
        // The selected page is already the last, so it cannot go further down. Moving it up swaps
        // it with b.png, and the numbers in the list follow the new places.
        QVERIFY(!button(window, "page_down_button")->isEnabled());
        button(window, "page_up_button")->click();
        QCOMPARE(order(),
                 (QStringList{QStringLiteral("a.png"), QStringLiteral("c.png"), QStringLiteral("b.png")}));
        QCOMPARE(list(window)->item(1)->text(), QStringLiteral("2. c.png"));
        list(window)->setCurrentRow(0);
        QTest::keyClick(list(window), Qt::Key_Delete);
        QCOMPARE(order(), (QStringList{QStringLiteral("c.png"), QStringLiteral("b.png")}));
        // Nothing is selected by hand before this. With a.png gone, the page that took its row,
        // c.png, has to be the current one, and it is the one removed.
        button(window, "remove_page_button")->click();
        QCOMPARE(order(), QStringList{QStringLiteral("b.png")});
        QCOMPARE(list(window)->item(0)->text(), QStringLiteral("1. b.png"));
    }

    // What comes back for a page removed meanwhile, or for a view since overtaken, is dropped.
    void late_results_apply_only_while_still_current()
    {
        // Built without the app, so nothing answers its requests. The test plays the background
        // worker itself by calling page_read() and show_saved_look(), which lets it choose the
        // order in which the results arrive.
        DocumentsWindow window(nullptr, tulvex::store::UploadPresets{});
        QSignalSpy wanted(&window, &DocumentsWindow::look_wanted);
        const quint64 gone = window.add_page(QStringLiteral("gone.jpg"), QStringLiteral("/in/gone.jpg"));
        QVERIFY(window.activity().busy(DocumentsTask::Reading));
        button(&window, "remove_page_button")->click();
        // Removing the page that was being read must also end the reading task, or the window
        // would stay busy waiting for a result it is going to drop.
        QVERIFY(!window.activity().busy(DocumentsTask::Reading));
        auto picture = std::make_shared<const tulvex::imaging::Image>(400, 400, 3);
        QImage shown(400, 400, QImage::Format_RGB888);
        shown.fill(Qt::gray);
        // False tells the caller that the page is no longer there. The picture is then neither
        // listed nor stored, and no look is asked for.
        QVERIFY(!window.page_read(gone, picture, shown));
        QCOMPARE(list(&window)->count(), 0);
        QVERIFY(window.pages().empty());
        QVERIFY(wanted.isEmpty());

        const quint64 kept = window.add_page(QStringLiteral("kept.jpg"), QStringLiteral("/in/kept.jpg"));
        QVERIFY(window.page_read(kept, picture, shown));
        QCOMPARE(wanted.size(), 1);
        // Taking the request out empties the spy, so the counts that follow begin from zero.
        const auto first = wanted.takeFirst().at(0).value<tulvex::gui::SavedLook>();
        QCOMPARE(first.use, tulvex::gui::UploadUse::Document);
        // Asked again while the first is on its way: one at a time.
        choose(&window, "use_signature");
        QVERIFY(wanted.isEmpty());
        QImage old(10, 10, QImage::Format_RGB888);
        old.fill(Qt::red);
        // The answer to the overtaken request is not shown, but it still counts as the end of that
        // request: only now does the window ask for the signature's look, under a new ticket.
        window.show_saved_look(first.ticket, old, QString());
        auto* saved = window.findChild<QLabel*>(QStringLiteral("saved_picture"));
        QVERIFY(saved->pixmap().isNull());
        QCOMPARE(wanted.size(), 1);
        const auto second = wanted.takeFirst().at(0).value<tulvex::gui::SavedLook>();
        QCOMPARE(second.use, tulvex::gui::UploadUse::Signature);
        QVERIFY(second.ticket != first.ticket);
        // An empty picture with a text is how a look that cannot be made is reported. The text
        // becomes the note, and the note's state property marks it as a problem.
        window.show_saved_look(second.ticket, QImage(), tulvex::words::upload_no_ink());
        QCOMPARE(note(&window)->text(), tulvex::words::upload_no_ink());
        QCOMPARE(note(&window)->property("state").toString(), QStringLiteral("problem"));
    }

    void a_save_without_the_customers_name_is_refused()
    {
        start();
        // The form's field is filled, but with an honorific alone, which is dropped when the name
        // is worked out. What is left is no name to put on the files.
        set_field(Field::Name, QStringLiteral("श्रीमती"));
        QVERIFY(write_bytes(in(QStringLiteral("a.png")), halves()));
        DocumentsWindow* window = app_->open_documents_window();
        add(window, {in(QStringLiteral("a.png"))});
        button(window, "save_uploads_button")->click();
        // Refused within the click, before any background work begins, so there is no wait here.
        QVERIFY(!window->activity().busy(DocumentsTask::Saving));
        QCOMPARE(dialogs_.shown.size(), 2);
        QCOMPARE(dialogs_.shown[1].title, tulvex::words::name_missing_title());
        QCOMPARE(dialogs_.shown[1].owner, window);
        QCOMPARE(written(), QStringList());
    }

    void a_stopped_save_keeps_what_it_made_and_records_it()
    {
        start();
        QVERIFY(write_bytes(in(QStringLiteral("1.jpg")), page_photo()));
        QVERIFY(write_bytes(in(QStringLiteral("2.jpg")), second_page_photo()));
        DocumentsWindow* window = app_->open_documents_window();
        add(window, {in(QStringLiteral("1.jpg")), in(QStringLiteral("2.jpg"))});
        button(window, "save_uploads_button")->click();
        // The second press comes before the event loop runs again, so it meets a save that has
        // just begun and asks it to stop.
        button(window, "save_uploads_button")->click();
        QCOMPARE(window->activity().status(), tulvex::words::uploads_stopping());
        QTRY_VERIFY_WITH_TIMEOUT(!window->activity().busy(DocumentsTask::Saving), kSaveWait);
        QCOMPARE(window->activity().status(), tulvex::words::upload_stopped());
        // Stopped between pages: no message box, and every file made has its record.
        QCOMPARE(dialogs_.shown.size(), 1);
        // How many files are ready by the time the stop is noticed depends on timing, so the test
        // accepts none or one, and asks that the history holds exactly as many records as there
        // are files.
        QVERIFY(written().size() < 2);
        QCOMPARE(tulvex::store::load_history_rows(paths_.history_file).size(), std::size_t(written().size()));
    }
};

// Gives the program a main() that creates a QApplication, which the widgets need, and runs the
// slots above. Because the class with Q_OBJECT is defined in a source file and not in a header,
// its generated code has to be included after it.
QTEST_MAIN(TestDocumentsWindow)
#include "test_documents_window.moc"
