#pragma once

#include <QString>

namespace tulvex::render {

// What every letter page may load: nothing but its own inline styles and data: pictures. No
// script, no network, no other file, no frame, no other base address, nowhere to send a form.
inline const QString kPagePolicy = QStringLiteral(
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");

// The page as the program writes it for the browser, whatever its template says: the program's
// character set and policy first in its head (after the doctype, so the page keeps its standards
// mode), and every http-equiv the template wrote made inert, so no refresh can take the browser
// to another page and no policy of the template's can loosen the program's. Nothing else of the
// page changes: it renders as it did.
QString sealed_page(const QString& html);

}  // namespace tulvex::render
