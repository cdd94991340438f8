#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace tulvex::platform {

// A long-lived child program that is talked to over two pipes: it reads from its descriptor 3 and
// writes to its descriptor 4 (Chromium's --remote-debugging-pipe). It runs in a group of its own
// (a job object on Windows), with no console window, its standard streams going nowhere, and is
// ended together with everything it started.
//
// Not a QProcess: it is started on one thread and used and ended on others, which a QObject does
// not allow. Only one thread may use an object at a time; the caller serialises.
class PipedChild {
public:
    PipedChild();
    ~PipedChild();  // ends it
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               QString* error);
    qint64 pid() const;
    // Whether it still runs (an ended child is reaped here).
    bool running();

    // Sends `bytes` to its descriptor 3; false when it has gone.
    bool write(const QByteArray& bytes);

    enum class Read { Data, TimedOut, Closed };
    // Waits up to `timeout_ms` for output on its descriptor 4 and appends what is there to `out`.
    Read read(QByteArray& out, int timeout_ms);

    // Ends it and whatever it started, waiting at most `wait_ms` for it to be gone.
    void end(int wait_ms = 5000);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace tulvex::platform
