#include "render/browser_discovery.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/environment.h"
#include "platform/registry.h"

namespace tulvex::render {

QStringList browser_candidates()
{
#ifdef Q_OS_WIN
    return {
        QStringLiteral("C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\BraveSoftware\\Brave-Browser\\Application\\brave.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\BraveSoftware\\Brave-Browser\\Application\\brave.exe"),
        QStringLiteral("C:\\Program Files\\Opera\\launcher.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Programs\\Opera\\launcher.exe"),
    };
#else
    // The same families in the same order of preference: Edge, Chrome, Chromium, Brave.
    QStringList candidates;
    for (const char* name : {"microsoft-edge", "microsoft-edge-stable", "google-chrome",
                             "google-chrome-stable", "chromium", "chromium-browser", "brave-browser"}) {
        for (const char* folder : {"/usr/bin/", "/snap/bin/"})
            candidates << QString::fromLatin1(folder) + QString::fromLatin1(name);
    }
    return candidates;
#endif
}

QString path_comparison_key(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(absolute).toLower();
#else
    return absolute;
#endif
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
        browsers << path;
    };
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
