#include "generate/output_naming.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

#include "form/text.h"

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
    // Vowel signs, virama and nukta stay with the letter they belong to, as many as a letter
    // takes; a mark whose letter was dropped goes too.
    bool on_a_letter = false;
    qsizetype marks = 0;
    for (const char32_t c : value.trimmed().toUcs4()) {
        const bool mark = QChar::isMark(c);
        if (mark && on_a_letter && ++marks >= form::kCodePointsPerLetter)
            continue;
        if (QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_' || (mark && on_a_letter)) {
            kept.append(QString::fromUcs4(&c, 1));
            on_a_letter = mark || QChar::isLetterOrNumber(c);
            if (!mark)
                marks = 0;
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

// `part` cut at a code point to at most `bytes` bytes of UTF-8, keeping at least its first.
QString cut_to_bytes(const QString& part, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    for (const char32_t c : part.toUcs4()) {
        const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (end > 0 && used + size > bytes)
            break;
        used += size;
        end += c < 0x10000 ? 1 : 2;
    }
    return part.left(end);
}

}  // namespace

QString compose_output_file_name(const QString& name_part, const QString& age_part, const QString& date_part,
                                 int random_digits, const QString& kind_part)
{
    QString parts[] = {name_part, age_part, date_part};
    const QString tail = (kind_part.isEmpty() ? QString() : QChar(u'_') + kind_part) +
                         QStringLiteral("_%1.jpeg").arg(random_digits);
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
    // A letter under hundreds of marks is one cluster too long on its own: cut inside it.
    for (const int index : {0, 1, 2}) {
        const qsizetype excess = total() - kMaxNameBytes;
        if (excess <= 0)
            break;
        parts[index] = cut_to_bytes(parts[index], parts[index].toUtf8().size() - excess);
    }
    return parts[0] + QChar(u'_') + parts[1] + QChar(u'_') + parts[2] + tail;
}

QString compose_upload_file_name(const QString& name_part, const QString& what, int number,
                                 const QString& date_part, const QString& extension)
{
    QString tail = QChar(u'_') + what;
    if (number > 0)
        tail += QChar(u'_') + QString::number(number);
    tail += QChar(u'_') + date_part + QChar(u'.') + extension;
    QString name = name_part;
    const qsizetype excess = (name + tail).toUtf8().size() - kMaxNameBytes;
    if (excess > 0) {
        const QString cut = cut_by_bytes(name, excess);
        name = cut.isEmpty() ? cut_by_bytes(name, 0) : cut;
    }
    const qsizetype still = (name + tail).toUtf8().size() - kMaxNameBytes;
    if (still > 0)
        name = cut_to_bytes(name, name.toUtf8().size() - still);
    return name + tail;
}

}  // namespace tulvex
