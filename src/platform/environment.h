#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tulvex::platform {

// Replaces each %NAME% by the value `lookup` gives, the way Windows expands environment strings:
// a reference to an unknown variable is kept whole, and an unclosed "%" stays as it is.
QString expand_percent_references(const QString& text,
                                  const std::function<std::optional<QString>(const QString&)>& lookup);

// Expands %NAME% references with this process's environment: on Windows by the system itself,
// elsewhere by the rule above.
QString expand_environment_references(const QString& text);

}  // namespace tulvex::platform
