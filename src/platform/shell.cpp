#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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

QString DesktopShell::print_file(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path));
#ifdef Q_OS_WIN
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"print", file.c_str(), nullptr, nullptr, SW_HIDE));
    if (result > 32)
        return {};
    // ShellExecuteW's small error numbers share their meaning with GetLastError's.
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString message = text != nullptr ? QString::fromWCharArray(text).trimmed()
                                            : QStringLiteral("error %1").arg(result);
    LocalFree(text);
    return message;
#else
    // The CUPS client queues the file on the default printer and returns at once.
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("--"), path});
    if (!lp.waitForStarted(5000))
        return QStringLiteral("lp: ") + lp.errorString();
    lp.waitForFinished(10000);
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString text = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return text.isEmpty() ? QStringLiteral("lp failed") : text;
    }
    return {};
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
