#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The element each typed value is written in, so the browser's layout can show where it is drawn
// and how: <tulvex-value data-field="KEY">the value</tulvex-value>. Unstyled, it draws nothing of
// its own. A template may not write it.
inline const QString kValueElement = QStringLiteral("tulvex-value");
inline const QString kValueKeyAttribute = QStringLiteral("data-field");

// A value as the page shows it: its key and its text, once for every place it is written.
struct ShownValue {
    QString key;
    QString text;
};

// A page filled: its text, and the values it shows, in the order they are written.
struct FilledPage {
    QString html;
    std::vector<ShownValue> shown;
};

// A page template read from a folder by its file name.
class PageTemplate {
public:
    // Reads and parses `file_name` inside `folder`. On failure `error` holds the reason and the
    // template is not usable.
    static std::optional<PageTemplate> load(const QString& folder, const QString& file_name, QString* error);
    // The same from the template's bytes, as they were read (and checked) once.
    static std::optional<PageTemplate> parse(const QByteArray& bytes, QString* error);

    // The page. The customer's fields are HTML-escaped, so typed "&" or "<" show as typed, and each
    // is written in its kValueElement; the signature's data URI goes in as it is. The names go
    // without their honorifics, the relative also as "relative" with one in the right order, and
    // the relation's word and grammar sections (form::kGrammarSections) come from the customer's
    // relation and relative (form::grammar_sections). The customer is expected as the letter writes
    // it (form::letter_customer). Throws std::runtime_error on a rendering error.
    FilledPage fill(const RenderContext& context) const;
    QString render(const RenderContext& context) const { return fill(context).html; }

    // The page with every one of `names` set to `sample` (the signature to a data: picture; a
    // section over it open), or with none of them set (every section closed but the inverted ones):
    // what a check reads, whatever filling a letter later gives it.
    QString fill_sample(const QStringList& names, const QString& sample, bool set) const;

private:
    explicit PageTemplate(std::string text) : text_(std::move(text)) {}
    FilledPage fill_values(const std::vector<std::pair<QString, QString>>& values,
                           const QStringList& sections, const std::optional<QString>& signature) const;
    std::string text_;
};

}  // namespace tulvex::render
