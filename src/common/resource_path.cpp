/*
 * Finds shipped files by trying folders in order: resource_path builds the list and find_resource
 * checks the disk for each entry. Results are not cached, so a changed current folder counts from
 * the next call.
 */
#include "common/resource_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/system_paths.h"

namespace tulvex {

QString core_module_dir()
{
    // This function's own address tells the lookup which loaded module to report.
    return platform::module_dir_of(reinterpret_cast<const void*>(&core_module_dir));
}

QString find_resource(const QStringList& folders, const QString& fallback_folder,
                      const QString& relative_path)
{
    for (const QString& folder : folders) {
        // QDir takes an empty string as the current folder, which would then be searched ahead of
        // its turn.
        if (folder.isEmpty())
            continue;
        const QString candidate = QDir(folder).filePath(relative_path);
        if (QFileInfo::exists(candidate))
            return QDir::toNativeSeparators(QDir::cleanPath(candidate));
    }
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(fallback_folder).filePath(relative_path)));
}

QString resource_path(const QString& relative_path)
{
    // applicationDirPath needs an application object; before one exists, the platform call
    // answers.
    const QString exe_dir = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                                    : platform::executable_dir();
    const QString module_dir = core_module_dir();
    QStringList folders{exe_dir, module_dir};
    if (!exe_dir.isEmpty())
        folders << QDir(exe_dir).filePath(QStringLiteral("../share/tulvex"));
    folders << QDir::currentPath();
    return find_resource(folders, module_dir.isEmpty() ? QDir::currentPath() : module_dir, relative_path);
}

}  // namespace tulvex
