/*
 * Starts a child program wired to this process by two pipes, exchanges bytes with it and kills it
 * along with its descendants. start() creates the pipes, passes one end of each to the child and
 * closes those ends here; write() and read() work on the ends that are kept, and end() closes them
 * before it kills. What the methods share sits in Private, which is defined with handles and a job
 * for Windows and with descriptors and a process group for POSIX.
 */
#include "platform/piped_child.h"

#include <QFile>

#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <QProcess>

#include "platform/win32/child_handles.h"
#include "platform/win32/crt_descriptors.h"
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
#include <chrono>
#include <cstring>
#include <thread>
#endif

namespace tulvex::platform {

#ifdef Q_OS_WIN

struct PipedChild::Private {
    HANDLE to_child = nullptr;    // our end of its descriptor 3
    HANDLE from_child = nullptr;  // our end of its descriptor 4
    HANDLE process = nullptr;
    qint64 pid = 0;
    win32::ProcessJob job;

    void close_pipes()
    {
        win32::close_handle(to_child);
        win32::close_handle(from_child);
    }
};

PipedChild::PipedChild() : d_(std::make_unique<Private>()) {}

PipedChild::~PipedChild()
{
    end(5000);
}

bool PipedChild::start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, QString* error)
{
    win32::ChildPipes pipes;
    if (!win32::make_child_pipes(pipes)) {
        if (error != nullptr)
            *error = QStringLiteral("cannot create the browser's pipes");
        return false;
    }
    // From here on the object owns these two ends, and close_pipes() releases them.
    d_->to_child = pipes.to_child;
    d_->from_child = pipes.from_child;
    // Carries the child's two handles in the form in which the Microsoft C runtime takes over
    // descriptors at start-up, through the reserved fields set below. The modifier refers to this
    // block, so it must live until startDetached() has returned.
    std::vector<BYTE> block = win32::crt_descriptor_block(pipes.child_reads, pipes.child_writes);

    QProcess launcher;
    launcher.setProgram(program);
    launcher.setArguments(arguments);
    launcher.setProcessEnvironment(environment);
    launcher.setStandardInputFile(QProcess::nullDevice());
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.setStandardErrorFile(QProcess::nullDevice());
    launcher.setCreateProcessArgumentsModifier([&block](QProcess::CreateProcessArguments* args) {
        win32::request_hidden_window(*args->startupInfo, args->flags);
        // Without inheritance the handles named in the block would not exist in the child.
        args->inheritHandles = true;
        args->startupInfo->cbReserved2 = static_cast<WORD>(block.size());
        args->startupInfo->lpReserved2 = block.data();
    });
    qint64 pid = 0;
    const bool started = launcher.startDetached(&pid);
    // The child has its own copies now. If this process kept the writing end open, the pipe would
    // not report its end after the child has gone.
    win32::close_handle(pipes.child_reads);
    win32::close_handle(pipes.child_writes);
    if (!started) {
        if (error != nullptr)
            *error = launcher.errorString();
        d_->close_pipes();
        return false;
    }
    d_->pid = pid;
    d_->process = win32::open_child(static_cast<unsigned long>(pid));
    d_->job.add(static_cast<DWORD>(pid));
    return true;
}

qint64 PipedChild::pid() const
{
    return d_->pid;
}

bool PipedChild::running()
{
    return win32::child_running(d_->process);
}

bool PipedChild::write(const QByteArray& bytes)
{
    return d_->to_child != nullptr && win32::write_pipe(d_->to_child, bytes.toStdString());
}

PipedChild::Read PipedChild::read(QByteArray& out, int timeout_ms)
{
    if (d_->from_child == nullptr)
        return Read::Closed;
    std::string chunk;
    switch (win32::read_pipe(d_->from_child, chunk, static_cast<DWORD>(timeout_ms))) {
        case win32::PipeRead::Data:
            // Appended, not assigned, so a caller can gather one message over several calls.
            out.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
            return Read::Data;
        case win32::PipeRead::TimedOut: return Read::TimedOut;
        case win32::PipeRead::Closed: break;
    }
    return Read::Closed;
}

void PipedChild::end(int wait_ms)
{
    d_->close_pipes();
    // Nothing was started; the destructor also comes this way after a failed start().
    if (d_->process == nullptr)
        return;
    d_->job.end_all();
    win32::end_child(d_->process, static_cast<unsigned long>(wait_ms));
}

#else

namespace {

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // The -1 marks the descriptor as closed: a second call does nothing, and read() and write()
    // refuse to use it.
    fd = -1;
}

