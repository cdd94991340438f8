#pragma once

#include <QString>

namespace tulvex::form {

// A person's name as typed, what stands in front of it taken apart: "स्व. श्री रामशंकर सिंह",
// "श्रीमती सुनीता देवी", "Late Shri Ram Prasad", "डॉ. अजय सिंह", "मैं, सुनीता देवी". Each counts only
// with a blank or a dot after it, so names that merely begin alike ("श्रीराम", "Srinivas",
// "कुसुम", "डाल चंद") stay whole. In any order and any number: an operator types them by habit.
struct TypedName {
    QString late;  // "स्व." (typed स्व, स्व., स्व० or Late), "स्वर्गीय" as typed; else empty
    QString title;  // "डॉ." when a doctor's title was typed (डॉ., डा., Dr., डॉक्टर), else empty
    bool woman = false;  // a woman's honorific was typed: श्रीमती, श्रीमति, सुश्री, कु., कुमारी, Smt., Ms.
    QString name;        // the name itself; empty when nothing but those was typed
};
TypedName split_honorifics(const QString& typed);

// Whether `typed` names someone: two or more code points with a letter among them once the
// honorifics are off ("श्री", "स्व. श्री" and "Shri" alone do not).
bool names_someone(const QString& typed);

// Whether `typed` marks one who has died (स्व., स्वर्गीय, Late).
bool is_late(const QString& typed);

// A relative's name as the letter writes it: one honorific, after the mark of one who has died:
// "श्री रामप्रसाद", "स्व. श्री रामशंकर सिंह", and a doctor's title in place of "श्री" ("डॉ. अजय
// सिंह"). The person is a father or a husband: a name typed with a woman's honorific gets no "श्री"
// (the checks refuse it before any letter is made).
QString relative_name(const QString& typed);

// A name without its honorific, the mark of one who has died and a doctor's title kept in front:
// the declarant's own name as the letter writes it ("मैं, …" and under the signature), and a
// relative's for templates that write "श्री" before it themselves ("स्व. रामशंकर सिंह",
// "रामप्रसाद").
QString bare_name(const QString& typed);

}  // namespace tulvex::form
