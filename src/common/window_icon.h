#pragma once

#include <QString>

class QWidget;

namespace tulvex {

// Gives `window` the program's icon from a shipped icon file. Silent when the file is missing or
// unreadable: the window keeps the toolkit's default icon.
void apply_stable_icon(QWidget* window, const QString& icon_name = QStringLiteral("favicon.ico"));

}  // namespace tulvex
