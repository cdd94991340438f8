#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "form/customer.h"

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
// "woman" (daughter or wife) and "either" (no relation chosen: the letter's wording for both);
// and "relative_late" when the relative is marked as one who has died (स्व., स्वर्गीय, Late), so
// the letter can speak of him in the past ("के थे"). A kind's name field has its own
// "<key>_late" likewise.
inline const QString kRelativeKey = QStringLiteral("relative");
inline const QString kLateSuffix = QStringLiteral("_late");
inline const QStringList kGrammarSections{
    QStringLiteral("son"), QStringLiteral("daughter"), QStringLiteral("wife"),   QStringLiteral("child"),
    QStringLiteral("man"), QStringLiteral("woman"),    QStringLiteral("either"), kRelativeKey + kLateSuffix};
// The sections of kGrammarSections that hold for `relation`.
QStringList grammar_sections(Relation relation);
// Those of `customer`'s letter: the relation's, and "relative_late" for a relative who has died.
QStringList grammar_sections(const Customer& customer);

// The relation a word names: empty for Unstated, nullopt for any other word.
std::optional<Relation> relation_from(const QString& word);
QString relation_word(Relation relation);

inline bool is_woman(Relation relation)
{
    return relation == Relation::Daughter || relation == Relation::Wife;
}

}  // namespace tulvex::form
