#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tulvex::form {

// What a letter kind's own field holds.
enum class ExtraKind { Text, Number, Amount, Date, Choice };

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
    int max_length = 100;  // text: at most this many letters (form::letter_count)
    qint64 min = 0;        // number and amount: the range allowed
    qint64 max = kLargestAmount;
    QStringList choices;  // choice: the texts the operator picks from
};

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

// The first problem of `values` for `fields`, as the error box shows it; `key` names the field.
struct ExtraProblem {
    QString title;
    QString text;
    QString key;
};
std::optional<ExtraProblem> validate_extras(const std::vector<ExtraField>& fields, const ExtraValues& values,
                                            const QString& date_format, const QDateTime& now);

// The fields' values normalised (as the letter and the stored last values take them); keys the
// fields do not name are left out.
ExtraValues normalized_extras(const std::vector<ExtraField>& fields, const ExtraValues& values);

// What the page template is filled with besides the customer: each field's value normalised (an
// amount as Indian-grouped digits), and for an amount also "<key>_words" in Hindi words. Every
// field is there, empty when not given.
std::vector<std::pair<QString, QString>> letter_values(const std::vector<ExtraField>& fields,
                                                       const ExtraValues& values);

}  // namespace tulvex::form
