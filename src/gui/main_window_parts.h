#pragma once

// What the main window's source files share to build its sections: its buttons, check boxes,
// section frames, labels and the customer's entries, made the one way.

#include <QString>

#include <cstddef>

#include "form/customer.h"

class QCheckBox;
class QComboBox;
class QFont;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tulvex::platform {
class BoolVar;
class TextVar;
}  // namespace tulvex::platform

namespace tulvex::gui {

struct MainWindowModel;

namespace parts {

QPushButton* flat_button(QWidget* parent, const QString& text, const QFont& font, const char* name);

QCheckBox* make_check(QWidget* parent, const QString& text, platform::BoolVar* variable, const QFont& font,
                      const char* name);

// A titled section placed on `grid` at (row, column).
QGroupBox* create_section(QWidget* parent, QGridLayout* grid, const QString& title, int row, int column,
                          const char* name);

// A field's label placed on `grid` at (row, column); it names the field for screen readers.
QLabel* add_label(QWidget* parent, QGridLayout* grid, const QString& text, int row, int column);

std::size_t at(form::Field field);

// The entry of a customer's field, named after the field's key ("name_entry").
QLineEdit* make_entry(QWidget* parent, const MainWindowModel& model, form::Field field, const QString& label);

// A labelled choice: the label at (row, 0), the box at (row, 1), named `name` and for screen
// readers by the label's text.
QComboBox* add_choice_box(QWidget* parent, QGridLayout* grid, const QString& label, int row, const char* name,
                          int points);

// A labelled entry for `field`: the label at (row, 0), the entry from column 1 over `columnspan`
// columns.
QLineEdit* add_entry(QWidget* parent, QGridLayout* grid, const MainWindowModel& model, form::Field field,
                     const QString& label, int row, int columnspan);

// The second labelled entry of a row: the label at (row, 2), the entry at (row, 3).
QLineEdit* add_entry_beside(QWidget* parent, QGridLayout* grid, const MainWindowModel& model,
                            form::Field field, const QString& label, int row);

QGridLayout* section_grid(QWidget* section);

QVBoxLayout* section_column(QWidget* section);

// Two-way, as for an entry: the box shows the variable's choice (none when it is no choice of the
// box), and choosing writes back. A choice is its entry's data: the text shown may be elided.
void bind_choice(QComboBox* box, platform::TextVar* variable);

}  // namespace parts

}  // namespace tulvex::gui
