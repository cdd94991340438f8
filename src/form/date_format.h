#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tulvex::form {

// Longer date styles are invalid, and longer typed dates never parse: no real style needs more.
inline constexpr qsizetype kMaxDateFormatLength = 64;
inline constexpr qsizetype kMaxDateTextLength = 256;

// Formats a moment in the strftime notation the settings use for dates ("%d-%m-%Y").
// Supported: %d %m %Y %y %b %B %a %A %H %I %M %S %p %j %% and literal text, with English month
// and day names. Any other directive, or a lone "%" at the end, makes the format invalid.
std::optional<QString> format_date(const QString& format, const QDateTime& moment);

// Parses `text` strictly with `format`: the whole text must match and name a real calendar date.
// Numbers may lack leading zeros (except %Y, which takes four digits and %y two), digits of any
// script count, names and AM/PM match without regard to case, and a blank in the format matches
// any run of whitespace. Fields the format lacks default to 1900-01-01 00:00:00.
std::optional<QDateTime> parse_date(const QString& format, const QString& text);

// `text`, a date in `format`, written in it as the letter writes dates: "2-1-2027" and "२-१-२०२७"
// as "02-01-2027" in "%d-%m-%Y"; nullopt when it is no date in that format.
std::optional<QString> restyled_date(const QString& format, const QString& text);

// Whether `format` uses only supported directives and is at most 64 characters long.
bool is_valid_date_format(const QString& format);

}  // namespace tulvex::form
