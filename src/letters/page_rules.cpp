/*
 * Scans a letter's HTML for script, frames and addresses that lead outside the page, and returns
 * the first offence as text. page_problem finds where tags start, read_tag splits each into a name
 * and attributes, and tag_problem judges them, passing style attributes to css_problem, which also
 * gets the style blocks. Before comparing, character references and CSS escapes are decoded and
 * case is folded, so different spellings of one address compare equal. Nothing found in one tag is
 * carried over to the next.
 */
#include "letters/page_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace tulvex::letters {

namespace {

// Longest piece of the page a problem quotes.
constexpr qsizetype kQuoted = 60;

// The white space HTML knows, and no more: QChar::isSpace would also take a no-break space, which
// belongs to a name or an unquoted value.
bool is_html_space(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool is_hex_digit(QChar c)
{
    return is_ascii_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A tag spread over several lines is folded into one, so that it fits a one-line message.
QString quoted(const QString& text)
{
    const QString one_line = text.simplified();
    return one_line.size() > kQuoted ? one_line.left(kQuoted) + QStringLiteral("…") : one_line;
}

// An attribute value with its character references decoded, as the browser reads it. `unsure`
// is set when a named reference this does not know is in it.
QString decode_references(const QString& value, bool* unsure)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},       {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},      {QStringLiteral("colon"), QStringLiteral(":")},
        {QStringLiteral("tab"), QStringLiteral("\t")},      {QStringLiteral("newline"), QStringLiteral("\n")},
        {QStringLiteral("sol"), QStringLiteral("/")},       {QStringLiteral("period"), QStringLiteral(".")},
        {QStringLiteral("nbsp"), QStringLiteral("\u00a0")},
    };
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            out += value[i];
            continue;
        }
        qsizetype j = i + 1;
        if (j < value.size() && value[j] == u'#') {
            // "&#106;" and "&#x6A;" both give "j"; `k` skips "#" or "#x" to reach the first digit.
            const bool hex = j + 1 < value.size() && (value[j + 1] == u'x' || value[j + 1] == u'X');
            qsizetype k = j + (hex ? 2 : 1);
            const qsizetype digits = k;
            while (k < value.size() && (hex ? is_hex_digit(value[k]) : is_ascii_digit(value[k]))) ++k;
            if (k == digits) {
                out += value[i];
                continue;
            }
            bool ok = false;
            const uint code =
                value.mid(digits, std::min<qsizetype>(k - digits, 8)).toUInt(&ok, hex ? 16 : 10);
            // Zero and values past U+10FFFF become the replacement character U+FFFD.
            const char32_t point = ok && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
            out += QString::fromUcs4(&point, 1);
            // The closing ";" is optional after a number. `i` stops on the last character used, as
            // the loop adds one.
            i = (k < value.size() && value[k] == u';') ? k : k - 1;
            continue;
        }
        qsizetype k = j;
        while (k < value.size() && value[k].isLetterOrNumber() && value[k].unicode() < 128) ++k;
        if (k == j) {
            out += value[i];
            continue;
        }
        const QString name = value.mid(j, k - j);
        const auto known = named.constFind(name.toLower());
        if (known != named.constEnd() && k < value.size() && value[k] == u';') {
            out += *known;
            i = k;
            continue;
        }
        // The browser knows some two thousand names, some without the closing ";".
        *unsure = true;
        // Only the "&" is copied here, and the name follows as ordinary characters. In "?a=1&b=2"
        // the "&b" is enough to set `unsure`.
        out += value[i];
    }
    return out;
}

// What a browser makes of an address: tabs and line breaks dropped, blanks and controls at
// either end trimmed, lower case for the comparisons here.
QString address_form(const QString& value)
{
    // Tabs and line breaks go from the middle too, so "java", a line break and "script:" join to
    // "javascript:".
    QString out;
    for (const QChar c : value)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            out += c;
    qsizetype start = 0;
    qsizetype end = out.size();
    while (start < end && out[start].unicode() <= 0x20) ++start;
    while (end > start && out[end - 1].unicode() <= 0x20) --end;
    return out.mid(start, end - start).toLower();
}

// Both readings are kept because they answer different questions: `raw` shows the template's
// {{...}} marks as typed, while `value` is what addresses and styles are judged by. An attribute
// without "=" leaves both empty.
struct Attribute {
    QString name;
    QString raw;  // as written, references and all
    QString value;
    // When true, tag_problem does not accept a non-empty address, even one that starts with "#" or
    // "data:".
    bool unsure = false;
};

// Names are stored in lower case, so the checks can compare them with lower-case literals.
struct Tag {
    QString name;
    std::vector<Attribute> attributes;
    qsizetype end = 0;  // just after the tag
};

