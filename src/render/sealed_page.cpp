#include "render/sealed_page.h"

namespace tulvex::render {

namespace {

// Where the program's head goes: after blanks, comments and the doctype at the start of the page.
// Anything else there (a tag, text) and it goes first: the page is then in quirks mode already.
qsizetype after_doctype(const QString& html)
{
    qsizetype at = 0;
    for (;;) {
        while (at < html.size() && (html[at].isSpace() || html[at] == QChar(0xFEFF))) ++at;
        if (html.mid(at, 4) == QStringLiteral("<!--")) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), at + 4);
            if (close < 0)
                return 0;
            at = close + 3;
            continue;
        }
        if (html.mid(at, 9).compare(QStringLiteral("<!doctype"), Qt::CaseInsensitive) == 0) {
            const qsizetype close = html.indexOf(u'>', at);
            return close < 0 ? 0 : close + 1;
        }
        return 0;
    }
}

}  // namespace

QString sealed_page(const QString& html)
{
    // Attribute names take no character references, so every spelling of the name is this one in
    // some case; a typed value never holds it (PageTemplate writes it with a reference there).
    QString page = html;
    page.replace(QStringLiteral("http-equiv"), QStringLiteral("data-inert-equiv"), Qt::CaseInsensitive);
    const QString head = QStringLiteral(
                             "<meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
                             "content=\"") +
                         kPagePolicy + QStringLiteral("\">");
    page.insert(after_doctype(page), head);
    return page;
}

}  // namespace tulvex::render
