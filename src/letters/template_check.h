#pragma once

#include <QByteArray>

#include <optional>

#include "letters/description.h"
#include "letters/problem.h"

namespace tulvex::letters {

// Why `page` cannot serve as the template of a kind described by `description`; nullopt when it
// can. Every value it uses must be known (the customer's, the relation's, the signature, the
// kind's fields, an amount's "<key>_words", a number's "<key>_one", a name's "<key>_late"); the seven
// particulars, the signature and every required field must be used; only the signature may be written
// unescaped; partials and changed delimiters are refused; and the page must be a document only
// (page_rules.h).
std::optional<Problem> template_problem(const QByteArray& page, const Description& description);

}  // namespace tulvex::letters
