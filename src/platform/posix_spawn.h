#pragma once

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <spawn.h>
#include <sys/types.h>

namespace tulvex::platform {

// Starts a program with posix_spawn, not fork: a forked copy of a many-threaded process is a
// hazard, and ThreadSanitizer loses the order of what the forking thread did before the fork.
// The child gets a process group of its own, so its helpers can be ended with it, and the signal
// handling a program expects, whatever this process ignores or blocks. `actions` set up its
// descriptors. Returns 0 or the error number.
int spawn_in_own_group(pid_t* pid, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const posix_spawn_file_actions_t* actions,
                       bool search_path);

}  // namespace tulvex::platform
#endif
