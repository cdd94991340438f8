/*
 * Reads and writes dates by a strptime-like format with English month and day names, whatever the
 * system's language. is_valid_date_format guards both directions. For reading, parse_date lets
 * Matcher fit the whole text to the format and collect raw Fields, then checks that these make a
 * real time and date. format_date writes a moment back, and restyled_date chains the two to bring
 * a loosely typed date into the format's exact shape.
 */
#include "form/date_format.h"

#include <array>
#include <functional>
#include <unordered_set>

namespace tulvex::form {

namespace {

// January is at index 0, so months are looked up as month - 1. The short forms are the first three
// letters, "September" giving "Sep".
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};

// A letter added here also needs a case in number_rule or name_candidates and one in format_date;
// without them the matcher never accepts it and format_date writes a percent sign.
constexpr QStringView kDirectives = u"dmYybBaAHIMSpj%";

QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

bool is_blank(char32_t c)
{
    return QChar::isSpace(c);
}

// The text as code points, so digits outside the basic plane count like any other.
std::u32string code_points(const QString& text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Fields gathered while matching.
struct Fields {
    // What the format does not mention keeps these values: "%H:%M" yields a time on 1 January
    // 1900. Since 1900 was no leap year, "29-02" under "%d-%m" is refused.
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    // -1 means the format had no %I, as 0 to 12 could not.
    int hour12 = -1;
    int minute = 0;
    int second = 0;
    int day_of_year = -1;
    int pm = -1;  // -1: no %p, 0: AM, 1: PM
    bool has_month_or_day = false;
};

// Number candidates for a numeric directive, longest first as the strptime patterns try them.
struct NumberRule {
    // The digit counts limit how much text is taken; accepts then judges the value of each length
    // tried.
    int max_digits;
    int min_digits;
    std::function<bool(int value, int digits)> accepts;
};

std::optional<NumberRule> number_rule(char16_t directive)
{
    // Name directives get no rule, which sends match_here on to the word candidates. Seconds of 60
    // and 61 pass here and are refused by parse_date.
    switch (directive) {
        case u'd': return NumberRule{2, 1, [](int v, int) { return v >= 1 && v <= 31; }};
        case u'm': return NumberRule{2, 1, [](int v, int) { return v >= 1 && v <= 12; }};
        case u'Y': return NumberRule{4, 4, [](int, int) { return true; }};
        case u'y': return NumberRule{2, 2, [](int, int) { return true; }};
        case u'H': return NumberRule{2, 1, [](int v, int) { return v <= 23; }};
        case u'I': return NumberRule{2, 1, [](int v, int) { return v >= 1 && v <= 12; }};
        case u'M': return NumberRule{2, 1, [](int v, int) { return v <= 59; }};
        case u'S': return NumberRule{2, 1, [](int v, int) { return v <= 61; }};
        case u'j': return NumberRule{3, 1, [](int v, int) { return v >= 1 && v <= 366; }};
        default: return std::nullopt;
    }
}

void store_number(char16_t directive, int value, Fields& f)
{
    switch (directive) {
        case u'd':
            f.day = value;
            f.has_month_or_day = true;
            break;
        case u'm':
            f.month = value;
            f.has_month_or_day = true;
            break;
        case u'Y': f.year = value; break;
        // 68 becomes 2068 and 69 becomes 1969.
        case u'y': f.year = value < 69 ? 2000 + value : 1900 + value; break;
        case u'H': f.hour = value; break;
        case u'I': f.hour12 = value; break;
        case u'M': f.minute = value; break;
        case u'S': f.second = value; break;
        case u'j': f.day_of_year = value; break;
        default: break;
    }
}

bool same_letter(char32_t a, char32_t b)
{
    // Folding the case lets "JAN" or "jan" match "Jan", and applies to plain letters in the format
    // as well.
    return QChar::toCaseFolded(a) == QChar::toCaseFolded(b);
}

// Candidate words for a name directive, with the value each stands for.
QList<std::pair<QString, int>> name_candidates(char16_t directive)
{
    QList<std::pair<QString, int>> words;
    if (directive == u'B' || directive == u'b') {
        for (int i = 0; i < 12; ++i) {
            const QString name = QString::fromLatin1(kMonthNames[static_cast<std::size_t>(i)]);
            words.append({directive == u'B' ? name : name.left(3), i + 1});
        }
    } else if (directive == u'A' || directive == u'a') {
        for (int i = 0; i < 7; ++i) {
            const QString name = QString::fromLatin1(kDayNames[static_cast<std::size_t>(i)]);
            words.append({directive == u'A' ? name : name.left(3), i + 1});
        }
    } else if (directive == u'p') {
        words.append({QStringLiteral("AM"), 0});
        words.append({QStringLiteral("PM"), 1});
    }
    return words;
}

class Matcher {
public:
    // Both sides as code points, so a character outside the basic plane matches itself.
    Matcher(const QString& format, std::u32string text) : format_(code_points(format)), text_(std::move(text))
    {
    }

    // Whether the rest of the format can match the rest of the text does not depend on the fields
    // read so far, so a position pair that failed once fails again: remembering them keeps the
    // search polynomial ("%d%d%d..." against a row of digits would otherwise try every split).

    std::optional<Fields> run()
    {
        Fields fields;
        if (match(0, 0, fields))
            return fields;
        return std::nullopt;
    }

private:
    // Backtracking over the candidates of each directive, so "%d%m" reads "1112" as 11 and 12.
    bool match(std::size_t fi, std::size_t ti, Fields& fields) const
    {
        // Text left over after the format is used up is a mismatch, so a date followed by anything
        // else is refused.
        if (fi == format_.size())
            return ti == text_.size();
        // Numbers each position pair uniquely. ti can equal the text's length, hence the + 1: with
        // 10 characters a row has 11 places, and fi 2, ti 3 gives 2 * 11 + 3 = 25.
        const std::size_t key = fi * (text_.size() + 1) + ti;
        if (failed_.count(key) != 0)
            return false;
        if (match_here(fi, ti, fields))
            return true;
        failed_.insert(key);
        return false;
    }

    bool match_here(std::size_t fi, std::size_t ti, Fields& fields) const
    {
        const char32_t fc = format_[fi];
        // A run of blanks in the format stands for one or more blanks in the text: "%d %m" reads
        // "2   1" but not "21".
        if (is_blank(fc)) {
            std::size_t next = fi;
            while (next < format_.size() && is_blank(format_[next])) ++next;
            std::size_t end = ti;
            while (end < text_.size() && is_blank(text_[end])) ++end;
            for (std::size_t stop = end; stop > ti; --stop) {
                if (match(next, stop, fields))
                    return true;
            }
            return false;
        }
        if (fc != U'%') {
            return ti < text_.size() && same_letter(fc, text_[ti]) && match(fi + 1, ti + 1, fields);
        }
        // A code point beyond ASCII is refused before the cast to char16_t, which could cut a
        // larger one down to a directive's letter.
        if (fi + 1 >= format_.size() || format_[fi + 1] > 0x7F)
            return false;
        const auto directive = static_cast<char16_t>(format_[fi + 1]);
        if (directive == u'%')
            return ti < text_.size() && text_[ti] == U'%' && match(fi + 2, ti + 1, fields);

        if (const auto rule = number_rule(directive)) {
            int value = 0;
            std::size_t digits = 0;
            // Holds the value of each prefix, so its size must be at least the largest max_digits,
            // now the 4 of %Y.
            std::array<int, 4> values{};
            while (digits < static_cast<std::size_t>(rule->max_digits) && ti + digits < text_.size()) {
                // digitValue knows the decimal digits of other scripts, so Devanagari digits read
                // like 0 to 9.
                const int d = QChar::digitValue(text_[ti + digits]);
                if (d < 0)
                    break;
                value = value * 10 + d;
                values[digits] = value;
                ++digits;
            }
            // With "%d%m" and "411", %d first tries 41, which is out of range, then 4, leaving 11
            // for the month: 4 November.
            for (std::size_t n = digits; n >= static_cast<std::size_t>(rule->min_digits) && n > 0; --n) {
                const int v = values[n - 1];
                if (!rule->accepts(v, static_cast<int>(n)))
                    continue;
                // Each attempt works on a copy, so a branch that fails later leaves no half-read
                // values in fields.
                Fields trial = fields;
                store_number(directive, v, trial);
                if (match(fi + 2, ti + n, trial)) {
                    fields = trial;
                    return true;
                }
            }
            return false;
        }

        for (const auto& [word, value] : name_candidates(directive)) {
            const std::u32string w = code_points(word);
            if (ti + w.size() > text_.size())
                continue;
            bool equal = true;
            for (std::size_t k = 0; k < w.size() && equal; ++k) equal = same_letter(w[k], text_[ti + k]);
            if (!equal)
                continue;
            // A weekday has to be spelled right but is not stored or compared with the date: under
            // "%A %d-%m-%Y" the day and month alone decide.
            Fields trial = fields;
            if (directive == u'B' || directive == u'b') {
                trial.month = value;
                trial.has_month_or_day = true;
            } else if (directive == u'p') {
                trial.pm = value;
            }
            if (match(fi + 2, ti + w.size(), trial)) {
                fields = trial;
                return true;
            }
        }
        return false;
    }

    std::u32string format_;
    std::u32string text_;
    // Valid for one format and one text, both fixed at construction, so each parse needs its own
    // Matcher. It is mutable because the const match functions record their failures in it.
    mutable std::unordered_set<std::size_t> failed_;
};

}  // namespace

std::optional<QString> restyled_date(const QString& format, const QString& text)
{
    // Under "%d %b %Y" the text "2 JAN 2027" comes back as "02 Jan 2027".
    const auto date = parse_date(format, text);
    return date ? format_date(format, *date) : std::nullopt;
}

bool is_valid_date_format(const QString& format)
{
    if (format.size() > kMaxDateFormatLength)
        return false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%')
            continue;
        // Stepping over the letter keeps pairs together: "%%d" is a percent sign and a plain d. A
        // percent sign at the very end is refused, and an empty format passes.
        if (++i >= format.size() || !kDirectives.contains(format.at(i)))
            return false;
    }
    return true;
}

