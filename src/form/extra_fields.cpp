/*
 * Checks the values typed into a letter kind's extra fields and turns them into the texts its
 * template is filled with. letter_facts gathers the date, time and relation the checks depend on;
 * validate_extras then walks the fields in order and hands each filled one to value_problem,
 * stopping at the first fault. letter_values writes the template's pairs and runs the same parsers
 * again, so an amount or year is read there just as it was when checked. Text that does not parse
 * at that stage is passed on as it stands, so validation has to come first. Nothing is kept
 * between calls except two compiled patterns.
 */
#include "form/extra_fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

#include "form/date_format.h"
#include "form/letter_words.h"
#include "form/names.h"
#include "form/text.h"
#include "form/validation.h"

namespace tulvex::form {

namespace {

QString below_hundred(qint64 n)
{
    return letter_words::below_hundred(n);
}

}  // namespace

// Works on the digits alone and puts the sign back last, so a minus never counts as a place.
// Commas go in from right to left, which keeps the positions still to come valid: 125000 gets one
// at 3 ("125,000"), then at 1 ("1,25,000"). With three digits or fewer the loop does not run.
QString indian_grouping(qint64 value)
{
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -value : value);
    // The last three digits, then pairs.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 2) digits.insert(at, u',');
    return negative ? QStringLiteral("-") + digits : digits;
}

