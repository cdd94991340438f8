#pragma once

#include <QByteArray>
#include <QString>

namespace tulvex::testing {

QByteArray read_bytes(const QString& path);
// Writes `bytes` to `path`, creating parent folders; false on error.
bool write_bytes(const QString& path, const QByteArray& bytes);

// A PNG file whose header declares `width` x `height` RGBA pixels, with almost no data behind it.
QByteArray png_declaring(quint32 width, quint32 height);

}  // namespace tulvex::testing
