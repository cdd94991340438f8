#include "render/output_naming.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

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
    // Vowel signs, virama and nukta stay with the letter they belong to; a mark whose letter was
    // dropped goes too.
    bool on_a_letter = false;
    for (const char32_t c : value.trimmed().toUcs4()) {
        const bool mark = QChar::isMark(c);
        if (QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_' || (mark && on_a_letter)) {
            kept.append(QString::fromUcs4(&c, 1));
            on_a_letter = mark || QChar::isLetterOrNumber(c);
        } else {
            on_a_letter = false;
        }
    }
    const QString joined = kept.split(QChar(u' '), Qt::SkipEmptyParts).join(QChar(u'_'));
    return joined.isEmpty() ? fallback : joined;
}

}  // namespace tulvex

namespace tulvex {

namespace {

constexpr qsizetype kMaxNameBytes = 250;

// Drops whole letters with their marks (grapheme clusters) from the end until `part` has lost at
// least `excess` bytes of UTF-8; `excess` 0 keeps only the first.
QString cut_by_bytes(const QString& part, qsizetype excess)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, part);
    if (excess == 0) {
        clusters.toStart();
        return part.left(std::max<qsizetype>(clusters.toNextBoundary(), 0));
    }
    clusters.toEnd();
    qsizetype end = part.size();
    while (excess > 0 && end > 0) {
        const qsizetype start = std::max<qsizetype>(clusters.toPreviousBoundary(), 0);
        excess -= QStringView(part).mid(start, end - start).toUtf8().size();
        end = start;
    }
    return part.left(end);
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
        parts[index] = cut.isEmpty() ? cut_by_bytes(parts[index], 0) : cut;
    }
    return parts[0] + QChar(u'_') + parts[1] + QChar(u'_') + parts[2] + tail;
}

}  // namespace tulvex