QString amount_in_words(qint64 value)
{
    if (value < 0 || value > kLargestAmount)
        return QString();
    if (value == 1)
        return letter_words::one_rupee();
    // Zero has no place and no remainder to name, so the general path would give only a blank and
    // the noun.
    if (value == 0)
        return below_hundred(0) + u' ' + letter_words::rupees();
    // Each count is the part of the value that belongs to its place: 125000 gives 0 crore, 1 lakh,
    // 25 thousand and 0 hundred. Crore needs no remainder because the range check above caps it at
    // 99, and so every count stays within the hundred words below_hundred has.
    const struct {
        qint64 count;
        QString word;
    } places[] = {
        {value / 10'000'000, letter_words::crore()},
        {value / 100'000 % 100, letter_words::lakh()},
        {value / 1000 % 100, letter_words::thousand()},
        {value / 100 % 10, letter_words::hundred()},
    };
    QStringList words;
    for (const auto& place : places) {
        if (place.count > 0)
            words << below_hundred(place.count) + u' ' + place.word;
    }
    if (value % 100 > 0)
        words << below_hundred(value % 100);
    return words.join(u' ') + u' ' + letter_words::rupees();
}

std::optional<qint64> parse_amount(const QString& text)
{
    QString rest = normalize_text(text);
    for (const QString& sign : letter_words::rupee_signs()) {
        // At most one sign is taken off; a second one reaches the digit loop and is refused.
        // Trimming afterwards allows a blank between sign and number, while a blank between digits
        // is refused.
        if (rest.startsWith(sign, Qt::CaseInsensitive)) {
            rest = rest.mid(sign.size()).trimmed();
            break;
        }
    }
    // Digits of any script, as ASCII, the commas kept where they stand.
    QString digits;
    for (const uint point : rest.toUcs4()) {
        const int digit = QChar::digitValue(static_cast<char32_t>(point));
        if (point == U',')
            digits += u',';
        else if (digit >= 0)
            digits += QChar(u'0' + digit);
        else
            return std::nullopt;
    }
    // Plain digits, or grouped the Indian way (1,25,000) or the Western way (125,000): a comma
    // anywhere else is a mistyped amount, not a thousands mark.
    static const QRegularExpression grouped(
        QStringLiteral("^(?:\\d+|\\d{1,2}(?:,\\d\\d)*,\\d{3}|\\d{1,3}(?:,\\d{3})+)$"));
    // Every alternative needs a digit, so empty text or a sign alone also ends here.
    if (!grouped.match(digits).hasMatch())
        return std::nullopt;
    qint64 value = 0;
    // The cap is applied at every digit, so the running value never passes 1,000,000,000 and the
    // next multiplication fits in qint64 however many digits were typed.
    for (const QChar digit : digits) {
        if (digit != u',')
            value = std::min(kLargestAmount + 1, value * 10 + (digit.unicode() - u'0'));
    }
    return value;
}

LetterFacts letter_facts(const Customer& customer, const QString& date_format, const QDateTime& now)
{
    LetterFacts facts{date_format, now, {}, relation_from(customer.relation).value_or(Relation::Unstated)};
    // A date that does not parse leaves facts.date invalid, and value_problem then measures years
    // against the current date.
    if (const auto date = parse_date(date_format, normalize_text(customer.date)))
        facts.date = date->date();
    return facts;
}

bool applies(const ExtraField& field, Relation relation)
{
    return field.relations.isEmpty() || field.relations.contains(relation_word(relation));
}

std::optional<ValueProblem> value_problem(const ExtraField& field, const QString& typed,
                                          const LetterFacts& facts)
{
    // Empty text is no fault here, since whether a field may be left empty is decided in
    // validate_extras.
    const QString text = normalize_text(typed);
    if (text.isEmpty())
        return std::nullopt;
    const auto wrong = [](ValueFault fault, qint64 low = 0, qint64 high = 0) {
        return std::optional<ValueProblem>(ValueProblem{fault, low, high});
    };
    switch (field.kind) {
        case ExtraKind::Text:
            if (!within_letters(text, field.max_length))
                return wrong(ValueFault::TooLong, 0, field.max_length);
            break;
        case ExtraKind::Name:
            if (!within_letters(text, field.max_length))
                return wrong(ValueFault::TooLong, 0, field.max_length);
            if (!names_someone(letter_text(text)))
                return wrong(ValueFault::NameIncomplete);
            if (split_honorifics(text).woman)
                return wrong(ValueFault::WomansName);
            break;
        case ExtraKind::Number: {
            const auto number = parse_whole_number(text);
            if (!number)
                return wrong(ValueFault::NotNumber);
            if (*number < field.min || *number > field.max)
                return wrong(ValueFault::OutOfRange, field.min, field.max);
            break;
        }
        case ExtraKind::Amount: {
            const auto amount = parse_amount(text);
            if (!amount)
                return wrong(ValueFault::NotAmount);
            if (*amount < field.min || *amount > field.max)
                return wrong(ValueFault::OutOfRange, field.min, field.max);
            break;
        }
        case ExtraKind::Year: {
            const auto year = parse_year(text);
            if (!year)
                return wrong(ValueFault::NotYear);
            // The letter's year is tested before the field's range, so a year beyond both is
            // reported as AfterLetterYear. The range fault lowers its upper bound to match: with
            // min 1950, max 2100 and a letter of 2027, typing 1940 reports 1950 to 2027, not years
            // that would be refused next.
            const QDate date = facts.date.isValid() ? facts.date : facts.now.date();
            if (*year > date.year())
                return wrong(ValueFault::AfterLetterYear, 0, date.year());
            if (*year < field.min || *year > field.max)
                return wrong(ValueFault::OutOfRange, field.min, std::min<qint64>(field.max, date.year()));
            break;
        }
        case ExtraKind::Date:
            if (!parse_date(facts.date_format, text))
                return wrong(ValueFault::NotDate);
            break;
        case ExtraKind::Choice:
            // The whole choice is compared, English bracket included and case respected, so the
            // entries must be spelled the way normalize_text leaves them. The bracket comes off
            // only in letter_values.
            if (!field.choices.contains(text))
                return wrong(ValueFault::NotChoice);
            break;
    }
    return std::nullopt;
}

std::optional<ExtraProblem> validate_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                                            const LetterFacts& facts)
{
    for (const ExtraField& field : fields) {
        if (!applies(field, facts.relation))
            continue;
        const QString text = normalize_text(values.value(field.key));
        // Emptiness is judged on what the letter would print: text that letter_text reduces to
        // nothing counts as missing for a required field and is skipped for an optional one.
        if (letter_text(text).isEmpty()) {
            if (field.required)
                return ExtraProblem{field, std::nullopt};
            continue;
        }
        if (const auto wrong = value_problem(field, text, facts))
            return ExtraProblem{field, wrong};
    }
    return std::nullopt;
}