// The tag that starts at `at` ("<" and a letter), read as the browser's tokenizer reads it.
Tag read_tag(const QString& page, qsizetype at)
{
    Tag tag;
    const qsizetype n = page.size();
    qsizetype i = at + 1;
    while (i < n && !is_html_space(page[i]) && page[i] != u'/' && page[i] != u'>')
        tag.name += page[i++].toLower();
    // Each round uses up at least one character, an "=" or the first of a name, so the loop ends
    // even on a malformed tag. A slash between attributes counts as a blank.
    for (;;) {
        while (i < n && (is_html_space(page[i]) || page[i] == u'/')) ++i;
        if (i >= n || page[i] == u'>')
            break;
        Attribute attribute;
        // An "=" where a name starts belongs to the name.
        if (page[i] == u'=')
            attribute.name += page[i++];
        while (i < n && !is_html_space(page[i]) && page[i] != u'/' && page[i] != u'>' && page[i] != u'=')
            attribute.name += page[i++].toLower();
        while (i < n && is_html_space(page[i])) ++i;
        if (i < n && page[i] == u'=') {
            ++i;
            while (i < n && is_html_space(page[i])) ++i;
            const qsizetype start = i;
            // Inside quotes a ">" belongs to the value and does not end the tag. Without a closing
            // quote the value runs to the end of the page.
            if (i < n && (page[i] == u'"' || page[i] == u'\'')) {
                const QChar quote = page[i++];
                while (i < n && page[i] != quote) ++i;
                // With the opening quote at 10 and the closing one at 15, this takes the four
                // characters from 11 on.
                attribute.raw = page.mid(start + 1, i - start - 1);
                if (i < n)
                    ++i;
            } else {
                while (i < n && !is_html_space(page[i]) && page[i] != u'>') ++i;
                attribute.raw = page.mid(start, i - start);
            }
            attribute.value = decode_references(attribute.raw, &attribute.unsure);
        }
        // A name given twice is stored twice, so both values are judged.
        tag.attributes.push_back(std::move(attribute));
    }
    // `i` is on the ">" or, when the page ran out first, already at its end, where min stops it
    // going past.
    tag.end = std::min(i + 1, n);
    return tag;
}

// A style's text with its escapes decoded and comments dropped, in lower case.
QString css_form(const QString& css)
{
    QString out;
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css[i] == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype close = css.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? css.size() : close + 1;
            continue;
        }
        if (css[i] != u'\\' || i + 1 >= css.size()) {
            out += css[i];
            continue;
        }
        // Up to six hex digits form an escape, and one blank after them belongs to it: "\75 rl("
        // becomes "url(", as hex 75 is "u".
        qsizetype k = i + 1;
        const qsizetype first = k;
        while (k < css.size() && k - first < 6 && is_hex_digit(css[k])) ++k;
        // Before anything but a hex digit the backslash just falls away, so "u\rl(" reads as
        // "url(".
        if (k == first) {
            out += css[k];
            i = k;
            continue;
        }
        bool ok = false;
        const uint code = css.mid(first, k - first).toUInt(&ok, 16);
        const char32_t point = ok && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
        out += QString::fromUcs4(&point, 1);
        if (k < css.size() && is_html_space(css[k]))
            ++k;
        i = k - 1;
    }
    return out.toLower();
}

// Why a style reaches outside the page; nullopt when it does not.
std::optional<QString> css_problem(const QString& css)
{
    const QString text = css_form(css);
    if (text.contains(QStringLiteral("@import")))
        return QStringLiteral("@import is not allowed: %1").arg(quoted(css));
    // Every function that fetches: each must hold a data: picture.
    static const QRegularExpression fetching(
        QStringLiteral("(?:url|src|image|image-set|cross-fade|element)\\(\\s*"
                       "[\"']?\\s*"));
    // The match takes in the bracket, an optional quote and blanks, so its end is where the
    // address begins. "#name" is refused here, though tag_problem accepts it in an attribute, and
    // so is a {{...}} value.
    for (auto it = fetching.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        if (!text.mid(found.capturedEnd()).startsWith(QStringLiteral("data:")))
            return QStringLiteral("outside addresses are not allowed: %1")
                .arg(quoted(css.mid(std::max<qsizetype>(0, found.capturedStart() - 10))));
    }
    return std::nullopt;
}

// The whole value must be this one triple-brace tag, blanks aside; text before or after it fails
// the match.
bool is_signature_tag(const QString& raw)
{
    static const QRegularExpression signature(
        QStringLiteral("^\\s*\\{\\{\\{\\s*sign_base64\\s*\\}\\}\\}\\s*$"));
    return signature.match(raw).hasMatch();
}

// Looked up by the name read_tag has lowered, so a new entry must be in lower case.
const QSet<QString>& frame_tags()
{
    static const QSet<QString> tags{QStringLiteral("iframe"),   QStringLiteral("frame"),
                                    QStringLiteral("frameset"), QStringLiteral("object"),
                                    QStringLiteral("embed"),    QStringLiteral("applet"),
                                    QStringLiteral("portal"),   QStringLiteral("fencedframe")};
    return tags;
}

