#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace tulvex::platform {

// At most this much of each output stream is kept (its end), whatever a program writes.
inline constexpr qsizetype kKeptOutputBytes = 64 * 1024;

// How one run of an outside program ended.
struct ProcessResult {
    bool started = false;
    bool timed_out = false;
    int exit_code = -1;
    QString standard_output;  // the last 64 KB at most
    QString standard_error;   // the last 64 KB at most
    QString error;            // why it did not start, or that it was killed
};

// Runs `program` with `arguments` as separate arguments (never through a shell) and `environment`,
// capturing both outputs as text, and kills it after `timeout_ms`, however much it writes. Blocks
// the calling thread; no console window opens on Windows. `while_waiting` is called every few
// milliseconds while the program runs. `should_stop`, when given, is asked as often; when it
// answers true the program is killed and the result counts as not finished (error "stopped").
// When the run ends, in every case, whatever the program started and left running is ended with
// it (its process group; a job object on Windows); with `end_descendants` also whatever left the
// group (a helper in a session of its own). A scanner's helper may still be writing its page.
ProcessResult run_process(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms,
                          const std::function<void()>& while_waiting = {},
                          const std::function<bool()>& should_stop = {}, bool end_descendants = false);

// Keeps the end of a stream: appends `more` to `kept` and drops the front beyond `limit` bytes.
void keep_tail(QByteArray& kept, const QByteArray& more, qsizetype limit = kKeptOutputBytes);

}  // namespace tulvex::platform
