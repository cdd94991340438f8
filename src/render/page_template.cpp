#include "render/page_template.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <kainjow/mustache.hpp>

#include "form/names.h"
#include "form/relation.h"

#include <stdexcept>

namespace tulvex::render {

namespace {

// The engine would render a value named by a partial tag ({{>place}}) as template text, so typed
// text could rewrite the page or recurse without end. Values are data only: partials find nothing.
class DataOnlyContext final : public kainjow::mustache::context<std::string> {
public:
    using kainjow::mustache::context<std::string>::context;
    const kainjow::mustache::basic_data<std::string>* get_partial(const std::string&) const override
    {
        return nullptr;
    }
};

}  // namespace

std::optional<PageTemplate> PageTemplate::load(const QString& folder, const QString& file_name,
                                               QString* error)
{
    QFile file(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(file_name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(file_name, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

std::optional<PageTemplate> PageTemplate::parse(const QByteArray& bytes, QString* error)
{
    std::string text = bytes.toStdString();
    kainjow::mustache::mustache parsed(text);
    if (!parsed.is_valid()) {
        if (error != nullptr)
            *error = QString::fromStdString(parsed.error_message());
        return std::nullopt;
    }
    return PageTemplate(std::move(text));
}

FilledPage PageTemplate::fill(const RenderContext& context) const
{
    std::vector<std::pair<QString, QString>> values;
    const form::Customer& customer = context.customer;
    for (const form::CustomerField& field : form::kCustomerFields) {
        if (field.field != form::Field::Relation)
            values.emplace_back(QLatin1String(field.key), customer.*field.member);
    }
    // One honorific, where the letter wants it: none before the declarant's own name, "श्री"
    // before the relative's, after "स्व.".
    for (auto& [key, text] : values) {
        if (key == QLatin1String(form::customer_field(form::Field::Name).key))
            text = form::bare_name(customer.name);
        else if (key == QLatin1String(form::customer_field(form::Field::FatherOrHusbandName).key))
            text = form::bare_name(customer.father_or_husband_name);
    }
    values.emplace_back(form::kRelativeKey, form::relative_name(customer.father_or_husband_name));
    const form::Relation relation = form::relation_from(customer.relation).value_or(form::Relation::Unstated);
    if (relation != form::Relation::Unstated)
        values.emplace_back(QStringLiteral("relation"), form::relation_word(relation));
    // The kind's check keeps these names apart from the customer's and the signature's. An empty
    // one is left out, so a section over an optional field stays closed.
    for (const auto& [key, text] : context.extra) {
        if (!text.isEmpty())
            values.emplace_back(key, text);
    }
    return fill_values(values, form::grammar_sections(customer), context.sign_base64);
}

QString PageTemplate::fill_sample(const QStringList& names, const QString& sample, bool set) const
{
    std::vector<std::pair<QString, QString>> values;
    std::optional<QString> signature;
    if (set) {
        for (const QString& name : names) {
            if (name == QStringLiteral("sign_base64"))
                signature = QStringLiteral("data:image/png;base64,AA==");
            else
                values.emplace_back(name, sample);
        }
    }
    return fill_values(values, {}, signature).html;
}

FilledPage PageTemplate::fill_values(const std::vector<std::pair<QString, QString>>& values,
                                     const QStringList& sections,
                                     const std::optional<QString>& signature) const
{
    kainjow::mustache::mustache page(text_);
    kainjow::mustache::data data;
    // Each value goes in as a token only the escape below knows: so it writes the value, escaped,
    // in its element, and knows which value it wrote where. Written unescaped ({{{…}}}, which the
    // kind check refuses) a value shows as its token, never as page text.
    std::vector<const std::pair<QString, QString>*> by_token;
    for (const auto& value : values) {
        // An empty value shows nothing, and stays set as it always was.
        if (value.second.isEmpty()) {
            data.set(value.first.toStdString(), std::string());
            continue;
        }
        // Built in place: GCC 12's optimiser warns of an overlap in operator+ here (-Wrestrict).
        std::string token = std::to_string(by_token.size());
        token.insert(token.begin(), '\x01');
        token.push_back('\x02');
        by_token.push_back(&value);
        data.set(value.first.toStdString(), token);
    }
    for (const QString& section : sections) data.set(section.toStdString(), true);
    // Left out when there is none: an empty text would still count as set in a section.
    if (signature)
        data.set("sign_base64", signature->toStdString());
    FilledPage filled;
    // Escaped as HTML, and a typed "http-equiv" written with a character reference: it reads the
    // same in the letter, and sealed_page then finds the name only where the template wrote it.
    page.set_custom_escape([&by_token, &filled](const std::string& token) {
        static const QRegularExpression order(QStringLiteral("(http)-(equiv)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const bool ours = token.size() > 2 && token.front() == '\x01' && token.back() == '\x02';
        const std::size_t index = ours ? std::stoul(token.substr(1, token.size() - 2)) : by_token.size();
        if (index >= by_token.size())
            return kainjow::mustache::html_escape(token);
        const auto& [key, text] = *by_token[index];
        filled.shown.push_back({key, text});
        QString escaped = QString::fromStdString(kainjow::mustache::html_escape(text.toStdString()));
        escaped.replace(order, QStringLiteral("\\1&#45;\\2"));
        const QString element =
            QStringLiteral("<%1 %2=\"%3\">").arg(kValueElement, kValueKeyAttribute, key.toHtmlEscaped()) +
            escaped + QStringLiteral("</%1>").arg(kValueElement);
        return element.toStdString();
    });
    DataOnlyContext context_values(&data);
    const std::string html = page.render(context_values);
    if (!page.is_valid())
        throw std::runtime_error(page.error_message());
    filled.html = QString::fromStdString(html);
    return filled;
}

}  // namespace tulvex::render
