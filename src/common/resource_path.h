#pragma once

#include <QString>
#include <QStringList>

namespace tulvex {

// Full path of a file shipped with the program. Looks beside the executable, beside the core
// library, in ../share/tulvex next to the executable (the Linux install layout) and in the current
// folder, in that order; when none has it, returns the path beside the core library unchecked.
QString resource_path(const QString& relative_path);

// The lookup itself: the first folder in `folders` holding `relative_path` (file or folder),
// otherwise `fallback_folder` joined with it.
QString find_resource(const QStringList& folders, const QString& fallback_folder,
                      const QString& relative_path);

// The folder of the core library file itself.
QString core_module_dir();

}  // namespace tulvex
