/*
 * Reads the JSON that describes a letter, a title and a list of extra fields, and refuses it at
 * the first mistake with a message that says where. parse_description checks the outer object and
 * hands each item of the list to parse_field, which calls read_limits for what depends on the
 * field's kind. The helpers write their message into a string the caller passes, and
 * parse_description turns it into a Problem. A description is returned only when everything in it
 * has passed.
 */
#include "letters/description.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "form/customer.h"
#include "form/relation.h"
#include "form/text.h"

namespace tulvex::letters {

namespace {

using Json = nlohmann::json;

constexpr int kMaxTitleLength = 100;
constexpr int kMaxLabelLength = 60;
constexpr int kMaxChoiceLength = 100;

struct KindName {
    form::ExtraKind kind;
    const char* name;
};
// The spellings a description may use, compared exactly. A new kind needs a row here, a case in
// allowed_entries and in read_limits, and its name in the message of parse_field, which lists the
// kinds by hand.
constexpr KindName kKindNames[] = {
    {form::ExtraKind::Text, "text"}, {form::ExtraKind::Number, "number"}, {form::ExtraKind::Amount, "amount"},
    {form::ExtraKind::Date, "date"}, {form::ExtraKind::Choice, "choice"}, {form::ExtraKind::Year, "year"},
    {form::ExtraKind::Name, "name"},
};

QString text_of(const std::string& text)
{
    return QString::fromStdString(text);
}

// The normalised text at `name`; nullopt when it is absent or not text.
std::optional<QString> text_entry(const Json& object, const char* name)
{
    // An entry of the wrong type counts the same as a missing one; the callers turn both into an
    // empty text, which their own checks refuse.
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return form::normalize_text(text_of(it->get<std::string>()));
}

// A whole number within [low, high] at `name`, or the default when absent; nullopt with the
// problem otherwise.
std::optional<qint64> whole_entry(const Json& object, const char* name, qint64 low, qint64 high,
                                  qint64 fallback, const QString& where, QString* problem)
{
    const auto it = object.find(name);
    if (it == object.end())
        return fallback;
    // A value that is no number becomes NaN, which equals nothing, itself included, and so fails
    // the first test. 5.0 passes as 5, 5.5 does not. The range is tested before the cast, because
    // casting a double that qint64 cannot hold is undefined.
    const double number = it->is_number() ? it->get<double>() : std::nan("");
    if (!(number == std::trunc(number)) || number < static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        *problem = QStringLiteral("%1: \"%2\" must be a whole number from %3 to %4")
                       .arg(where, QLatin1String(name), QString::number(low), QString::number(high));
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

// The entries each kind of field takes; any other is a mistake worth telling.
QStringList allowed_entries(form::ExtraKind kind)
{
    QStringList allowed{QStringLiteral("key"), QStringLiteral("label"), QStringLiteral("kind"),
                        QStringLiteral("required"), QStringLiteral("relations")};
    // A name allowed here must also be read by read_limits or parse_field, or it would be accepted
    // and have no effect.
    switch (kind) {
        case form::ExtraKind::Text:
        case form::ExtraKind::Name: allowed << QStringLiteral("max_length"); break;
        case form::ExtraKind::Number:
        case form::ExtraKind::Amount:
        case form::ExtraKind::Year: allowed << QStringLiteral("min") << QStringLiteral("max"); break;
        case form::ExtraKind::Choice: allowed << QStringLiteral("choices"); break;
        case form::ExtraKind::Date: break;
    }
    return allowed;
}

// The field's own limits: a text's length, a number's range, a choice's texts.
bool read_limits(const Json& object, form::ExtraField& field, const QString& where, QString* problem)
{
    switch (field.kind) {
        case form::ExtraKind::Text:
        case form::ExtraKind::Name: {
            const auto length = whole_entry(object, "max_length", 1, form::kLongestTextLimit,
                                            field.kind == form::ExtraKind::Name ? 60 : 100, where, problem);
            // whole_entry has already written the message when it gives nothing, so a plain false
            // is enough here and below.
            if (!length)
                return false;
            field.max_length = static_cast<int>(*length);
            return true;
        }
        case form::ExtraKind::Number:
        case form::ExtraKind::Amount:
        case form::ExtraKind::Year: {
            // A year is checked against the letter's own year besides.
            const bool year = field.kind == form::ExtraKind::Year;
            const qint64 highest = year ? 9999 : form::kLargestAmount;
            // The two ends are compared after the defaults are filled in, so a year field with
            // only a "max" of 1850 is refused: its min is still 1900.
            const auto low =
                whole_entry(object, "min", year ? 1000 : 0, highest, year ? 1900 : 0, where, problem);
            if (!low)
                return false;
            const auto high = whole_entry(object, "max", year ? 1000 : 0, highest, highest, where, problem);
            if (!high)
                return false;
            if (*low > *high) {
                *problem = where + QStringLiteral(": min above max");
                return false;
            }
            field.min = *low;
            field.max = *high;
            return true;
        }
        case form::ExtraKind::Choice: {
            const auto choices = object.find("choices");
            if (choices == object.end() || !choices->is_array() || choices->empty() ||
                choices->size() > static_cast<std::size_t>(kMaxChoices)) {
                *problem = where + QStringLiteral(": \"choices\" must hold 1 to %1 choices").arg(kMaxChoices);
                return false;
            }
            for (const Json& choice : *choices) {
                const QString text =
                    choice.is_string() ? form::normalize_text(text_of(choice.get<std::string>())) : QString();
                // Duplicates are looked for after normalising, so the texts are compared as they
                // will be kept. An item that is not text becomes an empty string and is refused by
                // the same test.
                if (text.isEmpty() || !form::within_letters(text, kMaxChoiceLength) ||
                    field.choices.contains(text)) {
                    *problem = where + QStringLiteral(
                                           ": choices must be distinct, non-empty texts of up to %1 letters")
                                           .arg(kMaxChoiceLength);
                    return false;
                }
                field.choices << text;
            }
            return true;
        }
        case form::ExtraKind::Date: return true;
    }
    return true;
}

// The checks build on each other: the key comes first so that later messages can name the field,
// and the kind comes before the entry names and limits that depend on it. problem must not be null
// here; it is written only on failure.
std::optional<form::ExtraField> parse_field(const Json& value, int index, QString* problem)
{
    const QString where = QStringLiteral("fields[%1]").arg(index);
    if (!value.is_object()) {
        *problem = where + QStringLiteral(": each field must be an object");
        return std::nullopt;
    }
    form::ExtraField field;
    const QString key = text_entry(value, "key").value_or(QString());
    static const QRegularExpression key_form(QStringLiteral("^[a-z][a-z0-9_]{0,31}$"));
    if (!key_form.match(key).hasMatch()) {
        *problem =
            where + QStringLiteral(": \"key\" must be a-z, 0-9 and _, up to 32, starting with a letter");
        return std::nullopt;
    }
    if (is_reserved_key(key)) {
        *problem = where + QStringLiteral(": \"key\" \"%1\" is a reserved name").arg(key);
        return std::nullopt;
    }
    field.key = key;
    // From here on messages carry the key as well as the position, which counts from 0, so the
    // third field is fields[2].
    const QString field_where = QStringLiteral("fields[%1] (%2)").arg(index).arg(key);

    field.label = text_entry(value, "label").value_or(QString());
    if (field.label.isEmpty() || !form::within_letters(field.label, kMaxLabelLength)) {
        *problem = field_where +
                   QStringLiteral(": label missing or too long (\"label\" must be text of 1 to %1 letters)")
                       .arg(kMaxLabelLength);
        return std::nullopt;
    }

    const QString kind_name = text_entry(value, "kind").value_or(QString());
    const auto named = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                    [&](const KindName& k) { return kind_name == QLatin1String(k.name); });
    if (named == std::end(kKindNames)) {
        *problem =
            field_where +
            QStringLiteral(
                ": unknown field kind \"%1\"; these are: text, number, amount, date, choice, year, name")
                .arg(kind_name);
        return std::nullopt;
    }
    field.kind = named->kind;

    if (const auto required = value.find("required"); required != value.end()) {
        if (!required->is_boolean()) {
            *problem = field_where + QStringLiteral(": \"required\" must be true or false");
            return std::nullopt;
        }
        field.required = required->get<bool>();
    }

    // A misspelt or misplaced entry is refused rather than ignored: "max" on a text field, say,
    // would otherwise set no limit without a word.
    const QStringList allowed = allowed_entries(field.kind);
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!allowed.contains(text_of(it.key()))) {
            *problem = field_where + QStringLiteral(": \"%1\" is an unknown entry for a %2 field")
                                         .arg(text_of(it.key()), kind_name);
            return std::nullopt;
        }
    }

