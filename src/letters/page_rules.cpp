/*
 * Refuses a letter's page at the first thing in it that could run, load or lead elsewhere, and
 * returns the reason as text for the kind's author. Control runs from the page to its tokens: a
 * start tag goes to tag_problem, while comments and raw text are searched for hidden tags. Styles
 * reach css_problem from both a style attribute and a style element. Values are first brought to
 * one plain form (address_form, css_form), and the comparisons are made on that form. The template
 * check calls tokens_problem on the template itself and page_problem on each filled sample.
 */
#include "letters/page_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

#include "letters/html_scan.h"

namespace tulvex::letters {

namespace {

// Longest piece of the page a problem quotes.
constexpr qsizetype kQuoted = 60;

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

// ASCII only, unlike QChar::isLetter: HTML starts a tag name with an ASCII letter, so "<é" stays
// text.
bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString quoted(const QString& text)
{
    // Line breaks and runs of blanks become single blanks, so a tag written over several lines
    // still gives a one-line message.
    const QString one_line = text.simplified();
    return one_line.size() > kQuoted ? one_line.left(kQuoted) + QStringLiteral("…") : one_line;
}

// What a browser makes of an address: tabs and line breaks dropped, blanks and controls at
// either end trimmed, lower case for the comparisons here.
QString address_form(const QString& value)
{
    // Written " Java", line break, "Script:x", a value comes out as "javascript:x", which the
    // prefix tests in tag_problem then catch. Blanks inside the value stay.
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

// A style's text with its escapes decoded and comments dropped, in lower case.
QString css_form(const QString& css)
{
    QString out;
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css[i] == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const qsizetype close = css.indexOf(QStringLiteral("*/"), i + 2);
            // The loop's own step moves past the closing slash. An unclosed comment swallows the
            // rest of the style, as CSS reads it.
            i = close < 0 ? css.size() : close + 1;
            continue;
        }
        if (css[i] != u'\\' || i + 1 >= css.size()) {
            out += css[i];
            continue;
        }
        qsizetype k = i + 1;
        const qsizetype first = k;
        while (k < css.size() && k - first < 6 && is_hex_digit(css[k])) ++k;
        // A backslash before anything but a hex digit just stands for that character. Stepping
        // over it here also means an escaped slash cannot open a comment.
        if (k == first) {
            out += css[k];
            i = k;
            continue;
        }
        bool ok = false;
        const uint code = css.mid(first, k - first).toUInt(&ok, 16);
        // At most six hex digits were taken, so the number fits; zero and values past the last
        // Unicode point become U+FFFD, as in CSS. For example "\75rl(" reads 75, stops at "r" and
        // yields "url(".
        const char32_t point = ok && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
        out += QString::fromUcs4(&point, 1);
        // One blank after the digits belongs to the escape and is dropped: "\75 rl(" is also
        // "url(". Keeping it would split the name and hide the call from css_problem.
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
    // The match ends after the bracket, an optional quote and blanks, so the address must start
    // right there. An empty url() or url(#mark) is refused, though an address attribute may hold
    // either.
    for (auto it = fetching.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        if (!QStringView(text).mid(found.capturedEnd()).startsWith(QStringLiteral("data:")))
            return QStringLiteral("outside addresses are not allowed: %1")
                .arg(quoted(css.mid(std::max<qsizetype>(0, found.capturedStart() - 10))));
    }
    return std::nullopt;
}

// The signature must be the whole value, blanks aside: with "data:" written before it there is no
// match, and the value falls to the typed-value rule.
bool is_signature_tag(const QString& raw)
{
    static const QRegularExpression signature(
        QStringLiteral("^\\s*\\{\\{\\{\\s*sign_base64\\s*\\}\\}\\}\\s*$"));
    return signature.match(raw).hasMatch();
}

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

// The decision rests on `tag`; `written` is only quoted in the message. Forbidden elements are
// refused before their attributes are looked at.
std::optional<QString> tag_problem(const html::Token& tag, const QString& written)
{
    if (tag.name == QStringLiteral("script"))
        return QStringLiteral("script is not allowed: %1").arg(quoted(written));
    if (frame_tags().contains(tag.name))
        return QStringLiteral("frames are not allowed: %1").arg(quoted(written));
    if (tag.name == QStringLiteral("base"))
        return QStringLiteral("base is not allowed: %1").arg(quoted(written));
    if (tag.name == QStringLiteral("plaintext"))
        return QStringLiteral("plaintext is not allowed: %1").arg(quoted(written));
    for (const html::Attribute& attribute : tag.attributes) {
        // The prefix alone decides, so no list of events has to be kept up to date; an unknown
        // name starting with "on" is refused too.
        if (attribute.name.startsWith(QStringLiteral("on")))
            return QStringLiteral("script is not allowed (an event handler): %1").arg(quoted(written));
        if (tag.name == QStringLiteral("meta") && attribute.name == QStringLiteral("http-equiv")) {
            // Normalized first, so " Content-Type " still passes; the two orders named here are
            // the only ones let through.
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
        // Must come before the "{{" test, which would refuse the signature as well. The element is
        // not looked at here: for templates, placement_problem has already held the signature to
        // an img.
        if (attribute.name == QStringLiteral("src") && is_signature_tag(attribute.raw))
            continue;
        if (attribute.raw.contains(QStringLiteral("{{")))
            return QStringLiteral("a typed value used as an address: %1").arg(quoted(written));
        const QString address = address_form(attribute.value);
        // A srcset lists several addresses, so a first one starting with "data:" says nothing
        // about the next. Such a value, like one marked unsure, passes only when empty.
        const bool srcset = attribute.name.endsWith(QStringLiteral("srcset"));
        const bool inside =
            address.isEmpty() || (!srcset && !attribute.unsure &&
                                  (address.startsWith(u'#') || address.startsWith(QStringLiteral("data:"))));
        // These would fail as outside addresses anyway; testing them first gives the author the
        // more exact reason.
        if (address.startsWith(QStringLiteral("javascript:")) ||
            address.startsWith(QStringLiteral("vbscript:")))
            return QStringLiteral("script is not allowed: %1").arg(quoted(written));
        if (!inside)
            return QStringLiteral("outside addresses are not allowed: %1").arg(quoted(written));
    }
    return std::nullopt;
}

// Why text the browser reads as text here (a comment, a style's content) holds what would be a
// tag elsewhere: a reader that is wrong about where such text ends must never miss a tag.
std::optional<QString> hidden_markup(QStringView text, const QString& where)
{
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'<', at + 1)) {
        // End tags count as well: "</b" is read as "b".
        qsizetype k = at + 1;
        if (text[k] == u'/')
            ++k;
        qsizetype end = k;
        while (end < text.size() && is_ascii_letter(text[end])) ++end;
        // No letter follows, as in "a < b" or "<3", so this could not be a tag anywhere; the
        // search goes on from the next "<".
        if (end == k)
            continue;
        const QString name = text.mid(k, end - k).toString().toLower();
        const QString shown = quoted(text.mid(at, 40).toString());
        if (name == QStringLiteral("script"))
            return QStringLiteral("script is not allowed (inside %1): %2").arg(where, shown);
        return QStringLiteral("markup inside %1 is not allowed: %2").arg(where, shown);
    }
    return std::nullopt;
}

}  // namespace

