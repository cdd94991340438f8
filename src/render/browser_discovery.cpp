/*
 * Merges the usual install places with the registry's values into one list of existing browsers,
 * in order of preference and without repeats; the first entry serves callers that want a single
 * browser.
 */
#include "render/browser_discovery.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/registry.h"

namespace tulvex::render {

QStringList browser_candidates()
{
    return platform::usual_browser_paths();
}

QString path_comparison_key(const QString& path)
{
    // Symbolic links are not followed, so a link and its target count as two browsers.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Where case is ignored, C:/Apps/B.exe and c:\apps\b.exe both become c:\apps\b.exe.
    return platform::file_names_ignore_case() ? QDir::toNativeSeparators(absolute).toLower() : absolute;
}

QStringList discover_browsers(const QStringList& candidates, const QStringList& registry_values,
                              const std::function<bool(const QString&)>& exists,
                              const std::function<QString(const QString&)>& expand)
{
    QStringList browsers;
    QSet<QString> seen;
    auto add = [&](const QString& path) {
        if (path.isEmpty() || !exists(path))
            return;
        const QString key = path_comparison_key(path);
        if (seen.contains(key))
            return;
        seen.insert(key);
        // The path keeps its own spelling; the key serves only for comparison.
        browsers << path;
    };
    // Candidates go first, so a browser also in the registry keeps its candidate's rank and
    // spelling.
    for (const QString& candidate : candidates) add(expand(candidate));
    for (const QString& value : registry_values) add(value);
    return browsers;
}

QStringList get_available_system_browsers()
{
    return discover_browsers(
        browser_candidates(), platform::browser_app_paths(),
        [](const QString& path) { return QFileInfo::exists(path); }, platform::expand_environment_references);
}

QString find_system_browser()
{
    const QStringList browsers = get_available_system_browsers();
    return browsers.isEmpty() ? QString() : browsers.front();
}

}  // namespace tulvex::render
