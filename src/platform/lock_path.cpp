/*
 * Looks at what stands at a path and removes it when nothing is lost by that; otherwise it
 * describes the obstacle to the caller.
 */
#include "platform/lock_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tulvex::platform {

bool clear_lock_path(const QString& path, QString* what)
{
    const QFileInfo info(path);
    // Asked first, because exists(), isFile() and isDir() follow a link and would describe its
    // target.
    if (info.isSymLink()) {
        // The link goes, never what it points to.
        if (QFile::remove(path))
            return true;
    } else if (!info.exists() || info.isFile()) {
        return true;
    } else if (info.isDir()) {
        // rmdir refuses a folder that is not empty, so the files stay and control falls through to
        // the message.
        if (QDir().rmdir(path))
            return true;
    } else if (QFile::remove(path)) {
        return true;
    }
    if (what != nullptr)
        *what = QStringLiteral("%1 is a %2, not a lock file, and cannot be removed")
                    .arg(QDir::toNativeSeparators(path), info.isSymLink() ? QStringLiteral("link")
                                                         : info.isDir()
                                                             ? QStringLiteral("folder with files in it")
                                                             : QStringLiteral("special file"));
    return false;
}

}  // namespace tulvex::platform
