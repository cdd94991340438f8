#include "render/output_naming.h"

#include <QDir>
#include <QFileInfo>

namespace tulvex {

QString make_unique_output_path(const QString& output_dir, const QString& filename)
{
    // Leading dots belong to the base: ".jpeg" alone has no extension.
    qsizetype leading = 0;
    while (leading < filename.size() && filename.at(leading) == u'.')
        ++leading;
    const qsizetype dot = filename.lastIndexOf(QChar(u'.'));
    const bool has_extension = dot > leading;
    const QString base = has_extension ? filename.left(dot) : filename;
    const QString extension = has_extension ? filename.mid(dot) : QString();
    const QDir dir(output_dir);
    QString candidate = QDir::toNativeSeparators(dir.filePath(filename));
    for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        candidate = QDir::toNativeSeparators(dir.filePath(base + QChar(u'_') + QString::number(counter) + extension));
    return candidate;
}

}  // namespace tulvex
