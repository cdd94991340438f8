#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tulvex::form {

// How the declarant is related to the person the form names beside: the letter is written in
// that person's grammar (करता or करती, होऊँगा or होऊँगी), and names her father where a wife's
// caste comes from him. Unstated keeps the letter's wording for both (every older job).
enum class Relation { Unstated, Son, Daughter, Wife };

// The words the form offers, the letter writes and a job gives as "relation": पुत्र, पुत्री, पत्नी.
QStringList relation_words();

// What a letter's template gets to write this person's grammar, beyond the customer's fields:
// "relative", the relative's name with its honorific (form::relative_name), and sections that
// hold for the relation: "son", "daughter", "wife", "child" (son or daughter), "man" (son),
// "woman" (daughter or wife) and "either" (no relation chosen: the letter's wording for both).
inline const QString kRelativeKey = QStringLiteral("relative");
inline const QStringList kGrammarSections{
    QStringLiteral("son"), QStringLiteral("daughter"), QStringLiteral("wife"),  QStringLiteral("child"),
    QStringLiteral("man"), QStringLiteral("woman"),    QStringLiteral("either")};
// The sections of kGrammarSections that hold for `relation`.
QStringList grammar_sections(Relation relation);

// The relation a word names: empty for Unstated, nullopt for any other word.
std::optional<Relation> relation_from(const QString& word);
QString relation_word(Relation relation);

inline bool is_woman(Relation relation)
{
    return relation == Relation::Daughter || relation == Relation::Wife;
}

}  // namespace tulvex::form
