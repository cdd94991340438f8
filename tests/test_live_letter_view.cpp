// The live letter beside the form as the operator meets it, with the DevTools stand-in for the
// browser: a click always ends, whatever the capture or the signature file did; the view follows
// a signature changed on disk and the settings put back; a letter is marked as older from the
// first key typed after it; the large window never shows another customer; the letter comes
// before the signature; the part of the field typed in is shown; a note of any length moves no
// control; an empty form is no mistake.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "app/tulvex_app.h"
#include "control/form_state.h"
#include "control/letter_maker.h"
#include "control/live_letter.h"
#include "gui/activity.h"
#include "gui/letter_view.h"
#include "gui/main_window.h"
#include "gui/wrapping_label.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/generation_fixture.h"
#include "words/words.h"

using tulvex::form::Field;

class TestLiveLetterView : public tulvex::testing::GenerationFixture {
    Q_OBJECT

    tulvex::LiveLetter& live() { return app_->live_letter(); }
    tulvex::gui::LetterView* view() const { return master_->findChild<tulvex::gui::LetterView*>(); }
    QString note() const
    {
        return view()->findChild<tulvex::gui::WrappingLabel*>(QStringLiteral("letter_note"))->text();
    }
    QAbstractButton* picture() const
    {
        return view()->findChild<QAbstractButton*>(QStringLiteral("letter_picture"));
    }

    // The application with the browser kept ready and the settings file `settings`, the sample
    // customer typed in and embedding as asked.
    void start_live(bool embed = false, const QByteArray& settings = R"({"first_setup_complete": true})")
    {
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, settings));
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = true;
        services.browser_timeout_ms = 60000;
        services.live_letter_pause_ms = 50;
        create_app(std::move(services));
        QVERIFY(show_active());
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        set_checked("embed_sign_check", embed);
    }

    // Waits for a letter after the `before`th, and for the live letter to be idle.
    bool letter_made(int before)
    {
        return QTest::qWaitFor([&] { return live().made() > before && live().idle(); }, 60000);
    }

    // A scanned signature of `width`, as a finished scan leaves it and the card shows it.
    QString signature_of_width(int width)
    {
        QImage scan(width, 260, QImage::Format_RGB888);
        scan.fill(QColor(236, 236, 236));
        for (int x = 40; x < width - 40; ++x)
            for (int d = -3; d <= 3; ++d)
                scan.setPixelColor(x, 130 + int(40 * std::sin(x / 37.0)) + d, QColor(20, 30, 90));
        QDir().mkpath(paths_.sign_dir);
        const QString path = QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg"));
        scan.save(path, "JPEG");
        return path;
    }

