// The letter beside the form, made through Debian's Chromium as the operator types: what a click
// saves from it is what a click without it makes, a newer form overtakes an older letter, what
// shapes the page makes it again, the next customer sees nothing of the last, the setting turns
// it off, a value typed reads off the view, and a letter saved is not saved again unasked.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "app/tulvex_app.h"
#include "control/live_letter.h"
#include "gui/letter_view.h"
#include "gui/main_window.h"
#include "gui/settings_window.h"
#include "gui/wrapping_label.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/generation_fixture.h"

using tulvex::form::Field;
using tulvex::testing::kChromium;

class TestLiveLetter : public tulvex::testing::GenerationFixture {
    Q_OBJECT

    tulvex::LiveLetter& live() { return app_->live_letter(); }
    tulvex::gui::LetterView* view() const { return master_->findChild<tulvex::gui::LetterView*>(); }

    // The application with the browser kept ready and, unless `live` is false, the live letter.
    void start_live(bool live = true)
    {
        QVERIFY(tulvex::testing::write_bytes(
            paths_.settings_file, QStringLiteral(R"({"first_setup_complete": true, "live_letter": %1})")
                                      .arg(live ? u"true" : u"false")
                                      .toUtf8()));
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = true;
        services.browsers = [] { return QStringList{kChromium}; };
        services.browser_timeout_ms = 60000;
        // The pause is the operator's; a test need not wait it out at full length.
        services.live_letter_pause_ms = 50;
        create_app(std::move(services));
        QVERIFY(show_active());
    }

    // Waits for the live letter of the form as it is now.
    bool letter_made(int before)
    {
        return QTest::qWaitFor([&] { return live().made() > before && !live().making(); }, 120000);
    }

    // Fills the form for `kind` (with the kind's sample values and `relation`), with or without
    // the sample signature.
    void fill(const QString& kind, const QString& relation, bool signature)
    {
        if (kind != QStringLiteral("general"))
            QVERIFY(tulvex::testing::choose_kind(master_.get(), kind));
        auto* relation_box = named<QComboBox>("relation_entry");
        relation_box->setCurrentIndex(std::max(0, relation_box->findData(relation)));
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(kind);
        if (relation == QStringLiteral("पत्नी"))
            extras.insert(QStringLiteral("father_name"), QStringLiteral("हरि लाल"));
        tulvex::testing::fill_extras(master_.get(), extras);
        set_checked("embed_sign_check", signature);
        if (signature) {
            put_signature();
            QVERIFY(signature_pictures_shown());
        }
    }

    QByteArray only_output()
    {
        const QStringList made = outputs();
        return made.size() == 1 ? tulvex::testing::read_bytes(QDir(paths_.cert_dir).filePath(made.front()))
                                : QByteArray();
    }

private slots:
    void initTestCase()
    {
        set_up_suite();
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
    }
    void init() { set_up_case(); }
    void cleanup() { tear_down_case(); }

