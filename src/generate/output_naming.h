#pragma once

#include <QString>

namespace tulvex {

// A path in `output_dir` where nothing exists now: `filename` itself, or its base with "_1",
// "_2", ... before the extension.
QString make_unique_output_path(const QString& output_dir, const QString& filename);

// `value` trimmed, cut down to letters and digits in the Unicode sense with the combining marks
// that follow them (Devanagari vowel signs, virama, nukta; as many as a letter takes), blanks,
// "-" and "_", with runs of blanks turned into one "_"; `fallback` when nothing is left.
QString make_safe_filename_part(const QString& value, const QString& fallback);

// The declaration's file name, name_age_date_digits.jpeg. Parts are cut (the name first, then the
// age, then the date), at whole letters where that is enough and inside a letter where it is not,
// so the name stays within 250 bytes of UTF-8: file systems allow 255, and a "_N" suffix for
// uniqueness must still fit.
// A letter kind other than the general one is named before the digits (name_age_date_kind_digits),
// so one customer's letters of one day tell their kinds apart; it is never cut.
QString compose_output_file_name(const QString& name_part, const QString& age_part, const QString& date_part,
                                 int random_digits, const QString& kind_part = {});

// An upload's file name: name_what_date.extension, or name_what_number_date.extension for one of
// several pages (number from 1). The name is cut as a declaration's is, so the whole stays within
// the same bytes; `what` and the date are never cut.
QString compose_upload_file_name(const QString& name_part, const QString& what, int number,
                                 const QString& date_part, const QString& extension);

}  // namespace tulvex
