#pragma once

#include <QString>

#include <optional>

namespace tulvex::letters {

// Why a letter's page would be more than a document: script (a script element, an event
// handler, a "javascript:" address), a frame or embedded object, an address outside the page (a
// style sheet, a picture, a link that is not a data: picture or a place on the page), a typed
// value used as an address, or a refresh or other http-equiv order; nullopt when it only shows
// itself. The page is read as a browser reads tags, attribute values with their character
// references decoded and styles with their escapes, so a disguised address is found too. The
// capture refuses all of these whatever this says; the check is there to tell the kind's author.
std::optional<QString> page_problem(const QString& page);

}  // namespace tulvex::letters
