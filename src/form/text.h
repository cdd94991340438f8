#pragma once

#include <QString>

namespace tulvex::form {

// Trims the text and folds every run of Unicode whitespace into one space, and drops the
// characters that change text direction (embeddings, overrides, isolates, direction marks). The
// zero-width joiner and non-joiner, which Devanagari spelling needs, stay.
QString normalize_text(const QString& value);

}  // namespace tulvex::form
