#include "form/date_format.h"

#include <array>

namespace tulvex::form {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

}  // namespace

std::optional<QString> format_date(const QString& format, const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out.append(c);
            continue;
        }
        if (++i >= format.size())
            return std::nullopt;
        const QString month = QString::fromLatin1(kMonthNames[static_cast<std::size_t>(date.month() - 1)]);
        const QString day = QString::fromLatin1(kDayNames[static_cast<std::size_t>(date.dayOfWeek() - 1)]);
        switch (format.at(i).unicode()) {
        case u'd': out += two_digits(date.day()); break;
        case u'm': out += two_digits(date.month()); break;
        case u'Y': out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')); break;
        case u'y': out += two_digits(date.year() % 100); break;
        case u'b': out += month.left(3); break;
        case u'B': out += month; break;
        case u'a': out += day.left(3); break;
        case u'A': out += day; break;
        case u'H': out += two_digits(time.hour()); break;
        case u'I': out += two_digits(time.hour() % 12 == 0 ? 12 : time.hour() % 12); break;
        case u'M': out += two_digits(time.minute()); break;
        case u'S': out += two_digits(time.second()); break;
        case u'p': out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
        case u'j': out += QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QChar(u'0')); break;
        case u'%': out += QChar(u'%'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace tulvex::form
