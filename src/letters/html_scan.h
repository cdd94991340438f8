#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A page read as the browser's tokenizer reads it: one pass over the text, each character looked
// at a bounded number of times, so a page of any size is read in time linear in its size.
namespace tulvex::letters::html {

struct Attribute {
    QString name;         // in lower case
    QString raw;          // as written, character references and all
    QString value;        // with its character references decoded
    bool unsure = false;  // a named reference this reader does not know is in the value
};

struct Token {
    enum class Kind { StartTag, EndTag, Comment, Text, RawText };
    Kind kind = Kind::Text;
    QString name;  // a tag's, in lower case; for RawText the element it is the content of
    std::vector<Attribute> attributes;
    qsizetype begin = 0;  // where it is written
    qsizetype end = 0;
};

// Where the tokenizer was when it came to a piece of the text taken as opaque (a template's tag,
// which the filling replaces by text or by nothing).
struct Placement {
    enum class State {
        Text,    // between elements: what a value may be
        Markup,  // inside a tag, between its name and attributes
        AttributeValue,
        Comment,  // a comment, a bogus comment or a doctype
        RawText,  // the content of style, title, textarea and their kin
    };
    State state = State::Text;
    bool after_lt = false;     // in text, just after a "<" that a letter here would make a tag
    QString tag;               // the tag it is in, when in markup or a value
    QString attribute;         // the attribute whose value it is in
    bool whole_value = false;  // it is all of that value, blanks aside
};

struct Opaque {
    qsizetype begin = 0;
    qsizetype end = 0;
};

struct Scan {
    std::vector<Token> tokens;
    std::vector<Placement> placements;  // one for each opaque piece, in order
};

// Reads `text`; `opaque` (in order, not overlapping) are skipped as if absent, and where each one
// fell is told. Elements whose content the browser reads as text (style, title, textarea, xmp,
// iframe, noembed, noframes, script, plaintext) give one RawText token of it. Scripting is taken
// as off, as the browser that draws the letter has it, so noscript's content is markup.
Scan scan(const QString& text, const std::vector<Opaque>& opaque = {});

// An attribute value with its character references decoded, as the browser reads it. `unsure` is
// set when a named reference this does not know is in it.
QString decode_references(QStringView value, bool* unsure);

}  // namespace tulvex::letters::html
