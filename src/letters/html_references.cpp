// Character references in an attribute value, decoded as the browser decodes them; a named one
// this does not know leaves the value unsure.

#include "letters/html_scan.h"

#include <QHash>

#include <algorithm>

namespace tulvex::letters::html {

namespace {

bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool is_hex_digit(QChar c)
{
    return is_ascii_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

// One pass in which each branch that takes a reference leaves `i` on its last character, so the
// loop's own step lands just past it. `unsure` is set here but not cleared, so the caller must
// start it as false.
QString decode_references(QStringView value, bool* unsure)
{
    // The keys are in lower case because the name is lowered before the lookup, so "&Tab;" finds
    // "tab".
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},       {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},      {QStringLiteral("colon"), QStringLiteral(":")},
        {QStringLiteral("tab"), QStringLiteral("\t")},      {QStringLiteral("newline"), QStringLiteral("\n")},
        {QStringLiteral("sol"), QStringLiteral("/")},       {QStringLiteral("period"), QStringLiteral(".")},
        {QStringLiteral("nbsp"), QStringLiteral("\u00a0")},
    };
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        const qsizetype j = i + 1;
        if (j < value.size() && value[j] == u'#') {
            const bool hex = j + 1 < value.size() && (value[j + 1] == u'x' || value[j + 1] == u'X');
            qsizetype k = j + (hex ? 2 : 1);
            const qsizetype digits = k;
            while (k < value.size() && (hex ? is_hex_digit(value[k]) : is_ascii_digit(value[k]))) ++k;
            // "&#" or "&#x" with no digit after it is no reference: the "&" is kept and the loop
            // reads the rest as plain text.
            if (k == digits) {
                out += value[i];
                continue;
            }
            bool ok = false;
            const uint code =
                value.mid(digits, std::min<qsizetype>(k - digits, 8)).toString().toUInt(&ok, hex ? 16 : 10);
            // Zero, a number that does not fit and one beyond the last code point all become
            // U+FFFD, so "&#0;" gives the replacement character.
            const char32_t point = ok && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
            out += QString::fromUcs4(&point, 1);
            // The ";" is optional here. In "&#65;" `i` ends on the ";", in "&#65 " on the "5", so
            // the blank is still copied.
            i = (k < value.size() && value[k] == u';') ? k : k - 1;
            continue;
        }
        qsizetype k = j;
        while (k < value.size() && value[k].isLetterOrNumber() && value[k].unicode() < 128) ++k;
        if (k == j) {
            out += value[i];
            continue;
        }
        const QString name = value.mid(j, k - j).toString();
        const auto known = named.constFind(name.toLower());
        if (known != named.constEnd() && k < value.size() && value[k] == u';') {
            out += *known;
            i = k;
            continue;
        }
        // The browser knows some two thousand names, some without the closing ";".
        *unsure = true;
        // Just the "&" is copied and the name follows as ordinary text, so "&copy;" comes out as
        // written, with `unsure` set. "&amp" without its ";" takes this way too.
        out += value[i];
    }
    return out;
}

}  // namespace tulvex::letters::html
