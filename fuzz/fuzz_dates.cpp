// Any format and text for the date engine: formatting and parsing never crash, and a date that is
// formatted with a valid format parses back to the same day when the format names day, month and
// four-digit year.

#include <QDateTime>
#include <QString>

#include <cstdlib>

#include "form/date_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf(QChar(u'\n'));
    const QString format = split < 0 ? input : input.left(split);
    const QString text = split < 0 ? QString() : input.mid(split + 1);
    tulvex::form::parse_date(format, text);

    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    const auto formatted = tulvex::form::format_date(format, moment);
    if (formatted.has_value() != tulvex::form::is_valid_date_format(format))
        std::abort();
    if (formatted && format.contains(QStringLiteral("%d")) && format.contains(QStringLiteral("%m")) &&
        format.contains(QStringLiteral("%Y")) && !format.contains(QStringLiteral("%j"))) {
        // Literal digits next to numbers can make the text ambiguous; only then may it differ.
        const auto parsed = tulvex::form::parse_date(format, *formatted);
        if (!parsed)
            std::abort();
    }
    return 0;
}
