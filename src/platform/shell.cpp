#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include "platform/win32/shell_verbs.h"
#endif

namespace tulvex::platform {

#ifdef Q_OS_WIN
namespace {
win32::ShellOutcome shell_execute_path(const wchar_t* verb, const QString& path, bool visible)
{
    return win32::shell_execute(verb, QDir::toNativeSeparators(path).toStdWString(), visible);
}
}  // namespace
#endif

bool DesktopShell::open_path(const QString& path)
{
#ifdef Q_OS_WIN
    return shell_execute_path(L"open", path, true).ok;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

QString DesktopShell::print_file(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path));
#ifdef Q_OS_WIN
    // The printing program gets no window of its own; the verb returns once it has started.
    const win32::ShellOutcome outcome = shell_execute_path(L"print", path, false);
    return outcome.ok ? QString() : QString::fromStdWString(outcome.error);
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
    // A web address, not a path: its slashes stay as they are.
    return win32::shell_execute(L"open", url.toStdWString(), true).ok;
#else
    return QDesktopServices::openUrl(QUrl(url));
#endif
}

}  // namespace tulvex::platform