// A copy of `fd` numbered 10 or above, so placing it at 3 or 4 in the child cannot overwrite the
// other.
int high_copy(int fd)
{
    // Takes `fd` over, as the original is closed. Since the copy's number differs from 3 and 4,
    // dup2 makes a real duplicate there without close-on-exec, which stays open in the new
    // program.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return copy;
}

}  // namespace

struct PipedChild::Private {
    int to_child = -1;    // our end of its descriptor 3
    int from_child = -1;  // our end of its descriptor 4
    pid_t pid = 0;
    // True while there is no child to wait for: before start(), and once waitpid has collected it.
    bool reaped = true;
    // Filled in at the start; end() uses it to find descendants that have left the group.
    QByteArray tree_mark;
};

PipedChild::PipedChild() : d_(std::make_unique<Private>()) {}

PipedChild::~PipedChild()
{
    end(5000);
}

bool PipedChild::start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    int to[2] = {-1, -1};
    int from[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other programs that this process may start meanwhile.
    if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) {
        // When the first pipe2 fails, the second is not tried and `from` still holds -1 twice,
        // hence the check.
        for (int fd : {to[0], to[1], from[0], from[1]})
            if (fd >= 0)
                ::close(fd);
        return fail(QString::fromLocal8Bit(::strerror(errno)));
    }
    int child_reads = high_copy(to[0]);
    int child_writes = high_copy(from[1]);
    d_->to_child = to[1];
    d_->from_child = from[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, child_reads, 3);
    posix_spawn_file_actions_adddup2(&actions, child_writes, 4);
    pid_t pid = 0;
    const int spawned =
        spawn_in_own_group(&pid, program, arguments, environment, &actions, false, &d_->tree_mark);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child may hold these ends now; with the writing end still open here, read() would
    // never see the stream close.
    close_fd(child_reads);
    close_fd(child_writes);
    if (spawned != 0) {
        close_fd(d_->to_child);
        close_fd(d_->from_child);
        return fail(QString::fromLocal8Bit(::strerror(spawned)));
    }
    d_->pid = pid;
    d_->reaped = false;
    return true;
}

qint64 PipedChild::pid() const
{
    return d_->pid;
}

bool PipedChild::running()
{
    if (d_->reaped)
        return false;
    int status = 0;
    // waitpid gives 0 while the child runs. Once it is collected, the system may hand its number
    // to another process, so `reaped` prevents a further wait on it.
    if (::waitpid(d_->pid, &status, WNOHANG) == d_->pid) {
        d_->reaped = true;
        return false;
    }
    return true;
}

bool PipedChild::write(const QByteArray& bytes)
{
    if (d_->to_child < 0)
        return false;
    // A child that has gone raises SIGPIPE; keep it to this thread and take it back afterwards.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // A write may take only part of the bytes: if 65536 of 100000 go through, the next round
        // offers the remaining 34464.
        const ssize_t n =
            ::write(d_->to_child, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    // The failed write left a SIGPIPE pending. It is taken off without waiting, because restoring
    // a mask that lets it through would deliver it, and its default action ends the program.
    if (!ok && errno == EPIPE) {
        const timespec zero{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

PipedChild::Read PipedChild::read(QByteArray& out, int timeout_ms)
{
    if (d_->from_child < 0)
        return Read::Closed;
    pollfd watch{d_->from_child, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watch, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Read::TimedOut;
    char buffer[1 << 16];
    // A hang-up ends the poll too: bytes still in the pipe are read first, and after them a result
    // of 0 reports the end. One call takes at most 65536 bytes, so a longer message needs several.
    const ssize_t n = ::read(d_->from_child, buffer, sizeof(buffer));
    if (n <= 0)
        return Read::Closed;
    out.append(buffer, n);
    return Read::Data;
}

void PipedChild::end(int wait_ms)
{
    close_fd(d_->to_child);
    close_fd(d_->from_child);
    if (d_->pid > 0)
        end_process_tree(d_->pid, d_->tree_mark);
    if (d_->reaped)
        return;
    ::kill(d_->pid, SIGKILL);
    // waitpid has no time limit of its own, so it is asked without blocking every 5 ms. When the
    // deadline passes, `reaped` stays false and a later end() tries again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    int status = 0;
    while (::waitpid(d_->pid, &status, WNOHANG) != d_->pid) {
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    d_->reaped = true;
}

#endif

}  // namespace tulvex::platform
