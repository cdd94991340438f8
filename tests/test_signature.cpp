// Finding the signature in use, choosing one, and the thumbnail and pop-up previews.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "signature/latest_image.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"

namespace {

// The fixed clock that start() hands to the app. A chosen signature's copy is named after these
// seconds since the epoch, so a test can work out the exact file name:
// selected_signature_1772706600.png for a PNG. It is in UTC to keep that number the same in each
// time zone.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 30), Qt::UTC);

// The colour the style sheet gives a label's text.
QColor text_colour(QWidget* widget)
{
    // Style sheet colours reach the palette when the widget is polished. Without this call a
    // widget that has not been shown yet could still report its default colour.
    widget->ensurePolished();
    return widget->palette().color(widget->foregroundRole());
}

// White, with ink from edge to edge (a frame and a line through the middle), so the signature
// cropped to its ink is the whole picture.
bool write_picture(const QString& path, QSize size, const char* format = "PNG")
{
    // There is no alpha channel, so the same picture can be saved as PNG, JPEG or BMP. The format
    // argument decides the contents and the path's extension does not, which lets a test write a
    // real PNG under a name with no extension.
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int x = 0; x < size.width(); ++x) {
        // For a 40 x 20 picture these are rows 0, 10 and 19. The last valid row is height - 1, and
        // setPixelColor() does not draw outside the image.
        for (int y : {0, size.height() / 2, size.height() - 1}) image.setPixelColor(x, y, Qt::black);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixelColor(0, y, Qt::black);
        image.setPixelColor(size.width() - 1, y, Qt::black);
    }
    // QImage::save() does not create folders, so the parent is made first. mkpath() also succeeds
    // when the folder exists, and if it fails nothing is saved and the caller's QVERIFY stops the
    // test.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, format);
}

// Sets a file's modification time to the given local time on 5 March 2026, so the time of day
// alone ranks files dated here. Setting the time needs an open file, and ReadWrite opens it
// without cutting its contents to nothing, as WriteOnly would.
bool set_mtime(const QString& path, QTime time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime(QDate(2026, 3, 5), time), QFileDevice::FileModificationTime);
}

}  // namespace

// Runs the signature card against a temporary home, a fixed clock and scripted dialogs. A test
// puts its files in place, calls start() if it needs the app, queues the chooser's answer in
// dialogs_.file_answers before choose_file(), and waits for signature_pictures_shown() before
// reading labels, because pictures are decoded in the background. Boxes and choosers are then read
// back from dialogs_.shown in the order they appeared. Files meant for the start-up look must
// exist before start().
class TestSignature : public tulvex::testing::AppFixture {
    Q_OBJECT

    QString sign(const QString& name) const { return QDir(paths_.sign_dir).filePath(name); }
    // A path directly under the test's home, used for pictures that choose_file() has to bring
    // into the signature folder.
    QString outside(const QString& name) const { return QDir(home_->path()).filePath(name); }

    // Each test calls this itself instead of init() doing it, since some need files in the folder
    // before the app starts and others test latest_sign_image() with no app at all. The clock must
    // be replaced before the services are moved into create_app().
    void start()
    {
        tulvex::AppServices services = base_services();
        services.now = [] { return kNow; };
        create_app(std::move(services));
    }

    // With no picture on the card the pixmap is null and this gives 0 x 0, so it can be polled
    // while a picture is still on its way.
    QSize thumbnail_size() const { return named<QLabel>("main_sign_thumb_label")->pixmap().size(); }

    // The open "बड़ा देखें" window, or null.
    static QWidget* signature_popup()
    {
        // A closed window can stay in this list until it is deleted, so the title alone is not
        // enough and the window must be visible too.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("हस्ताक्षर देखें") && w->isVisible())
                return w;
        }
        return nullptr;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so files from one row cannot
    // be found as the newest signature in the next.
    void init() { QVERIFY(fresh_home()); }

