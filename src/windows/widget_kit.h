#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QFont;
class QLabel;
class QWidget;

namespace tulvex::windows {

// A label in `font`, named for the style sheet and for tests when `name` is given.
QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const char* name = nullptr);

// Width of `chars` average characters of `font`, the way character-counted widths are meant.
int char_width(const QFont& font, int chars);

// What every window of the program shares: a name, deleted when closed, a title and a fixed size.
void set_up_window(QDialog* window, const char* name, const QString& title, QSize size);

}  // namespace tulvex::windows
