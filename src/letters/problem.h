#pragma once

#include <QString>

namespace tulvex::letters {

// Why a letter kind cannot be used: which of its parts is wrong, and the technical detail in the
// words of a kind's author (English, naming the entry or the tag: `fields[2] (income): "max" is
// below "min"`). The operator's sentence for each part is the application's.
enum class KindFault {
    FolderName,   // the folder's name cannot be a kind's id
    Unreadable,   // letter.json or template.html cannot be read
    TooLarge,     // one of them is larger than such a file can be
    Description,  // letter.json does not describe a kind
    Template,     // template.html's tags do not fit the description
    Page,         // template.html would be more than a document (script, frames, outside addresses)
};

struct Problem {
    KindFault fault = KindFault::Description;
    QString detail;
};

}  // namespace tulvex::letters
