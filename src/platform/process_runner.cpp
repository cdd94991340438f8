#include "platform/process_runner.h"

#include <QDeadlineTimer>

#ifdef Q_OS_WIN
#include <QProcess>

#include "platform/win32/hidden_child.h"
#include "platform/win32/process_job.h"
#else
#include "platform/posix_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#endif

namespace tulvex::platform {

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

namespace {

QString time_out_text(const QString& program, int timeout_ms)
{
    return QStringLiteral("%1 did not finish within %2 seconds and was stopped")
        .arg(program)
        .arg(timeout_ms / 1000.0);
}

}  // namespace

#ifdef Q_OS_WIN

namespace {

constexpr int kPollMs = 10;

void drain(QProcess& process, QByteArray& out, QByteArray& err)
{
    keep_tail(out, process.readAllStandardOutput());
    keep_tail(err, process.readAllStandardError());
}

}  // namespace

ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting,
                          const std::function<bool()>& should_stop, bool end_descendants)
{
    // The job object below ends every descendant, whichever group it is in.
    Q_UNUSED(end_descendants);
    ProcessResult result;
    const QDeadlineTimer deadline(timeout_ms);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        win32::request_hidden_window(*args->startupInfo, args->flags);
    });
    // Whatever the program starts is put in its job and ended with it.
    win32::ProcessJob job;
    process.start();
    if (!process.waitForStarted(timeout_ms)) {
        result.error = process.errorString();
        return result;
    }
    job.add(static_cast<DWORD>(process.processId()));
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
            job.end_all();
            process.kill();
            process.waitForFinished(5000);
            result.timed_out = true;
            result.error = stop ? QStringLiteral("stopped") : time_out_text(program, timeout_ms);
            break;
        }
    }
    drain(process, out, err);
    job.end_all();
    result.standard_output = QString::fromLocal8Bit(out);
    result.standard_error = QString::fromLocal8Bit(err);
    if (!result.timed_out)
        result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

#else

namespace {

// Short waits: the deadline, the stop request and the caller's callback are looked at this often.
constexpr int kPollMs = 10;

class Child {
public:
    ~Child()
    {
        for (int fd : {out_, err_})
            if (fd >= 0)
                ::close(fd);
    }

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               bool end_descendants, QString* error)
    {
        int out[2] = {-1, -1};
        int err[2] = {-1, -1};
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            *error = QString::fromLocal8Bit(::strerror(errno));
            for (int fd : {out[0], out[1], err[0], err[1]})
                if (fd >= 0)
                    ::close(fd);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        const int spawned = spawn_in_own_group(&pid_, program, arguments, environment, &actions, true,
                                               end_descendants ? &tree_mark_ : nullptr);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (spawned != 0) {
            *error = QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(::strerror(spawned)));
            return false;
        }
        running_ = true;
        return true;
    }

    // Waits up to `wait_ms` for output and keeps what came; reaps the program once it has ended.
    void pump(int wait_ms, QByteArray& out, QByteArray& err)
    {
        // Closed streams are left out (poll ignores negative descriptors).
        pollfd watch[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(watch, 2, wait_ms) > 0) {
            if (watch[0].revents != 0)
                read_from(out_, out);
            if (watch[1].revents != 0)
                read_from(err_, err);
        }
        if (running_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                running_ = false;
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
    }

    bool running() const { return running_; }
    int exit_code() const { return exit_code_; }

    // Ends the program and everything it started; its output streams are then at their end.
    void end_all()
    {
        if (pid_ > 0)
            end_process_tree(pid_, tree_mark_);
        if (running_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            running_ = false;
        }
    }

    // What is left to read once nothing can write any more.
    void read_rest(QByteArray& out, QByteArray& err)
    {
        for (int* fd : {&out_, &err_}) {
            if (*fd < 0)
                continue;
            ::fcntl(*fd, F_SETFL, ::fcntl(*fd, F_GETFL) | O_NONBLOCK);
            QByteArray& into = fd == &out_ ? out : err;
            while (*fd >= 0 && read_from(*fd, into)) {
            }
        }
    }

private:
    // Reads what is there; closes the stream at its end. True when something was read.
    bool read_from(int& fd, QByteArray& into)
    {
        if (fd < 0)
            return false;
        char buffer[1 << 16];
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n > 0) {
            keep_tail(into, QByteArray(buffer, n));
            return true;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            ::close(fd);
            fd = -1;
        }
        return false;
    }

    pid_t pid_ = 0;
    QByteArray tree_mark_;
    int out_ = -1;
    int err_ = -1;
    bool running_ = false;
    int exit_code_ = -1;
};

}  // namespace

ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting,
                          const std::function<bool()>& should_stop, bool end_descendants)
{
    ProcessResult result;
    const QDeadlineTimer deadline(timeout_ms);
    Child child;
    if (!child.start(program, arguments, environment, end_descendants, &result.error))
        return result;
    result.started = true;

    QByteArray out;
    QByteArray err;
    // Until the program has ended; a helper it leaves behind may hold its output open, so the
    // streams' end is not waited for.
    while (child.running()) {
        child.pump(kPollMs, out, err);
        if (!child.running())
            break;
        if (while_waiting)
            while_waiting();
        const bool stop = should_stop && should_stop();
        if (stop || deadline.hasExpired()) {
            result.timed_out = true;
            result.error = stop ? QStringLiteral("stopped") : time_out_text(program, timeout_ms);
            break;
        }
    }
    // Whatever it started goes with it, in every case.
    child.end_all();
    child.read_rest(out, err);
    result.standard_output = QString::fromLocal8Bit(out);
    result.standard_error = QString::fromLocal8Bit(err);
    if (!result.timed_out)
        result.exit_code = child.exit_code();
    return result;
}

#endif

}  // namespace tulvex::platform
