#pragma once

#include <QString>

namespace tulvex::form {

// Trims the text and folds every run of Unicode whitespace into one space, and drops the
// characters that change text direction (embeddings, overrides, isolates, direction marks). The
// zero-width joiner and non-joiner, which Devanagari spelling needs, stay.
QString normalize_text(const QString& value);

// A value as the letter writes it: normalised, its digits written 0-9 whatever script they were
// typed in (the letter's own figures are 0-9), and without the "," or "।" typed at its end, which
// the letter writes after the value itself.
QString letter_text(const QString& value);

// `value` with every decimal digit of any script (Devanagari ४२ among them) written 0-9.
QString western_digits(const QString& value);

// How many letters the operator sees in `value`: grapheme clusters, so a consonant with its vowel
// sign and nukta counts once. Every length limit counts so.
qsizetype letter_count(const QString& value);

// The most code points a text of `letters` letters may have: a letter carries a few marks at the
// most, so a pile of hundreds on one letter is no text a limit lets through.
inline constexpr qsizetype kCodePointsPerLetter = 4;

// Whether `value` keeps within `letters` letters (and their share of code points).
bool within_letters(const QString& value, qsizetype letters);

// What a search compares: the normalised text without the nukta (many keyboards have none, so
// "जफर" finds "ज़फ़र", however the nukta was stored), in Unicode's composed form, case folded.
QString search_key(const QString& value);

}  // namespace tulvex::form
