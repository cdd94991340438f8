#include "render/output_naming.h"

#include <QDir>
#include <QFileInfo>

namespace tulvex {

QString make_unique_output_path(const QString& output_dir, const QString& filename)
{
    // Leading dots belong to the base: ".jpeg" alone has no extension.
    qsizetype leading = 0;
    while (leading < filename.size() && filename.at(leading) == u'.') ++leading;
    const qsizetype dot = filename.lastIndexOf(QChar(u'.'));
    const bool has_extension = dot > leading;
    const QString base = has_extension ? filename.left(dot) : filename;
    const QString extension = has_extension ? filename.mid(dot) : QString();
    const QDir dir(output_dir);
    QString candidate = QDir::toNativeSeparators(dir.filePath(filename));
    for (int counter = 1; QFileInfo::exists(candidate); ++counter)
        candidate =
            QDir::toNativeSeparators(dir.filePath(base + QChar(u'_') + QString::number(counter) + extension));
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

namespace tulvex {

namespace {

constexpr qsizetype kMaxNameBytes = 250;

// Drops whole code points from the end until `part` has lost at least `excess` bytes of UTF-8.
QString cut_by_bytes(const QString& part, qsizetype excess)
{
    QList<uint> points = part.toUcs4();
    while (excess > 0 && !points.isEmpty()) {
        const uint c = points.takeLast();
        excess -= c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

}  // namespace

QString compose_output_file_name(const QString& name_part, const QString& age_part, const QString& date_part,
                                 int random_digits)
{
    QString parts[] = {name_part, age_part, date_part};
    const QString tail = QStringLiteral("_%1.jpeg").arg(random_digits);
    auto total = [&] {
        return (parts[0] + QChar(u'_') + parts[1] + QChar(u'_') + parts[2] + tail).toUtf8().size();
    };
    // Each part keeps at least one character, so the name keeps its shape.
    for (const int index : {0, 1, 2}) {
        const qsizetype excess = total() - kMaxNameBytes;
        if (excess <= 0)
            break;
        const QString cut = cut_by_bytes(parts[index], excess);
        parts[index] = cut.isEmpty()
                           ? cut_by_bytes(parts[index], 0).left(parts[index].at(0).isHighSurrogate() ? 2 : 1)
                           : cut;
    }
    return parts[0] + QChar(u'_') + parts[1] + QChar(u'_') + parts[2] + tail;
}

}  // namespace tulvex
