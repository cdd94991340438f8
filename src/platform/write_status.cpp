#include "platform/write_status.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace tulvex::platform {

namespace {

// `path` itself or its nearest existing parent.
QString nearest_existing(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    return existing;
}

}  // namespace

bool disk_nearly_full(const QString& folder, qint64 bytes)
{
    // The folder may not exist yet; its nearest existing parent is on the same disk.
    const QString existing = nearest_existing(folder);
    const QStorageInfo storage(existing);
    // A file system without a size (/proc, /sys) or mounted read-only is not full: it cannot
    // hold files at all, and the system's own reason says so.
    return storage.isValid() && storage.isReady() && !storage.isReadOnly() && storage.bytesTotal() > 0 &&
           storage.bytesAvailable() >= 0 && storage.bytesAvailable() <= bytes;
}

WriteCause cause_of(const FolderFacts& facts)
{
    // A full disk also stops a folder from being made, so it is told first.
    if (facts.nearly_full)
        return WriteCause::DiskFull;
    if (facts.read_only)
        return WriteCause::ReadOnly;
    if (facts.denied || !facts.writable)
        return WriteCause::NoPermission;
    if (!facts.exists)
        return WriteCause::Missing;
    return WriteCause::Other;
}

FolderFacts folder_facts(const QString& folder, bool denied, qint64 bytes)
{
    FolderFacts facts;
    facts.exists = QFileInfo(folder).isDir();
    facts.denied = denied;
    // A folder not there (yet) is judged by the nearest folder above it that is: that is where
    // it would have to be made.
    const QString existing = nearest_existing(folder);
    if (!existing.isEmpty() && QFileInfo(existing).isDir()) {
        facts.writable = QFileInfo(existing).isWritable();
        const QStorageInfo storage(existing);
        facts.read_only = storage.isValid() && storage.isReadOnly();
    }
    facts.nearly_full = disk_nearly_full(folder, bytes);
    return facts;
}

WriteStatus folder_failure(const QString& folder, const QString& detail, bool denied, qint64 bytes)
{
    WriteStatus status = WriteStatus::failure(detail);
    status.cause = cause_of(folder_facts(folder, denied, bytes));
    status.folder = folder;
    return status;
}

WriteStatus folder_takes_files(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        WriteStatus status = WriteStatus::failure(
            QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(folder)),
            WriteCause::InTheWay);
        status.folder = folder;
        return status;
    }
    if (!QDir().mkpath(folder))
        return folder_failure(
            folder, QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tulvex_probe_XXXXXX")));
    if (!probe.open())
        return folder_failure(folder, probe.errorString(), probe.error() == QFileDevice::PermissionsError);
    return {};
}

WriteStatus status_after_write(const QFileDevice& file, const QString& folder, qint64 bytes_wanted)
{
    QString detail = file.errorString();
    if (file.error() == QFileDevice::NoError)
        detail = QStringLiteral("write failed");
    WriteStatus status = folder_failure(folder, detail, file.error() == QFileDevice::PermissionsError,
                                        std::max<qint64>(bytes_wanted, 64 * 1024));
    // Qt reports ENOSPC as a resource error, whatever else the folder's state says.
    if (file.error() == QFileDevice::ResourceError)
        status.cause = WriteCause::DiskFull;
    return status;
}

}  // namespace tulvex::platform
