#include "letters/template_check.h"

#include <QSet>
#include <QString>

#include <exception>
#include <vector>

#include "form/customer.h"
#include "form/relation.h"
#include "letters/html_scan.h"
#include "letters/page_rules.h"
#include "render/page_template.h"

namespace tulvex::letters {

namespace {

const QString kSignature = QStringLiteral("sign_base64");
const QString kTemplateName = QStringLiteral("template.html");
using form::kWordsSuffix;

// One tag of a template: its sigil ('#', '^', '/', '!', '>', '=', '&', '{' or 0 for a plain
// variable), its name and where it is written.
struct Tag {
    QChar sigil;
    QString name;
    qsizetype begin = 0;
    qsizetype end = 0;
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
        tag.begin = open;
        tag.end = close + closing.size();
        tags.push_back(tag);
        at = tag.end;
    }
}

QString shown_tag(const Tag& tag)
{
    return QStringLiteral("{{") + (tag.sigil.isNull() ? QString() : QString(tag.sigil)) + tag.name +
           QStringLiteral("}}");
}

// Why a tag stands where the filled page would be other markup than the template's: anywhere but
// between elements, a value could become part of a tag, an attribute or a style, and a tag that
// disappears when filled (a comment, a section left closed) could join two halves of one. The
// signature alone goes into a picture's address, as all of it.
std::optional<QString> placement_problem(const Tag& tag, const html::Placement& placed)
{
    using State = html::Placement::State;
    const QString shown = shown_tag(tag);
    if (tag.name == kSignature && (tag.sigil == u'{' || tag.sigil == u'&') &&
        placed.state == State::AttributeValue) {
        if (placed.tag == QStringLiteral("img") && placed.attribute == QStringLiteral("src") &&
            placed.whole_value)
            return std::nullopt;
        return QStringLiteral("%1: the signature goes only into <img src=\"{{{sign_base64}}}\">").arg(shown);
    }
    switch (placed.state) {
        case State::Text:
            if (placed.after_lt)
                return QStringLiteral("%1 right after \"<\": filled, it could make a tag").arg(shown);
            return std::nullopt;
        case State::Markup:
            return QStringLiteral(
                       "%1 inside the tag <%2>: a tag of the page may not be split or made by the "
                       "template's tags")
                .arg(shown, placed.tag);
        case State::AttributeValue:
            return QStringLiteral(
                       "%1 inside the attribute %2 of <%3>: typed values go in the letter's text, "
                       "never into a tag")
                .arg(shown, placed.attribute, placed.tag);
        case State::Comment: return QStringLiteral("%1 inside an HTML comment or doctype").arg(shown);
        case State::RawText:
            return QStringLiteral("%1 inside a style, title or other text the browser reads as it is")
                .arg(shown);
    }
    return std::nullopt;
}

// Why the page the browser reads from this template, filled in any way, is other than a document
// of the template's own markup with the values as text (page_rules.h).
std::optional<Problem> reading_problem(const QString& page, const QByteArray& page_bytes,
                                       const std::vector<Tag>& tags, const QString& file_name)
{
    const QString where = file_name + QStringLiteral(": ");
    const auto wrong = [&where](const QString& why) {
        return std::optional<Problem>(Problem{KindFault::Template, where + why});
    };
    // The page as the browser reads it, the template's tags taken out: each must stand where
    // whatever fills it stays text.
    std::vector<html::Opaque> opaque;
    opaque.reserve(tags.size());
    for (const Tag& tag : tags) opaque.push_back({tag.begin, tag.end});
    const html::Scan read = html::scan(page, opaque);
    for (std::size_t i = 0; i < tags.size() && i < read.placements.size(); ++i)
        if (auto problem = placement_problem(tags[i], read.placements[i]))
            return Problem{KindFault::Page, where + *problem};
    for (const html::Token& token : read.tokens) {
        if ((token.kind == html::Token::Kind::StartTag || token.kind == html::Token::Kind::EndTag) &&
            token.name == render::kValueElement)
            return Problem{KindFault::Page,
                           where + QStringLiteral("<%1> is the program's own element").arg(token.name)};
    }
    if (auto problem = tokens_problem(page, read.tokens))
        return Problem{KindFault::Page, where + *problem};
    // And filled: every name set, and none, so every section is read open and closed.
    QString parse_error;
    const auto engine = render::PageTemplate::parse(page_bytes, &parse_error);
    if (!engine)
        return wrong(parse_error);
    QSet<QString> used;
    for (const Tag& tag : tags)
        if (tag.sigil != u'!')
            used.insert(tag.name);
    const QStringList names(used.begin(), used.end());
    for (const bool set : {true, false}) {
        QString filled;
        try {
            filled = engine->fill_sample(names, QStringLiteral("x"), set);
        } catch (const std::exception& e) {
            return wrong(QString::fromUtf8(e.what()));
        }
        if (auto problem = page_problem(filled))
            return Problem{KindFault::Page, file_name + QStringLiteral(", filled: ") + *problem};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Problem> template_problem(const QByteArray& page_bytes, const Description& description)
{
    const auto wrong = [](const QString& why) {
        return std::optional<Problem>(Problem{KindFault::Template, QStringLiteral("template.html: ") + why});
    };
    const QString page = QString::fromUtf8(page_bytes);
    if (page.toUtf8() != page_bytes)
        return wrong(QStringLiteral("not UTF-8"));
    const auto tags = template_tags(page);
    if (!tags)
        return wrong(QStringLiteral("a tag is not closed"));

    QSet<QString> known{kSignature, form::kRelativeKey};
    for (const QString& section : form::kGrammarSections) known.insert(section);
    for (const form::CustomerField& f : form::kCustomerFields) known.insert(QLatin1String(f.key));
    for (const form::ExtraField& field : description.fields) {
        known.insert(field.key);
        if (field.kind == form::ExtraKind::Amount)
            known.insert(field.key + kWordsSuffix);
        if (field.kind == form::ExtraKind::Number)
            known.insert(field.key + form::kOneSuffix);
        if (field.kind == form::ExtraKind::Name)
            known.insert(field.key + form::kLateSuffix);
    }

    QSet<QString> written;  // names put on the page as values
    std::vector<QString> open_sections;
    for (const Tag& tag : *tags) {
        const QString shown = shown_tag(tag);
        if (tag.sigil == u'!')
            continue;
        if (tag.sigil == u'>')
            return wrong(QStringLiteral("%1: partials are not allowed").arg(shown));
        if (tag.sigil == u'=')
            return wrong(QStringLiteral("%1: changing delimiters is not allowed").arg(shown));
        if (!known.contains(tag.name))
            return wrong(QStringLiteral("%1: unknown variable \"%2\"").arg(shown, tag.name));
        if ((tag.sigil == u'{' || tag.sigil == u'&') && tag.name != kSignature)
            return wrong(QStringLiteral("%1: only sign_base64 may be unescaped").arg(shown));
        if (tag.sigil.isNull() && tag.name == kSignature)
            return wrong(QStringLiteral("%1: write the signature unescaped, {{{sign_base64}}}").arg(shown));
        if (tag.sigil.isNull() && form::kGrammarSections.contains(tag.name))
            return wrong(
                QStringLiteral("%1: a section, not a value; write {{#%2}}…{{/%2}}").arg(shown, tag.name));
        if (tag.sigil == u'#' || tag.sigil == u'^') {
            open_sections.push_back(tag.name);
        } else if (tag.sigil == u'/') {
            if (open_sections.empty() || open_sections.back() != tag.name)
                return wrong(QStringLiteral("%1: section not opened").arg(shown));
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
        return wrong(QStringLiteral("{{#%1}}: section not closed").arg(open_sections.back()));

    if (auto problem = reading_problem(page, page_bytes, *tags, kTemplateName))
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
        return wrong(QStringLiteral("required values not used: ") + missing.join(QStringLiteral(", ")));
    return std::nullopt;
}

std::optional<Problem> page_reading_problem(const QByteArray& page_bytes, const QString& file_name)
{
    const QString page = QString::fromUtf8(page_bytes);
    if (page.toUtf8() != page_bytes)
        return Problem{KindFault::Template, file_name + QStringLiteral(": not UTF-8")};
    const auto tags = template_tags(page);
    if (!tags)
        return Problem{KindFault::Template, file_name + QStringLiteral(": a tag is not closed")};
    return reading_problem(page, page_bytes, *tags, file_name);
}

}  // namespace tulvex::letters
