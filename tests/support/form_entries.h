#pragma once

// The main window's form as the operator sees it: the entry of each customer's field, found by
// its object name under the window's root.

#include <QString>
#include <QStringList>

#include "form/customer.h"
#include "form/extra_fields.h"

class QLineEdit;
class QWidget;

namespace tulvex::testing {

// The entry of `field` below `root`, or null.
QLineEdit* field_entry(const QWidget* root, form::Field field);

// Puts `text` in the entry of `field`, replacing what it held, as typing over a selection would.
void set_field(const QWidget* root, form::Field field, const QString& text);
// What the entry of `field` shows; empty when there is no such entry.
QString field_text(const QWidget* root, form::Field field);

// Puts every field of `customer` in its entry.
void fill_form(const QWidget* root, const form::Customer& customer);

// A customer whose every field passes the form's checks (the date in the default style).
form::Customer sample_customer();

// Chooses the letter kind `id` in the main window's selector below `root`, as a click on its item
// would; false when the selector does not list it.
bool choose_kind(const QWidget* root, const QString& id);
// Puts each value in the entry of the kind's field of that key (a choice by its value).
void fill_extras(const QWidget* root, const form::ExtraValues& values);
// Values that pass the checks of the shipped kind `id`'s fields, as an operator would type them.
form::ExtraValues sample_extras(const QString& id);

}  // namespace tulvex::testing

namespace tulvex::testing {

// Where each of `presses` Tab keys lands, starting in `start`: a control's object name, or a
// description of what the keyboard landed on when that is no control (a scroll area, a plain
// widget, nothing).
QStringList tab_stops(QWidget* start, int presses);

}  // namespace tulvex::testing
