#include "form/relation.h"

#include "form/text.h"

namespace tulvex::form {

std::optional<Relation> relation_from(const QString& word)
{
    const QString text = normalize_text(word);
    if (text.isEmpty())
        return Relation::Unstated;
    if (text == kSon)
        return Relation::Son;
    if (text == kDaughter)
        return Relation::Daughter;
    if (text == kWife)
        return Relation::Wife;
    return std::nullopt;
}

QStringList grammar_sections(Relation relation)
{
    switch (relation) {
        case Relation::Son: return {QStringLiteral("son"), QStringLiteral("child"), QStringLiteral("man")};
        case Relation::Daughter:
            return {QStringLiteral("daughter"), QStringLiteral("child"), QStringLiteral("woman")};
        case Relation::Wife: return {QStringLiteral("wife"), QStringLiteral("woman")};
        case Relation::Unstated: break;
    }
    return {QStringLiteral("either")};
}

QString relation_word(Relation relation)
{
    switch (relation) {
        case Relation::Son: return kSon;
        case Relation::Daughter: return kDaughter;
        case Relation::Wife: return kWife;
        case Relation::Unstated: break;
    }
    return {};
}

}  // namespace tulvex::form
