#include "letters/template_check.h"

#include <QSet>
#include <QString>

#include <vector>

#include "form/customer.h"
#include "form/relation.h"
#include "letters/page_rules.h"

namespace tulvex::letters {

namespace {

const QString kSignature = QStringLiteral("sign_base64");
using form::kWordsSuffix;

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
        const QString shown = QStringLiteral("{{") + (tag.sigil.isNull() ? QString() : QString(tag.sigil)) +
                              tag.name + QStringLiteral("}}");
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
    if (auto problem = page_problem(page))
        return Problem{KindFault::Page, QStringLiteral("template.html: ") + *problem};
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

}  // namespace tulvex::letters
