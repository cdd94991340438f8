#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tulvex::render {

// The places browsers are looked for on this platform, in order of preference (environment
// references such as %USERPROFILE% not yet expanded).
QStringList browser_candidates();

// How two paths are compared: absolute and clean, and on Windows without regard to case or
// separator.
QString path_comparison_key(const QString& path);

// The existing browsers: the candidates that exist (after `expand`), then the registry values that
// exist (as read), each path once by its comparison key.
QStringList discover_browsers(const QStringList& candidates, const QStringList& registry_values,
                              const std::function<bool(const QString&)>& exists,
                              const std::function<QString(const QString&)>& expand);

// The installed browsers of this machine, found afresh.
QStringList get_available_system_browsers();
// The first of them, or an empty text.
QString find_system_browser();

}  // namespace tulvex::render
