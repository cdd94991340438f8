/*
 * Peels honorifics and marks off the front of a typed name, one per pass over the normalised text,
 * until none matches; what is left is the name. split_honorifics does this work, and the other
 * public functions either question its result or put the pieces back together in the order a
 * letter needs. The table of expressions is built on first use and shared by later calls.
 */
#include "form/names.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

#include "form/letter_words.h"
#include "form/text.h"

namespace tulvex::form {

namespace {

// A blank, or a dot (the Devanagari abbreviation sign and the zeros operators type for it too)
// with blanks around it, or the end: an honorific typed alone is still one.
const QString kAfter = QStringLiteral("(?:\\s*[.\\x{0970}\\x{0966}0]\\s*|\\s+|$)");
// "मैं," as the label once invited: a comma or a blank after it.
const QString kAfterFirstPerson = QStringLiteral("(?:\\s*,\\s*|\\s+|$)");

enum class Front { Honorific, Woman, Doctor, Late, FirstPerson };

struct FrontWord {
    Front front;
    QRegularExpression expression;
};

// The parentheses bind `^` and `after` to every alternative, and capture the word without what
// follows it, which late_mark needs.
QRegularExpression at_the_front(const QString& alternatives, const QString& after)
{
    return QRegularExpression(
        QStringLiteral("^(") + alternatives + u')' + after,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

const std::array<FrontWord, 5>& front_words()
{
    // A woman's before anyone's: "श्रीमती" begins with "श्री".
    static const std::array<FrontWord, 5> words{{
        {Front::Woman, at_the_front(letter_words::woman_honorific_alternatives(), kAfter)},
        {Front::Honorific, at_the_front(letter_words::honorific_alternatives(), kAfter)},
        {Front::Doctor, at_the_front(letter_words::doctor_alternatives(), kAfter)},
        {Front::Late, at_the_front(letter_words::late_alternatives(), kAfter)},
        {Front::FirstPerson, at_the_front(letter_words::first_person_alternatives(), kAfterFirstPerson)},
    }};
    return words;
}

// "LATE" and the short form both become the one short mark; the long form stays as typed.
// Lower-casing is needed because the expressions ignore case.
QString late_mark(const QString& typed)
{
    const QString mark = typed.toLower();
    return mark == letter_words::late_short() || mark == QStringLiteral("late")
               ? letter_words::late_short_mark()
               : typed;
}

}  // namespace

TypedName split_honorifics(const QString& typed)
{
    const QString text = normalize_text(typed);
    TypedName parts;
    qsizetype at = 0;
    // "स्व. श्री रामशंकर सिंह" takes three passes: the first removes "स्व. ", the second "श्री ",
    // and the third matches nothing and ends the loop.
    for (bool took = true; took && at < text.size();) {
        took = false;
        // A fresh string each pass, so that `^` matches at `at` and not only at the start of the
        // text.
        const QString rest = text.mid(at);
        for (const FrontWord& word : front_words()) {
            const QRegularExpressionMatch found = word.expression.match(rest);
            if (!found.hasMatch())
                continue;
            switch (word.front) {
                case Front::Woman: parts.woman = true; break;
                case Front::Doctor: parts.title = letter_words::doctor_mark(); break;
                case Front::Late:
                    // The first mark typed wins; a second one is dropped from the name but changes
                    // nothing.
                    if (parts.late.isEmpty())
                        parts.late = late_mark(found.captured(1));
                    break;
                case Front::Honorific:
                case Front::FirstPerson: break;
            }
            // The length includes the dot and blanks matched after the word, so the next pass
            // starts on a word.
            at += found.capturedLength();
            took = true;
            // Leaves the table, not the outer loop: the next pass starts again from the first
            // entry, which keeps the table's order in force for every word.
            break;
        }
    }
    parts.name = text.mid(at).trimmed();
    return parts;
}

bool names_someone(const QString& typed)
{
    // Code points, not UTF-16 units: a single character stored as a surrogate pair must not count
    // as two.
    const QList<uint> points = split_honorifics(typed).name.toUcs4();
    return points.size() >= 2 &&
           std::any_of(points.begin(), points.end(), [](uint c) { return QChar::isLetter(c); });
}

bool is_late(const QString& typed)
{
    return !split_honorifics(typed).late.isEmpty();
}

QString relative_name(const QString& typed)
{
    const TypedName parts = split_honorifics(typed);
    // With no name left there is nothing to put an honorific before, so the typed text comes back,
    // only normalised.
    if (parts.name.isEmpty())
        return normalize_text(typed);
    QStringList words;
    if (!parts.late.isEmpty())
        words << parts.late;
    if (!parts.title.isEmpty())
        words << parts.title;
    else if (!parts.woman)
        words << letter_words::shri();
    words << parts.name;
    return words.join(u' ');
}

QString bare_name(const QString& typed)
{
    const TypedName parts = split_honorifics(typed);
    if (parts.name.isEmpty())
        return normalize_text(typed);
    QStringList words;
    // The woman's flag is not looked at, so "श्रीमती सुनीता देवी" gives "सुनीता देवी".
    for (const QString& word : {parts.late, parts.title, parts.name})
        if (!word.isEmpty())
            words << word;
    return words.join(u' ');
}

}  // namespace tulvex::form
