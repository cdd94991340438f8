#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace tulvex::platform {

#ifdef Q_OS_WIN
namespace {
bool shell_execute(const wchar_t* verb, const QString& target)
{
    const std::wstring file = QDir::toNativeSeparators(target).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    return result > 32;
}
}  // namespace
#endif

bool DesktopShell::open_path(const QString& path)
{
#ifdef Q_OS_WIN
    return shell_execute(L"open", path);
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

bool DesktopShell::print_file(const QString& path)
{
#ifdef Q_OS_WIN
    return shell_execute(L"print", path);
#else
    return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), path});
#endif
}

bool DesktopShell::open_url(const QString& url)
{
#ifdef Q_OS_WIN
    return shell_execute(L"open", url);
#else
    return QDesktopServices::openUrl(QUrl(url));
#endif
}

}  // namespace tulvex::platform
