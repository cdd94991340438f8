#pragma once

#include <QString>

namespace tulvex::form {

// Trims the text and folds every run of Unicode whitespace into one space. The zero-width
// joiner and non-joiner, which Devanagari spelling needs, are not whitespace and stay.
QString normalize_text(const QString& value);

}  // namespace tulvex::form
