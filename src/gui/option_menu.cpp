/*
 * Shows a text variable on a push button and offers a menu of entries that act when chosen.
 * Choosing an entry runs its action; the button's face changes only when the variable reports a
 * change, so the two never depend on each other directly. Each entry carries its true label as
 * data, because the text it displays has its ampersands doubled.
 */
#include "gui/option_menu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>

#include "platform/variables.h"

namespace tulvex::gui {

namespace {

// Told to screen readers as what it is to the operator: a combo box whose value is the choice
// in force, not a push button named after its face.
class OptionMenuAccessible final : public QAccessibleWidget {
public:
    explicit OptionMenuAccessible(OptionMenu* menu) : QAccessibleWidget(menu, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const OptionMenu*>(widget())->value();
        return QAccessibleWidget::text(kind);
    }
};

// A device's name is the scanner program's words: an "&" in it is a letter, not a shortcut.
QString as_shown(const QString& text)
{
    // "A&B" becomes "A&&B", which Qt draws as "A&B"; left single, the "&" would vanish and
    // underline the B.
    QString shown = text;
    return shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
}

QAccessibleInterface* option_menu_accessible(const QString& class_name, QObject* object)
{
    // The class name must match before the cast, as Qt offers the factory objects of other classes
    // too; null passes those on.
    if (class_name == QLatin1String(OptionMenu::staticMetaObject.className()) && object != nullptr)
        return new OptionMenuAccessible(static_cast<OptionMenu*>(object));
    return nullptr;
}

}  // namespace

OptionMenu::OptionMenu(platform::TextVar* variable, QWidget* parent)
    : QPushButton(variable->get(), parent), variable_(variable), menu_(new QMenu(this))
{
    // The static makes the factory install once per process, with the first menu built.
    static const bool accessible = (QAccessible::installFactory(option_menu_accessible), true);
    Q_UNUSED(accessible);
    setMenu(menu_);
    setProperty("role", QStringLiteral("option_menu"));
    show_value(variable->get());
    connect(variable_, &platform::TextVar::changed, this, &OptionMenu::show_value);
}

void OptionMenu::show_value(const QString& value)
{
    setText(as_shown(value));
    // Tooltips do not read "&" as a shortcut, so the value goes in undoubled.
    setToolTip(value);
}

QString OptionMenu::value() const
{
    return variable_->get();
}

void OptionMenu::clear_entries()
{
    menu_->clear();
}

void OptionMenu::add_entry(const QString& label, std::function<void()> action)
{
    QAction* entry = menu_->addAction(as_shown(label));
    entry->setData(label);
    connect(entry, &QAction::triggered, this, [action = std::move(action)] { action(); });
}

void OptionMenu::add_value(const QString& value)
{
    add_entry(value, [this, value] { variable_->set(value); });
}

QStringList OptionMenu::entry_labels() const
{
    QStringList labels;
    for (const QAction* action : menu_->actions()) labels << action->data().toString();
    return labels;
}

bool OptionMenu::choose(const QString& label)
{
    // With duplicate labels the first one added wins.
    for (QAction* action : menu_->actions()) {
        if (action->data().toString() == label) {
            action->trigger();
            return true;
        }
    }
    return false;
}

}  // namespace tulvex::gui
