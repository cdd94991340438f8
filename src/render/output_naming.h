#pragma once

#include <QString>

namespace tulvex {

// A path in `output_dir` where nothing exists now: `filename` itself, or its base with "_1",
// "_2", ... before the extension.
QString make_unique_output_path(const QString& output_dir, const QString& filename);

// `value` trimmed, cut down to letters and digits in the Unicode sense (combining marks such as
// Devanagari vowel signs are neither), blanks, "-" and "_", with runs of blanks turned into one
// "_"; `fallback` when nothing is left.
QString make_safe_filename_part(const QString& value, const QString& fallback);

}  // namespace tulvex