std::optional<QString> format_date(const QString& format, const QDateTime& moment)
{
    if (!is_valid_date_format(format))
        return std::nullopt;
    // The moment must hold a valid date, since its month and weekday index the name tables below.
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    // This goes by UTF-16 units, unlike the matcher; the two halves of a surrogate pair are copied
    // one after the other and arrive whole.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out.append(c);
            continue;
        }
        const QString month = QString::fromLatin1(kMonthNames[static_cast<std::size_t>(date.month() - 1)]);
        const QString day = QString::fromLatin1(kDayNames[static_cast<std::size_t>(date.dayOfWeek() - 1)]);
        // The step to the next character needs no bounds check, because a valid format has a
        // directive after each such percent sign.
        switch (format.at(++i).unicode()) {
            case u'd': out += two_digits(date.day()); break;
            case u'm': out += two_digits(date.month()); break;
            case u'Y': out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')); break;
            case u'y': out += two_digits(date.year() % 100); break;
            case u'b': out += month.left(3); break;
            case u'B': out += month; break;
            case u'a': out += day.left(3); break;
            case u'A': out += day; break;
            case u'H': out += two_digits(time.hour()); break;
            // Hour 0 is written as 12, 12 stays 12 and 13 becomes 01.
            case u'I': out += two_digits(time.hour() % 12 == 0 ? 12 : time.hour() % 12); break;
            case u'M': out += two_digits(time.minute()); break;
            case u'S': out += two_digits(time.second()); break;
            case u'p': out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
            case u'j': out += QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QChar(u'0')); break;
            default: out += QChar(u'%'); break;
        }
    }
    return out;
}

