#include "form/validation.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "form/date_format.h"
#include "form/relation.h"
#include "form/text.h"

namespace tulvex::form {

namespace {

FormProblem error(Field field, const QString& text, const QString& title = QStringLiteral("त्रुटि"))
{
    return {title, text, field};
}
}  // namespace

std::optional<QString> date_style_problem(const QString& format, const QDate& today)
{
    if (!is_valid_date_format(format))
        return QStringLiteral(
            "इस स्टाइल में ऐसा कोड है जो समझा नहीं जाता; ये कोड चलते हैं: "
            "%d %m %Y %y %b %B %a %A %j %H %I %M %S %p %%");
    bool day = false, month = false, year = false;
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
            case u'j': day = month = true; break;
            default: break;
        }
    }
    if (!day || !month || !year)
        return QStringLiteral("दिनांक स्टाइल में दिन, महीना और साल तीनों होने चाहिए (जैसे %d, %m और %Y)।");
    const QDateTime moment(today, QTime(12, 0));
    const auto written = format_date(format, moment);
    const auto read_back = written ? parse_date(format, *written) : std::nullopt;
    if (!read_back || read_back->date() != today)
        return QStringLiteral("इस स्टाइल में लिखी आज की तारीख (%1) वापस वही तारीख नहीं पढ़ी जाती।")
            .arg(written.value_or(QString()));
    return std::nullopt;
}

QString date_format_in_force(const QString& stored, const QDate& today)
{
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
    if (i == points.size())
        return std::nullopt;
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < points.size(); ++i) {
        const int digit = QChar::digitValue(static_cast<char32_t>(points[i]));
        if (digit < 0)
            return std::nullopt;
        value = std::min(kLimit, value * 10 + digit);
    }
    return negative ? -value : value;
}

std::optional<FormProblem> validate_form(const Customer& values, const QString& date_format,
                                         const QDateTime& now)
{
    const QString name = normalize_text(values.name);
    const QString relative = normalize_text(values.father_or_husband_name);
    const std::tuple<Field, QString, QString> required[] = {
        {Field::Name, name, QStringLiteral("नाम (मैं,)")},
        {Field::FatherOrHusbandName, relative, QStringLiteral("पिता/पति का नाम")},
        {Field::Occupation, normalize_text(values.occupation), QStringLiteral("व्यवसाय")},
        {Field::Residence, normalize_text(values.residence), QStringLiteral("निवासी")},
        {Field::Place, normalize_text(values.place), QStringLiteral("स्थान")},
        {Field::Date, normalize_text(values.date), QStringLiteral("दिनांक")},
    };
    for (const auto& [field, text, caption] : required) {
        if (text.isEmpty())
            return error(field, QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: '") + caption + QStringLiteral("'"));
    }
    if (!relation_from(values.relation))
        return error(Field::Relation, QStringLiteral("'संबंध (Relation)' इनमें से एक हो: %1।")
                                          .arg(kRelationWords.join(QStringLiteral(", "))));
    const std::tuple<Field, QString> captions[] = {
        {Field::Name, QStringLiteral("नाम (मैं,)")},
        {Field::Relation, QStringLiteral("संबंध (Relation)")},
        {Field::FatherOrHusbandName, QStringLiteral("पिता/पति का नाम")},
        {Field::Age, QStringLiteral("उम्र")},
        {Field::Occupation, QStringLiteral("व्यवसाय")},
        {Field::Residence, QStringLiteral("निवासी")},
        {Field::Place, QStringLiteral("स्थान")},
        {Field::Date, QStringLiteral("दिनांक")},
    };
    for (const auto& [field, caption] : captions) {
        const int limit = customer_field(field).max_letters;
        if (!within_letters(normalize_text(values.*customer_field(field).member), limit))
            return error(field, QStringLiteral("'%1' में अधिकतम %2 अक्षर हो सकते हैं।").arg(caption).arg(limit),
                         QStringLiteral("विवरण बहुत लंबा है"));
    }

    // At least two code points: a consonant with its vowel sign will do, but vowel signs or digits
    // alone are no name.
    const auto has_letter = [](const QString& text) {
        const QList<uint> points = text.toUcs4();
        return std::any_of(points.begin(), points.end(), [](uint c) { return QChar::isLetter(c); });
    };
    if (name.toUcs4().size() < 2 || !has_letter(name))
        return error(Field::Name, QStringLiteral("कृपया आवेदक का पूरा नाम भरें।"), QStringLiteral("नाम अधूरा है"));
    if (relative.toUcs4().size() < 2 || !has_letter(relative))
        return error(Field::FatherOrHusbandName, QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।"),
                     QStringLiteral("नाम अधूरा है"));

    const QString age_text = normalize_text(values.age);
    if (age_text.isEmpty())
        return error(Field::Age, QStringLiteral("कृपया उम्र भरें।"));
    const auto age = parse_whole_number(age_text);
    if (!age)
        return error(Field::Age, QStringLiteral("उम्र केवल संख्यात्मक (Numbers) होनी चाहिए।"));
    if (*age <= 0 || *age > 150)
        return error(Field::Age, QStringLiteral("उम्र 1 से 150 के बीच होनी चाहिए।"));

    if (!parse_date(date_format, values.date.trimmed())) {
        return error(Field::Date,
                     QStringLiteral("कृपया दिनांक इस format में भरें: ") +
                         format_date(date_format, now).value_or(date_format),
                     QStringLiteral("दिनांक गलत है"));
    }
    return std::nullopt;
}

}  // namespace tulvex::form
