/*
 * Decides whether a date format can serve as the date style and whether a typed form can be used.
 * Both checks stop at the first problem, and their order matters because later steps rely on what
 * earlier ones have ruled out. The form check leans on the shared text, name and relation helpers,
 * so it judges values much as the letter will write them.
 */
#include "form/validation.h"

#include <algorithm>
#include <limits>

#include "form/date_format.h"
#include "form/names.h"
#include "form/relation.h"
#include "form/text.h"

namespace tulvex::form {

namespace {

FormProblem problem(FormFault fault, Field field, int limit = 0)
{
    return {fault, field, limit};
}

}  // namespace

std::optional<DateStyleProblem> date_style_problem(const QString& format, const QDate& today)
{
    if (!is_valid_date_format(format))
        return DateStyleProblem{DateStyleFault::UnknownCode, {}};
    bool day = false, month = false, year = false;
    // Stopping one short of the end keeps the `++i` below in range. That step also consumes the
    // code's character, so "%%d" is a percent sign and a plain "d", not a day.
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format.at(i) != u'%')
            continue;
        switch (format.at(++i).unicode()) {
            case u'd': day = true; break;
            case u'm':
            case u'b':
            case u'B': month = true; break;
            case u'Y':
            case u'y': year = true; break;
            // The day of the year settles both, so "%Y-%j" passes this test.
            case u'j': day = month = true; break;
            default: break;
        }
    }
    if (!day || !month || !year)
        return DateStyleProblem{DateStyleFault::NoDayMonthYear, {}};
    // Noon exists on every date, while a clock change can skip midnight.
    const QDateTime moment(today, QTime(12, 0));
    const auto written = format_date(format, moment);
    const auto read_back = written ? parse_date(format, *written) : std::nullopt;
    // Only the dates are compared, as a format need not carry the time. A format that could not be
    // written at all ends here too, with `written` empty.
    if (!read_back || read_back->date() != today)
        return DateStyleProblem{DateStyleFault::NoRoundTrip, written.value_or(QString())};
    return std::nullopt;
}

QString date_format_in_force(const QString& stored, const QDate& today)
{
    // Any problem selects the default; an empty `stored` does too, since it names no day.
    return date_style_problem(stored, today) ? kDefaultDateFormat : stored;
}

std::optional<long long> parse_whole_number(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    qsizetype i = 0;
    bool negative = false;
    if (i < points.size() && (points[i] == U'+' || points[i] == U'-')) {
        negative = points[i] == U'-';
        ++i;
    }
    // Reached by an empty text and by a sign alone.
    if (i == points.size())
        return std::nullopt;
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < points.size(); ++i) {
        const int digit = QChar::digitValue(static_cast<char32_t>(points[i]));
        if (digit < 0)
            return std::nullopt;
        // Clamping at each step keeps `value * 10 + digit` far inside long long however long the
        // text is: "99999999999" ends as 2147483647. The loop still reads on, so a letter after
        // many digits is refused.
        value = std::min(kLimit, value * 10 + digit);
    }
    return negative ? -value : value;
}

std::optional<FormProblem> validate_form(const Customer& values, const QString& date_format)
{
    // The age is not among them: it has messages of its own. A value of nothing but the marks the
    // letter writes after it (",", "।") is empty too.
    for (const Field field : {Field::Name, Field::FatherOrHusbandName, Field::Occupation, Field::Residence,
                              Field::Place, Field::Date}) {
        if (letter_text(values.*customer_field(field).member).isEmpty())
            return problem(FormFault::Required, field);
    }
    // Tests the optional, not the relation: an empty word gives Unstated and passes.
    if (!relation_from(values.relation))
        return problem(FormFault::RelationUnknown, Field::Relation);
    for (const CustomerField& field : kCustomerFields) {
        // Measured before closing marks are taken off, so a comma typed at the end counts towards
        // the limit.
        if (!within_letters(normalize_text(values.*field.member), field.max_letters))
            return problem(FormFault::TooLong, field.field, field.max_letters);
    }

    // At least two code points besides the honorifics: a consonant with its vowel sign will do,
    // but vowel signs or digits alone, or "श्री" alone, are no name.
    if (!names_someone(letter_text(values.name)))
        return problem(FormFault::NameIncomplete, Field::Name);
    const QString relative = letter_text(values.father_or_husband_name);
    if (!names_someone(relative))
        return problem(FormFault::NameIncomplete, Field::FatherOrHusbandName);
    // Comes after the name check, so "श्रीमती" alone is reported as an incomplete name.
    if (split_honorifics(relative).woman)
        return problem(FormFault::RelativeIsWoman, Field::FatherOrHusbandName);

    const QString age_text = normalize_text(values.age);
    if (age_text.isEmpty())
        return problem(FormFault::AgeMissing, Field::Age);
    const auto age = parse_whole_number(age_text);
    if (!age)
        return problem(FormFault::AgeNotNumber, Field::Age);
    // Saturated values land here: "99999999999" is out of range, not "not a number".
    if (*age <= 0 || *age > 150)
        return problem(FormFault::AgeOutOfRange, Field::Age);

    // Only the ends are trimmed; blanks inside reach parse_date as typed.
    if (!parse_date(date_format, values.date.trimmed()))
        return problem(FormFault::DateWrong, Field::Date);
    return std::nullopt;
}

}  // namespace tulvex::form
