#pragma once

#include <QString>

namespace tulvex::form {

// Trims the text and folds every run of Unicode whitespace into one space, and drops the
// characters that change text direction (embeddings, overrides, isolates, direction marks). The
// zero-width joiner and non-joiner, which Devanagari spelling needs, stay.
QString normalize_text(const QString& value);

// What a search compares: the normalised text in Unicode's composed form (so a nukta letter typed
// as one character equals the letter with the nukta sign), case folded.
QString search_key(const QString& value);

}  // namespace tulvex::form
