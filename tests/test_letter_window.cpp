// Letter kinds in the main window: the selector, the chosen kind's own fields below the date with
// their names, order and messages, what is remembered for the next start, a broken kind of the
// operator's, and a caste letter made through Debian's Chromium and recorded.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include "control/letter_choice.h"
#include "gui/main_window.h"
#include "store/history_store.h"
#include "store/json_file.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/job_cases.h"

namespace {

// The clock given to every window these tests open, so values that depend on the day do not change
// with the date of the run.
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 15));

// The field's full label, put into the expected messages in place of %1.
const QString kIncome = QStringLiteral("वार्षिक पारिवारिक आय (Annual income)");

}  // namespace

// Each test opens the real window with start(), works its widgets by object name, and reads
// messages from dialogs_.shown, which keeps adding up while the window is open. Closing the window
// and calling start() again within one test stands for the next start of the program, because the
// home folder stays the same until init() runs again.
class TestLetterWindow : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start()
    {
        // The clock must be replaced before the services are moved into the application. A failed
        // check in here leaves this helper only: the calling test is marked failed but goes on
        // with its next line.
        tulvex::AppServices services = base_services();
        services.now = [] { return kNow; };
        create_app(std::move(services));
        QVERIFY(show_active());
    }

    QComboBox* kinds() const { return named<QComboBox>("kind_box"); }

    // Picks a kind by its id, not by its title. As in start(), a failure ends the helper and not
    // the test that called it.
    void choose(const QString& id) const
    {
        QVERIFY2(tulvex::testing::choose_kind(master_.get(), id), qPrintable(id));
    }

    // Finds a kind's field by its key, so "caste" looks for "caste_entry". The result is null when
    // the present kind has no such field, which the tests use to show that a field is gone. A
    // field that is a selection box must be asked for as QComboBox, since the default type does
    // not match it.
    template <class W = QLineEdit>
    W* entry(const char* key) const
    {
        return master_->findChild<W*>(QString::fromLatin1(key) + QStringLiteral("_entry"));
    }

    // The id lies in the item's data; the text of the item is the title shown to the operator.
    QString current_kind() const { return kinds()->currentData().toString(); }

    // Reads the file from disk at each call, so it shows what was really saved and not what the
    // form holds. Content that does not parse gives an empty value instead of stopping here.
    tulvex::store::Json stored_settings() const
    {
        return tulvex::store::parse_json(tulvex::testing::read_bytes(paths_.settings_file))
            .value_or(tulvex::store::Json());
    }

