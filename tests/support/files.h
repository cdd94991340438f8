#pragma once

#include <QByteArray>
#include <QString>

namespace tulvex::testing {

QByteArray read_bytes(const QString& path);
// Writes `bytes` to `path`, creating parent folders; false on error.
bool write_bytes(const QString& path, const QByteArray& bytes);

}  // namespace tulvex::testing
