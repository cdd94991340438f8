#pragma once

#include <QByteArray>
#include <QString>

#include "platform/write_status.h"

namespace tulvex::imaging {

enum class NewFileResult { Written, Exists, Failed };

// Writes `bytes` to a file that must not exist yet. The bytes go to a temporary file beside it
// first and are moved into place without replacing anything, so the target is either absent or
// complete, and a file that appeared in the meantime is never overwritten. On failure `status`,
// when given, says why.
NewFileResult write_new_file(const QString& path, const QByteArray& bytes, platform::WriteStatus* status);

}  // namespace tulvex::imaging