// Attributes whose value the browser fetches or goes to.
const QSet<QString>& address_attributes()
{
    static const QSet<QString> names{
        QStringLiteral("src"),        QStringLiteral("href"),        QStringLiteral("xlink:href"),
        QStringLiteral("srcset"),     QStringLiteral("imagesrcset"), QStringLiteral("action"),
        QStringLiteral("formaction"), QStringLiteral("poster"),      QStringLiteral("background"),
        QStringLiteral("data"),       QStringLiteral("cite"),        QStringLiteral("longdesc"),
        QStringLiteral("lowsrc"),     QStringLiteral("dynsrc"),      QStringLiteral("ping"),
        QStringLiteral("manifest"),   QStringLiteral("codebase"),    QStringLiteral("archive"),
        QStringLiteral("classid"),    QStringLiteral("profile")};
    return names;
}

// Judges one tag; `written` is its text on the page and serves only the messages. Forbidden tags
// are refused by name, before their attributes are looked at.
std::optional<QString> tag_problem(const Tag& tag, const QString& written)
{
    if (tag.name == QStringLiteral("script"))
        return QStringLiteral("script is not allowed: %1").arg(quoted(written));
    if (frame_tags().contains(tag.name))
        return QStringLiteral("frames are not allowed: %1").arg(quoted(written));
    if (tag.name == QStringLiteral("base"))
        return QStringLiteral("base is not allowed: %1").arg(quoted(written));
    for (const Attribute& attribute : tag.attributes) {
        // The prefix alone decides, so no list of event names has to be kept up.
        if (attribute.name.startsWith(QStringLiteral("on")))
            return QStringLiteral("script is not allowed (an event handler): %1").arg(quoted(written));
        if (tag.name == QStringLiteral("meta") && attribute.name == QStringLiteral("http-equiv")) {
            // address_form serves here for its trimming and lower case, so " Content-Type " is
            // accepted. An empty value matches neither order and is refused.
            const QString order = address_form(attribute.value);
            if (order != QStringLiteral("content-security-policy") && order != QStringLiteral("content-type"))
                return QStringLiteral(
                           "http-equiv \"%1\": refresh and other http-equiv orders are not allowed")
                    .arg(quoted(attribute.value));
        }
        if (attribute.name == QStringLiteral("style"))
            if (auto problem = css_problem(attribute.value))
                return problem;
        if (!address_attributes().contains(attribute.name))
            continue;
        // This must come before the "{{" test, which would refuse the signature as well. It holds
        // for "src" only; the same tag in "href" is refused.
        if (attribute.name == QStringLiteral("src") && is_signature_tag(attribute.raw))
            continue;
        // What a typed value will hold is unknown while the template is checked, so
        // href="{{link}}" is refused for its form alone.
        if (attribute.raw.contains(QStringLiteral("{{")))
            return QStringLiteral("a typed value used as an address: %1").arg(quoted(written));
        const QString address = address_form(attribute.value);
        const bool srcset = attribute.name.endsWith(QStringLiteral("srcset"));
        // An empty address passes, as do "#top" and "data:" ones. A srcset can list several
        // addresses and its start shows only the first, so any non-empty one counts as outside.
        const bool inside =
            address.isEmpty() || (!srcset && !attribute.unsure &&
                                  (address.startsWith(u'#') || address.startsWith(QStringLiteral("data:"))));
        // Such an address would fail `inside` anyway; the separate test gives it the fitting
        // message. In "java&Tab;script:" the reference becomes a tab, address_form drops it, and
        // the prefix matches.
        if (address.startsWith(QStringLiteral("javascript:")) ||
            address.startsWith(QStringLiteral("vbscript:")))
            return QStringLiteral("script is not allowed: %1").arg(quoted(written));
        if (!inside)
            return QStringLiteral("outside addresses are not allowed: %1").arg(quoted(written));
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> page_problem(const QString& page)
{
    // Every "<" with a letter after it is read as a tag, inside comments and attribute values too:
    // what the browser takes for text is at worst reported, never the other way round.
    for (qsizetype at = page.indexOf(u'<'); at >= 0 && at + 1 < page.size();
         at = page.indexOf(u'<', at + 1)) {
        // End tags, comments and "<!DOCTYPE" have no letter right after "<" and are passed over.
        if (!is_ascii_letter(page[at + 1]))
            continue;
        // The next search starts at at + 1, not at tag.end, which gives a "<" inside this tag's
        // values its own turn.
        const Tag tag = read_tag(page, at);
        if (auto problem = tag_problem(tag, page.mid(at, tag.end - at)))
            return problem;
        if (tag.name == QStringLiteral("style")) {
            // The block runs to the next "</style" or, when unclosed, to the end of the page, as
            // mid() takes -1 for the rest. Its text is passed on undecoded, since HTML reads no
            // character references inside a style element.
            const qsizetype close = page.indexOf(QStringLiteral("</style"), tag.end, Qt::CaseInsensitive);
            if (auto problem = css_problem(page.mid(tag.end, close < 0 ? -1 : close - tag.end)))
                return problem;
        }
    }
    return std::nullopt;
}

}  // namespace tulvex::letters
