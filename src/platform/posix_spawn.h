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
// descriptors. Given `tree_mark`, its environment carries a mark of its own that everything it
// starts inherits, so end_process_tree finds them even after they leave its group. Returns 0 or the
// error number.
int spawn_in_own_group(pid_t* pid, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const posix_spawn_file_actions_t* actions,
                       bool search_path, QByteArray* tree_mark);

// Kills the group `group` and every process of this user whose environment holds `tree_mark`:
// a helper that started a session of its own (setsid) or was left to init goes too.
void end_process_tree(pid_t group, const QByteArray& tree_mark);

}  // namespace tulvex::platform
#endif
