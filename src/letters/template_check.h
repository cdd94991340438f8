#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "letters/description.h"
#include "letters/problem.h"

namespace tulvex::letters {

// Why `page` cannot serve as the template of a kind described by `description`; nullopt when it
// can. Every value it uses must be known (the customer's, the relation's, the signature, the
// kind's fields, an amount's "<key>_words", a number's "<key>_one", a name's "<key>_late"); the seven
// particulars, the signature and every required field must be used; only the signature may be written
// unescaped; partials and changed delimiters are refused; and the page must be a document only
// (page_rules.h) as page_reading_problem reads it.
std::optional<Problem> template_problem(const QByteArray& page, const Description& description);

// Why the page the browser would read from the template `page` (named `file_name` in what is
// told), filled in any way, is more than a document of the template's own markup with the values
// as its text: the template read as the browser's tokenizer reads it, with its tags taken out, must
// have every tag between elements (the signature alone as all of an <img src>), so nothing a
// value, a comment or a closed section does can split, join or make markup; the page's rules
// hold for it, and for it filled with every name set and with none. Linear in the page's size.
std::optional<Problem> page_reading_problem(const QByteArray& page, const QString& file_name);

}  // namespace tulvex::letters