private slots:
    void initTestCase() { set_up_suite(); }
    void init() { set_up_case(); }
    void cleanup()
    {
        tear_down_case();
        qunsetenv("STAND_IN_PNG");
    }

    void a_click_always_ends_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a capture too small to trim") << QStringLiteral("capture");
        QTest::newRow("a signature removed after it was chosen") << QStringLiteral("removed");
    }

    // Whatever the letter being made ahead met, the click ends, with a message, and does not go
    // round in circles meanwhile.
    void a_click_always_ends()
    {
        QFETCH(QString, fault);
        if (fault == QStringLiteral("capture")) {
            const QString thin = QDir(tmp_.path()).filePath(QStringLiteral("thin.png"));
            QImage line(800, 1, QImage::Format_RGB888);
            line.fill(Qt::white);
            QVERIFY(line.save(thin, "PNG"));
            qputenv("STAND_IN_PNG", thin.toLocal8Bit());
        }
        const bool embed = fault == QStringLiteral("removed");
        start_live(embed);
        if (embed) {
            app_->card().show_file(signature_of_width(900));
            QVERIFY(signature_pictures_shown());
        }
        QVERIFY(letter_made(0));
        QVERIFY(!app_->maker().shelf().making());
        if (fault == QStringLiteral("removed"))
            QVERIFY(QFile::remove(app_->card().shown()->path));
        int status_changes = 0;
        connect(&app_->activity(), &tulvex::gui::Activity::changed, this, [&] { ++status_changes; });
        QVERIFY(generate_and_wait(60000));
        QCOMPARE(dialogs_.shown.size(), qsizetype{1});
        if (fault == QStringLiteral("removed")) {
            QCOMPARE(dialogs_.shown[0].title, tulvex::words::signature_missing_title());
            QCOMPARE(app_->activity().status(), tulvex::words::signature_missing_status());
            QVERIFY(!app_->card().shown());
        }
        // A click has a handful of steps, not hundreds.
        QVERIFY2(status_changes < 20, qPrintable(QString::number(status_changes)));
        QVERIFY(outputs().isEmpty());
    }

    void the_view_follows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a signature changed in place") << QStringLiteral("signature");
        QTest::newRow("the settings put back to their defaults") << QStringLiteral("reset");
    }

    // What the letter is made from changes outside the form: the view follows without a key typed.
    void the_view_follows()
    {
        QFETCH(QString, change);
        if (change == QStringLiteral("reset")) {
            // Turned off; the defaults have it on.
            start_live(false, R"({"first_setup_complete": true, "live_letter": false})");
            QVERIFY(!view()->isVisibleTo(master_.get()));
            dialogs_.yes_no_answers.enqueue(true);
            app_->reset_config();
            QVERIFY(view()->isVisibleTo(master_.get()));
            QVERIFY(letter_made(0));
            QVERIFY(view()->has_letter());
            return;
        }
        start_live(true);
        const QString path = signature_of_width(900);
        app_->card().show_file(path);
        QVERIFY(signature_pictures_shown());
        QVERIFY(letter_made(0));
        const int made = live().made();
        // The same file, another picture: a signature re-scanned over the last one.
        QVERIFY(QFile::remove(path));
        signature_of_width(500);
        QVERIFY(QTest::qWaitFor(
            [&] { return app_->card().decoded(path) != nullptr && live().made() > made && live().idle(); },
            60000));
        QVERIFY(view()->has_letter());
        QVERIFY(!view()->older());
        // It is the letter of the new picture: the click saves it as it is.
        QVERIFY(generate_and_wait(60000));
        QVERIFY2(dialogs_.shown.isEmpty(),
                 dialogs_.shown.isEmpty() ? "" : qPrintable(dialogs_.shown[0].text));
        QVERIFY(app_->generation().last_made_ahead());
    }

    // From the first key typed after a letter is shown, it is marked as older, to the eye and to a
    // screen reader, until the newer one is there.
    void a_letter_is_older_from_the_first_key()
    {
        start_live();
        QVERIFY(letter_made(0));
        QVERIFY(!view()->older());
        QCOMPARE(picture()->accessibleDescription(), tulvex::words::letter_as_it_will_be());
        const QImage current = view()->shown_picture();
        QLineEdit* name = tulvex::testing::field_entry(master_.get(), Field::Name);
        name->setFocus();
        const int made = live().made();
        QTest::keyClick(name, Qt::Key_A);
        QVERIFY(view()->older());
        QCOMPARE(note(), tulvex::words::letter_older());
        QCOMPARE(picture()->accessibleDescription(), tulvex::words::letter_older());
        QVERIFY(picture()->icon().pixmap(tulvex::gui::LetterView::picture_box()).toImage() != current);
        QVERIFY(letter_made(made));
        QVERIFY(!view()->older());
        QCOMPARE(picture()->accessibleDescription(), tulvex::words::letter_as_it_will_be());
    }

    // The letter opened large is a window of its own, says what it is, is marked as older with
    // the view, and never shows the next customer the last one's letter.
    void the_large_window_follows_the_view()
    {
        start_live();
        QVERIFY(letter_made(0));
        picture()->click();
        QPointer<tulvex::gui::LetterWindow> large = view()->large();
        QVERIFY(large != nullptr);
        QVERIFY(large->isVisible());
        QVERIFY(large->parentWidget() == nullptr);
        QCOMPARE(large->windowTitle(), tulvex::words::letter_large_title());
        const int made = live().made();
        set_field(Field::Age, QStringLiteral("43"));
        QVERIFY(large->windowTitle().contains(tulvex::words::older_mark()));
        QVERIFY(letter_made(made));
        QCOMPARE(large->windowTitle(), tulvex::words::letter_large_title());
        app_->clear_form();
        QVERIFY(QTest::qWaitFor([&] { return large.isNull() || !large->isVisible(); }, 10000));
        set_field(Field::Name, QStringLiteral("गीता"));
        QVERIFY(large.isNull() || !large->isVisible());
    }

    // The particulars are typed first and the signature scanned last: the letter is shown
    // without it meanwhile, and says so; the click still asks for it.
    void the_letter_comes_before_the_signature()
    {
        start_live(true);
        QVERIFY(!app_->card().shown());
        QVERIFY(letter_made(0));
        QVERIFY(view()->has_letter());
        QVERIFY2(note().contains(tulvex::words::letter_signature_to_come()), qPrintable(note()));
        QVERIFY(generate_and_wait(60000));
        QCOMPARE(dialogs_.shown.size(), qsizetype{1});
        QCOMPARE(dialogs_.shown[0].title, tulvex::words::signature_missing_title());
        QVERIFY(outputs().isEmpty());
    }

    // While a field is typed in, its part of the letter is shown, its value larger than the
    // whole page shows it; the whole page is a click away, and shown when the keyboard leaves
    // the form's fields.
    void the_part_typed_in_is_shown()
    {
        start_live();
        QVERIFY(letter_made(0));
        named<QAbstractButton>("generate_button")->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return view()->shown_part().isEmpty(); }, 5000));
        const QImage whole = view()->shown_picture();
        for (const Field field : {Field::Name, Field::Occupation, Field::Place}) {
            QLineEdit* entry = tulvex::testing::field_entry(master_.get(), field);
            entry->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return entry->hasFocus(); }, 5000));
            QCOMPARE(view()->shown_part(), QString::fromLatin1(tulvex::form::customer_field(field).key));
            QVERIFY(view()->shown_picture() != whole);
        }
        auto* whole_page = view()->findChild<QPushButton*>(QStringLiteral("letter_whole_page"));
        whole_page->click();
        QCOMPARE(view()->shown_part(), QString());
        QCOMPARE(view()->shown_picture(), whole);
        whole_page->click();
        QCOMPARE(view()->shown_part(), QStringLiteral("place"));
        named<QAbstractButton>("generate_button")->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return view()->shown_part().isEmpty(); }, 5000));
    }

    // A note of any length under the picture moves no control of the window.
    void a_long_note_moves_nothing()
    {
        start_live();
        QVERIFY(letter_made(0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QPoint> before;
        const QList<QAbstractButton*> buttons = master_->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) before << button->mapTo(master_.get(), QPoint(0, 0));
        const QSize window = master_->size();
        view()->show_problem(QString(600, QChar(u'क')) + QStringLiteral(" ") +
                             tulvex::words::signature_missing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(master_->size(), window);
        for (qsizetype i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->mapTo(master_.get(), QPoint(0, 0)), before[i]);
    }

    // A form not typed in yet, at start or after Clear, shows where the letter will come, not a
    // mistake.
    void an_empty_form_is_no_mistake()
    {
        start_live();
        QVERIFY(letter_made(0));
        app_->clear_form();
        QVERIFY(QTest::qWaitFor([&] { return live().idle(); }, 10000));
        QCOMPARE(note(), tulvex::words::letter_appears_here());
        // One field typed is a form being filled: what is missing is said.
        set_field(Field::Name, QStringLiteral("गीता"));
        QVERIFY(QTest::qWaitFor([&] { return note() != tulvex::words::letter_appears_here(); }, 10000));
        QVERIFY(!view()->has_letter());
    }
};

QTEST_MAIN(TestLiveLetterView)
#include "test_live_letter_view.moc"
