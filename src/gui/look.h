#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace tulvex::gui {

// Gives the application its style sheet and its icon, and makes every tool tip plain text. Once
// per application: later calls do nothing, so every window shares the one look.
void apply_look();

// Makes the shipped icon file the icon of every window of the application. Silent when the file
// is missing or unreadable: the windows keep the toolkit's default icon.
void apply_stable_icon(const QString& icon_name = QStringLiteral("favicon.ico"));

// Sets a property the style sheet selects on (a state such as "carried_over") and restyles the
// widget, which the style sheet does not do by itself when a property changes.
void set_style_state(QWidget* widget, const char* property, const QVariant& value);

}  // namespace tulvex::gui
