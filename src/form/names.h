#pragma once

#include <QString>

namespace tulvex::form {

// A person's name as typed, the honorifics in front of it taken apart: "स्व. श्री रामशंकर सिंह",
// "श्रीमान रामशंकर", "Shri. Ram Prasad". An honorific counts only with a blank or a dot after it,
// so names that merely begin alike ("श्रीराम", "Srinivas") stay whole.
struct TypedName {
    QString late;  // "स्व.", "स्वर्गीय" or "Late" when typed (any spelling), else empty
    QString name;  // the name itself; what was typed when nothing else is left
};
TypedName split_honorifics(const QString& typed);

// A relative's name as the letter writes it: one honorific, after the mark of one who has died:
// "श्री रामप्रसाद", "स्व. श्री रामशंकर सिंह". The person is a father or a husband.
QString relative_name(const QString& typed);

// A name without its honorific, the mark of one who has died kept in front: the declarant's own
// name as the letter writes it ("मैं, …" and under the signature), and a relative's for templates
// that write "श्री" before it themselves ("स्व. रामशंकर सिंह", "रामप्रसाद").
QString bare_name(const QString& typed);

}  // namespace tulvex::form
