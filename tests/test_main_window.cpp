// The main window's content and its field and settings actions, driven as a user would.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/tulvex_app.h"
#include "gui/activity.h"
#include "gui/main_activity.h"
#include "gui/main_window.h"
#include "gui/wrapping_label.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "support/store_contents.h"

using tulvex::form::Field;

using tulvex::store::Json;

namespace {
// The clock handed to the application by start(). The date example, the prefilled date and the
// date after Clear all come out as 5 March 2026 whatever day the tests run. Day 5 and month 3
// differ, so swapped day and month would show.
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 15));
}  // namespace

// The steps are init(), then the test, then cleanup(). Tests that need the window call start()
// themselves, because some must choose the settings file first. The button and status line tests
// work on plain gui objects and start no application.
class TestMainWindow : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start(const QByteArray& settings = {})
    {
        // The file has to be in place before create_app(), so that the application starts with
        // these settings. The empty default leaves the fresh home without a file from the test.
        if (!settings.isEmpty())
            QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, settings));
        tulvex::AppServices services = base_services();
        // Replaces the clock before the services are moved into the application. After
        // create_app() a change to `services` would no longer reach it.
        services.now = [] { return kNow; };
        create_app(std::move(services));
        QVERIFY(show_active());
    }

    // Finds a widget anywhere below the main window by object name. Both name and type must match,
    // otherwise the result is null; a combo box, for instance, is not found with the default
    // QLineEdit.
    template <class W = QLineEdit>
    W* named(const char* name)
    {
        return master_->findChild<W*>(QString::fromLatin1(name));
    }

    // The line edits in the order Enter walks them, and tests rely on the positions: 0 is the
    // name, 5 the place, 6 the date. The relation is a combo box between 0 and 1, so it is handled
    // apart.
    static constexpr const char* kFields[] = {"name_entry",      "father_or_husband_name_entry",
                                              "age_entry",       "occupation_entry",
                                              "residence_entry", "place_entry",
                                              "date_entry"};

