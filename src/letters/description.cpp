#include "letters/letter_kind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "form/customer.h"
#include "form/date_format.h"
#include "form/text.h"
#include "letters/page_rules.h"

namespace tulvex::letters {

namespace {

// Larger files are no description or template of ours.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024;
constexpr qint64 kMaxTemplateBytes = 1024 * 1024;
constexpr int kMaxTitleLength = 100;
constexpr int kMaxLabelLength = 60;
constexpr int kMaxChoiceLength = 100;

const QString kSignature = QStringLiteral("sign_base64");
using form::kWordsSuffix;

struct KindName {
    form::ExtraKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {form::ExtraKind::Text, "text"}, {form::ExtraKind::Number, "number"}, {form::ExtraKind::Amount, "amount"},
    {form::ExtraKind::Date, "date"}, {form::ExtraKind::Choice, "choice"}, {form::ExtraKind::Year, "year"},
    {form::ExtraKind::Name, "name"},
};

// Names the template gets from the program: no field of a kind may take one.
bool is_reserved_key(const QString& key)
{
    return std::any_of(form::kCustomerFields.begin(), form::kCustomerFields.end(),
                       [&](const form::CustomerField& f) { return key == QLatin1String(f.key); }) ||
           key == kSignature || key == form::kRelativeKey || form::kGrammarSections.contains(key) ||
           key.endsWith(form::kWordsSuffix) || key.endsWith(form::kOneSuffix);
}

// A whole number within [low, high] at `name`, or the default when absent; a problem otherwise.
std::optional<qint64> whole_entry(const QJsonObject& object, const QString& name, qint64 low, qint64 high,
                                  qint64 fallback, const QString& where, QString* problem)
{
    if (!object.contains(name))
        return fallback;
    const QJsonValue value = object.value(name);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::trunc(number) || number < static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        *problem =
            QStringLiteral("%1: \"%2\" %3 से %4 तक की पूर्ण संख्या होनी चाहिए (a whole number from %3 to %4)")
                .arg(where, name, QString::number(low), QString::number(high));
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

std::optional<form::ExtraField> parse_field(const QJsonValue& value, int index, QString* problem)
{
    const QString where = QStringLiteral("fields[%1]").arg(index);
    if (!value.isObject()) {
        *problem = where + QStringLiteral(": हर फ़ील्ड एक object होना चाहिए (each field must be an object)");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    form::ExtraField field;

    const QString key = object.value(QStringLiteral("key")).toString();
    static const QRegularExpression key_form(QStringLiteral("^[a-z][a-z0-9_]{0,31}$"));
    if (!key_form.match(key).hasMatch()) {
        *problem = where + QStringLiteral(
                               ": \"key\" छोटे अंग्रेज़ी अक्षर, अंक और _ हो (a-z, 0-9, _; up to 32, "
                               "starting with a letter)");
        return std::nullopt;
    }
    if (is_reserved_key(key)) {
        *problem = where + QStringLiteral(": \"key\" \"%1\" पहले से आरक्षित है (reserved name)").arg(key);
        return std::nullopt;
    }
    field.key = key;
    const QString field_where = QStringLiteral("fields[%1] (%2)").arg(index).arg(key);

    field.label = form::normalize_text(object.value(QStringLiteral("label")).toString());
    if (!object.value(QStringLiteral("label")).isString() || field.label.isEmpty() ||
        !form::within_letters(field.label, kMaxLabelLength)) {
        *problem = field_where +
                   QStringLiteral(": \"label\" 1 से %1 अक्षर का text होना चाहिए (label missing or too long)")
                       .arg(kMaxLabelLength);
        return std::nullopt;
    }

    const QString kind_name = object.value(QStringLiteral("kind")).toString();
    const auto named = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                    [&](const KindName& k) { return kind_name == QLatin1String(k.name); });
    if (named == std::end(kKindNames)) {
        *problem = field_where + QStringLiteral(
                                     ": \"kind\" \"%1\" अज्ञात है; ये चलते हैं: text, number, amount, "
                                     "date, choice, year, name (unknown field kind)")
                                     .arg(kind_name);
        return std::nullopt;
    }
    field.kind = named->kind;

    if (object.contains(QStringLiteral("required"))) {
        if (!object.value(QStringLiteral("required")).isBool()) {
            *problem =
                field_where + QStringLiteral(": \"required\" true या false हो (must be true or false)");
            return std::nullopt;
        }
        field.required = object.value(QStringLiteral("required")).toBool();
    }

    // Which entries each kind takes; any other is a mistake worth telling.
    QStringList allowed{QStringLiteral("key"), QStringLiteral("label"), QStringLiteral("kind"),
                        QStringLiteral("required"), QStringLiteral("relations")};
    switch (field.kind) {
        case form::ExtraKind::Text:
        case form::ExtraKind::Name: allowed << QStringLiteral("max_length"); break;
        case form::ExtraKind::Number:
        case form::ExtraKind::Amount:
        case form::ExtraKind::Year: allowed << QStringLiteral("min") << QStringLiteral("max"); break;
        case form::ExtraKind::Choice: allowed << QStringLiteral("choices"); break;
        case form::ExtraKind::Date: break;
    }
    for (const QString& entry : object.keys()) {
        if (!allowed.contains(entry)) {
            *problem =
                field_where + QStringLiteral(": \"%1\" इस kind के लिए अज्ञात है (unknown entry for a %2 field)")
                                  .arg(entry, kind_name);
            return std::nullopt;
        }
    }

    if (object.contains(QStringLiteral("relations"))) {
        const QJsonValue relations = object.value(QStringLiteral("relations"));
        for (const QJsonValue& relation : relations.toArray()) {
            if (!relation.isString() || !form::relation_words().contains(relation.toString()) ||
                field.relations.contains(relation.toString())) {
                field.relations.clear();
                break;
            }
            field.relations << relation.toString();
        }
        if (!relations.isArray() || field.relations.isEmpty()) {
            *problem = field_where + QStringLiteral(
                                         ": \"relations\" में %1 में से अलग-अलग संबंध हों (relations must be "
                                         "distinct ones of these)")
                                         .arg(form::relation_words().join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }

    switch (field.kind) {
        case form::ExtraKind::Text:
        case form::ExtraKind::Name: {
            const auto length =
                whole_entry(object, QStringLiteral("max_length"), 1, form::kLongestTextLimit,
                            field.kind == form::ExtraKind::Name ? 60 : 100, field_where, problem);
            if (!length)
                return std::nullopt;
            field.max_length = static_cast<int>(*length);
            break;
        }
        case form::ExtraKind::Number:
        case form::ExtraKind::Amount:
        case form::ExtraKind::Year: {
            // A year is checked against the letter's own year besides.
            const bool year = field.kind == form::ExtraKind::Year;
            const qint64 highest = year ? 9999 : form::kLargestAmount;
            const auto low = whole_entry(object, QStringLiteral("min"), year ? 1000 : 0, highest,
                                         year ? 1900 : 0, field_where, problem);
            if (!low)
                return std::nullopt;
            const auto high = whole_entry(object, QStringLiteral("max"), year ? 1000 : 0, highest, highest,
                                          field_where, problem);
            if (!high)
                return std::nullopt;
            if (*low > *high) {
                *problem = field_where + QStringLiteral(": \"min\" \"max\" से बड़ा है (min above max)");
                return std::nullopt;
            }
            field.min = *low;
            field.max = *high;
            break;
        }
        case form::ExtraKind::Choice: {
            const QJsonValue choices = object.value(QStringLiteral("choices"));
            const QJsonArray list = choices.toArray();
            if (!choices.isArray() || list.isEmpty() || list.size() > kMaxChoices) {
                *problem =
                    field_where +
                    QStringLiteral(": \"choices\" में 1 से %1 विकल्प हों (1 to %1 choices)").arg(kMaxChoices);
                return std::nullopt;
            }
            for (const QJsonValue& choice : list) {
                const QString text = form::normalize_text(choice.toString());
                if (!choice.isString() || text.isEmpty() || !form::within_letters(text, kMaxChoiceLength) ||
                    field.choices.contains(text)) {
                    *problem = field_where + QStringLiteral(
                                                 ": हर विकल्प अलग, खाली नहीं और %1 अक्षर तक का text हो "
                                                 "(choices must be distinct, non-empty texts)")
                                                 .arg(kMaxChoiceLength);
                    return std::nullopt;
                }
                field.choices << text;
            }
            break;
        }
        case form::ExtraKind::Date: break;
    }
    return field;
}

// One tag of a template: its sigil ('#', '^', '/', '!', '>', '=', '&', '{' or 0 for a plain
// variable) and its name.
struct Tag {
    QChar sigil;
    QString name;
};

// The template's tags with the standard delimiters; nullopt when one is not closed.
std::optional<std::vector<Tag>> template_tags(const QString& page)
{
    std::vector<Tag> tags;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = page.indexOf(QStringLiteral("{{"), at);
        if (open < 0)
            return tags;
        const bool triple = page.mid(open, 3) == QStringLiteral("{{{");
        const QString closing = triple ? QStringLiteral("}}}") : QStringLiteral("}}");
        const qsizetype start = open + (triple ? 3 : 2);
        const qsizetype close = page.indexOf(closing, start);
        if (close < 0)
            return std::nullopt;
        QString inner = page.mid(start, close - start).trimmed();
        Tag tag;
        if (triple) {
            tag.sigil = u'{';
        } else if (!inner.isEmpty() && QStringLiteral("#^/!>=&").contains(inner.front())) {
            tag.sigil = inner.front();
            inner = inner.mid(1).trimmed();
        }
        tag.name = inner;
        tags.push_back(tag);
        at = close + closing.size();
    }
}

QByteArray read_limited(const QString& path, qint64 limit, QString* problem)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 नहीं खुली (cannot be read): %2")
                       .arg(QFileInfo(path).fileName(),
                            QFileInfo(path).isFile() ? file.errorString() : QStringLiteral("no such file"));
        return {};
    }
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        *problem = QStringLiteral("%1 बहुत बड़ी है (larger than %2 KB)")
                       .arg(QFileInfo(path).fileName())
                       .arg(limit / 1024);
        return {};
    }
    return bytes;
}

}  // namespace

