#pragma once

#include <QString>

class QFileDevice;

namespace tulvex::platform {

// How writing a file ended. A failed write says whether the disk was full, so the operator is
// told the real cause instead of a generic error.
struct WriteStatus {
    bool ok = true;
    bool disk_full = false;
    QString detail;  // the system's own text

    explicit operator bool() const { return ok; }

    static WriteStatus failure(const QString& detail, bool disk_full = false)
    {
        return {false, disk_full, detail};
    }
};

// The state of `file` after writing `bytes_wanted` bytes into `folder`: a device error, or a
// folder whose disk has less room than the bytes wanted, counts as a full disk.
WriteStatus status_after_write(const QFileDevice& file, const QString& folder, qint64 bytes_wanted = 0);

// Whether the disk holding `folder` has at most `bytes` free (known only where the system tells).
bool disk_nearly_full(const QString& folder, qint64 bytes = 1024 * 1024);

// The operator's sentence for a failed write, naming the cause.
QString write_failure_text(const WriteStatus& status);

}  // namespace tulvex::platform
