#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace tulvex::platform {

// How one run of an outside program ended.
struct ProcessResult {
    bool started = false;
    bool timed_out = false;
    int exit_code = -1;
    QString standard_output;
    QString standard_error;
    QString error;  // why it did not start, or that it was killed
};

// Runs `program` with `arguments` as separate arguments (never through a shell) and `environment`,
// capturing both outputs as text, and kills it after `timeout_ms`. Blocks the calling thread; no
// console window opens on Windows. `while_waiting` is called every few milliseconds while the
// program runs, for example to let the caller's window repaint.
// `should_stop`, when given, is asked as often; when it answers true the program is killed and the
// result counts as not finished (error "stopped").
ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting = {},
                          const std::function<bool()>& should_stop = {});

}  // namespace tulvex::platform
