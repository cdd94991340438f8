#pragma once

#include <QString>

class QFileDevice;

namespace tulvex::platform {

// Why a file could not be written, in the terms the operator can act on.
enum class WriteCause { Other, DiskFull, ReadOnly, NoPermission, Missing, Busy, InTheWay };

// How writing a file ended. A failed write says why (a full disk, a read-only or missing folder,
// another copy of the program at work), so the operator is told the real cause instead of a
// generic error.
struct WriteStatus {
    bool ok = true;
    QString detail;  // the system's own text, shown only as a detail
    WriteCause cause = WriteCause::Other;
    QString folder;  // where the file was to go, when known

    explicit operator bool() const { return ok; }
    bool disk_full() const { return !ok && cause == WriteCause::DiskFull; }

    static WriteStatus failure(const QString& detail, WriteCause cause = WriteCause::Other)
    {
        return {false, detail, cause, QString()};
    }
    static WriteStatus busy(const QString& detail) { return failure(detail, WriteCause::Busy); }
};

// What is known of a folder a file could not be written into.
struct FolderFacts {
    bool exists = false;       // the folder itself is there, as a folder
    bool read_only = false;    // its file system is mounted read-only
    bool writable = true;      // the system says this account may write there
    bool denied = false;       // the failed open or write was refused for lack of permission
    bool nearly_full = false;  // its disk has (almost) no room left
};

// The cause a failed write into a folder with these facts is told as.
WriteCause cause_of(const FolderFacts& facts);

// The facts of `folder` now; `denied` comes from the failed operation, when it says.
FolderFacts folder_facts(const QString& folder, bool denied = false, qint64 bytes = 1024 * 1024);

// A failed write into `folder`, with the system's `detail`, its cause found from the folder.
WriteStatus folder_failure(const QString& folder, const QString& detail, bool denied = false,
                           qint64 bytes = 1024 * 1024);

// Whether files can be made in `folder` (made first when missing): a file of the program's is
// made there and removed again, so what the system says is known before anything depends on it.
WriteStatus folder_takes_files(const QString& folder);

// The state of `file` after writing `bytes_wanted` bytes into `folder`: a device error, or a
// folder whose disk has less room than the bytes wanted, counts as a full disk.
WriteStatus status_after_write(const QFileDevice& file, const QString& folder, qint64 bytes_wanted = 0);

// Whether the disk holding `folder` has at most `bytes` free (known only where the system tells).
bool disk_nearly_full(const QString& folder, qint64 bytes = 1024 * 1024);

}  // namespace tulvex::platform
