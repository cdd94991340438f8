#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

class QComboBox;
class QGridLayout;
class QDialog;
class QFont;
class QLabel;
class QWidget;

namespace tulvex::gui {

// A label in `font`, named for the style sheet and for tests when `name` is given. Its text is
// always plain text: every label of the program is made here.
QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const char* name = nullptr);

// As much of `text` as fits in `lines` lines `width` wide in `font`, wrapped at blanks (or
// anywhere in a word longer than a line), cut short with an ellipsis when it is longer.
QString fit_to_lines(const QFont& font, const QString& text, int width, int lines);

// Width of `chars` average characters of `font`, the way character-counted widths are meant.
int char_width(const QFont& font, int chars);

// A combo box whose width never follows its entries, which are outside text (a kind's title and
// why it cannot be used, a field's choices): about `chars` characters wide, or as its layout
// gives it.
void keep_to_width(QComboBox* box, int chars);
// An entry of such a box: `text` elided to twice the box's width, the whole of it in the entry's
// tool tip, and `value` as its data.
void add_listed(QComboBox* box, const QString& text, const QVariant& value);

// What every window of the program shares: a name, deleted when closed, a title, and a fixed size,
// `size` or less where the screen is smaller. Returns the widget to build the window's content
// on: it scrolls where the window had to be made smaller than `size`.
QWidget* set_up_window(QDialog* window, const char* name, const QString& title, QSize size);

// Room a window's frame (title bar and borders, as Windows draws them) takes around its content,
// in the program's own pixels at any display scale.
QMargins frame_allowance();

// The largest size up to `wanted` that, with its frame, fits in `available`.
QSize fit_within(QSize wanted, const QRect& available);

// The widest and tallest a window may be, with its frame, on the screen `window` opens on.
QSize room_on_screen(const QWidget* window);

// `wanted`, made wider by a scroll bar where the screen `window` opens on is too low for it, so
// its content keeps its width when it scrolls.
QSize with_room_to_scroll(const QWidget* window, QSize wanted);

// Fixes `window`'s size at `wanted`, or less where the screen it opens on is smaller.
void fix_size_on_screen(QWidget* window, QSize wanted);

// A scroll area filling `window`; the returned widget holds the window's content and scrolls only
// where the window is smaller than that content needs.
QWidget* scrolling_body(QWidget* window);

// A grid on `owner` with these margins and spacings (a negative vertical one: the style's).
QGridLayout* spaced_grid(QWidget* owner, QMargins margins, int horizontal, int vertical = -1);

}  // namespace tulvex::gui
