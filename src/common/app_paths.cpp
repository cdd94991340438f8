#include "common/app_paths.h"

#include <QDir>

namespace tulvex {

namespace {
QString join(const QString& folder, const QString& name)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}
}  // namespace

AppPaths AppPaths::for_home(const QString& home)
{
    AppPaths paths;
    // "Desktop" literally, not the shell's idea of the desktop, so the folder is where operators
    // are told to look even when the desktop is redirected.
    paths.cert_dir = join(join(home, QStringLiteral("Desktop")), QStringLiteral("certificates"));
    paths.sign_dir = join(paths.cert_dir, QStringLiteral("sign"));
    paths.settings_file = join(paths.cert_dir, QStringLiteral("settings.json"));
    paths.history_file = join(paths.cert_dir, QStringLiteral("history.json"));
    return paths;
}

const AppPaths& app_paths()
{
    static const AppPaths paths = AppPaths::for_home(QDir::homePath());
    return paths;
}

}  // namespace tulvex
