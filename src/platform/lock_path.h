#pragma once

#include <QString>

namespace tulvex::platform {

// Frees a lock file's path of what is no lock file: a folder, a FIFO, a socket, a link. The
// program only ever makes a regular file there, so such a thing is left over or put there by
// hand; it is taken away when that loses nothing (an empty folder, the link itself, a FIFO).
// True when the path is free now or holds a regular file; false, with what is in the way in
// `what`, when it holds something that must stay (a folder with files in it).
bool clear_lock_path(const QString& path, QString* what);

}  // namespace tulvex::platform
