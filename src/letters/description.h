#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "form/extra_fields.h"
#include "letters/problem.h"

namespace tulvex::letters {

inline constexpr int kMaxExtraFields = 8;
inline constexpr int kMaxChoices = 20;

// What a kind's letter.json says.
struct Description {
    QString title;
    std::vector<form::ExtraField> fields;
};

// Whether `key` is a name the template gets from the program (the customer's, the relation's,
// the signature's, an amount's words, a number's "_one", a name's "_late"), which no field of a
// kind may take.
bool is_reserved_key(const QString& key);

// The description in `bytes`, or nullopt with the first problem found in `problem`. Unknown
// entries are refused, so a misspelt one is not silently ignored.
std::optional<Description> parse_description(const QByteArray& bytes, Problem* problem);

}  // namespace tulvex::letters
