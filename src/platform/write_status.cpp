#include "platform/write_status.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

namespace tulvex::platform {

bool disk_nearly_full(const QString& folder, qint64 bytes)
{
    QString existing = QFileInfo(folder).absoluteFilePath();
    // The folder may not exist yet; its nearest existing parent is on the same disk.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    // A file system without a size (/proc, /sys) or mounted read-only is not full: it cannot
    // hold files at all, and the system's own reason says so.
    return storage.isValid() && storage.isReady() && !storage.isReadOnly() && storage.bytesTotal() > 0 &&
           storage.bytesAvailable() >= 0 && storage.bytesAvailable() <= bytes;
}

WriteStatus status_after_write(const QFileDevice& file, const QString& folder, qint64 bytes_wanted)
{
    // Qt reports ENOSPC as a resource error; other causes of a short write leave a nearly full
    // disk to tell.
    const bool full = file.error() == QFileDevice::ResourceError ||
                      disk_nearly_full(folder, std::max<qint64>(bytes_wanted, 64 * 1024));
    QString detail = file.errorString();
    if (file.error() == QFileDevice::NoError && !full)
        detail = QStringLiteral("write failed");
    return WriteStatus::failure(detail, full);
}

QString write_failure_text(const WriteStatus& status)
{
    if (status.disk_full)
        return QStringLiteral("डिस्क में जगह नहीं बची है (Disk full)। कुछ जगह खाली करके फिर से प्रयास करें।");
    return QStringLiteral("फ़ाइल लिखी नहीं जा सकी (Cannot write): ") + status.detail;
}

}  // namespace tulvex::platform