private slots:
    // Qt Test runs this before every test function and every data row, so no settings or history
    // pass from one row to the next.
    void init() { QVERIFY(fresh_home()); }

    void cleanup() { close_app(); }

    // The job table, as the form asks it: the same refusals, in the same words, as the command
    // line's, the keyboard then in the field they are about.
    void the_job_table_in_the_window_data()
    {
        // The table carries a position alone, and the test calls job_cases() again to fetch the
        // case. The list must therefore come out in the same order each time.
        QTest::addColumn<int>("index");
        const auto cases = tulvex::testing::job_cases();
        for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
    }

    void the_job_table_in_the_window()
    {
        QFETCH(int, index);
        const tulvex::testing::JobCase job = tulvex::testing::job_cases()[static_cast<std::size_t>(index)];
        const tulvex::LetterSnapshot request = tulvex::testing::case_request(job);
        start();
        auto* relation = named<QComboBox>("relation_entry");
        const int offered = relation->findData(request.customer.relation);
        if (offered < 0) {
            // The window offers only the relations it knows: it cannot be asked for another.
            QVERIFY(job.field == tulvex::form::Field::Relation);
            return;
        }
        // The order matters: the relation and the kind together decide which extra fields exist,
        // so both are set before fill_extras() looks for fields to fill.
        relation->setCurrentIndex(offered);
        choose(job.kind);
        tulvex::testing::fill_form(master_.get(), request.customer);
        tulvex::testing::fill_extras(master_.get(), request.extras);
        // validate() checks the form without making a letter. A refusal shows itself twice, in the
        // false result and in a dialog.
        const bool usable = app_->generation().validate();
        QCOMPARE(usable, !job.fault.has_value());
        if (usable) {
            QVERIFY(dialogs_.shown.isEmpty());
            return;
        }
        // One message is expected, even where a case leaves more than one thing to complain about.
        QCOMPARE(dialogs_.shown.size(), 1);
        QVERIFY2(dialogs_.shown[0].text.contains(job.told), qPrintable(dialogs_.shown[0].text));
        // A case names either one of the fixed fields or, when that is empty, the key of one of
        // the kind's own fields.
        QWidget* expected =
            job.field ? static_cast<QWidget*>(tulvex::testing::field_entry(master_.get(), *job.field))
                      : master_->findChild<QWidget*>(job.extra_key + QStringLiteral("_entry"));
        QVERIFY(expected != nullptr);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    void the_selector_and_the_kinds_fields()
    {
        start();
        QCOMPARE(kinds()->accessibleName(), QStringLiteral("पत्र (Letter)"));
        QStringList titles;
        for (int i = 0; i < kinds()->count(); ++i) titles << kinds()->itemText(i);
        // The order is checked with the titles: general stands first, so one press of the Down key
        // below must land on the caste letter.
        QCOMPARE(titles, (QStringList{QStringLiteral("सामान्य स्व-घोषणा (General declaration)"),
                                      QStringLiteral("जाति स्व-घोषणा (Caste declaration)"),
                                      QStringLiteral("आय स्व-घोषणा (Income declaration)"),
                                      QStringLiteral("निवास स्व-घोषणा (Residence declaration)")}));
        QCOMPARE(current_kind(), QStringLiteral("general"));
        // The general letter shows seven line edits. Income adds its four, which makes the 11
        // checked further down, and going back to general must give seven again.
        QCOMPARE(master_->findChildren<QLineEdit*>().size(), 7);
        // Kept from before a kind added fields, to show later that the window has grown.
        const int height = master_->height();

        // From the keyboard, as an operator goes to the next kind.
        kinds()->setFocus();
        // A key press makes the box emit activated(), as a choice by hand does; setCurrentIndex()
        // from code would not emit it.
        QTest::keyClick(kinds(), Qt::Key_Down);
        QCOMPARE(current_kind(), QStringLiteral("caste"));
        QVERIFY(entry("caste") != nullptr);
        QVERIFY(entry<QComboBox>("category") != nullptr);

        choose(QStringLiteral("income"));
        QCOMPARE(current_kind(), QStringLiteral("income"));
        // The caste letter's fields are gone with it.
        QVERIFY(entry("caste") == nullptr);
        const struct {
            const char* key;
            const char* label;
        } expected[] = {{"annual_income", "वार्षिक पारिवारिक आय (Annual income)"},
                        {"income_source", "आय का स्रोत (Source of income)"},
                        {"family_members", "परिवार के सदस्य (Family members)"},
                        {"financial_year", "वित्तीय वर्ष (Financial year)"}};
        for (const auto& field : expected) {
            QLineEdit* line = entry(field.key);
            // The key is the failure message, so a missing field is named in the output of this
            // loop.
            QVERIFY2(line != nullptr, field.key);
            QCOMPARE(line->accessibleName(), QString::fromUtf8(field.label));
            QVERIFY(line->isVisible());
            // Its label names it, as the fixed fields' labels do.
            QVERIFY(tulvex::testing::child_with_text<QLabel>(master_.get(), QString::fromUtf8(field.label))
                        ->buddy() == line);
        }
        QCOMPARE(master_->findChildren<QLineEdit*>().size(), 11);
        // The window grows to hold them, and shows all of its content without scrolling.
        auto* scroll = named<QScrollArea>("window_scroll");
        QVERIFY(scroll != nullptr);
        // The new layout takes effect through the event loop, so the condition is tried again
        // until it holds or the time runs out.
        QTRY_VERIFY(master_->height() > height && !scroll->verticalScrollBar()->isVisible());
        // Compared once the height has settled: the window is as tall as its content asks for, no
        // more and no less.
        QCOMPARE(master_->height(), named<QWidget>("main_window")->sizeHint().height());

        // Going back must take the kind's fields away again, not merely hide them, since
        // findChildren() counts hidden widgets too.
        choose(QStringLiteral("general"));
        QCOMPARE(master_->findChildren<QLineEdit*>().size(), 7);
    }

    // Starts from the date, the last fixed field before the kind's own, and records where the
    // keyboard goes. Enter and Tab share the path through the four fields and part after the last:
    // Enter asks for the letter, Tab goes on to the scan button.
    void enter_and_tab_walk_on_through_the_kinds_fields()
    {
        start();
        choose(QStringLiteral("income"));
        QLineEdit* date = named<QLineEdit>("date_entry");
        date->setFocus();
        QStringList walked;
        for (int i = 0; i < 4; ++i) {
            // The key is sent to whichever widget has the focus now, so each step starts where the
            // one before it ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(
            walked,
            (QStringList{QStringLiteral("annual_income_entry"), QStringLiteral("income_source_entry"),
                         QStringLiteral("family_members_entry"), QStringLiteral("financial_year_entry")}));
        // Enter in the last field generates: the empty form is refused at its first field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog shows that Enter did ask for a letter. With nothing filled in the request is
        // refused, so no browser is needed here.
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("error"));

        // The refusal has moved the keyboard, so the second walk has to be set back to the date.
        date->setFocus();
        QStringList tabbed;
        // Five steps where Enter took four: the fifth shows that the tab order joins up again with
        // the fixed widgets below.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(tabbed,
                 (QStringList{QStringLiteral("annual_income_entry"), QStringLiteral("income_source_entry"),
                              QStringLiteral("family_members_entry"), QStringLiteral("financial_year_entry"),
                              QStringLiteral("scan_button")}));
    }

    // Each row spoils one field and keeps the other valid, so the expected field and text follow
    // from a single cause.
    void messages_about_the_kinds_fields_take_the_keyboard_there_data()
    {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("required amount empty")
            << QString() << QStringLiteral("4") << QStringLiteral("annual_income_entry")
            << QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: '%1'").arg(kIncome);
        QTest::newRow("amount with letters")
            << QStringLiteral("12x") << QStringLiteral("4") << QStringLiteral("annual_income_entry")
            << QStringLiteral("'%1' में राशि केवल अंकों में भरें (जैसे 1,25,000)।").arg(kIncome);
        // 31 is one above the top of the range from 1 to 30.
        QTest::newRow("members out of range")
            << QStringLiteral("125000") << QStringLiteral("31") << QStringLiteral("family_members_entry")
            << QStringLiteral("'परिवार के सदस्य (Family members)' 1 से 30 के बीच होना चाहिए।");
    }

    // Goes through start(), the call that would make the letter, and not through validate() alone.
    // The refusal must come before any work begins and leave the keyboard in the field the message
    // names.
    void messages_about_the_kinds_fields_take_the_keyboard_there()
    {
        QFETCH(QString, income);
        QFETCH(QString, members);
        QFETCH(QString, field);
        QFETCH(QString, text);
        start();
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        // With the signature switched off, the outcome depends on the form's fields and not on a
        // scan being there.
        set_checked("embed_sign_check", false);
        choose(QStringLiteral("income"));
        entry("annual_income")->setText(income);
        // A valid source in every row; the financial year is left as the window gives it and must
        // not cause a message of its own.
        entry("income_source")->setText(QStringLiteral("खेती"));
        entry("family_members")->setText(members);
        app_->generation().start();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("त्रुटि"));
        QCOMPARE(dialogs_.shown[0].text, text);
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
        // A refused request must not leave the window in its generating state, or the operator
        // could not simply correct the field and try again.
        QVERIFY(!app_->generation().generating());
    }

    // Uses real key strokes because the words must follow each edit. 125000 reads as one lakh
    // twenty-five thousand rupees; one Backspace leaves 12500, which reads as twelve thousand five
    // hundred.
    void the_amount_in_words_as_typed()
    {
        start();
        choose(QStringLiteral("income"));
        auto* words = master_->findChild<QLabel*>(QStringLiteral("annual_income_words_label"));
        QVERIFY(words != nullptr);
        // An empty amount shows nothing: neither words nor a complaint before the operator has
        // typed.
        QVERIFY(words->text().isEmpty());
        QTest::keyClicks(entry("annual_income"), QStringLiteral("125000"));
        QCOMPARE(words->text(), QStringLiteral("एक लाख पच्चीस हज़ार रुपये"));
        QTest::keyClick(entry("annual_income"), Qt::Key_Backspace);
        QCOMPARE(words->text(), QStringLiteral("बारह हज़ार पाँच सौ रुपये"));
        // The label serves both for the amount in words and for a complaint about it. This
        // property tells the two apart.
        QCOMPARE(words->property("state").toString(), QStringLiteral("words"));
    }

    // Said under the field as it is typed, not only when the letter is asked for.
    void an_amount_that_cannot_be_written_is_told_at_once_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // One message shared by the rows where the text is not a plain amount; a number that is
        // merely too large gets the range instead.
        const QString digits = QStringLiteral("राशि केवल अंकों में भरें (जैसे 1,25,000)।");
        // 100000000 is one more than 9,99,99,999, the highest amount the kind takes.
        QTest::newRow("over the kind's limit")
            << QStringLiteral("100000000") << QStringLiteral("₹1 से ₹9,99,99,999 के बीच होनी चाहिए।");
        QTest::newRow("paise") << QStringLiteral("12.50") << digits;
        QTest::newRow("a sign") << QStringLiteral("-500") << digits;
        QTest::newRow("letters") << QStringLiteral("abc") << digits;
        // The message's own example has commas as well, so it is their placing that is refused
        // here, not the comma itself.
        QTest::newRow("commas between digits") << QStringLiteral("1,2,5") << digits;
    }

    // The text goes in key by key and the label is judged after the last one. "12.50" passes
    // through "12", an amount that can be written, so the label must also be able to turn from
    // words to a problem.
    void an_amount_that_cannot_be_written_is_told_at_once()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        start();
        choose(QStringLiteral("income"));
        auto* words = master_->findChild<QLabel*>(QStringLiteral("annual_income_words_label"));
        QVERIFY(words != nullptr);
        QTest::keyClicks(entry("annual_income"), typed);
        QCOMPARE(words->text(), shown);
        QCOMPARE(words->property("state").toString(), QStringLiteral("problem"));
        // The complaint stays in the label. A dialog at this point would interrupt the operator in
        // the middle of typing.
        QVERIFY(dialogs_.shown.isEmpty());
    }

    // The relation is chosen like any field; a wife's caste letter asks for her father too, and
    // only hers.
    void the_relation_decides_what_a_kind_asks()
    {
        start();
        auto* relation = named<QComboBox>("relation_entry");
        QVERIFY(relation != nullptr);
        // The first item stands for no relation chosen.
        QCOMPARE(relation->currentIndex(), 0);
        choose(QStringLiteral("caste"));
        // With no relation chosen, the caste letter does not ask for the father.
        QVERIFY(entry("father_name") == nullptr);
        relation->setCurrentIndex(relation->findData(QStringLiteral("पत्नी")));
        // The field appears as soon as the relation changes, without the kind being chosen again.
        QLineEdit* father = entry("father_name");
        QVERIFY(father != nullptr);
        QCOMPARE(father->accessibleName(), QStringLiteral("पिता का नाम (Father's name)"));
        QVERIFY(father->isVisible());
        // Required then, with the fixed fields' words, the keyboard put in it.
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        // The sample values do not fill the father's name, so it is the one thing lacking when the
        // letter is asked for.
        tulvex::testing::fill_extras(master_.get(), tulvex::testing::sample_extras(QStringLiteral("caste")));
        app_->generation().start();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].text,
                 QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: 'पिता का नाम (Father's name)'"));
        QCOMPARE(QApplication::focusWidget(), entry("father_name"));
        // Enter walks on to it after the kind's fields before it.
        entry("sub_caste")->setFocus();
        // The father's name comes directly after the sub-caste in the Enter order, although the
        // field was added later than the rest.
        QTest::keyClick(entry("sub_caste"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), entry("father_name"));
        // A son's letter asks no father of its own: the relative is.
        relation->setCurrentIndex(relation->findData(QStringLiteral("पुत्र")));
        QVERIFY(entry("father_name") == nullptr);
        // Passing here shows two things: the father's name is no longer required once its field is
        // gone, and the values in the other fields outlived the change of relation.
        QVERIFY(app_->generation().validate());
        // The count still stands at one from the refusal above, so the second check added no
        // message.
        QCOMPARE(dialogs_.shown.size(), 1);
    }

    // Saves the form, opens the window again on the same home, then clears and saves once more. A
    // chosen relation has to survive the first round and leave no trace after the second.
    void the_relation_is_remembered_and_cleared_like_the_names()
    {
        start();
        auto* relation = named<QComboBox>("relation_entry");
        relation->setCurrentIndex(relation->findData(QStringLiteral("पुत्री")));
        QCOMPARE(app_->form().customer().relation, QStringLiteral("पुत्री"));
        app_->settings().save_form(app_->form());
        QCOMPARE(QString::fromStdString(stored_settings().at("last_values").value("relation", "")),
                 QStringLiteral("पुत्री"));
        // init() does not run between the two windows, so the second one finds the settings file
        // the first one wrote.
        close_app();
        start();
        // Looked up again because the earlier pointer belonged to the window that was closed.
        relation = named<QComboBox>("relation_entry");
        QCOMPARE(relation->currentData().toString(), QStringLiteral("पुत्री"));
        app_->clear_form();
        QCOMPARE(relation->currentIndex(), 0);
        QVERIFY(app_->form().customer().relation.isEmpty());
        // Not chosen, it is not stored at all: the values are written as before.
        app_->settings().save_form(app_->form());
        // The key itself must be missing; an empty text stored under it would fail this check.
        QVERIFY(!stored_settings().at("last_values").contains("relation"));
    }

    // Follows a kind and its values from the form to the settings file, into a second window, and
    // through clear_form(), which treats the two differently.
    void the_kind_and_its_values_are_remembered()
    {
        start();
        choose(QStringLiteral("caste"));
        // The spaces around the word are there to be dropped: the stored value checked below is
        // the bare word.
        entry("caste")->setText(QStringLiteral("  कुर्मी "));
        entry<QComboBox>("category")->setCurrentIndex(3);
        app_->settings().save_form(app_->form());
        const tulvex::store::Json stored = stored_settings();
        // The kind is stored by its id, and its values in an object of their own under the keys of
        // its fields.
        QCOMPARE(stored.value("last_kind", ""), "caste");
        QCOMPARE(stored.at("last_extra").value("caste", ""), "कुर्मी");
        QCOMPARE(QString::fromStdString(stored.at("last_extra").value("category", "")),
                 QStringLiteral("अन्य पिछड़ा वर्ग (OBC)"));
        close_app();

        start();
        QCOMPARE(current_kind(), QStringLiteral("caste"));
        QCOMPARE(entry("caste")->text(), QStringLiteral("कुर्मी"));
        // A choice is stored as its text, not its position, and found again by that text at the
        // next start.
        QCOMPARE(entry<QComboBox>("category")->currentText(), QStringLiteral("अन्य पिछड़ा वर्ग (OBC)"));

        // The next customer: the kind stays, its values go.
        app_->clear_form();
        QCOMPARE(current_kind(), QStringLiteral("caste"));
        QVERIFY(entry("caste")->text().isEmpty());
        QCOMPARE(entry<QComboBox>("category")->currentIndex(), 0);
    }

    void a_settings_file_from_before_kinds_is_written_back_as_it_was()
    {
        start();
        // With the general letter chosen and no extra values, saving must not add the two members
        // for kinds.
        app_->settings().save_form(app_->form());
        const QByteArray before = tulvex::testing::read_bytes(paths_.settings_file);
        QVERIFY(!stored_settings().contains("last_kind"));
        QVERIFY(!stored_settings().contains("last_extra"));
        close_app();
        start();
        app_->settings().save_form(app_->form());
        // Compared byte for byte, so the order and the layout of the members have to stay the same
        // too, not just their values.
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file), before);
    }

    void a_broken_kind_is_listed_with_its_reason_and_cannot_be_chosen()
    {
        // The name of the folder becomes the id of the kind, which is why the selector is searched
        // for "widow" below.
        const QString folder = QDir(paths_.cert_dir).filePath(QStringLiteral("letters/widow"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("letter.json")),
                                             R"({"title": "विधवा स्व-घोषणा"})"));
        // The template asks for a variable that no field provides, and this is the reason the
        // selector has to give.
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("template.html")),
                                             "{{name}} {{husband}}"));
        // The last kind was this one: the form starts with the general letter instead.
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, R"({"last_kind": "widow"})"));
        start();
        QCOMPARE(current_kind(), QStringLiteral("general"));
        const int index = kinds()->findData(QStringLiteral("widow"));
        QVERIFY(index >= 0);
        QVERIFY(kinds()->itemText(index).startsWith(QStringLiteral("विधवा स्व-घोषणा — उपयोग नहीं हो सकता: ")));
        // Listed as wide as the selector; the whole reason is its tool tip.
        const QString whole = kinds()->itemData(index, Qt::ToolTipRole).toString();
        QVERIFY2(whole.startsWith(QStringLiteral("विधवा स्व-घोषणा — उपयोग नहीं हो सकता: ")), qPrintable(whole));
        QVERIFY2(whole.contains(QStringLiteral("unknown variable \"husband\"")), qPrintable(whole));
        // The enabled state of a single item is not offered by the box itself; it is read from the
        // standard model behind it.
        auto* items = qobject_cast<QStandardItemModel*>(kinds()->model());
        QVERIFY(items != nullptr);
        QVERIFY(!items->item(index)->isEnabled());
        // Sends the signal a choice would send, going round the disabled item. The window has to
        // refuse the kind itself and not depend on the list to keep it from being picked.
        emit kinds()->activated(index);
        QCOMPARE(app_->letters().current().id, QStringLiteral("general"));
        // None of the broken kind's fields may have been built: the line edits are still the
        // general letter's seven.
        QCOMPARE(master_->findChildren<QLineEdit*>().size(), 7);
    }

    // The general letter's page edited by the operator to go elsewhere: no letter is made from it.
    void a_general_page_that_is_more_than_a_page_makes_no_letter()
    {
        // A folder with the general letter's id among the operator's own letters takes the place
        // of the shipped one.
        const QString folder = QDir(paths_.cert_dir).filePath(QStringLiteral("letters/general"));
        QVERIFY(QDir().mkpath(folder));
        // The longer delimiter is needed because the title ends in a bracket followed by a quote,
        // which would close a plain raw string too early.
        QVERIFY(tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("letter.json")),
                                             R"~({"title": "सामान्य (General)"})~"));
        // The page still uses the usual variables, so the refusal has to come from the refresh tag
        // and not from a missing one.
        QVERIFY(tulvex::testing::write_bytes(
            QDir(folder).filePath(QStringLiteral("template.html")),
            "<meta http-equiv=refresh content=\"0;url=file:///etc/passwd\">{{name}} "
            "{{father_or_husband_name}} "
            "{{age}} {{occupation}} {{residence}} {{place}} {{date}} {{{sign_base64}}}"));
        start();
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        set_checked("embed_sign_check", false);
        // True here means that the attempt has come to its end, not that a letter was made; the
        // dialog tells which.
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("पत्र उपयोग नहीं हो सकता (Letter kind)"));
        QVERIFY2(dialogs_.shown[0].text.contains(QStringLiteral("refresh")),
                 qPrintable(dialogs_.shown[0].text));
        // The refusal must also leave nothing behind: no picture may lie in the folder for
        // finished letters.
        QVERIFY(QDir(paths_.cert_dir).entryList({QStringLiteral("*.jpeg")}).isEmpty());
    }

    // The whole way once, from the filled window through a real browser to the file and its
    // record.
    void a_caste_letter_is_made_and_recorded()
    {
        TULVEX_STARTS_REAL_BROWSER();
        start();
        tulvex::testing::fill_form(master_.get(), tulvex::testing::sample_customer());
        set_checked("embed_sign_check", false);
        choose(QStringLiteral("caste"));
        entry("caste")->setText(QStringLiteral("कुर्मी"));
        entry<QComboBox>("category")->setCurrentIndex(3);
        QVERIFY(generate_and_wait());
        // Dialogs as such are allowed here; one of the kind "error" fails the test and prints its
        // text.
        for (const auto& box : dialogs_.shown)
            QVERIFY2(box.kind != QStringLiteral("error"), qPrintable(box.text));
        const auto records = tulvex::store::load_history(paths_.history_file);
        // The home is new for this test, so the letter just made must be the sole record.
        QCOMPARE(records.size(), std::size_t{1});
        QCOMPARE(records[0].value("kind", ""), "caste");
        const QString path = QString::fromStdString(records[0].value("path", ""));
        // QFileInfo gives size 0 for a file that does not exist, so this also shows that the
        // recorded path leads to a real file.
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(QFileInfo(path).size() <= 97280);
    }
};

QTEST_MAIN(TestLetterWindow)
#include "test_letter_window.moc"
