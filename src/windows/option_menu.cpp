/*
 * A push button whose drop-down menu picks the text of a TextVar. Choosing an entry runs its
 * action; a value entry's action sets the variable, and the variable's changed signal puts the new
 * text on the button.
 */
#include "windows/option_menu.h"

#include <QMenu>

#include "platform/variables.h"

namespace tulvex::windows {

OptionMenu::OptionMenu(platform::TextVar* variable, QWidget* parent)
    : QPushButton(variable->get(), parent), variable_(variable), menu_(new QMenu(this))
{
    setMenu(menu_);
    setProperty("role", QStringLiteral("option_menu"));
    connect(variable_, &platform::TextVar::changed, this, &QPushButton::setText);
}

void OptionMenu::clear_entries()
{
    // Deletes the menu's old actions together with their connections, so the stored callbacks are
    // released too.
    menu_->clear();
}

void OptionMenu::add_entry(const QString& label, std::function<void()> action)
{
    QAction* entry = menu_->addAction(label);
    connect(entry, &QAction::triggered, this, [action = std::move(action)] { action(); });
}

void OptionMenu::add_value(const QString& value)
{
    add_entry(value, [this, value] { variable_->set(value); });
}

QStringList OptionMenu::entry_labels() const
{
    QStringList labels;
    for (const QAction* action : menu_->actions()) labels << action->text();
    return labels;
}

bool OptionMenu::choose(const QString& label)
{
    for (QAction* action : menu_->actions()) {
        // Labels may repeat; the first match is triggered, as a click would.
        if (action->text() == label) {
            action->trigger();
            return true;
        }
    }
    return false;
}

}  // namespace tulvex::windows
