/*
 * Turns relation words into Relation values and back, and chooses the template sections that hold
 * for them. For a customer the typed word becomes a relation, the relation its sections, and the
 * relative's name may add one more.
 */
#include "form/relation.h"

#include "form/letter_words.h"
#include "form/names.h"
#include "form/text.h"

namespace tulvex::form {

QStringList relation_words()
{
    return {letter_words::son(), letter_words::daughter(), letter_words::wife()};
}

// Empty and unknown stay apart: validate_form accepts Unstated but refuses nullopt.
std::optional<Relation> relation_from(const QString& word)
{
    const QString text = normalize_text(word);
    if (text.isEmpty())
        return Relation::Unstated;
    if (text == letter_words::son())
        return Relation::Son;
    if (text == letter_words::daughter())
        return Relation::Daughter;
    if (text == letter_words::wife())
        return Relation::Wife;
    return std::nullopt;
}

QStringList grammar_sections(Relation relation)
{
    switch (relation) {
        case Relation::Son: return {QStringLiteral("son"), QStringLiteral("child"), QStringLiteral("man")};
        case Relation::Daughter:
            return {QStringLiteral("daughter"), QStringLiteral("child"), QStringLiteral("woman")};
        // No "child" here, unlike a son or a daughter.
        case Relation::Wife: return {QStringLiteral("wife"), QStringLiteral("woman")};
        case Relation::Unstated: break;
    }
    return {QStringLiteral("either")};
}

QStringList grammar_sections(const Customer& customer)
{
    // An unknown word is treated like none and gives "either", so a template still gets a wording.
    QStringList sections = grammar_sections(relation_from(customer.relation).value_or(Relation::Unstated));
    // Independent of the relation: "either" can be joined by "relative_late".
    if (is_late(customer.father_or_husband_name))
        sections << kRelativeKey + kLateSuffix;
    return sections;
}

QString relation_word(Relation relation)
{
    switch (relation) {
        case Relation::Son: return letter_words::son();
        case Relation::Daughter: return letter_words::daughter();
        case Relation::Wife: return letter_words::wife();
        case Relation::Unstated: break;
    }
    return {};
}

}  // namespace tulvex::form
