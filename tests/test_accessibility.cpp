// What a screen reader is told about the windows, read through Qt's accessibility interface as an
// assistive program reads it: every control's role, name and value.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QWidget>

#include "app/tulvex_app.h"
#include "gui/documents_window.h"
#include "gui/option_menu.h"
#include "gui/settings_window.h"
#include "support/app_fixture.h"
#include "support/files.h"

namespace {

// The roles an operator acts on or reads.
bool is_control(QAccessible::Role role)
{
    // Roles outside this list, such as plain labels and panes, fall to the default and are not
    // collected, so a label without a name does not fail the naming check.
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::Table: return true;
        default: return false;
    }
}

// Copies of what the interface answered at the moment of the walk. A list of these does not follow
// later changes, so a test that changes a control must query it again.
struct Seen {
    QString object_name;
    QAccessible::Role role;
    QString name;
    QString value;
};

// Every visible control below `root` in the accessible tree.
void collect(QAccessibleInterface* node, QList<Seen>& seen)
{
    // An invisible node ends the walk for its whole subtree, so controls on a hidden pane are left
    // out. The null check covers a root or child that has no interface.
    if (node == nullptr || node->state().invisible)
        return;
    // An interface need not have a QObject behind it; its object name is then left empty, and the
    // role and name still identify it in a failure message.
    if (is_control(node->role()))
        seen.append({node->object() != nullptr ? node->object()->objectName() : QString(), node->role(),
                     node->text(QAccessible::Name), node->text(QAccessible::Value)});
    // Children are visited below a control too, so one nested inside another is listed after its
    // parent.
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), seen);
}

QList<Seen> controls_of(QWidget* window)
{
    QList<Seen> seen;
    collect(QAccessible::queryAccessibleInterface(window), seen);
    return seen;
}

QString describe(const Seen& s)
{
    return QStringLiteral("%1 (role %2): '%3'").arg(s.object_name).arg(int(s.role)).arg(s.name);
}

}  // namespace

class TestAccessibility : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start()
    {
        // A finished set-up, so no first-run window opens by itself.
        QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, R"({"first_setup_complete": true})"));
        create_app(base_services());
        master_->show();
        // The walk skips invisible nodes, so the window has to be on screen before its controls
        // are collected.
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
    }

    // Every control named; no two controls of a window share a name.
    static void check_named(QWidget* window)
    {
        const QList<Seen> seen = controls_of(window);
        // Guards the loop below, which would pass without checking anything if the walk had found
        // no controls.
        QVERIFY(seen.size() > 5);
        QSet<QString> names;
        for (const Seen& s : seen) {
            // A name made only of spaces counts as no name.
            QVERIFY2(!s.name.trimmed().isEmpty(), qPrintable(describe(s)));
            // The set holds the names met so far in this one window; the same name in two
            // different windows is allowed.
            QVERIFY2(!names.contains(s.name), qPrintable(QStringLiteral("named twice: ") + describe(s)));
            names.insert(s.name);
        }
    }

private slots:
    void init() { QVERIFY(fresh_home()); }
    // Qt Test runs this after a failed test as well, so no window of one test is left for the
    // next.
    void cleanup() { close_app(); }

    void main_window_controls_are_named_and_framed()
    {
        start();
        check_named(master_.get());
        // The top-level is a window (a frame to a screen reader), not a filler.
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(master_.get());
        QCOMPARE(top->role(), QAccessible::Window);
        QCOMPARE(top->text(QAccessible::Name), master_->windowTitle());
    }

    void the_signature_card_is_named_by_what_it_shows()
    {
        start();
        auto* card = named<QLabel>("main_sign_thumb_label");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card);
        // The fresh home has no signature, so the card shows its "not available" text, and the
        // accessible name has to carry those words.
        QVERIFY(face->text(QAccessible::Name).contains(QStringLiteral("हस्ताक्षर उपलब्ध नहीं है")));
    }

    void settings_option_menus_are_combo_boxes_with_their_value()
    {
        start();
        QWidget* window = app_->open_settings_window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        check_named(window);
        const QList<Seen> seen = controls_of(window);
        const auto menus = window->findChildren<tulvex::gui::OptionMenu*>();
        // The count is exact: an option menu added to or removed from the settings window must be
        // reflected here. It also keeps the loop below from running over an empty list.
        QCOMPARE(menus.size(), 4);
        for (tulvex::gui::OptionMenu* menu : menus) {
            // A collected entry keeps no widget pointer, so the two lists are matched by object
            // name; each option menu therefore needs an object name of its own.
            const auto found = std::find_if(
                seen.begin(), seen.end(), [&](const Seen& s) { return s.object_name == menu->objectName(); });
            QVERIFY2(found != seen.end(), qPrintable(menu->objectName()));
            QCOMPARE(found->role, QAccessible::ComboBox);
            QCOMPARE(found->value, menu->text());
        }
        // The value follows a new choice.
        auto* dpi = window->findChild<tulvex::gui::OptionMenu*>(QStringLiteral("dpi_menu"));
        // The choice is made after the list was collected, so the value is then read from a new
        // query and not from the list.
        QVERIFY(dpi->choose(QStringLiteral("600")));
        QCOMPARE(QAccessible::queryAccessibleInterface(dpi)->text(QAccessible::Value), QStringLiteral("600"));
    }

    void documents_window_controls_are_named()
    {
        start();
        QWidget* window = app_->open_documents_window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        check_named(window);
    }

    void about_values_are_named_by_what_they_say()
    {
        start();
        app_->open_about_window();
        QWidget* about = tulvex::testing::shown_window(QStringLiteral("about"));
        QVERIFY(about != nullptr);
        // Rows are numbered from 0 without gaps, and the first missing caption ends the loop, so a
        // new fact is checked without a change here. A screen reader gets the value as the name
        // and its caption as the description.
        for (int r = 0;; ++r) {
            auto* caption = about->findChild<QLabel*>(QStringLiteral("fact_label_%1").arg(r));
            auto* value = about->findChild<QLabel*>(QStringLiteral("fact_value_%1").arg(r));
            if (caption == nullptr)
                break;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(value);
            QCOMPARE(face->text(QAccessible::Name), value->text());
            QCOMPARE(face->text(QAccessible::Description), caption->text());
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