std::optional<Description> parse_description(const QByteArray& bytes, QString* problem)
{
    QString ignored;
    QString& why = problem != nullptr ? *problem : ignored;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull() || !document.isObject()) {
        why = QStringLiteral("letter.json JSON object नहीं है (not a JSON object): ") +
              (document.isNull() ? error.errorString() : QStringLiteral("not an object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    for (const QString& entry : object.keys()) {
        if (entry != QStringLiteral("title") && entry != QStringLiteral("fields")) {
            why = QStringLiteral("\"%1\" अज्ञात है; केवल \"title\" और \"fields\" (unknown entry)").arg(entry);
            return std::nullopt;
        }
    }
    Description description;
    description.title = form::normalize_text(object.value(QStringLiteral("title")).toString());
    if (!object.value(QStringLiteral("title")).isString() || description.title.isEmpty() ||
        !form::within_letters(description.title, kMaxTitleLength)) {
        why = QStringLiteral("\"title\" (शीर्षक) 1 से %1 अक्षर का text होना चाहिए (title missing or too long)")
                  .arg(kMaxTitleLength);
        return std::nullopt;
    }
    const QJsonValue fields = object.value(QStringLiteral("fields"));
    if (!fields.isUndefined() && !fields.isArray()) {
        why = QStringLiteral("\"fields\" एक सूची (array) होनी चाहिए (fields must be an array)");
        return std::nullopt;
    }
    const QJsonArray list = fields.toArray();
    if (list.size() > kMaxExtraFields) {
        why = QStringLiteral("अधिकतम %1 फ़ील्ड हो सकते हैं (at most %1 fields)").arg(kMaxExtraFields);
        return std::nullopt;
    }
    QSet<QString> keys;
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto field = parse_field(list[i], static_cast<int>(i), &why);
        if (!field)
            return std::nullopt;
        if (keys.contains(field->key)) {
            why =
                QStringLiteral("fields[%1]: \"key\" \"%2\" दो बार है (duplicate key)").arg(i).arg(field->key);
            return std::nullopt;
        }
        keys.insert(field->key);
        description.fields.push_back(std::move(*field));
    }
    return description;
}