    if (const auto relations = value.find("relations"); relations != value.end()) {
        const QStringList words = form::relation_words();
        bool fine = relations->is_array() && !relations->empty();
        // Each word is compared with those before it and then appended, so the second of two equal
        // words fails. Unlike label and key, the words are not normalised and must match exactly.
        // Once fine is false it stays so, and the field is dropped after the loop.
        for (const Json& relation : fine ? *relations : Json::array()) {
            const QString word = relation.is_string() ? text_of(relation.get<std::string>()) : QString();
            fine = fine && words.contains(word) && !field.relations.contains(word);
            field.relations << word;
        }
        if (!fine) {
            *problem = field_where + QStringLiteral(": \"relations\" must be distinct ones of %1")
                                         .arg(words.join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }
    if (!read_limits(value, field, field_where, problem))
        return std::nullopt;
    return field;
}

}  // namespace

bool is_reserved_key(const QString& key)
{
    return std::any_of(form::kCustomerFields.begin(), form::kCustomerFields.end(),
                       [&](const form::CustomerField& f) { return key == QLatin1String(f.key); }) ||
           key == QStringLiteral("sign_base64") || key == form::kRelativeKey ||
           form::kGrammarSections.contains(key) || key.endsWith(form::kWordsSuffix) ||
           key.endsWith(form::kOneSuffix) || key.endsWith(form::kLateSuffix);
}

std::optional<Description> parse_description(const QByteArray& bytes, Problem* problem)
{
    QString why;
    // Reads why at the moment it is called, so each check sets why first. problem may be null
    // here, for a caller that needs no reason.
    const auto refuse = [&] {
        if (problem != nullptr)
            *problem = {KindFault::Description, QStringLiteral("letter.json: ") + why};
        return std::nullopt;
    };
    // With exceptions off, malformed JSON comes back as a discarded value instead of a throw, and
    // takes the same path as valid JSON that is not an object.
    const Json document = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        why = QStringLiteral("not a JSON object");
        return refuse();
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "title" && it.key() != "fields") {
            why = QStringLiteral("\"%1\" is an unknown entry; only \"title\" and \"fields\"")
                      .arg(text_of(it.key()));
            return refuse();
        }
    }
    Description description;
    description.title = text_entry(document, "title").value_or(QString());
    if (description.title.isEmpty() || !form::within_letters(description.title, kMaxTitleLength)) {
        why = QStringLiteral("title missing or too long (\"title\" must be text of 1 to %1 letters)")
                  .arg(kMaxTitleLength);
        return refuse();
    }
    const auto fields = document.find("fields");
    // Leaving "fields" out is allowed and gives a description with a title alone; a null or an
    // object in its place is refused.
    if (fields != document.end() && !fields->is_array()) {
        why = QStringLiteral("fields must be an array");
        return refuse();
    }
    const Json list = fields != document.end() ? *fields : Json::array();
    if (list.size() > static_cast<std::size_t>(kMaxExtraFields)) {
        why = QStringLiteral("at most %1 fields").arg(kMaxExtraFields);
        return refuse();
    }
    QSet<QString> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto field = parse_field(list[i], static_cast<int>(i), &why);
        if (!field)
            return refuse();
        // The key is compared only once the field has parsed, so a fault inside the field is
        // reported ahead of a duplicate. The fields keep the order of the array.
        if (keys.contains(field->key)) {
            why = QStringLiteral("fields[%1]: duplicate key \"%2\"").arg(i).arg(field->key);
            return refuse();
        }
        keys.insert(field->key);
        description.fields.push_back(std::move(*field));
    }
    return description;
}

}  // namespace tulvex::letters
