#include "form/extra_fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

#include "form/date_format.h"
#include "form/names.h"
#include "form/text.h"
#include "form/validation.h"

namespace tulvex::form {

namespace {

// Hindi has a word of its own for every number below a hundred.
constexpr std::array<const char16_t*, 100> kBelowHundred{
    u"शून्य",     u"एक",      u"दो",     u"तीन",     u"चार",    u"पाँच",     u"छह",     u"सात",    u"आठ",
    u"नौ",      u"दस",      u"ग्यारह",  u"बारह",    u"तेरह",    u"चौदह",    u"पंद्रह",   u"सोलह",   u"सत्रह",
    u"अठारह",   u"उन्नीस",   u"बीस",    u"इक्कीस",   u"बाईस",   u"तेईस",     u"चौबीस",  u"पच्चीस",  u"छब्बीस",
    u"सत्ताईस",  u"अट्ठाईस",  u"उनतीस",  u"तीस",     u"इकतीस",  u"बत्तीस",   u"तैंतीस",   u"चौंतीस",  u"पैंतीस",
    u"छत्तीस",   u"सैंतीस",    u"अड़तीस",  u"उनतालीस", u"चालीस",  u"इकतालीस", u"बयालीस", u"तैंतालीस", u"चौवालीस",
    u"पैंतालीस",  u"छियालीस", u"सैंतालीस", u"अड़तालीस", u"उनचास",  u"पचास",    u"इक्यावन", u"बावन",   u"तिरेपन",
    u"चौवन",    u"पचपन",    u"छप्पन",   u"सत्तावन",  u"अट्ठावन", u"उनसठ",    u"साठ",    u"इकसठ",   u"बासठ",
    u"तिरसठ",   u"चौंसठ",    u"पैंसठ",    u"छियासठ",  u"सड़सठ",   u"अड़सठ",    u"उनहत्तर", u"सत्तर",   u"इकहत्तर",
    u"बहत्तर",   u"तिहत्तर",  u"चौहत्तर", u"पचहत्तर",  u"छिहत्तर", u"सतहत्तर",  u"अठहत्तर", u"उन्यासी", u"अस्सी",
    u"इक्यासी",  u"बयासी",   u"तिरासी", u"चौरासी",  u"पचासी",  u"छियासी",  u"सत्तासी", u"अट्ठासी", u"नवासी",
    u"नब्बे",     u"इक्यानबे",  u"बानबे",   u"तिरानबे",  u"चौरानबे", u"पंचानबे",   u"छियानबे", u"सत्तानबे", u"अट्ठानबे",
    u"निन्यानबे",
};

QString below_hundred(qint64 n)
{
    return QString::fromUtf16(kBelowHundred[static_cast<std::size_t>(n)]);
}

ExtraProblem problem(const ExtraField& field, const QString& text,
                     const QString& title = QStringLiteral("त्रुटि"))
{
    return {title, text, field.key};
}

QString quoted(const ExtraField& field)
{
    return QStringLiteral("'") + field.label + QStringLiteral("'");
}

}  // namespace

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
        return QStringLiteral("एक रुपया");
    if (value == 0)
        return below_hundred(0) + QStringLiteral(" रुपये");
    const struct {
        qint64 count;
        const char16_t* word;
    } places[] = {
        {value / 10'000'000, u"करोड़"},
        {value / 100'000 % 100, u"लाख"},
        {value / 1000 % 100, u"हज़ार"},
        {value / 100 % 10, u"सौ"},
    };
    QStringList words;
    for (const auto& place : places) {
        if (place.count > 0)
            words << below_hundred(place.count) + u' ' + QString::fromUtf16(place.word);
    }
    if (value % 100 > 0)
        words << below_hundred(value % 100);
    return words.join(u' ') + QStringLiteral(" रुपये");
}

std::optional<qint64> parse_amount(const QString& text)
{
    QString rest = normalize_text(text);
    for (const QString& sign : {QStringLiteral("₹"), QStringLiteral("रु."), QStringLiteral("Rs.")}) {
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
    if (!grouped.match(digits).hasMatch())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar digit : digits) {
        if (digit != u',')
            value = std::min(kLargestAmount + 1, value * 10 + (digit.unicode() - u'0'));
    }
    return value;
}

LetterFacts letter_facts(const Customer& customer, const QString& date_format, const QDateTime& now)
{
    LetterFacts facts{date_format, now, {}, relation_from(customer.relation).value_or(Relation::Unstated)};
    if (const auto date = parse_date(date_format, normalize_text(customer.date)))
        facts.date = date->date();
    return facts;
}

bool applies(const ExtraField& field, Relation relation)
{
    return field.relations.isEmpty() || field.relations.contains(relation_word(relation));
}

QString value_problem(const ExtraField& field, const QString& typed, const LetterFacts& facts)
{
    const QString text = normalize_text(typed);
    if (text.isEmpty())
        return {};
    switch (field.kind) {
        case ExtraKind::Text:
        case ExtraKind::Name:
            if (!within_letters(text, field.max_length))
                return QStringLiteral("अधिकतम %1 अक्षर हो सकते हैं।").arg(field.max_length);
            break;
        case ExtraKind::Number: {
            const auto number = parse_whole_number(text);
            if (!number)
                return QStringLiteral("केवल संख्यात्मक (Numbers) होना चाहिए।");
            if (*number < field.min || *number > field.max)
                return QStringLiteral("%1 से %2 के बीच होना चाहिए।")
                    .arg(indian_grouping(field.min), indian_grouping(field.max));
            break;
        }
        case ExtraKind::Amount: {
            const auto amount = parse_amount(text);
            if (!amount)
                return QStringLiteral("राशि केवल अंकों में भरें (जैसे 1,25,000)।");
            if (*amount < field.min || *amount > field.max)
                return QStringLiteral("₹%1 से ₹%2 के बीच होनी चाहिए।")
                    .arg(indian_grouping(field.min), indian_grouping(field.max));
            break;
        }
        case ExtraKind::Year: {
            const auto year = parse_year(text);
            if (!year)
                return QStringLiteral("वर्ष चार अंकों में भरें (जैसे 1998)।");
            const QDate date = facts.date.isValid() ? facts.date : facts.now.date();
            if (*year > date.year())
                return QStringLiteral("पत्र के वर्ष (%1) के बाद का वर्ष नहीं हो सकता।").arg(date.year());
            if (*year < field.min || *year > field.max)
                return QStringLiteral("वर्ष %1 से %2 के बीच होना चाहिए।")
                    .arg(field.min)
                    .arg(std::min<qint64>(field.max, date.year()));
            break;
        }
        case ExtraKind::Date:
            if (!parse_date(facts.date_format, text))
                return QStringLiteral("इस format में भरें: ") +
                       format_date(facts.date_format, facts.now).value_or(facts.date_format);
            break;
        case ExtraKind::Choice:
            if (!field.choices.contains(text))
                return QStringLiteral("सूची में से एक चुनें: ") + field.choices.join(QStringLiteral(", "));
            break;
    }
    return {};
}

std::optional<ExtraProblem> validate_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                                            const LetterFacts& facts)
{
    for (const ExtraField& field : fields) {
        if (!applies(field, facts.relation))
            continue;
        const QString text = normalize_text(values.value(field.key));
        if (text.isEmpty()) {
            if (field.required)
                return problem(field, QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: ") + quoted(field));
            continue;
        }
        const QString wrong = value_problem(field, text, facts);
        if (wrong.isEmpty())
            continue;
        // The same words as the fixed fields' messages, the field named in them.
        switch (field.kind) {
            case ExtraKind::Text:
            case ExtraKind::Name:
                return problem(field, quoted(field) + QStringLiteral(" में ") + wrong,
                               QStringLiteral("विवरण बहुत लंबा है"));
            case ExtraKind::Date:
                return problem(field, QStringLiteral("कृपया ") + quoted(field) + u' ' + wrong,
                               QStringLiteral("दिनांक गलत है"));
            case ExtraKind::Amount:
                return problem(field,
                               quoted(field) +
                                   (wrong.startsWith(u'₹') ? QStringLiteral(" ") : QStringLiteral(" में ")) +
                                   wrong);
            case ExtraKind::Choice: return problem(field, quoted(field) + QStringLiteral(" के लिए ") + wrong);
            case ExtraKind::Year:
                return problem(field, quoted(field) + QStringLiteral(" में ") + wrong,
                               QStringLiteral("वर्ष गलत है"));
            case ExtraKind::Number: return problem(field, quoted(field) + u' ' + wrong);
        }
    }
    return std::nullopt;
}

ExtraValues normalized_extras(const std::vector<ExtraField>& fields, const ExtraValues& values)
{
    ExtraValues out;
    for (const ExtraField& field : fields) {
        if (values.contains(field.key))
            out.insert(field.key, normalize_text(values.value(field.key)));
    }
    return out;
}

std::vector<std::pair<QString, QString>> letter_values(const std::vector<ExtraField>& fields,
                                                       const ExtraValues& values, Relation relation)
{
    std::vector<std::pair<QString, QString>> out;
    for (const ExtraField& field : fields) {
        const QString text = applies(field, relation) ? normalize_text(values.value(field.key)) : QString();
        QString written = text;
        switch (field.kind) {
            case ExtraKind::Number: {
                const auto number = text.isEmpty() ? std::nullopt : parse_whole_number(text);
                if (number)
                    written = QString::number(*number);
                out.emplace_back(field.key, written);
                out.emplace_back(field.key + kOneSuffix, number == 1 ? QStringLiteral("1") : QString());
                continue;
            }
            case ExtraKind::Amount: {
                const auto amount = text.isEmpty() ? std::nullopt : parse_amount(text);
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
                if (!text.isEmpty())
                    written = relative_name(text);
                break;
            case ExtraKind::Choice: written = without_english(text); break;
            case ExtraKind::Text:
            case ExtraKind::Date: break;
        }
        out.emplace_back(field.key, written);
    }
    return out;
}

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
    return hindi.isEmpty() ? choice : hindi;
}

}  // namespace tulvex::form
