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

namespace tulvex {

QString make_safe_filename_part(const QString& value, const QString& fallback)
{
    QString kept;
    for (const char32_t c : value.trimmed().toUcs4()) {
        if (QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_')
            kept.append(QString::fromUcs4(&c, 1));
    }
    const QString joined = kept.split(QChar(u' '), Qt::SkipEmptyParts).join(QChar(u'_'));
    return joined.isEmpty() ? fallback : joined;
}

}  // namespace tulvex
