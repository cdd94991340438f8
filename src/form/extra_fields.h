#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "form/customer.h"
#include "form/relation.h"

namespace tulvex::form {

// What a letter kind's own field holds. A year is four digits, never after the letter's own; a
// name is a man's (a father's, a husband's), which the letter writes with its honorific.
enum class ExtraKind { Text, Number, Amount, Date, Choice, Year, Name };

// The largest amount a letter writes: 99,99,99,999 rupees (just under a hundred crore).
inline constexpr qint64 kLargestAmount = 999'999'999LL;
// A text field's longest allowed limit, in letters.
inline constexpr int kLongestTextLimit = 200;

// A field a letter kind asks for beyond the customer's seven.
struct ExtraField {
    QString key;    // the template's name for it, and its key in a job and in settings.json
    QString label;  // as the form shows it
    ExtraKind kind = ExtraKind::Text;
    bool required = false;
    int max_length = 100;  // text and name: at most this many letters (form::letter_count)
    qint64 min = 0;        // number, amount and year: the range allowed
    qint64 max = kLargestAmount;
    QStringList choices;  // choice: the texts the operator picks from
    // The relations the field is asked for (form::relation_words()); empty: every one, and a letter
    // whose relation is not chosen.
    QStringList relations;
};

// What a kind's fields are checked against besides their own values: the date style, the time,
// the letter's own date (a year may not come after it; now's date when it is not valid) and the
// declarant's relation (a field asked for other relations is not asked).
struct LetterFacts {
    QString date_format;
    QDateTime now;
    QDate date = {};
    Relation relation = Relation::Unstated;
};

// The facts of `customer`'s letter: its date read in `date_format`, the relation chosen.
LetterFacts letter_facts(const Customer& customer, const QString& date_format, const QDateTime& now);

// Whether `field` is asked for when the declarant's relation is `relation`.
bool applies(const ExtraField& field, Relation relation);

// Values as typed, by the field's key.
using ExtraValues = QMap<QString, QString>;

// A whole number grouped the Indian way: 125000 → "1,25,000", 1000000000 → "1,00,00,00,000".
QString indian_grouping(qint64 value);

// An amount of rupees in Hindi words: 125000 → "एक लाख पच्चीस हज़ार रुपये", 1 → "एक रुपया".
// Amounts from 0 to kLargestAmount; others give an empty text.
QString amount_in_words(qint64 value);

// An amount as typed: digits of any script, plain or grouped the Indian way (1,25,000) or the
// Western way (125,000), after an optional "₹", "रु." or "Rs."; nullopt for anything else (a
// fraction, a sign, letters, commas in other places such as 1,2,5).
// Values beyond kLargestAmount come back as kLargestAmount + 1, so a range check refuses them.
std::optional<qint64> parse_amount(const QString& text);

// What is wrong with a value of a kind's field; the words are the application's.
enum class ValueFault {
    TooLong,  // more letters than `high`
    NotNumber,
    NotAmount,        // not plain digits nor grouped the Indian or Western way
    NotYear,          // not four digits
    AfterLetterYear,  // after `high`, the letter's own year
    OutOfRange,       // not from `low` to `high`
    NotDate,          // not in the date format in force
    NotChoice,        // none of the field's choices
    NameIncomplete,   // a name field: nothing but honorifics, or under two letters
    WomansName,       // a name field (a man's) typed with a woman's honorific (श्रीमती …)
};
struct ValueProblem {
    ValueFault fault = ValueFault::TooLong;
    qint64 low = 0;
    qint64 high = 0;
};

// The first problem of `values` for `fields`: the field, and what is wrong with its value (none
// when it is required and empty).
struct ExtraProblem {
    ExtraField field;
    std::optional<ValueProblem> value;
};
std::optional<ExtraProblem> validate_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                                            const LetterFacts& facts);

// What is wrong with `text` as the value of `field`; nullopt when it will do or is empty.
std::optional<ValueProblem> value_problem(const ExtraField& field, const QString& text,
                                          const LetterFacts& facts);

// A year as typed: four digits of any script, no grouping; nullopt for anything else.
std::optional<qint64> parse_year(const QString& text);

// A choice as the letter writes it: without an English word in brackets at its end.
QString without_english(const QString& choice);

// What a number's "<key>_one", an amount's "<key>_words" and a name's "<key>_late" (set when the
// name is marked as one who has died, form::kLateSuffix) are called in a template.
inline const QString kOneSuffix = QStringLiteral("_one");
inline const QString kWordsSuffix = QStringLiteral("_words");

// The fields' values as the letter takes them (form::letter_text, a date written in `date_format`);
// keys the fields do not name are left out.
ExtraValues letter_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                          const QString& date_format);

// What the page template is filled with besides the customer: each field's value as the letter
// writes it (form::letter_text; a number as the number, an amount as Indian-grouped digits, a name
// with its honorific, a choice without its English word in brackets), for an amount also
// "<key>_words" in Hindi words, for a number "<key>_one" when it is 1, for a name "<key>_late"
// when it is marked as one who has died. Every field is there, empty when not given or not asked
// for `relation`.
std::vector<std::pair<QString, QString>> letter_values(const std::vector<ExtraField>& fields,
                                                       const ExtraValues& values,
                                                       Relation relation = Relation::Unstated);

}  // namespace tulvex::form