    void the_saved_letter_is_the_one_made_without_it_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<bool>("signature");
        QTest::newRow("plain") << QStringLiteral("general") << QString() << false;
        QTest::newRow("with a signature") << QStringLiteral("general") << QString() << true;
        QTest::newRow("income") << QStringLiteral("income") << QString() << true;
        QTest::newRow("residence") << QStringLiteral("residence") << QString() << true;
        QTest::newRow("caste") << QStringLiteral("caste") << QString() << true;
        QTest::newRow("a wife's caste letter") << QStringLiteral("caste") << QStringLiteral("पत्नी") << true;
        QTest::newRow("a daughter's income letter")
            << QStringLiteral("income") << QStringLiteral("पुत्री") << false;
    }

    // The click saves the letter made beside the form, without another photograph, and the file
    // is byte for byte the one a click makes with the live letter turned off.
    void the_saved_letter_is_the_one_made_without_it()
    {
        QFETCH(QString, kind);
        QFETCH(QString, relation);
        QFETCH(bool, signature);
        QByteArray files[2];
        for (const bool live_on : {true, false}) {
            QVERIFY(fresh_home());
            start_live(live_on);
            fill(kind, relation, signature);
            if (live_on) {
                QVERIFY(letter_made(0));
                QVERIFY(view()->has_letter());
            } else {
                QVERIFY(!view()->isVisible());
                QCOMPARE(live().made(), 0);
            }
            QVERIFY(generate_and_wait(120000));
            QVERIFY2(dialogs_.shown.isEmpty(),
                     dialogs_.shown.isEmpty() ? "" : qPrintable(dialogs_.shown[0].text));
            QCOMPARE(app_->generation().last_made_ahead(), live_on);
            files[live_on ? 0 : 1] = only_output();
            QVERIFY(!files[live_on ? 0 : 1].isEmpty());
            QCOMPARE(tulvex::store::load_history(paths_.history_file).size(), std::size_t{1});
            close_app();
        }
        QVERIFY(files[0] == files[1]);
    }

    // A key typed while a letter is being made: that letter is dropped when it comes, and the one
    // of the newer form is shown, and saved.
    void typing_on_overtakes_the_letter_being_made()
    {
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        const int made = live().made();
        set_field(Field::Name, QStringLiteral("सुनीता देवी शर्मा"));
        QVERIFY(QTest::qWaitFor([&] { return live().making(); }, 60000));
        set_field(Field::Name, QStringLiteral("सुनीता देवी वर्मा"));
        QVERIFY(letter_made(made));
        QCOMPARE(live().dropped(), 1);
        QVERIFY(generate_and_wait(120000));
        QVERIFY(app_->generation().last_made_ahead());
        QVERIFY2(outputs().front().contains(QStringLiteral("वर्मा")), qPrintable(outputs().front()));
    }

    // What shapes the page makes the letter again: the kind, the signature; a date style under
    // which the typed date is no date shows why in place of the letter.
    void what_shapes_the_page_makes_it_again()
    {
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        int made = live().made();
        QVERIFY(tulvex::testing::choose_kind(master_.get(), QStringLiteral("caste")));
        tulvex::testing::fill_extras(master_.get(), tulvex::testing::sample_extras(QStringLiteral("caste")));
        QVERIFY(letter_made(made));
        made = live().made();
        set_checked("embed_sign_check", true);
        put_signature();
        QVERIFY(letter_made(made));
        QVERIFY(view()->has_letter());
        tulvex::store::Settings edited = app_->settings().values();
        edited.set(tulvex::store::keys::date_format, QStringLiteral("%Y/%m/%d"));
        app_->settings().apply_edited(edited);
        QVERIFY(QTest::qWaitFor([&] { return !view()->has_letter(); }, 60000));
        auto* note = view()->findChild<tulvex::gui::WrappingLabel*>(QStringLiteral("letter_note"));
        QVERIFY2(note->text().contains(QStringLiteral("दिनांक")), qPrintable(note->text()));
        // Nothing asked of the operator: the message is in the letter's place only.
        QVERIFY(dialogs_.shown.isEmpty());
    }

    // Turned off in the settings window, the letter goes from the window at once, and the click
    // photographs the page itself; turned on again, it is back.
    void the_settings_window_turns_it_off_and_on()
    {
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        for (const bool on : {false, true}) {
            tulvex::gui::SettingsWindow* settings = app_->open_settings_window(false);
            auto* check = settings->findChild<QCheckBox*>(QStringLiteral("live_letter_check"));
            QVERIFY(check != nullptr);
            QCOMPARE(check->isChecked(), !on);
            check->setChecked(on);
            settings->findChild<QLineEdit*>(QStringLiteral("scanner_profile_entry"))
                ->setText(QStringLiteral("flatbed"));
            settings->findChild<QPushButton*>(QStringLiteral("save_settings_button"))->click();
            QVERIFY2(dialogs_.shown.isEmpty(),
                     dialogs_.shown.isEmpty() ? "" : qPrintable(dialogs_.shown[0].text));
            QCOMPARE(app_->settings().get(tulvex::store::keys::live_letter), on);
            QCOMPARE(view()->isVisibleTo(master_.get()), on);
            // Laid out as it now is, whatever the machine's pace.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QWidget* form = app_->main_window();
            const int form_right = form->mapTo(master_.get(), QPoint(form->width(), 0)).x();
            if (on) {
                // Beside the form and whole within the window.
                const int view_left = view()->mapTo(master_.get(), QPoint(0, 0)).x();
                QVERIFY2(view_left >= form_right,
                         qPrintable(QStringLiteral("%1 < %2").arg(view_left).arg(form_right)));
                QVERIFY(view_left + view()->width() <= master_->width());
            } else {
                // No wider than the form it now holds alone.
                QVERIFY2(master_->width() <= form_right,
                         qPrintable(QStringLiteral("%1 > %2").arg(master_->width()).arg(form_right)));
            }
            if (!on) {
                const int made = live().made();
                set_field(Field::Age, QStringLiteral("43"));
                QVERIFY(generate_and_wait(120000));
                QVERIFY(!app_->generation().last_made_ahead());
                QCOMPARE(live().made(), made);
                QVERIFY(!live().making());
            }
        }
        // Back on, it makes the form's letter again.
        QVERIFY(letter_made(live().made()));
        QVERIFY(view()->has_letter());
    }

    // The next customer sees nothing of the last one's letter, not even before the pause.
    void the_next_customer_starts_with_no_letter()
    {
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        QVERIFY(view()->has_letter());
        app_->clear_form();
        QVERIFY(!view()->has_letter());
        // The cleared form is no letter yet: its fields say so, in place.
        QVERIFY(QTest::qWaitFor([&] { return live().made() == 1 && !live().making(); }, 60000));
        QVERIFY(!view()->has_letter());
    }

    // While a value is typed, the view shows it as an outside reader (Tesseract's Hindi model) can
    // read it off the picture the operator sees, at the view's size on any screen. One window
    // for every field, as the operator goes through the form.
    void a_typed_value_reads_off_the_view()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty(),
                 "Tesseract is needed (scripts/deps.sh --test installs it)");
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        const struct {
            Field field;
            const char* typed;
        } typing[] = {{Field::Name, "सुनीता देवी शर्मा"},
                      {Field::FatherOrHusbandName, "हरिशंकर तिवारी"},
                      {Field::Occupation, "किसान"},
                      {Field::Place, "कानपुर"}};
        for (const auto& [field, typed_text] : typing) {
            const QString typed = QString::fromUtf8(typed_text);
            QLineEdit* entry = tulvex::testing::field_entry(master_.get(), field);
            entry->setFocus();
            QVERIFY(QTest::qWaitFor([&] { return entry->hasFocus(); }, 10000));
            const int made = live().made();
            entry->setText(typed);
            QVERIFY2(letter_made(made), typed_text);
            QVERIFY(!view()->shown_part().isEmpty());
            const QString shown = QDir(home_->path()).filePath(QStringLiteral("view.png"));
            QVERIFY(view()->shown_picture().save(shown, "PNG"));
            QProcess reader;
            reader.start(QStringLiteral("tesseract"),
                         {shown, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("hin+eng")});
            QVERIFY(reader.waitForFinished(300000));
            const QString read = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
            QVERIFY2(read.contains(typed), qPrintable(typed + QStringLiteral(": ") + read));
        }
    }

    // Enter held down, or pressed again straight after: one letter, and a copy only when asked.
    void a_saved_letter_is_not_saved_again_unasked()
    {
        start_live();
        fill(QStringLiteral("general"), QString(), false);
        QVERIFY(letter_made(0));
        QLineEdit* date = tulvex::testing::field_entry(master_.get(), Field::Date);
        for (int i = 0; i < 3; ++i) {
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([&] { return !app_->generation().generating(); }, 120000));
        }
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(tulvex::store::load_history(paths_.history_file).size(), std::size_t{1});
        int asked = 0;
        for (const auto& box : dialogs_.shown) asked += box.kind == QStringLiteral("yes_no") ? 1 : 0;
        QCOMPARE(asked, 2);
        // Asked for, it is made.
        dialogs_.yes_no_answers.enqueue(true);
        QVERIFY(generate_and_wait(120000));
        QCOMPARE(outputs().size(), 2);
    }
};

QTEST_MAIN(TestLiveLetter)
#include "test_live_letter.moc"
