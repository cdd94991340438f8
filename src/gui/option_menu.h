#pragma once

#include <QPushButton>
#include <QString>

#include <functional>

class QMenu;

namespace tulvex::platform {
class TextVar;
}

namespace tulvex::gui {

// A button whose face shows a text variable and whose drop-down menu holds entries that act when
// chosen, as the classic option menu does: the face shows the variable, not the entry's label.
class OptionMenu final : public QPushButton {
    Q_OBJECT
public:
    OptionMenu(platform::TextVar* variable, QWidget* parent);

    // The choice in force, as the variable holds it.
    QString value() const;

    void clear_entries();
    void add_entry(const QString& label, std::function<void()> action);
    // An entry that sets the variable to its own label.
    void add_value(const QString& value);
    QStringList entry_labels() const;
    // Chooses the entry with this label, as a click on it would.
    bool choose(const QString& label);

private:
    void show_value(const QString& value);

    platform::TextVar* variable_;
    QMenu* menu_;
};

}  // namespace tulvex::gui
