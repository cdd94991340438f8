#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "form/customer.h"

namespace tulvex::form {

// What is wrong with the form; the words are the application's.
enum class FormFault {
    Required,        // empty after normalising
    TooLong,         // more letters than the field takes (`limit`)
    NameIncomplete,  // the declarant's or the relative's name: under two letters, or no letter,
                     // once its honorifics are off (an honorific alone names no one)
    RelativeIsWoman,  // the father's or husband's name typed with a woman's honorific (श्रीमती …)
    AgeMissing,       // the age left empty
    AgeNotNumber,     // the age not a whole number
    AgeOutOfRange,    // the age not 1 to 150
    DateWrong,        // the date not in the date format in force
    RelationUnknown,  // a relation that is none of form::relation_words()
};

// The first problem found.
struct FormProblem {
    FormFault fault = FormFault::Required;
    Field field = Field::Name;  // the one the problem is about
    int limit = 0;              // TooLong: the field's most letters
};

// The date style used when none is set or the set one cannot serve.
inline const QString kDefaultDateFormat = QStringLiteral("%d-%m-%Y");

// Why a date format cannot serve as the date style.
enum class DateStyleFault {
    UnknownCode,  // a code no date engine of ours knows
    NoDayMonthYear,
    NoRoundTrip,  // today written with it does not read back as today
};
struct DateStyleProblem {
    DateStyleFault fault = DateStyleFault::UnknownCode;
    QString written;  // NoRoundTrip: today as written with the format
};

// Why `format` cannot serve as the date style; nullopt when it can. It must be a supported format
// naming a day, a month and a year, and `today` written with it must read back as `today`, or the
// date field would accept texts that are no date.
std::optional<DateStyleProblem> date_style_problem(const QString& format, const QDate& today);

// The date style in force: the stored one when it can serve, otherwise the default, so a
// hand-edited settings file cannot leave the operator with a date field nothing (or anything)
// satisfies.
QString date_format_in_force(const QString& stored, const QDate& today);

// A whole decimal number with at most one leading sign, digits of any script and leading zeros
// allowed. Values beyond the int range saturate, which keeps them out of any sane range check.
std::optional<long long> parse_whole_number(const QString& text);

// Checks the customer as typed, in the fixed order, and returns the first problem; nullopt when
// it may be used.
std::optional<FormProblem> validate_form(const Customer& values, const QString& date_format);

}  // namespace tulvex::form