    // Runs even when a QVERIFY has left the test early, which is why no test closes the app
    // itself. It also runs after tests that never called start().
    void cleanup() { close_app(); }

    void newest_by_modification_time()
    {
        QVERIFY(write_picture(sign(QStringLiteral("a.png")), {40, 20}));
        QVERIFY(write_picture(sign(QStringLiteral("b.jpg")), {40, 20}, "JPEG"));
        // The times are set by hand because two files written one after the other may get the same
        // time stamp.
        QVERIFY(set_mtime(sign(QStringLiteral("a.png")), QTime(10, 0)));
        QVERIFY(set_mtime(sign(QStringLiteral("b.jpg")), QTime(10, 5)));
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir).value(),
                 sign(QStringLiteral("b.jpg")));
        // Moving a.png from 10:00 to 10:10 puts it ahead of b.jpg at 10:05. With the answer
        // changing while the names stay the same, neither name nor extension can be what decides.
        QVERIFY(set_mtime(sign(QStringLiteral("a.png")), QTime(10, 10)));
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir).value(),
                 sign(QStringLiteral("a.png")));
    }

    void tie_goes_to_the_earlier_pattern()
    {
        for (const char* name : {"z.png", "y.jpeg", "x.jpg"}) {
            QVERIFY(write_picture(sign(QString::fromLatin1(name)), {10, 10}));
            // All three files get 09:00, so time cannot decide and the order of the extensions
            // must: .jpg comes before .jpeg and .png.
            QVERIFY(set_mtime(sign(QString::fromLatin1(name)), QTime(9, 0)));
        }
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir).value(),
                 sign(QStringLiteral("x.jpg")));
    }

    void what_is_never_a_candidate()
    {
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir), std::nullopt);  // no folder
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir), std::nullopt);  // empty
        // A real, readable picture, so it is its extension that keeps it out. The next ones stand
        // for a picture in a subfolder, a hidden file and a folder with a picture's name.
        QVERIFY(write_picture(sign(QStringLiteral("scan.bmp")), {10, 10}, "BMP"));
        QVERIFY(write_picture(sign(QStringLiteral("old/inner.png")), {10, 10}));
        QVERIFY(write_picture(sign(QStringLiteral(".hidden.png")), {10, 10}));
        QVERIFY(QDir().mkpath(sign(QStringLiteral("folder.png"))));
        // The program's own files: a generation's page and screenshot, a settings-window test scan.
        QVERIFY(write_picture(sign(QStringLiteral("raw_decl_1765700000000_123.png")), {10, 10}));
        QVERIFY(
            tulvex::testing::write_bytes(sign(QStringLiteral("temp_decl_1765700000000_123.html")), "<html>"));
        QVERIFY(write_picture(sign(QStringLiteral("test_scan_1765700000.jpg")), {10, 10}, "JPEG"));
        // One check covers all the files above: if a single one counted as a signature, the result
        // would not be empty.
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir), std::nullopt);

        // The extension matches in upper case as well, and the rejected files around it do not
        // hide a good one.
        QVERIFY(write_picture(sign(QStringLiteral("UPPER.PNG")), {10, 10}));
        QCOMPARE(tulvex::signature::latest_sign_image(paths_.sign_dir).value(),
                 sign(QStringLiteral("UPPER.PNG")));
    }

    void old_generation_files_removed_at_start()
    {
        // Earlier versions left a killed generation's page and screenshot among the signatures.
        QVERIFY(write_picture(sign(QStringLiteral("raw_decl_1765700000000_123.png")), {10, 10}));
        QVERIFY(
            tulvex::testing::write_bytes(sign(QStringLiteral("temp_decl_1765700000000_123.html")), "<html>"));
        QVERIFY(write_picture(sign(QStringLiteral("scan_20260305_101500.jpg")), {10, 10}, "JPEG"));
        start();
        // Checked straight after start() with no waiting, so the removal must be finished by the
        // time start() returns. Comparing the whole list also shows that a real scan is kept.
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files),
                 QStringList{QStringLiteral("scan_20260305_101500.jpg")});
    }

    void start_up_offer_never_replaces_a_newer_card()
    {
        // A scan that finishes before the start-up look at the folder keeps its place in the card.
        QVERIFY(write_picture(sign(QStringLiteral("old.png")), {300, 100}));
        // Gives the start-up look something to offer, dated before the scan that is shown below.
        QVERIFY(set_mtime(sign(QStringLiteral("old.png")), QTime(9, 0)));
        start();
        const QString fresh = sign(QStringLiteral("scan_20260305_103000.png"));
        QVERIFY(write_picture(fresh, {300, 100}));
        app_->card().show_file(fresh);
        bool later_timer_fired = false;
        // The start-up look comes after 200 ms. A timer of 400 ms started later fires after it, so
        // once the flag is set the look has had its turn. QTRY_VERIFY runs the event loop that
        // both timers need.
        QTimer::singleShot(400, Qt::PreciseTimer, master_.get(), [&] { later_timer_fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later_timer_fired, 30000);
        QCOMPARE(app_->card().shown()->path, fresh);
        // When the fresh scan is also the newest file in the folder, the start-up look would find
        // the same path. The flag then tells the two cases apart, since a signature found at start
        // is marked as carried over.
        QVERIFY(!app_->card().shown()->carried_over);
    }

    void clearing_the_form_clears_the_card()
    {
        start();
        const QString picked = outside(QStringLiteral("customer.png"));
        QVERIFY(write_picture(picked, {400, 120}));
        // The answer is queued first because the chooser takes it during choose_file().
        dialogs_.file_answers.enqueue(picked);
        app_->card().choose_file();
        // The picture must really be on the card before the form is cleared, or the check for an
        // empty pixmap would prove nothing.
        QVERIFY(signature_pictures_shown());
        QVERIFY(app_->card().shown().has_value());
        QVERIFY(!app_->card().shown()->carried_over);

        app_->clear_form();
        QVERIFY(!app_->card().shown().has_value());
        QVERIFY(named<QLabel>("main_sign_thumb_label")->pixmap().isNull());
        QCOMPARE(named<QLabel>("main_sign_thumb_label")->text(),
                 QStringLiteral("हस्ताक्षर उपलब्ध नहीं है\n(स्कैन करें या फ़ाइल चुनें)"));
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QString());
        // The copied file stays in the folder; it is just no longer this customer's signature.
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files).size(), 1);
    }

    void large_signature_decoded_off_the_gui_thread_and_once()
    {
        // A 16-megapixel photo takes a good part of a second to decode: the card asks for it
        // and returns, the window's event loop runs while it is decoded, and the pop-up then
        // uses the same decoding.
        start();
        // Put there after the start-up's look for a signature, which would have decoded it.
        QImage photo(4000, 4000, QImage::Format_RGB888);
        photo.fill(Qt::white);
        for (int y = 1800; y < 2200; ++y)
            for (int x = 300; x < 3700; ++x) photo.setPixelColor(x, y, QColor(20, 20, 90));
        const QString big = sign(QStringLiteral("phone_photo.jpg"));
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        QVERIFY(photo.save(big, "JPEG", 90));

        int ticks = 0;
        int ticks_while_decoding = 0;
        QTimer ticker;
        ticker.setInterval(20);
        // Counts timer ticks that arrive while the card is waiting for its pictures. Ticks need a
        // running event loop, so a decode that blocked this thread would leave the count at zero.
        // The timer is declared after both counters and is destroyed before them, so the
        // references stay valid.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            if (app_->card().pictures_pending())
                ++ticks_while_decoding;
        });
        ticker.start();
        app_->card().show_file(big);
        // Checked before the event loop runs again: show_file() has returned with the decoding
        // still open, yet the card already holds the new path.
        QVERIFY(app_->card().pictures_pending());
        QCOMPARE(app_->card().shown()->path, big);
        QVERIFY(signature_pictures_shown());
        ticker.stop();
        QVERIFY2(ticks_while_decoding > 0, qPrintable(QString::number(ticks)));
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QStringLiteral("phone_photo.jpg"));
        QVERIFY(!named<QLabel>("main_sign_thumb_label")->pixmap().isNull());

        // Decoded once: the pop-up of the same file opens at once.
        const int windows_before = QApplication::topLevelWidgets().size();
        app_->card().preview(big);
        // Nothing pending right after preview() means the pop-up was served from the decoding made
        // for the card.
        QVERIFY(!app_->card().pictures_pending());
        QCOMPARE(QApplication::topLevelWidgets().size(), windows_before + 1);

        // A new version of the file is decoded again.
        QVERIFY(photo.scaled(2000, 2000).save(big, "JPEG", 90));
        app_->card().show_file(big);
        QVERIFY(app_->card().pictures_pending());
        QVERIFY(signature_pictures_shown());
    }

    void enlarge_without_signature_warns()
    {
        start();
        app_->card().preview_latest();
        // Exactly one box, so starting with no signature raises none of its own.
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("हस्ताक्षर नहीं मिला"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("हस्ताक्षर फ़ोल्डर में कोई इमेज नहीं मिली।"));
    }

    void choosing_copies_into_the_folder_data()
    {
        QTest::addColumn<QString>("picked_name");
        QTest::addColumn<QString>("copy_name");
        // The %1 becomes the seconds of kNow. The extension is put in lower case, and a name
        // without one gets .jpg.
        QTest::newRow("upper-case extension")
            << QStringLiteral("X.PNG") << QStringLiteral("selected_signature_%1.png");
        QTest::newRow("no extension")
            << QStringLiteral("scan") << QStringLiteral("selected_signature_%1.jpg");
    }

    void choosing_copies_into_the_folder()
    {
        QFETCH(QString, picked_name);
        QFETCH(QString, copy_name);
        start();
        const QString picked = outside(picked_name);
        QVERIFY(write_picture(picked, {1200, 300}));
        dialogs_.file_answers.enqueue(picked);

        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());

        const QString name = copy_name.arg(kNow.toSecsSinceEpoch());
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("open_file"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("हस्ताक्षर इमेज चुनें"));
        QCOMPARE(dialogs_.shown[0].text, paths_.sign_dir);
        // The copy is byte for byte the picked file, not saved anew. The file picked without an
        // extension therefore still holds PNG data under its .jpg name.
        QCOMPARE(tulvex::testing::read_bytes(sign(name)), tulvex::testing::read_bytes(picked));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर चुना गया: ") + name);
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), name);
        // 1200 x 300 brought down to a width of 260 gives a height of 300 * 260 / 1200 = 65.
        QCOMPARE(thumbnail_size(), QSize(260, 65));
        // Measured against the real clock, not kNow: the fixed clock names the copy but does not
        // date it.
        QVERIFY(QFileInfo(sign(name)).lastModified().secsTo(QDateTime::currentDateTime()) < 60);
    }

    void picking_a_file_already_there_makes_a_newer_copy()
    {
        start();
        const QString existing = sign(QStringLiteral("old.jpg"));
        QVERIFY(write_picture(existing, {50, 20}, "JPEG"));
        // Puts the existing file behind the copy, which gets its own, later time.
        QVERIFY(set_mtime(existing, QTime(8, 0)));
        dialogs_.file_answers.enqueue(existing);
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());
        const QString copy = sign(QStringLiteral("selected_signature_%1.jpg").arg(kNow.toSecsSinceEpoch()));
        QVERIFY(QFileInfo::exists(existing));
        // The copy must win by modification time. If the picked file were merely left where it is,
        // any newer signature in the folder would still come first.
        QCOMPARE(app_->card().latest_file().value(), copy);
    }

    void cancel_changes_nothing()
    {
        start();
        // No answer is queued, so the chooser returns without a file, as after Cancel.
        app_->card().choose_file();
        // entryList() is also empty for a folder that does not exist, so this holds whether or not
        // start() made one.
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files).size(), 0);
        QCOMPARE(app_->activity().status(), QStringLiteral("तैयार (Ready)"));
        QVERIFY(named<QLabel>("main_sign_thumb_label")->pixmap().isNull());
    }

    void damaged_file_is_never_chosen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty file") << QStringLiteral("empty.png") << QStringLiteral("empty");
        // This one starts with a valid PNG header, so a check of the name or the first bytes would
        // let it through. The damage shows when the picture data is read.
        QTest::newRow("PNG cut in half") << QStringLiteral("cut.png") << QStringLiteral("half");
        QTest::newRow("text named like a picture") << QStringLiteral("letter.png") << QStringLiteral("text");
    }

    // A file that cannot be read as a picture is neither copied among the signatures nor put on
    // the card, and the box says it is damaged, naming it.
    void damaged_file_is_never_chosen()
    {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        start();
        // The good picture is a .jpg and the damaged ones are .png. With the clock fixed, both
        // copies would have the same base name, so the differing extension makes a wrongly copied
        // file show up as a second entry instead of overwriting the first.
        const QString good = outside(QStringLiteral("good.jpg"));
        QVERIFY(write_picture(good, {400, 120}, "JPEG"));
        dialogs_.file_answers.enqueue(good);
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());
        QVERIFY(app_->card().shown().has_value());
        const QString before = app_->card().shown()->path;

        const QString picked = outside(name);
        if (damage == QStringLiteral("empty")) {
            QVERIFY(tulvex::testing::write_bytes(picked, QByteArray()));
        } else if (damage == QStringLiteral("half")) {
            QVERIFY(write_picture(picked, {1200, 300}));
            QFile file(picked);
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QVERIFY(tulvex::testing::write_bytes(picked, "this is a letter, not a picture"));
        }
        // Drops the first chooser from the log, so that index 0 and 1 below belong to the damaged
        // pick.
        dialogs_.shown.clear();
        dialogs_.file_answers.enqueue(picked);
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());

        QCOMPARE(dialogs_.shown.size(), 2);  // the chooser, then the box
        QCOMPARE(dialogs_.shown[1].kind, QStringLiteral("error"));
        QCOMPARE(dialogs_.shown[1].title, QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है (Damaged file)"));
        // The box shows the path with the platform's own separators, so the expected text is
        // converted in the same way.
        QVERIFY2(dialogs_.shown[1].text.contains(QDir::toNativeSeparators(picked)),
                 qPrintable(dialogs_.shown[1].text));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर फ़ाइल ख़राब है"));
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files), QStringList{QFileInfo(before).fileName()});
        QCOMPARE(app_->card().shown()->path, before);
    }

    void copy_failure_reported()
    {
        start();
        // This file is never created, so the pick fails as a copy and gets a different box from a
        // file that exists but cannot be read.
        dialogs_.file_answers.enqueue(outside(QStringLiteral("vanished.png")));
        app_->card().choose_file();
        QVERIFY(signature_pictures_shown());
        QCOMPARE(dialogs_.shown.back().kind, QStringLiteral("error"));
        QCOMPARE(dialogs_.shown.back().title, QStringLiteral("कॉपी विफल"));
        // The start of the message is compared and the reason after the line break is left open.
        QVERIFY(dialogs_.shown.back().text.startsWith(QStringLiteral("हस्ताक्षर फ़ाइल कॉपी नहीं हो पाई:\n")));
        QCOMPARE(app_->activity().status(), QStringLiteral("हस्ताक्षर फ़ाइल कॉपी नहीं हुई"));
    }

    void preview_sizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("thumbnail");
        QTest::addColumn<QSize>("popup");
        // The pop-up shows the signature at the size the letter embeds it, 300 x 75 at most.
        QTest::newRow("wide") << QSize(1200, 300) << QSize(260, 65) << QSize(300, 75);
        // 100 x 40 is within both limits and keeps its size in each place, while the wide picture
        // above is scaled by 260 / 1200 for the card and by 300 / 1200 for the pop-up.
        QTest::newRow("small, never enlarged") << QSize(100, 40) << QSize(100, 40) << QSize(100, 40);
    }

    // A name longer than the card keeps its start and its extension, and the tooltip has it whole.
    void long_file_name_keeps_its_extension()
    {
        const QString name =
            QStringLiteral("scan_from_the_office_scanner_for_the_customer_at_the_counter_20260305.jpg");
        QVERIFY(write_picture(sign(name), {400, 120}, "JPEG"));
        start();
        auto* line = named<QLabel>("main_sign_name_label");
        const QString whole = QStringLiteral("पिछली बार का हस्ताक्षर (Previous): ") + name;
        // The name appears after the start-up look, so this waits for the tooltip; the checks on
        // the shortened text are valid once it is set.
        QTRY_COMPARE_WITH_TIMEOUT(line->toolTip(), whole, 60000);
        QVERIFY2(line->text().endsWith(QStringLiteral(".jpg")), qPrintable(line->text()));
        QVERIFY(line->text().startsWith(QStringLiteral("पिछली बार का हस्ताक्षर")));
        // U+2026 is the single ellipsis character that stands for the part left out. With the
        // start and the extension both kept, the cut must lie in the middle.
        QVERIFY(line->text().contains(QChar(0x2026)));
        // Measured in the label's own font, so the shortened text must really fit and not just be
        // shorter.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    }

    void preview_sizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, thumbnail);
        QFETCH(QSize, popup);
        QVERIFY(write_picture(sign(QStringLiteral("s.png")), picture));
        start();
        // The start-up refresh shows the newest signature after 200 ms.
        QTRY_COMPARE_WITH_TIMEOUT(thumbnail_size(), thumbnail, 60000);
        // Found at start: marked as carried over from an earlier customer.
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(),
                 QStringLiteral("पिछली बार का हस्ताक्षर (Previous): s.png"));
        QCOMPARE(text_colour(named<QLabel>("main_sign_name_label")),
                 QColor(0xD9, 0x77, 0x06));  // orange: maybe not this customer's
        QVERIFY(app_->card().shown().has_value() && app_->card().shown()->carried_over);
        // The card keeps its size for both pictures, so a small signature does not shrink it.
        QCOMPARE(named<QFrame>("sign_card")->size(), QSize(310, 85));

        // The card has already decoded this file, so the pop-up and its picture can be checked
        // without waiting.
        app_->card().preview_latest();
        QWidget* window = signature_popup();
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(420, 220));
        QCOMPARE(window->parentWidget(), master_.get());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("signature_image"))->pixmap().size(), popup);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("signature_name"))->text(),
                 QStringLiteral("s.png"));
        QTest::keyClick(window, Qt::Key_Escape);
        // Escape may delete the window or just hide it. The first half compares the address
        // without following it, and isVisible() is called when the window is still in the list, so
        // a deleted window is never touched.
        QTRY_VERIFY(QApplication::topLevelWidgets().indexOf(window) < 0 || !window->isVisible());
    }

    // A signature on a whole scanned page: the card and the pop-up show the signature as the letter
    // will hold it, cropped to its ink, not a page on which it can hardly be seen.
    void card_and_popup_show_the_signature_not_the_page()
    {
        QImage page(1240, 1754, QImage::Format_RGB888);  // A4 at 150 dpi
        page.fill(Qt::white);
        for (int y = 1500; y < 1580; ++y) {
            for (int x = 800; x < 1100; ++x) {
                // Diagonal stripes colour about three pixels in seven within a block of 300 x 80,
                // which is 3.75 times as wide as high. That is why a ratio above 3 tells the
                // cropped signature from the upright page.
                if ((x + y) % 7 < 3)
                    page.setPixelColor(x, y, QColor(20, 30, 120));
            }
        }
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        QVERIFY(page.save(sign(QStringLiteral("page.png"))));
        start();
        // The page itself would be 53 x 75 on the card, 85 x 120 in the pop-up; the signature is
        // nearly four times as wide as it is high.
        QTRY_VERIFY_WITH_TIMEOUT(thumbnail_size().width() > 3 * thumbnail_size().height(), 60000);
        // A 300 x 80 block at a width of 260 is about 69 high. The lower bound rules out a picture
        // that has the right shape but is far too small.
        QVERIFY2(thumbnail_size().height() > 50, qPrintable(QString::number(thumbnail_size().height())));
        app_->card().preview_latest();
        QWidget* window = signature_popup();
        QVERIFY(window != nullptr);
        const QSize popup = window->findChild<QLabel*>(QStringLiteral("signature_image"))->pixmap().size();
        QVERIFY2(popup.width() > 3 * popup.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(popup.width()).arg(popup.height())));
        window->close();
    }

    void thumbnail_for_missing_and_broken_files()
    {
        start();
        const QString good = sign(QStringLiteral("good.png"));
        QVERIFY(write_picture(good, {300, 100}));
        app_->card().show_file(good);
        QVERIFY(signature_pictures_shown());
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QStringLiteral("good.png"));
        // Grey, not orange: a file shown through show_file() is not marked as carried over, and
        // its name has no "Previous" in front.
        QCOMPARE(text_colour(named<QLabel>("main_sign_name_label")), QColor(0x64, 0x74, 0x8B));

        // No picture, no name: the line under the card names only the card's signature.
        app_->card().show_file(sign(QStringLiteral("gone.png")));
        QVERIFY(named<QLabel>("main_sign_thumb_label")->pixmap().isNull());
        QCOMPARE(named<QLabel>("main_sign_thumb_label")->text(),
                 QStringLiteral("हस्ताक्षर उपलब्ध नहीं है\n(स्कैन करें या फ़ाइल चुनें)"));
        QCOMPARE(text_colour(named<QLabel>("main_sign_thumb_label")), QColor(0x64, 0x74, 0x8B));
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QString());

        const QString broken = sign(QStringLiteral("broken.png"));
        QVERIFY(tulvex::testing::write_bytes(broken, "not a picture"));
        // Puts a signature on the card first, so that the broken file has something to displace.
        // There is no wait between the two calls, and the later one must decide what the card ends
        // up showing.
        app_->card().show_file(good);
        app_->card().show_file(broken);
        QVERIFY(signature_pictures_shown());
        QCOMPARE(named<QLabel>("main_sign_thumb_label")->text(), QStringLiteral("हस्ताक्षर लोड करने में समस्या"));
        QCOMPARE(text_colour(named<QLabel>("main_sign_thumb_label")), QColor(0xEF, 0x44, 0x44));
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QString());
        // A broken file given to show_file() leaves the card without a signature, whereas a
        // damaged file picked through choose_file() leaves the former signature in place.
        QVERIFY(!app_->card().shown().has_value());
    }

    void popup_of_a_broken_file_closes_and_reports()
    {
        start();
        const QString broken = sign(QStringLiteral("broken.png"));
        QVERIFY(tulvex::testing::write_bytes(broken, "not a picture"));
        const int windows_before = QApplication::topLevelWidgets().size();
        app_->card().preview(broken);
        // That the file is no picture is known once decoding has been tried, so the box and the
        // closing of the window come after this wait.
        QVERIFY(signature_pictures_shown());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("त्रुटि"));
        QVERIFY(dialogs_.shown[0].text.startsWith(QStringLiteral("हस्ताक्षर नहीं दिख पाया:\n")));
        // The count includes hidden windows, so the pop-up must be gone from the list and not
        // merely hidden.
        QCOMPARE(QApplication::topLevelWidgets().size(), windows_before);
    }
};

// Creates main() with the application object and runs the private slots as tests; init(),
// cleanup() and the _data slots are called around them. The .moc include below is needed because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSignature)
#include "test_signature.moc"
