#include "form/text.h"

#include <QList>
#include <QTextBoundaryFinder>

#include "form/letter_words.h"

namespace tulvex::form {

namespace {
// Characters that change the direction of the text around them: the embeddings, overrides and
// isolates, and the invisible direction marks. One of them typed into a name would reorder the
// letter's own wording (an age of 42 printed as 24).
bool is_direction_control(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
           u == 0x061C;
}

bool is_whitespace(QChar c)
{
    // QChar::isSpace covers the Unicode separators, tab, line breaks, form feed, U+0085 and the
    // no-break space; the ASCII information separators 0x1C-0x1F also split words.
    const char16_t u = c.unicode();
    return c.isSpace() || (u >= 0x1C && u <= 0x1F);
}
}  // namespace

QString normalize_text(const QString& value)
{
    QString result;
    result.reserve(value.size());
    bool pending_space = false;
    for (const QChar c : value) {
        if (is_direction_control(c))
            continue;
        if (is_whitespace(c)) {
            pending_space = !result.isEmpty();
            continue;
        }
        if (pending_space) {
            result.append(QChar(u' '));
            pending_space = false;
        }
        result.append(c);
    }
    return result;
}

QString western_digits(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            result.append(QChar(u'0' + QChar::digitValue(c)));
        else
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

QString letter_text(const QString& value)
{
    QString text = normalize_text(value);
    const QString marks = letter_words::closing_marks();
    while (!text.isEmpty() && (marks.contains(text.back()) || text.back() == u' ')) text.chop(1);
    return western_digits(text);
}

qsizetype letter_count(const QString& value)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, value);
    qsizetype count = 0;
    while (clusters.toNextBoundary() > 0) ++count;
    return count;
}

bool within_letters(const QString& value, qsizetype letters)
{
    // The code points first: counting clusters of a text of millions would take its time.
    return value.size() <= 2 * kCodePointsPerLetter * letters &&
           value.toUcs4().size() <= kCodePointsPerLetter * letters && letter_count(value) <= letters;
}

QString search_key(const QString& value)
{
    // Decomposed, every nukta letter is its letter and the nukta sign, which goes.
    QString key = normalize_text(value).normalized(QString::NormalizationForm_D);
    key.remove(QChar(0x093C));
    return key.normalized(QString::NormalizationForm_C).toCaseFolded();
}

}  // namespace tulvex::form
