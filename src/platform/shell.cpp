#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/process_runner.h"
#include "platform/write_status.h"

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
        outcome.error =
            QStringLiteral("फ़ाइल नहीं मिली (File not found): %1").arg(QDir::toNativeSeparators(path));
        return outcome;
    }
#ifdef Q_OS_WIN
    (void)should_stop;
    // The verb returns once the printing program has started; it gets no window of its own.
    const win32::ShellOutcome shell = win32::print_hidden(QDir::toNativeSeparators(path).toStdWString());
    outcome.ok = shell.ok;
    if (!shell.ok)
        outcome.error = with_details(QStringLiteral("Windows ने फ़ाइल प्रिंट के लिए नहीं भेजी।"),
                                     QString::fromStdWString(shell.error));
    return outcome;
#else
    // The CUPS client queues the file on the default printer and returns at once, unless the
    // print service does not answer.
    const ProcessResult run =
        run_process(print_program_, {QStringLiteral("--"), path}, QProcessEnvironment::systemEnvironment(),
                    print_timeout_ms_, {}, should_stop);
    if (!run.started) {
        outcome.error = with_details(
            QStringLiteral("प्रिंट प्रोग्राम शुरू नहीं हुआ: %1").arg(QDir::toNativeSeparators(print_program_)),
            run.error);
        return outcome;
    }
    if (run.timed_out) {
        outcome.timed_out = true;
        // Raw: the caller words the time-out itself.
        outcome.error = QStringLiteral("%1 did not finish within %2 s")
                            .arg(print_program_)
                            .arg(print_timeout_ms_ / 1000.0);
        return outcome;
    }
    if (run.exit_code != 0) {
        // The print service's own words (no printer, printer stopped) are the detail.
        const QString text = run.standard_error.trimmed();
        outcome.error = with_details(
            QStringLiteral("प्रिंट प्रोग्राम ने फ़ाइल नहीं ली (code %1)। प्रिंटर चालू, जुड़ा और डिफ़ॉल्ट चुना है, यह जाँचें।")
                .arg(run.exit_code),
            text);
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