// The tokens must come from a scan of this same `page`, since their begin and end are used as
// positions in it. Problems are reported in page order, the first one only.
std::optional<QString> tokens_problem(const QString& page, const std::vector<html::Token>& tokens)
{
    for (const html::Token& token : tokens) {
        const QStringView written = QStringView(page).mid(token.begin, token.end - token.begin);
        switch (token.kind) {
            case html::Token::Kind::StartTag:
                if (auto problem = tag_problem(token, written.toString()))
                    return problem;
                break;
            case html::Token::Kind::Comment:
                // The search starts past the token's first two characters, where its own opening
                // stands; the min keeps that start inside a shorter token.
                if (auto problem = hidden_markup(written.mid(std::min<qsizetype>(written.size(), 2)),
                                                 QStringLiteral("a comment")))
                    return problem;
                break;
            case html::Token::Kind::RawText:
                // Applies to each raw-text element, so a "<b>" typed in a title is refused too.
                // For a style it runs before the CSS rules, and markup in it is reported first.
                if (auto problem = hidden_markup(written, QStringLiteral("<%1>").arg(token.name)))
                    return problem;
                if (token.name == QStringLiteral("style"))
                    if (auto problem = css_problem(written.toString()))
                        return problem;
                break;
            // An end tag's attributes have no effect in a browser and plain text fetches nothing,
            // so neither is checked.
            case html::Token::Kind::EndTag:
            case html::Token::Kind::Text: break;
        }
    }
    return std::nullopt;
}

// Scans without marking any template tags, so "{{" is ordinary text to the scan; the template
// check therefore uses this for filled pages and hands its own scan to tokens_problem.
std::optional<QString> page_problem(const QString& page)
{
    return tokens_problem(page, html::scan(page).tokens);
}

}  // namespace tulvex::letters
