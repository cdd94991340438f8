#include "platform/process_runner.h"

#include <QDeadlineTimer>
#include <QProcess>

#ifdef Q_OS_WIN
#include "platform/win32/hidden_child.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace tulvex::platform {

namespace {

constexpr int kPollMs = 40;

// Ends the program and, where the platform allows, everything it started: a browser leaves
// renderer and helper processes behind that would otherwise keep its profile folder busy.
void kill_tree(QProcess& process)
{
#ifndef Q_OS_WIN
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(5000);
}

}  // namespace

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
        win32::request_hidden_window(*args->startupInfo, args->flags);
    });
#else
    // A process group of its own, so a time-out can end the program's helpers with it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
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
            kill_tree(process);
            result.timed_out = true;
            result.error = QStringLiteral("stopped");
            break;
        }
        if (deadline.hasExpired()) {
            kill_tree(process);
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
