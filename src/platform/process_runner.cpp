#include "platform/process_runner.h"

#include <QDeadlineTimer>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tulvex::platform {

namespace {
constexpr int kPollMs = 40;
}

ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting,
                          const std::function<bool()>& should_stop)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_NO_WINDOW;
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
    process.start();
    if (!process.waitForStarted(timeout_ms)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    const QDeadlineTimer deadline(timeout_ms);
    while (!process.waitForFinished(kPollMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (while_waiting)
            while_waiting();
        if (should_stop && should_stop()) {
            process.kill();
            process.waitForFinished(5000);
            result.timed_out = true;
            result.error = QStringLiteral("stopped");
            break;
        }
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(5000);
            result.timed_out = true;
            result.error = QStringLiteral("%1 did not finish within %2 seconds and was stopped")
                               .arg(program)
                               .arg(timeout_ms / 1000.0);
            break;
        }
    }
    result.standard_output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.standard_error = QString::fromLocal8Bit(process.readAllStandardError());
    if (!result.timed_out)
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace tulvex::platform
