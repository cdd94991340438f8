#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "form/customer.h"

namespace tulvex::form {

// The first problem found, as the error box shows it.
struct FormProblem {
    QString title;
    QString text;
    Field field = Field::Name;  // the one the message is about
};

// The date style used when none is set or the set one cannot serve.
inline const QString kDefaultDateFormat = QStringLiteral("%d-%m-%Y");

// Why `format` cannot serve as the date style, as the operator is told; nullopt when it can. It
// must be a supported format naming a day, a month and a year, and `today` written with it must
// read back as `today`, or the date field would accept texts that are no date.
std::optional<QString> date_style_problem(const QString& format, const QDate& today);

// The date style in force: the stored one when it can serve, otherwise the default, so a
// hand-edited settings file cannot leave the operator with a date field nothing (or anything)
// satisfies.
QString date_format_in_force(const QString& stored, const QDate& today);

// A whole decimal number with at most one leading sign, digits of any script and leading zeros
// allowed. Values beyond the int range saturate, which keeps them out of any sane range check.
std::optional<long long> parse_whole_number(const QString& text);

// Checks the customer as typed, in the fixed order, and returns the first problem; nullopt when
// it may be used.
std::optional<FormProblem> validate_form(const Customer& values, const QString& date_format,
                                         const QDateTime& now);

}  // namespace tulvex::form
