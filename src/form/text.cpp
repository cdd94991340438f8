#include "form/text.h"

namespace tulvex::form {

namespace {
bool is_whitespace(QChar c)
{
    // QChar::isSpace covers the Unicode separators, tab, line breaks, form feed, U+0085 and the
    // no-break space; the ASCII information separators 0x1C-0x1F also split words.
    const char16_t u = c.unicode();
    return c.isSpace() || (u >= 0x1C && u <= 0x1F);
}
}  // namespace

QString normalize_text(const QString& value)
{
    QString result;
    result.reserve(value.size());
    bool pending_space = false;
    for (const QChar c : value) {
        if (is_whitespace(c)) {
            pending_space = !result.isEmpty();
            continue;
        }
        if (pending_space) {
            result.append(QChar(u' '));
            pending_space = false;
        }
        result.append(c);
    }
    return result;
}

}  // namespace tulvex::form