std::optional<QString> template_problem(const QByteArray& page_bytes, const Description& description)
{
    const QString page = QString::fromUtf8(page_bytes);
    if (page.toUtf8() != page_bytes)
        return QStringLiteral("template.html UTF-8 में नहीं है (not UTF-8)");
    const auto tags = template_tags(page);
    if (!tags)
        return QStringLiteral("template.html में कोई {{ बंद नहीं हुआ (a tag is not closed)");

    QSet<QString> known{kSignature, form::kRelativeKey};
    for (const QString& section : form::kGrammarSections) known.insert(section);
    for (const form::CustomerField& f : form::kCustomerFields) known.insert(QLatin1String(f.key));
    for (const form::ExtraField& field : description.fields) {
        known.insert(field.key);
        if (field.kind == form::ExtraKind::Amount)
            known.insert(field.key + kWordsSuffix);
        if (field.kind == form::ExtraKind::Number)
            known.insert(field.key + form::kOneSuffix);
    }

    QSet<QString> written;  // names put on the page as values
    std::vector<QString> open_sections;
    for (const Tag& tag : *tags) {
        const QString shown = QStringLiteral("{{") + (tag.sigil.isNull() ? QString() : QString(tag.sigil)) +
                              tag.name + QStringLiteral("}}");
        if (tag.sigil == u'!')
            continue;
        if (tag.sigil == u'>')
            return QStringLiteral("%1: partial नहीं चलते (partials are not allowed)").arg(shown);
        if (tag.sigil == u'=')
            return QStringLiteral("%1: delimiter बदलना नहीं चलता (changing delimiters is not allowed)")
                .arg(shown);
        if (!known.contains(tag.name))
            return QStringLiteral("%1: यह नाम इस पत्र में नहीं है (unknown variable \"%2\")").arg(shown, tag.name);
        if ((tag.sigil == u'{' || tag.sigil == u'&') && tag.name != kSignature)
            return QStringLiteral(
                       "%1: केवल हस्ताक्षर बिना escape के लिखा जा सकता है (only sign_base64 may be "
                       "unescaped)")
                .arg(shown);
        if (tag.sigil.isNull() && tag.name == kSignature)
            return QStringLiteral("%1: हस्ताक्षर {{{sign_base64}}} से लिखें (write the signature unescaped)")
                .arg(shown);
        if (tag.sigil.isNull() && form::kGrammarSections.contains(tag.name))
            return QStringLiteral("%1: यह section है, {{#%2}}…{{/%2}} से लिखें (a section, not a value)")
                .arg(shown, tag.name);
        if (tag.sigil == u'#' || tag.sigil == u'^') {
            open_sections.push_back(tag.name);
        } else if (tag.sigil == u'/') {
            if (open_sections.empty() || open_sections.back() != tag.name)
                return QStringLiteral("%1: यह section खुला नहीं था (section not opened)").arg(shown);
            open_sections.pop_back();
        } else {
            // An amount counts as written in digits or in words, the relative by name either way.
            QString name = tag.name;
            // No field's key ends so, so a known name that does is an amount's words.
            if (name.endsWith(kWordsSuffix))
                name.chop(kWordsSuffix.size());
            if (name == form::kRelativeKey)
                name = QLatin1String(form::customer_field(form::Field::FatherOrHusbandName).key);
            written.insert(name);
        }
    }
    if (!open_sections.empty())
        return QStringLiteral("{{#%1}}: यह section बंद नहीं हुआ (section not closed)").arg(open_sections.back());
    if (auto problem = page_problem(page))
        return problem;
    QStringList missing;
    // In the form's order, then the fields', so the message is the same every time.
    for (const form::CustomerField& f : form::kCustomerFields)
        if (!f.optional && !written.contains(QLatin1String(f.key)))
            missing << QLatin1String(f.key);
    if (!written.contains(kSignature))
        missing << kSignature;
    for (const form::ExtraField& field : description.fields)
        if (field.required && !written.contains(field.key))
            missing << field.key;
    if (!missing.isEmpty())
        return QStringLiteral("template.html में ये नहीं लिखे गए (required values not used): ") +
               missing.join(QStringLiteral(", "));
    return std::nullopt;
}