std::optional<QDateTime> parse_date(const QString& format, const QString& text)
{
    // The length limits also bound the position pairs the matcher may have to try and remember.
    if (!is_valid_date_format(format) || text.size() > kMaxDateTextLength)
        return std::nullopt;
    const auto fields = Matcher(format, code_points(text)).run();
    if (!fields)
        return std::nullopt;

    int hour = fields->hour;
    if (fields->hour12 >= 0)
        hour = fields->hour12 % 12 + (fields->pm == 1 ? 12 : 0);
    // Leap seconds read by the pattern are still no valid time.
    const QTime time(hour, fields->minute, fields->second);
    if (!time.isValid())
        return std::nullopt;

    QDate date;
    // %j counts only if neither month nor day was read. Day 32 of 2027 is 1 January plus 31 days,
    // 1 February; day 366 is refused there, as 2027 has 365.
    if (fields->day_of_year > 0 && !fields->has_month_or_day) {
        const QDate first(fields->year, 1, 1);
        if (fields->day_of_year > first.daysInYear())
            return std::nullopt;
        date = first.addDays(fields->day_of_year - 1);
    } else {
        date = QDate(fields->year, fields->month, fields->day);
    }
    // The matcher checks each number on its own, so 31-02 gets this far and is refused here, as is
    // the year 0000, which QDate does not have.
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

}  // namespace tulvex::form
