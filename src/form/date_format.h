#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tulvex::form {

// Formats a moment in the strftime notation the settings use for dates ("%d-%m-%Y").
// Supported: %d %m %Y %y %b %B %a %A %H %I %M %S %p %j %% and literal text, with English month
// and day names. Any other directive, or a lone "%" at the end, makes the format invalid.
std::optional<QString> format_date(const QString& format, const QDateTime& moment);

}  // namespace tulvex::form
