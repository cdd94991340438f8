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

// What is taken off the front of a name, each a regular expression's alternatives (longest first,
// the Latin ones in lower case): the honorifics anyone's name may carry (श्री, Shri, Mr.), a
// woman's (श्रीमती, सुश्री, कु., Smt.), a doctor's title, the marks of one who has died, and the
// letter's own first word ("मैं,", which the letter writes before the name itself).
QString honorific_alternatives();
QString woman_honorific_alternatives();
QString doctor_alternatives();
QString late_alternatives();
QString first_person_alternatives();
QString late_short();       // "स्व", written "स्व."
QString late_short_mark();  // "स्व.", also what "Late" is written as
QString doctor_mark();      // "डॉ.", however the title was typed
QString shri();             // "श्री"
// What a value may end in that the letter writes after it itself: "," and "।" (and "॥").
QString closing_marks();

// Wide, dense words, as a long village and tehsil name would be, and a customer with long
// particulars but no date: what a kind's size check fills its letter with, dated by the check.
QString long_words();
Customer long_customer();

}  // namespace tulvex::form::letter_words
