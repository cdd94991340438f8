#include "platform/process_runner.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <memory>

#ifdef Q_OS_WIN
#include "platform/win32/hidden_child.h"
#include "platform/win32/process_job.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace tulvex::platform {

namespace {

// Short waits: a flooding program fills QProcess's buffers only for this long between drains.
constexpr int kPollMs = 10;

// Ends whatever the program started: a browser leaves renderer and helper processes behind that
// would otherwise keep its profile folder busy or run on after the program.
class ChildTree {
public:
    void started(const QProcess& process)
    {
        pid_ = process.processId();
#ifdef Q_OS_WIN
        if (pid_ > 0)
            job_.add(static_cast<DWORD>(pid_));
#endif
    }

    void end_all()
    {
#ifdef Q_OS_WIN
        job_.end_all();
#else
        // The program's process group (see the child modifier) outlives its leader while any
        // member is left; an empty group makes this a harmless ESRCH.
        if (pid_ > 0)
            ::kill(-static_cast<pid_t>(pid_), SIGKILL);
#endif
    }

private:
    qint64 pid_ = 0;
#ifdef Q_OS_WIN
    win32::ProcessJob job_;
#endif
};

void drain(QProcess& process, QByteArray& out, QByteArray& err)
{
    keep_tail(out, process.readAllStandardOutput());
    keep_tail(err, process.readAllStandardError());
}

}  // namespace

void keep_tail(QByteArray& kept, const QByteArray& more, qsizetype limit)
{
    if (more.size() >= limit) {
        kept = more.right(limit);
        return;
    }
    kept.append(more);
    if (kept.size() > limit)
        kept.remove(0, kept.size() - limit);
}

ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting,
                          const std::function<bool()>& should_stop)
{
    ProcessResult result;
    const QDeadlineTimer deadline(timeout_ms);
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
    // A process group of its own, so its helpers can be ended with it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    ChildTree tree;
    process.start();
    if (!process.waitForStarted(timeout_ms)) {
        result.error = process.errorString();
        return result;
    }
    tree.started(process);
    result.started = true;

    QByteArray out;
    QByteArray err;
    bool read_stdout = true;
    while (process.state() != QProcess::NotRunning) {
        // Waiting for output returns as soon as some arrives, so a program that writes without
        // pause is drained chunk by chunk and the deadline is looked at in between; the two
        // streams take turns, as a wait only ends early for the channel it watches.
        process.setCurrentReadChannel(read_stdout ? QProcess::StandardOutput : QProcess::StandardError);
        read_stdout = !read_stdout;
        if (!process.waitForReadyRead(kPollMs) && process.state() != QProcess::NotRunning)
            process.waitForFinished(0);
        drain(process, out, err);
        if (process.state() == QProcess::NotRunning)
            break;
        if (while_waiting)
            while_waiting();
        const bool stop = should_stop && should_stop();
        if (stop || deadline.hasExpired()) {
            tree.end_all();
            process.kill();
            process.waitForFinished(5000);
            result.timed_out = true;
            result.error = stop ? QStringLiteral("stopped")
                                : QStringLiteral("%1 did not finish within %2 seconds and was stopped")
                                      .arg(program)
                                      .arg(timeout_ms / 1000.0);
            break;
        }
    }
    drain(process, out, err);
    tree.end_all();
    result.standard_output = QString::fromLocal8Bit(out);
    result.standard_error = QString::fromLocal8Bit(err);
    if (!result.timed_out)
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace tulvex::platform
