#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/process_runner.h"

#ifdef Q_OS_WIN
#include "platform/win32/shell_verbs.h"
#endif

namespace tulvex::platform {

DesktopShell::DesktopShell(QString print_program, int print_timeout_ms)
    : print_program_(std::move(print_program)), print_timeout_ms_(print_timeout_ms)
{
}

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

PrintOutcome DesktopShell::print_file(const QString& path, const std::function<bool()>& should_stop)
{
    PrintOutcome outcome;
    if (!QFileInfo::exists(path)) {
        outcome.fault = PrintOutcome::Fault::NoFile;
        outcome.path = QDir::toNativeSeparators(path);
        return outcome;
    }
#ifdef Q_OS_WIN
    (void)should_stop;
    // The verb returns once the printing program has started; it gets no window of its own.
    const win32::ShellOutcome shell = win32::print_hidden(QDir::toNativeSeparators(path).toStdWString());
    outcome.ok = shell.ok;
    if (!shell.ok) {
        outcome.fault = PrintOutcome::Fault::SystemRefused;
        outcome.code = static_cast<int>(shell.code);
        outcome.detail = QString::fromStdWString(shell.error);
    }
    return outcome;
#else
    // The CUPS client queues the file on the default printer and returns at once, unless the
    // print service does not answer.
    const ProcessResult run =
        run_process(print_program_, {QStringLiteral("--"), path}, QProcessEnvironment::systemEnvironment(),
                    print_timeout_ms_, {}, should_stop);
    outcome.path = QDir::toNativeSeparators(print_program_);
    if (!run.started) {
        outcome.fault = PrintOutcome::Fault::NotStarted;
        outcome.detail = run.error;
        return outcome;
    }
    if (run.timed_out) {
        outcome.fault = PrintOutcome::Fault::TimedOut;
        outcome.detail = QStringLiteral("%1 did not finish within %2 s")
                             .arg(print_program_)
                             .arg(print_timeout_ms_ / 1000.0);
        return outcome;
    }
    if (run.exit_code != 0) {
        // The print service's own words (no printer, printer stopped) are the detail.
        outcome.fault = PrintOutcome::Fault::Refused;
        outcome.code = run.exit_code;
        outcome.detail = run.standard_error.trimmed();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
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
