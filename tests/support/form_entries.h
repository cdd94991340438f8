#pragma once

// The main window's form as the operator sees it: the entry of each customer's field, found by
// its object name under the window's root.

#include <QString>

#include "form/customer.h"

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

}  // namespace tulvex::testing