bool is_kind_id(const QString& id)
{
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9_-]{0,39}$"));
    return form.match(id).hasMatch();
}

LetterKind read_kind(const QString& id, const QString& folder)
{
    LetterKind kind;
    kind.id = id;
    kind.title = id;
    const QDir dir(folder);
    kind.template_path = dir.filePath(kTemplateFile);
    if (!is_kind_id(id)) {
        kind.problem = QStringLiteral(
                           "फ़ोल्डर का नाम \"%1\" पत्र का नाम नहीं हो सकता (a kind's folder name is a-z, "
                           "0-9, _ and -, starting with a letter)")
                           .arg(id);
        return kind;
    }
    QString problem;
    const QByteArray description_bytes =
        read_limited(dir.filePath(kDescriptionFile), kMaxDescriptionBytes, &problem);
    if (!problem.isEmpty()) {
        kind.problem = problem;
        return kind;
    }
    const auto description = parse_description(description_bytes, &problem);
    if (!description) {
        kind.problem = problem;
        return kind;
    }
    kind.title = description->title;
    kind.fields = description->fields;
    const QByteArray page = read_limited(kind.template_path, kMaxTemplateBytes, &problem);
    if (!problem.isEmpty()) {
        kind.problem = problem;
        return kind;
    }
    if (const auto wrong = template_problem(page, *description))
        kind.problem = *wrong;
    return kind;
}

