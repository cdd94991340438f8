#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "form/customer.h"

// The letter's own Hindi, which is its content rather than the operator's interface: the words of
// an amount, the relations, the honorifics and the rupee's signs. The one source file besides the
// catalogue of the operator's words (src/words) that holds Devanagari.
namespace tulvex::form::letter_words {

// The word of a number below a hundred (Hindi has one for each).
QString below_hundred(std::int64_t number);
// The names of the places: crore, lakh, thousand, hundred.
QString crore();
QString lakh();
QString thousand();
QString hundred();
// "रुपये", and "एक रुपया" for one.
QString rupees();
QString one_rupee();

// The relations, in the order the form offers them: son, daughter, wife.
QString son();
QString daughter();
QString wife();

// What an amount may start with: "₹", "रु.", "Rs.".
QStringList rupee_signs();

// The honorifics taken off a name (a regular expression's alternatives, longest first, with the
// Latin ones in lower case), the marks of one who has died likewise, and what the letter writes.
QString honorific_alternatives();
QString late_alternatives();
QString late_short();       // "स्व", written "स्व."
QString late_short_mark();  // "स्व."
QString shri();             // "श्री"

// Wide, dense words, as a long village and tehsil name would be, and a customer with long
// particulars but no date: what a kind's size check fills its letter with, dated by the check.
QString long_words();
Customer long_customer();

}  // namespace tulvex::form::letter_words
