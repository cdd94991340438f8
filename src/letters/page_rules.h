#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "letters/html_scan.h"

namespace tulvex::letters {

// Why a letter's page would be more than a document: script (a script element, an event
// handler, a "javascript:" address), a frame or embedded object, an address outside the page (a
// style sheet, a picture, a link that is not a data: picture or a place on the page), a typed
// value used as an address, or a refresh or other http-equiv order; nullopt when it only shows
// itself. The page is read as the browser's tokenizer reads it (html::scan), attribute values with
// their character references decoded and styles with their escapes, so a disguised address is
// found too; what the browser takes for text (a comment, a style's content) may hold nothing that
// would be a tag elsewhere. Linear in the page's size. The browser refuses all of these whatever
// this says; the check is there to tell the kind's author.
std::optional<QString> page_problem(const QString& page);

// The same over a page already read (html::scan), which the template check reads with its tags
// taken out.
std::optional<QString> tokens_problem(const QString& page, const std::vector<html::Token>& tokens);

}  // namespace tulvex::letters
