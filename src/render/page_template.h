#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "form/customer.h"

namespace tulvex::render {

// What the declaration page is filled with: the customer, under the field keys, and the signature.
struct RenderContext {
    form::Customer customer;
    std::optional<QString> sign_base64;  // a data URI, or none: the page then shows no signature
    // A letter kind's own values by name (form::letter_values), escaped like the customer's.
    std::vector<std::pair<QString, QString>> extra;
};

// A page template read from a folder by its file name.
class PageTemplate {
public:
    // Reads and parses `file_name` inside `folder`. On failure `error` holds the reason and the
    // template is not usable.
    static std::optional<PageTemplate> load(const QString& folder, const QString& file_name, QString* error);

    // The page text. The customer's fields are HTML-escaped, so typed "&" or "<" show as typed;
    // the signature's data URI goes in as it is. The names go without their honorifics, the
    // relative also as "relative" with one in the right order, and the relation's word and
    // grammar sections (form::kGrammarSections) come from the customer's relation and relative
    // (form::grammar_sections). The customer is expected as the letter writes it
    // (form::letter_customer). Throws std::runtime_error on a rendering error.
    QString render(const RenderContext& context) const;

private:
    explicit PageTemplate(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace tulvex::render
