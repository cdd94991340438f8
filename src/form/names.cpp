/*
 * Takes the honorifics off the front of a typed name and builds from the rest the two forms the
 * letter uses. split_honorifics walks along the normalised text one prefix at a time, and both
 * relative_name and bare_name start from its result. The two patterns are compiled once and shared
 * by later calls.
 */
#include "form/names.h"

#include <QRegularExpression>

#include "form/letter_words.h"
#include "form/text.h"

namespace tulvex::form {

namespace {

// A blank, or a dot (the Devanagari abbreviation sign and the zero operators type for it too)
// with blanks around it.
const QString kAfter = QStringLiteral("(?:\\s*[.\\x{0970}\\x{0966}0]\\s*|\\s+)");

const QRegularExpression& honorific()
{
    // The group around the alternatives matters: without it the start anchor would bind only to
    // the first of them and kAfter only to the last.
    static const QRegularExpression expression(
        QStringLiteral("^(?:") + letter_words::honorific_alternatives() + u')' + kAfter,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

const QRegularExpression& late_mark()
{
    static const QRegularExpression expression(
        QStringLiteral("^(") + letter_words::late_alternatives() + u')' + kAfter,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

}  // namespace

TypedName split_honorifics(const QString& typed)
{
    const QString text = normalize_text(typed);
    TypedName parts;
    qsizetype at = 0;
    for (;;) {
        // Both patterns match at the start only, so each round looks at what is left. A match
        // takes at least one character, the blank or dot, so the loop ends.
        const QString rest = text.mid(at);
        if (const QRegularExpressionMatch found = honorific().match(rest); found.hasMatch()) {
            at += found.capturedLength();
            continue;
        }
        if (const QRegularExpressionMatch found = late_mark().match(rest); found.hasMatch()) {
            if (parts.late.isEmpty()) {
                // The capture holds the mark without its dot and blanks: "LATE. Ram" gives "Late"
                // and moves on by six characters. A later mark is passed over.
                const QString mark = found.captured(1).toLower();
                parts.late = mark == letter_words::late_short() ? letter_words::late_short_mark()
                             : mark == QStringLiteral("late")   ? QStringLiteral("Late")
                                                                : found.captured(1);
            }
            at += found.capturedLength();
            continue;
        }
        break;
    }
    // Normalising trimmed the end, so an honorific typed alone without a dot did not match and is
    // still here as the name.
    parts.name = text.mid(at);
    // Only honorifics: nothing to take apart.
    if (parts.name.isEmpty())
        return {QString(), text};
    return parts;
}

QString relative_name(const QString& typed)
{
    const TypedName parts = split_honorifics(typed);
    const QString named = letter_words::shri() + u' ' + parts.name;
    return parts.late.isEmpty() ? named : parts.late + u' ' + named;
}

QString bare_name(const QString& typed)
{
    const TypedName parts = split_honorifics(typed);
    return parts.late.isEmpty() ? parts.name : parts.late + u' ' + parts.name;
}

}  // namespace tulvex::form