ExtraValues letter_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                          const QString& date_format)
{
    ExtraValues out;
    for (const ExtraField& field : fields) {
        // A key that was never given stays absent, while one given with empty text is kept.
        if (!values.contains(field.key))
            continue;
        QString text = letter_text(values.value(field.key));
        // A text that is no date in this format is kept as letter_text left it, not dropped.
        if (field.kind == ExtraKind::Date)
            text = restyled_date(date_format, text).value_or(text);
        out.insert(field.key, text);
    }
    return out;
}

std::vector<std::pair<QString, QString>> letter_values(const std::vector<ExtraField>& fields,
                                                       const ExtraValues& values, Relation relation)
{
    std::vector<std::pair<QString, QString>> out;
    for (const ExtraField& field : fields) {
        const QString text = applies(field, relation) ? letter_text(values.value(field.key)) : QString();
        QString written = text;
        // Kinds that write a companion key add both pairs themselves and continue with the next
        // field; those that break share the single emplace_back after the switch. A new kind must
        // do one or the other, or its field is lost or written twice.
        switch (field.kind) {
            case ExtraKind::Number: {
                // Compared as read, never as a maybe-empty optional: MinGW's optimiser takes that
                // for a read of an unset value.
                bool one = false;
                if (const auto number = text.isEmpty() ? std::nullopt : parse_whole_number(text)) {
                    written = QString::number(*number);
                    one = *number == 1;
                }
                out.emplace_back(field.key, written);
                out.emplace_back(field.key + kOneSuffix, one ? QStringLiteral("1") : QString());
                continue;
            }
            case ExtraKind::Amount: {
                const auto amount = text.isEmpty() ? std::nullopt : parse_amount(text);
                // parse_amount returns kLargestAmount + 1 for anything larger, which is a marker
                // and not the typed value. Such an amount keeps its typed text and gets empty
                // words.
                const bool known = amount && *amount <= kLargestAmount;
                if (known)
                    written = indian_grouping(*amount);
                out.emplace_back(field.key, written);
                out.emplace_back(field.key + kWordsSuffix, known ? amount_in_words(*amount) : QString());
                continue;
            }
            case ExtraKind::Year:
                if (const auto year = parse_year(text))
                    written = QString::number(*year);
                break;
            case ExtraKind::Name:
                out.emplace_back(field.key, text.isEmpty() ? QString() : relative_name(text));
                out.emplace_back(field.key + kLateSuffix, is_late(text) ? QStringLiteral("1") : QString());
                continue;
            case ExtraKind::Choice: written = without_english(text); break;
            case ExtraKind::Text:
            case ExtraKind::Date: break;
        }
        out.emplace_back(field.key, written);
    }
    return out;
}

// Digits are converted first and counted afterwards, so "२०२७" gives 2027, while "27" and "2,027"
// give nullopt.
std::optional<qint64> parse_year(const QString& text)
{
    QString digits;
    for (const uint point : normalize_text(text).toUcs4()) {
        const int digit = QChar::digitValue(static_cast<char32_t>(point));
        if (digit < 0)
            return std::nullopt;
        digits += QChar(u'0' + digit);
    }
    if (digits.size() != 4)
        return std::nullopt;
    return digits.toLongLong();
}

QString without_english(const QString& choice)
{
    // "अन्य पिछड़ा वर्ग (OBC)": the bracket is for the operator; the letter's sentence is Hindi.
    static const QRegularExpression english(QStringLiteral("\\s*\\([\\x{0020}-\\x{007E}]*\\)$"));
    const QString hindi = QString(choice).remove(english);
    // A choice that is nothing but an English bracket, such as "(OBC)", would vanish, so it is
    // kept whole.
    return hindi.isEmpty() ? choice : hindi;
}

}  // namespace tulvex::form
