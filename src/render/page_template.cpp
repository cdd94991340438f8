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
    std::string text = file.readAll().toStdString();
    kainjow::mustache::mustache parsed(text);
    if (!parsed.is_valid()) {
        if (error != nullptr)
            *error = QString::fromStdString(parsed.error_message());
        return std::nullopt;
    }
    return PageTemplate(std::move(text));
}

QString PageTemplate::render(const RenderContext& context) const
{
    kainjow::mustache::mustache page(text_);
    kainjow::mustache::data values;
    const form::Customer& customer = context.customer;
    for (const form::CustomerField& field : form::kCustomerFields) {
        if (field.field != form::Field::Relation)
            values.set(field.key, (customer.*field.member).toStdString());
    }
    // One honorific, where the letter wants it: none before the declarant's own name, "श्री"
    // before the relative's, after "स्व.".
    values.set("name", form::bare_name(customer.name).toStdString());
    values.set("father_or_husband_name", form::bare_name(customer.father_or_husband_name).toStdString());
    values.set(form::kRelativeKey.toStdString(),
               form::relative_name(customer.father_or_husband_name).toStdString());
    const form::Relation relation = form::relation_from(customer.relation).value_or(form::Relation::Unstated);
    if (relation != form::Relation::Unstated)
        values.set("relation", form::relation_word(relation).toStdString());
    for (const QString& section : form::grammar_sections(customer)) values.set(section.toStdString(), true);
    // The kind's check keeps these names apart from the customer's and the signature's. An empty
    // one is left out, so a section over an optional field stays closed.
    for (const auto& [key, text] : context.extra) {
        if (!text.isEmpty())
            values.set(key.toStdString(), text.toStdString());
    }
    // Left out when there is none: an empty text would still count as set in a section.
    if (context.sign_base64)
        values.set("sign_base64", context.sign_base64->toStdString());
    // Escaped as HTML, and a typed "http-equiv" written with a character reference: it reads the
    // same in the letter, and sealed_page then finds the name only where the template wrote it.
    page.set_custom_escape([](const std::string& text) {
        static const QRegularExpression order(QStringLiteral("(http)-(equiv)"),
                                              QRegularExpression::CaseInsensitiveOption);
        QString escaped = QString::fromStdString(kainjow::mustache::html_escape(text));
        escaped.replace(order, QStringLiteral("\\1&#45;\\2"));
        return escaped.toStdString();
    });
    DataOnlyContext context_values(&values);
    const std::string html = page.render(context_values);
    if (!page.is_valid())
        throw std::runtime_error(page.error_message());
    return QString::fromStdString(html);
}

}  // namespace tulvex::render
