#pragma once

#include <QByteArray>
#include <QString>

namespace tulvex::imaging {

enum class NewFileResult { Written, Exists, Failed };

// Writes `bytes` to a file that must not exist yet. The bytes go to a temporary file beside it
// first and are moved into place without replacing anything, so the target is either absent or
// complete, and a file that appeared in the meantime is never overwritten.
NewFileResult write_new_file(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace tulvex::imaging