private slots:
    // Qt Test runs this before each data row as well as before each plain test, so no row sees
    // settings that another row left behind.
    void init() { QVERIFY(fresh_home()); }

    void cleanup() { close_app(); }

    void every_section_and_control_is_there()
    {
        start();
        QStringList sections;
        // The live letter's section is not there without a browser kept ready.
        for (auto* box : master_->findChildren<QGroupBox*>())
            if (box->isVisibleTo(master_.get()))
                sections << box->title();
        // The list comparison checks the order as well as the titles, and the space at both ends
        // of a title counts.
        QCOMPARE(sections, (QStringList{QStringLiteral(" आवेदक का विवरण (Applicant Details) "),
                                        QStringLiteral(" घोषणा विवरण (Declaration Details) "),
                                        QStringLiteral(" हस्ताक्षर (Signature) "),
                                        QStringLiteral(" सेव एवं जनरेट (Generate) ")}));
        // The texts are UTF-8 bytes, hence fromUtf8() here, while the ASCII object names go
        // through fromLatin1(). The bare text is the failure message, so the missing button is
        // named.
        for (const char* text : {"सेटिंग्स (Settings)", "इतिहास (History)", "परिचय (About)", "हस्ताक्षर स्कैन करें",
                                 "फ़ाइल चुनें", "बड़ा देखें", "घोषणा-पत्र जनरेट करें", "साफ़ करें"})
            QVERIFY2(tulvex::testing::child_with_text<QPushButton>(master_.get(), QString::fromUtf8(text)) !=
                         nullptr,
                     text);
        // Two of these depend on the start state: the date example comes from kNow in the default
        // format, and the last one is the status line before anything has happened.
        for (const char* text : {"Tulvex", "Tulvex (UP eDistrict Compliant JPEG < 95 KB)", "नाम (Name)",
                                 "संबंध (Relation)", "पिता/पति का नाम", "उम्र (वर्ष)", "व्यवसाय", "निवासी", "स्थान",
                                 "दिनांक", "उदाहरण: 05-03-2026", "तैयार (Ready)"})
            QVERIFY2(
                tulvex::testing::child_with_text<QLabel>(master_.get(), QString::fromUtf8(text)) != nullptr,
                text);
        // findChildren() also counts hidden widgets, so a line edit added anywhere in the window
        // changes this number. The seven are those in kFields.
        QCOMPARE(master_->findChildren<QLineEdit*>().size(), 7);
        QCOMPARE(master_->findChildren<QCheckBox*>().size(), 3);
        QCOMPARE(named<QPushButton>("generate_button")->text(), QStringLiteral("घोषणा-पत्र जनरेट करें"));
        QCOMPARE(named<QPushButton>("scan_button")->text(), QStringLiteral("हस्ताक्षर स्कैन करें"));
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->text(),
                 QStringLiteral("सेव फ़ोल्डर (Save): ") + paths_.cert_dir);
    }

    // The configured pattern must reach two places, the example beside the field and the date
    // filled in at start. With %d/%m/%Y, 5 March 2026 becomes 05/03/2026 in both.
    void date_example_in_configured_format()
    {
        start(R"({"date_format": "%d/%m/%Y"})");
        QVERIFY(tulvex::testing::child_with_text<QLabel>(master_.get(),
                                                         QStringLiteral("उदाहरण: 05/03/2026")) != nullptr);
        QCOMPARE(field_text(Field::Date), QStringLiteral("05/03/2026"));
    }

    void age_keeps_its_width_while_occupation_stretches()
    {
        start();
        set_field(Field::Age, QStringLiteral("age"));
        set_field(Field::Occupation, QStringLiteral("occupation"));
        QLineEdit* age = named("age_entry");
        QLineEdit* occupation = named("occupation_entry");
        QVERIFY(age && occupation);
        // Equal minimum and maximum widths mean the layout cannot stretch or squeeze the field.
        // The test holds the rule without fixing a pixel value.
        QCOMPARE(age->minimumWidth(), age->maximumWidth());
        QVERIFY(occupation->width() > age->width());
    }

    // Takes the sizes first, then puts in content far too big for its place, and expects the same
    // sizes after a layout pass.
    void signature_card_and_wrapping_lines_keep_their_size()
    {
        // The folder name is 200 letters without a space, so the path line cannot rely on gaps
        // between words to wrap.
        const QString long_dir = QDir(QDir::tempPath()).filePath(QString(200, QChar(u'd')));
        start(tulvex::store::to_file_bytes(Json::object({{"output_dir", long_dir.toStdString()}})));
        const int right_column = named<QFrame>("sign_card")->parentWidget()->width();
        const QSize window = master_->size();

        // The picture is far larger than the 310 by 85 card that holds it. Without a fixed card,
        // the label's size hint would push the column and the window wider.
        named<QLabel>("main_sign_thumb_label")->setPixmap(QPixmap(2000, 900));
        app_->activity().tell(QString(300, QChar(u's')));
        // Layout changes are posted as events. Without this the sizes would be read before the
        // layouts had reacted, and the checks would pass whatever the new content did.
        QApplication::processEvents();

        QCOMPARE(named<QFrame>("sign_card")->size(), QSize(310, 85));
        QCOMPARE(named<QFrame>("sign_card")->parentWidget()->width(), right_column);
        QCOMPARE(master_->size(), window);
        // The whole path is there, on as many lines as it takes within the 310 px line.
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->width(), 310);
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->text(),
                 QStringLiteral("सेव फ़ोल्डर (Save): ") + long_dir);
        QVERIFY(named<tulvex::gui::WrappingLabel>("path_label")->line_count() > 2);
        // The label must be exactly as high as its text needs at 310 px. Less would cut off the
        // end of the path, more would leave a gap.
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->height(),
                 named<tulvex::gui::WrappingLabel>("path_label")->heightForWidth(310));
    }

    // Storing a setting and showing it are two steps: set() changes the value, show_in_window()
    // brings it to the path line.
    void path_line_follows_the_setting()
    {
        start();
        const QString elsewhere = QDir(home_->path()).filePath(QString(120, QChar(u'e')));
        app_->settings().set(tulvex::store::keys::output_dir, elsewhere);
        // Measured between the two steps, as the height to beat once the 120-letter folder name is
        // shown.
        const int one_line = named<tulvex::gui::WrappingLabel>("path_label")->height();
        app_->settings().show_in_window();
        QApplication::processEvents();
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->text(),
                 QStringLiteral("सेव फ़ोल्डर (Save): ") + elsewhere);
        // The new height may arrive with a later layout pass, so this polls for a while instead of
        // checking once.
        QTRY_VERIFY(named<tulvex::gui::WrappingLabel>("path_label")->height() > one_line);
    }

    // Object names are what tests look widgets up by, accessible names are what a screen reader
    // speaks. Both must be present and differ from control to control.
    void every_control_has_its_own_names()
    {
        start();
        QSet<QString> object_names, accessible_names;
        QList<QWidget*> controls;
        for (auto* w : master_->findChildren<QLineEdit*>()) controls << w;
        // Buttons of a hidden section are left out, since the live letter's section has buttons of
        // its own but is not shown without a browser kept ready.
        for (auto* w : master_->findChildren<QPushButton*>())
            if (w->isVisibleTo(master_.get()))
                controls << w;
        for (auto* w : master_->findChildren<QCheckBox*>()) controls << w;
        // Seven line edits, nine visible buttons and three check boxes. The exact sum keeps the
        // loop below from passing on an empty or shortened list; a new control has to be added
        // here.
        QCOMPARE(controls.size(), 7 + 9 + 3);
        for (QWidget* control : controls) {
            QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
            // The object name is checked first because it is the failure message here.
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            object_names << control->objectName();
            accessible_names << control->accessibleName();
        }
        // A set drops duplicates: if two of the 19 controls shared a name, it would hold 18
        // entries and the sizes would differ.
        QCOMPARE(object_names.size(), controls.size());
        QCOMPARE(accessible_names.size(), controls.size());
        // A field is named by its label.
        QCOMPARE(named("name_entry")->accessibleName(), QStringLiteral("नाम (Name)"));
        QCOMPARE(named("father_or_husband_name_entry")->accessibleName(), QStringLiteral("पिता/पति का नाम"));
        QCOMPARE(named<QComboBox>("relation_entry")->accessibleName(), QStringLiteral("संबंध (Relation)"));
        QCOMPARE(named("date_entry")->accessibleName(), QStringLiteral("दिनांक"));
    }

    void enter_walks_the_fields_then_generates_once()
    {
        start();
        // Connected before the first key, so that a request sent too early, from a field in the
        // middle of the form, is counted too.
        QSignalSpy generate(app_->main_window(), &tulvex::gui::MainWindow::generate_requested);
        QLineEdit* first = named(kFields[0]);
        QCOMPARE(QApplication::focusWidget(), first);
        // The relation is chosen between the two names.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), named<QComboBox>("relation_entry"));
        // Six presses for seven fields. The first is made in the relation box and leads to
        // kFields[1], the last is made in the place and leads to kFields[6], the date.
        for (std::size_t i = 0; i + 1 < std::size(kFields); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), named(kFields[i + 1]));
        }
        QCOMPARE(generate.size(), 0);
        // The keypad's Enter is a different key code from Return in Qt, so the last step uses it
        // to show that both work in a field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(generate.size(), 1);
        // The form is empty: the one generation stopped at its first check, with one error box.
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("त्रुटि"));

        // On the focused generate button, Enter presses it as Space does.
        named<QPushButton>("generate_button")->setFocus();
        // A QPushButton that is not an auto-default button answers Space but not Return, so this
        // key needs handling of its own. The spy's count runs on: 1 from the date field, 2 after
        // Return, 3 after Space.
        QTest::keyClick(named<QPushButton>("generate_button"), Qt::Key_Return);
        QCOMPARE(generate.size(), 2);
        QTest::keyClick(named<QPushButton>("generate_button"), Qt::Key_Space);
        QCOMPARE(generate.size(), 3);
    }

    void validation_message_moves_to_its_field_data()
    {
        QTest::addColumn<int>("emptied");  // the field left empty, in the order Enter walks
        // One row for each entry of kFields, named after the field, so a failure tells at once
        // which field was left empty.
        for (int i : {0, 1, 2, 3, 4, 5, 6}) QTest::newRow(kFields[i]) << i;
    }

    // After the message, the keyboard is in the field it names, not where Enter was pressed.
    void validation_message_moves_to_its_field()
    {
        QFETCH(int, emptied);
        start();
        const QString filled[] = {QStringLiteral("सीता देवी"),  QStringLiteral("राम प्रसाद"),
                                  QStringLiteral("34"),        QStringLiteral("गृहिणी"),
                                  QStringLiteral("लखनऊ"),      QStringLiteral("लखनऊ"),
                                  QStringLiteral("05-03-2026")};
        // `filled` runs parallel to kFields. Text set by the program is not typing, so the
        // residence is not copied into the place, and the row that empties the place really leaves
        // it empty.
        for (int i = 0; i < 7; ++i) named(kFields[i])->setText(i == emptied ? QString() : filled[i]);
        QLineEdit* date = named(kFields[6]);
        date->setFocus();
        // Enter in the date, the last field, asks for the letter. Just one box may follow: the
        // check stops at the first field at fault.
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("error"));
        // In the row that empties the date the keyboard stays where it was; in the other six it
        // has to move.
        QCOMPARE(QApplication::focusWidget(), named(kFields[emptied]));
    }

    // Tab takes in more than Enter: after the place it stops at the copy option and the kind box
    // before it reaches the date.
    void tab_follows_the_form()
    {
        start();
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            // The name is noted before the key is sent, so the first entry is where the keyboard
            // stands at start. The tenth Tab leaves the date and where it lands is not recorded.
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 (QStringList{QStringLiteral("name_entry"), QStringLiteral("relation_entry"),
                              QStringLiteral("father_or_husband_name_entry"), QStringLiteral("age_entry"),
                              QStringLiteral("occupation_entry"), QStringLiteral("residence_entry"),
                              QStringLiteral("place_entry"), QStringLiteral("auto_copy_residence_check"),
                              QStringLiteral("kind_box"), QStringLiteral("date_entry")}));
    }

    // What the window is busy with decides its buttons, and nothing else does.
    void buttons_follow_the_tasks_data()
    {
        using tulvex::gui::MainTask;
        using tulvex::gui::task_bit;
        // The running tasks as a bit mask, one bit for each task, so that a row can combine
        // several. Zero is an idle window.
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("generate_enabled");
        QTest::addColumn<QString>("generate_text");
        QTest::addColumn<QString>("scan_text");
        QTest::addColumn<bool>("clear_enabled");
        const QString generate = QStringLiteral("घोषणा-पत्र जनरेट करें");
        const QString making = QStringLiteral("घोषणा-पत्र बनाया जा रहा है...");
        const QString waiting = QStringLiteral("स्कैन पूरा होने की प्रतीक्षा...");
        const QString scan = QStringLiteral("हस्ताक्षर स्कैन करें");
        const QString cancel = QStringLiteral("रद्द करें (Cancel)");
        QTest::newRow("idle") << 0 << true << generate << scan << true;
        QTest::newRow("generating") << int(task_bit(MainTask::Generating)) << false << making << scan
                                    << false;
        QTest::newRow("reading the signature for a click")
            << int(task_bit(MainTask::ReadingSignature)) << false << making << scan << false;
        // A scan blocks generating, and the generate button says what it waits for, but the form
        // may still be cleared. The scan button turns into the scan's cancel button.
        QTest::newRow("scanning") << int(task_bit(MainTask::Scanning)) << false << waiting << cancel << true;
        // Printing changes nothing: this row expects the same as the idle one.
        QTest::newRow("printing") << int(task_bit(MainTask::Printing)) << true << generate << scan << true;
        // With both running, the generate button speaks of the generation, not of the wait for the
        // scan, and clearing is blocked as in a generation alone. The scan button still cancels
        // the scan.
        QTest::newRow("scanning while generating")
            << int(task_bit(MainTask::Generating) | task_bit(MainTask::Scanning)) << false << making << cancel
            << false;
        QTest::newRow("printing while scanning")
            << int(task_bit(MainTask::Printing) | task_bit(MainTask::Scanning)) << false << waiting << cancel
            << true;
    }

    void buttons_follow_the_tasks()
    {
        QFETCH(int, tasks);
        QFETCH(bool, generate_enabled);
        QFETCH(QString, generate_text);
        QFETCH(QString, scan_text);
        QFETCH(bool, clear_enabled);
        // buttons_for() gets nothing but the mask, so the whole table can be checked without a
        // window.
        const tulvex::gui::ActionButtons look = tulvex::gui::buttons_for(static_cast<std::uint8_t>(tasks));
        QCOMPARE(look.generate_enabled, generate_enabled);
        QCOMPARE(look.generate_text, generate_text);
        QCOMPARE(look.scan_text, scan_text);
        // The scan button is always there to press; while it cancels, a screen reader is told
        // it is the scan's.
        QVERIFY(look.scan_enabled);
        QCOMPARE(look.scan_description, scan_text == QStringLiteral("हस्ताक्षर स्कैन करें")
                                            ? QString()
                                            : QStringLiteral("हस्ताक्षर स्कैन करें"));
        QCOMPARE(look.clear_enabled, clear_enabled);
    }

    // The status line shows the most important running task's words: what comes from a lesser
    // task, or from no task, never covers them.
    void status_line_follows_the_most_important_task_data()
    {
        QTest::addColumn<QStringList>("steps");  // "begin|progress|end|tell <task> <words>"
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("changes");
        // A lower number is a more important task. The words of task 1 stay hidden behind task 0,
        // yet the four steps give four change signals: what is running has changed even where the
        // words have not.
        QTest::newRow("a file chosen during a generation")
            << QStringList{QStringLiteral("begin 0 making"), QStringLiteral("begin 1 reading"),
                           QStringLiteral("end 1 chosen"), QStringLiteral("progress 0 rendering")}
            << QStringLiteral("rendering") << 4;
        // The closing words of the generation stay although the scan still runs. "scanning" was
        // covered when it came and is not brought back.
        QTest::newRow("the generation ends last")
            << QStringList{QStringLiteral("begin 0 making"), QStringLiteral("begin 2 scanning"),
                           QStringLiteral("end 0 saved")}
            << QStringLiteral("saved") << 3;
        // The same steps and one more: once the scan ends too, its closing words replace "saved",
        // with a fourth signal.
        QTest::newRow("then the scan ends")
            << QStringList{QStringLiteral("begin 0 making"), QStringLiteral("begin 2 scanning"),
                           QStringLiteral("end 0 saved"), QStringLiteral("end 2 scanned")}
            << QStringLiteral("scanned") << 4;
        // Words told while a task runs are neither shown nor signalled, so the count stays at the
        // one from "begin".
        QTest::newRow("words of no task wait for idle")
            << QStringList{QStringLiteral("begin 3 printing"), QStringLiteral("tell - settings saved")}
            << QStringLiteral("printing") << 1;
        // Progress can arrive after its task has ended. It must not overwrite the result, so it is
        // ignored and the count stays at 2.
        QTest::newRow("a late step of an ended task")
            << QStringList{QStringLiteral("begin 0 making"), QStringLiteral("end 0 saved"),
                           QStringLiteral("progress 0 rendering")}
            << QStringLiteral("saved") << 2;
        QTest::newRow("an end of a task that never began")
            << QStringList{QStringLiteral("tell - ready"), QStringLiteral("end 2 scanned")}
            << QStringLiteral("ready") << 1;
    }

    void status_line_follows_the_most_important_task()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        QFETCH(int, changes);
        // The spy is connected after construction, so the starting words are not counted as a
        // change.
        tulvex::gui::Activity activity(QStringLiteral("start"));
        QSignalSpy changed(&activity, &tulvex::gui::Activity::changed);
        for (const QString& step : steps) {
            const QStringList part = step.split(u' ');
            // Everything after the second space is the words, put together again so that "settings
            // saved" arrives whole.
            const QString words = part.mid(2).join(u' ');
            // For "-" toInt() gives 0, which does no harm because tell() takes no task.
            const int task = part[1].toInt();
            if (part[0] == QStringLiteral("begin"))
                activity.begin(task, words);
            else if (part[0] == QStringLiteral("progress"))
                activity.progress(task, words);
            else if (part[0] == QStringLiteral("end"))
                activity.end(task, words);
            else
                activity.tell(words);
        }
        QCOMPARE(activity.status(), status);
        QCOMPARE(changed.count(), changes);
    }

    // Round the window and back: every Tab lands on a control (none on the scroll area around the
    // form, none on the window itself).
    void tab_never_lands_on_nothing()
    {
        start();
        // Forty steps are well over the 19 line edits, buttons and check boxes counted above,
        // which leaves room to go round the window and back to the form.
        const QStringList stops = tulvex::testing::tab_stops(named(kFields[0]), 40);
        for (const QString& stop : stops) QVERIFY2(!stop.startsWith(u'('), qPrintable(stops.join(u' ')));
        // Shows that the walk left the form's fields and reached the window's other buttons; a
        // walk stuck among the fields would pass the loop above.
        QVERIFY(stops.contains(QStringLiteral("about_button")));
    }

    // The place the operator typed stays when the keyboard only passes through the residence: the
    // key that moves the focus there is released there (its press was in the field before).
    void passing_through_the_residence_leaves_a_typed_place_data()
    {
        QTest::addColumn<QString>("from");  // the field the key is pressed in
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab from occupation")
            << QStringLiteral("occupation_entry") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Enter from occupation")
            << QStringLiteral("occupation_entry") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so the row sends that
        // pair.
        QTest::newRow("Shift+Tab from place")
            << QStringLiteral("place_entry") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }

    void passing_through_the_residence_leaves_a_typed_place()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        start();
        QLineEdit* residence = named<QLineEdit>("residence_entry");
        QLineEdit* place = named<QLineEdit>("place_entry");
        residence->setFocus();
        QTest::keyClicks(residence, QStringLiteral("Gram Tikri"));
        // The place was empty, so it has followed the typing. What comes next needs it to hold a
        // copy that the operator then replaces.
        QCOMPARE(field_text(Field::Place), QStringLiteral("Gram Tikri"));
        place->setFocus();
        // Selecting the text first makes the typed word replace the copied one instead of being
        // added to it.
        place->selectAll();
        QTest::keyClicks(place, QStringLiteral("Prayagraj"));

        QWidget* pressed_in = master_->findChild<QLineEdit*>(from);
        pressed_in->setFocus();
        // Press and release are sent apart because the focus moves between them. keyClick() would
        // send both to the first field, and the residence would not see the stray release this
        // test is about.
        QTest::keyPress(pressed_in, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), residence);
        QTest::keyRelease(residence, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Arrows and Home in it change nothing either.
        QTest::keyClick(residence, Qt::Key_Home);
        QTest::keyClick(residence, Qt::Key_Right);
        QCOMPARE(field_text(Field::Place), QStringLiteral("Prayagraj"));
        QCOMPARE(field_text(Field::Residence), QStringLiteral("Gram Tikri"));

        // Typing in the residence leaves the typed place alone too.
        residence->end(false);
        QTest::keyClicks(residence, QStringLiteral(", Post Lalganj"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Prayagraj"));
    }

    // Goes through the copying in one run, each part building on the texts the last one left, so
    // the order of the steps matters.
    void residence_copies_while_the_place_is_untouched()
    {
        start();
        QLineEdit* residence = named<QLineEdit>("residence_entry");
        residence->setFocus();
        QTest::keyClicks(residence, QStringLiteral("Lucknow"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow"));
        QTest::keyClicks(residence, QStringLiteral(" x"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow x"));
        QTest::keyClick(residence, Qt::Key_Backspace);
        // The copy is exact: after Backspace removes the "x", the space before it stays in both
        // fields.
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow "));

        // A place emptied follows again, but only once the residence is typed in: the Tab that
        // brings the keyboard there copies nothing.
        set_field(Field::Place, QString());
        QLineEdit* occupation = named<QLineEdit>("occupation_entry");
        occupation->setFocus();
        QTest::keyPress(occupation, Qt::Key_Tab);
        // The release goes to whatever has the focus now, as with a real keyboard.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), residence);
        QCOMPARE(field_text(Field::Place), QString());
        residence->end(false);
        // The residence still holds "Lucknow " with its space, and end(false) has put the cursor
        // behind it with nothing selected, so the typing gives "Lucknow Nagar".
        QTest::keyClicks(residence, QStringLiteral("Nagar"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow Nagar"));

        // Set without typing: nothing is copied.
        set_field(Field::Residence, QStringLiteral("Kanpur"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow Nagar"));

        // With the option off the place is left alone; on again, it follows the next typing.
        set_field(Field::Residence, QStringLiteral("Lucknow Nagar"));
        set_checked("auto_copy_residence_check", false);
        QTest::keyClicks(residence, QStringLiteral("y"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow Nagar"));
        set_checked("auto_copy_residence_check", true);
        // The whole residence is copied, not just the new key: the "y" typed while the option was
        // off comes along, giving "Lucknow Nagaryz".
        QTest::keyClicks(residence, QStringLiteral("z"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("Lucknow Nagaryz"));
    }

    // Clear empties what belongs to one person, keeps residence, place and the signature option,
    // and sets the date to today.
    void clear_button_resets_for_next_customer()
    {
        start();
        set_field(Field::Name, QStringLiteral("a"));
        set_field(Field::FatherOrHusbandName, QStringLiteral("b"));
        set_field(Field::Age, QStringLiteral("4"));
        set_field(Field::Occupation, QStringLiteral("c"));
        set_field(Field::Residence, QStringLiteral("res"));
        set_field(Field::Place, QStringLiteral("pl"));
        // A date other than today's, so that its return to 05-03-2026 can be seen.
        set_field(Field::Date, QStringLiteral("01-01-2000"));
        set_checked("embed_sign_check", false);

        // Puts the keyboard away from the name field, so that the check after the click proves
        // Clear moved it there.
        named(kFields[5])->setFocus();
        QTest::mouseClick(named<QPushButton>("clear_button"), Qt::LeftButton);

        QCOMPARE(QApplication::focusWidget(), named(kFields[0]));
        for (const Field field : {Field::Name, Field::FatherOrHusbandName, Field::Age, Field::Occupation})
            QCOMPARE(field_text(field), QString());
        QCOMPARE(field_text(Field::Residence), QStringLiteral("res"));
        QCOMPARE(field_text(Field::Place), QStringLiteral("pl"));
        QCOMPARE(field_text(Field::Date), QStringLiteral("05-03-2026"));
        QVERIFY(!app_->form().embeds_signature());
        QCOMPARE(app_->activity().status(), QStringLiteral("नया फ़ॉर्म तैयार (फ़ील्ड साफ़ किए गए)"));
        QCOMPARE(
            tulvex::testing::child_with_text<QLabel>(master_.get(), app_->activity().status()) != nullptr,
            true);
    }

    void validation_failure_shown_on_main_window_and_changes_nothing()
    {
        start();
        // Two spaces count as no name: the check looks at the text without the blanks around it,
        // but the field keeps what was typed.
        set_field(Field::Name, QStringLiteral("  "));
        QVERIFY(!app_->generation().validate());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(dialogs_.shown[0].owner, master_.get());
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("त्रुटि"));
        QCOMPARE(field_text(Field::Name), QStringLiteral("  "));
        QCOMPARE(app_->activity().status(), QStringLiteral("तैयार (Ready)"));
    }

    // Runs of spaces and tabs become one space and the ends are trimmed before saving. The values
    // are compared in memory, in the file read back, and in the file's raw bytes.
    void runtime_settings_keep_normalised_values_in_order()
    {
        start();
        set_field(Field::Name, QStringLiteral("  राम   प्रसाद "));
        set_field(Field::FatherOrHusbandName, QStringLiteral("श्याम"));
        // Not a valid age, but save_form() stores the form without validating it, so the text is
        // kept as it is.
        set_field(Field::Age, QStringLiteral("abc"));
        set_field(Field::Occupation, QStringLiteral("किसान\t\tमजदूर"));
        set_field(Field::Residence, QStringLiteral("लखनऊ"));
        set_field(Field::Place, QStringLiteral("लखनऊ "));
        set_field(Field::Date, QStringLiteral("05-03-2026"));
        set_checked("embed_sign_check", false);
        app_->settings().save_form(app_->form());

        const Json expected = Json::parse(R"({"name": "राम प्रसाद", "father_or_husband_name": "श्याम",
            "age": "abc", "occupation": "किसान मजदूर", "residence": "लखनऊ", "place": "लखनऊ",
            "date": "05-03-2026"})");
        const Json stored =
            tulvex::testing::load_settings_json(paths_.cert_dir, paths_.sign_dir, paths_.settings_file);
        TULVEX_COMPARE_JSON(stored, tulvex::testing::settings_json(app_->settings().values()));
        TULVEX_COMPARE_JSON(tulvex::testing::settings_json(app_->settings().values()).at("last_values"),
                            expected);
        // Looks at the first key by itself because the order matters: sorted by name, "age" would
        // come first.
        QCOMPARE(
            QString::fromStdString(
                tulvex::testing::settings_json(app_->settings().values()).at("last_values").begin().key()),
            QStringLiteral("name"));
        TULVEX_COMPARE_JSON(tulvex::testing::settings_json(app_->settings().values()).at("embed_signature"),
                            Json(false));
        QVERIFY(tulvex::testing::read_bytes(paths_.settings_file).contains("\"occupation\": \"किसान मजदूर\""));
    }

    void config_file_and_folder_open_through_the_shell()
    {
        start();
        app_->settings().open_config_file();
        app_->settings().open_config_folder();
        // The folder that opens is the one the letters are saved in.
        QCOMPARE(shell_.opened, (QStringList{paths_.settings_file, paths_.cert_dir}));

        shell_.opened.clear();
        QVERIFY(QFile::remove(paths_.settings_file));
        // With the file gone, the request ends quietly: nothing is handed to the shell and no
        // message is shown.
        app_->settings().open_config_file();
        QVERIFY(shell_.opened.isEmpty());
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void reset_declined_changes_nothing()
    {
        start(R"({"scanner_dpi": "600", "first_setup_complete": true, "save_to_default": false})");
        // Read after the start, so that anything the application itself wrote while starting is
        // part of the comparison.
        const QByteArray before = tulvex::testing::read_bytes(paths_.settings_file);
        // The answer is queued before the question is asked, because reset_config() does not
        // return until it has one.
        dialogs_.yes_no_answers.enqueue(false);
        app_->reset_config();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("सेटिंग्स रीसेट"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("क्या आप सभी सेटिंग्स को डिफ़ॉल्ट पर रीसेट करना चाहते हैं?"));
        QCOMPARE(dialogs_.shown[0].owner, master_.get());
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file), before);
        QVERIFY(!app_->form().saves_to_default());
    }

    void reset_confirmed_restores_defaults_and_keeps_the_form()
    {
        const QString elsewhere = QDir(home_->path()).filePath(QStringLiteral("elsewhere"));
        // The folder and the three options all start away from their defaults, so a value the
        // reset missed would show up below.
        start(tulvex::store::to_file_bytes(Json::object({{"output_dir", elsewhere.toStdString()},
                                                         {"save_to_default", false},
                                                         {"embed_signature", false},
                                                         {"auto_copy_residence", 0},
                                                         {"first_setup_complete", true}})));
        set_field(Field::Name, QStringLiteral("सीता"));
        // A bare widget is enough to play the settings window: reset_config() asks its question
        // over it and closes it once the reset is done.
        QWidget settings_window;
        settings_window.show();
        dialogs_.yes_no_answers.enqueue(true);

        app_->reset_config(&settings_window);

        QCOMPARE(dialogs_.shown[0].owner, &settings_window);
        const Json defaults = tulvex::testing::default_settings_json(paths_.cert_dir, paths_.sign_dir);
        TULVEX_COMPARE_JSON(tulvex::testing::settings_json(app_->settings().values()), defaults);
        // Compared byte for byte, so the file must match the defaults in key order and layout too,
        // not just in its values.
        QCOMPARE(tulvex::testing::read_bytes(paths_.settings_file), tulvex::store::to_file_bytes(defaults));
        QVERIFY(app_->form().saves_to_default() && app_->form().embeds_signature() &&
                app_->form().copies_residence());
        // The form's state has been checked above; this makes sure the boxes on the screen show it
        // as well.
        for (auto* box : master_->findChildren<QCheckBox*>()) QVERIFY(box->isChecked());
        QCOMPARE(named<tulvex::gui::WrappingLabel>("path_label")->text(),
                 QStringLiteral("सेव फ़ोल्डर (Save): ") + paths_.cert_dir);
        QCOMPARE(app_->activity().status(), QStringLiteral("सेटिंग्स रीसेट हो गईं"));
        QCOMPARE(field_text(Field::Name), QStringLiteral("सीता"));
        QVERIFY(!settings_window.isVisible());
    }
};

// Makes the main() that runs the private slots with a QApplication. The .moc file is included
// below because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
