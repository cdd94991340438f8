#include "imaging/new_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/write_status.h"

namespace tulvex::imaging {

NewFileResult write_new_file(const QString& path, const QByteArray& bytes, platform::WriteStatus* status)
{
    const QFileInfo info(path);
    if (info.exists())
        return NewFileResult::Exists;
    QTemporaryFile temp(QDir(info.absolutePath()).filePath(QStringLiteral(".tulvex_out_XXXXXX")));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush()) {
        if (status != nullptr)
            *status = platform::status_after_write(temp, info.absolutePath(), bytes.size());
        return NewFileResult::Failed;
    }
    // A temporary file is private to its owner; the declaration is an ordinary document.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                        QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temp.close();
    // Renamed through the temporary file itself: on Windows it keeps its handle until destroyed,
    // so a rename by name fails there. Neither kind ever replaces an existing file.
    if (temp.rename(path)) {
        temp.setAutoRemove(false);
        return NewFileResult::Written;
    }
    if (QFileInfo::exists(path))
        return NewFileResult::Exists;
    if (status != nullptr)
        *status = platform::folder_failure(
            info.absolutePath(), QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path)));
    return NewFileResult::Failed;
}

}  // namespace tulvex::imaging