LetterKind general_kind(const QString& template_path, const QString& title)
{
    LetterKind kind;
    kind.id = kGeneralKind;
    kind.title = title;
    kind.template_path = template_path;
    // An operator may edit this template too: its page obeys the same rules. A missing one is told
    // when a letter is made, as "Template missing".
    QString unreadable;
    const QByteArray page = read_limited(template_path, kMaxTemplateBytes, &unreadable);
    if (unreadable.isEmpty()) {
        if (auto problem = page_problem(QString::fromUtf8(page)))
            kind.problem = *problem;
    }
    return kind;
}

std::vector<LetterKind> list_kinds(const KindFolders& folders)
{
    std::vector<LetterKind> kinds{general_kind(folders.general_template, folders.general_title)};
    const auto add_from = [&kinds](const QString& folder, bool from_operator) {
        if (folder.isEmpty())
            return;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            LetterKind kind = read_kind(name, dir.filePath(name));
            kind.from_operator = from_operator;
            const auto same = std::find_if(kinds.begin(), kinds.end(),
                                           [&](const LetterKind& k) { return k.id == kind.id; });
            if (same != kinds.end())
                *same = std::move(kind);
            else
                kinds.push_back(std::move(kind));
        }
    };
    add_from(folders.shipped, false);
    add_from(folders.operator_kinds, true);
    std::stable_sort(kinds.begin() + 1, kinds.end(),
                     [](const LetterKind& a, const LetterKind& b) { return a.id < b.id; });
    // The general one may itself be replaced, and then sorts first all the same.
    const auto general =
        std::find_if(kinds.begin(), kinds.end(), [](const LetterKind& k) { return k.id == kGeneralKind; });
    std::rotate(kinds.begin(), general, general + 1);
    return kinds;
}

const LetterKind* find_kind(const std::vector<LetterKind>& kinds, const QString& id)
{
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const LetterKind& k) { return k.id == id; });
    return found == kinds.end() ? nullptr : &*found;
}

form::ExtraValues longest_values(const std::vector<form::ExtraField>& fields, const QString& date_format,
                                 const QDateTime& now)
{
    // Wide, dense words, as a long village and tehsil name would be.
    const QString words = QStringLiteral("क्षेत्रपाल मुहम्मदाबाद गोहना श्रीनगर खैराबाद ");
    form::ExtraValues values;
    for (const form::ExtraField& field : fields) {
        QString text;
        switch (field.kind) {
            case form::ExtraKind::Text:
            case form::ExtraKind::Name: {
                // As many letters as the field takes, each with its marks.
                while (form::letter_count(text) < field.max_length) text += words;
                QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
                qsizetype end = 0;
                for (int letter = 0; letter < field.max_length; ++letter) end = clusters.toNextBoundary();
                text = text.left(end);
                // No blank at the end, which normalising would drop.
                if (text.endsWith(u' '))
                    text.back() = u'म';
                break;
            }
            case form::ExtraKind::Number: text = QString::number(field.max); break;
            case form::ExtraKind::Year:
                text = QString::number(
                    std::max<qint64>(field.min, std::min<qint64>(field.max, now.date().year())));
                break;
            case form::ExtraKind::Amount: text = form::indian_grouping(field.max); break;
            case form::ExtraKind::Date: text = form::format_date(date_format, now).value_or(QString()); break;
            case form::ExtraKind::Choice:
                text =
                    *std::max_element(field.choices.begin(), field.choices.end(),
                                      [](const QString& a, const QString& b) { return a.size() < b.size(); });
                break;
        }
        values.insert(field.key, text);
    }
    return values;
}

form::Customer longest_customer()
{
    return {QStringLiteral("श्रीमती राजकुमारी विश्वकर्मा चौरसिया"),
            QStringLiteral("स्वर्गीय श्री रामप्रकाश नारायण विश्वकर्मा"),
            QStringLiteral("108"),
            QStringLiteral("कृषि एवं पशुपालन तथा दुग्ध व्यवसाय"),
            QStringLiteral("मकान संख्या 1234, मोहल्ला पुरानी बाज़ार, ग्राम क्षेत्रपाल, पोस्ट मुहम्मदाबाद गोहना, तहसील "
                           "सदर, ज़िला प्रयागराज"),
            QStringLiteral("मुहम्मदाबाद गोहना, प्रयागराज"),
            QStringLiteral("28-12-2026")};
}

}  // namespace tulvex::letters
