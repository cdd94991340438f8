// The page reader's bookkeeping: the tokens and attributes it writes out, and where each opaque
// piece fell. Its pass through the tokenizer's states is html_scan_states.cpp.

#include "letters/html_scan.h"

#include <QSet>

#include "letters/html_scanner.h"

namespace tulvex::letters::html {

namespace detail {

namespace {

// Elements whose content the tokenizer reads as text up to their own end tag.
bool reads_as_text(const QString& name)
{
    static const QSet<QString> names{QStringLiteral("style"),    QStringLiteral("title"),
                                     QStringLiteral("textarea"), QStringLiteral("xmp"),
                                     QStringLiteral("iframe"),   QStringLiteral("noembed"),
                                     QStringLiteral("noframes"), QStringLiteral("script")};
    return names.contains(name);
}

}  // namespace

// Records where the piece fell, then moves i_ past it, so its characters do not reach step(). Each
// call adds one placement, which keeps the placements in the order of the pieces.
void Scanner::place_opaque()
{
    const Opaque& piece = opaque_[next_opaque_++];
    Placement placed;
    switch (state_) {
        case S::Data: placed.state = Placement::State::Text; break;
        case S::TagOpen:
            // "<" with no letter after it is text, and so is this piece, but a letter after it
            // would have made a tag.
            placed.state = Placement::State::Text;
            placed.after_lt = true;
            // Data closed its text run at the "<", so the run is opened again there and the "<"
            // and the piece end up in one Text token.
            text_begin_ = markup_begin_;
            state_ = S::Data;
            break;
        case S::AttrValueDouble:
        case S::AttrValueSingle:
        case S::AttrValueUnquoted:
        case S::BeforeAttrValue:
            placed.state = Placement::State::AttributeValue;
            placed.attribute = attribute_.name;
            // Must be asked before the piece is added to `raw` below. In `href=" X "` with X the
            // piece, only a blank precedes it and the quote follows the blank, so it is the whole
            // value; in `href="aX"` the "a" makes it a part.
            placed.whole_value = attribute_.raw.trimmed().isEmpty() && piece_ends_value(piece.end);
            if (state_ == S::BeforeAttrValue)
                state_ = S::AttrValueUnquoted;
            // The piece's own text goes into the value, so a second piece in the same value finds
            // `raw` filled and is not taken for the whole of it.
            attribute_.raw += s_.mid(piece.begin, piece.end - piece.begin);
            break;
        case S::EndTagOpen:
        case S::TagName:
        case S::BeforeAttrName:
        case S::AttrName:
        case S::AfterAttrName:
        case S::AfterAttrValueQuoted:
        case S::SelfClosing: placed.state = Placement::State::Markup; break;
        case S::MarkupDeclaration:
        case S::CommentStart:
        case S::CommentStartDash:
        case S::Comment:
        case S::CommentEndDash:
        case S::CommentEnd:
        case S::CommentEndBang:
        case S::BogusComment: placed.state = Placement::State::Comment; break;
        case S::RawText:
        case S::PlainText: placed.state = Placement::State::RawText; break;
    }
    // An end tag is told by a leading "/". In EndTagOpen no name has been read yet, so the tag is
    // "/" alone; in TagName it is as much of the name as came before the piece.
    if (placed.state == Placement::State::Markup || placed.state == Placement::State::AttributeValue)
        placed.tag = state_ == S::EndTagOpen
                         ? QStringLiteral("/")
                         : (tag_.kind == Token::Kind::EndTag ? QStringLiteral("/") : QString()) + tag_.name;
    out_.placements.push_back(std::move(placed));
    i_ = piece.end;
}

// Whether the value ends after the piece: its quote (blanks aside), or a blank or ">" when it is
// unquoted.
bool Scanner::piece_ends_value(qsizetype at) const
{
    if (state_ == S::AttrValueDouble || state_ == S::AttrValueSingle) {
        qsizetype k = at;
        while (k < s_.size() && is_space(s_[k])) ++k;
        // The end of the text counts as the end of the value, in both the quoted and the unquoted
        // case.
        return k >= s_.size() || s_[k] == (state_ == S::AttrValueDouble ? u'"' : u'\'');
    }
    return at >= s_.size() || is_space(s_[at]) || s_[at] == u'>';
}

void Scanner::begin_tag(Token::Kind kind)
{
    tag_ = Token{};
    tag_.kind = kind;
    tag_.begin = markup_begin_;
}

// Starting an attribute is what closes the one before it, so in `<input checked disabled>`
// "checked" is stored, with an empty value, when "disabled" begins.
void Scanner::begin_attribute()
{
    finish_attribute();
    attribute_ = Attribute{};
    in_attribute_ = true;
}

// Does nothing when no attribute is open, so begin_attribute and emit_tag can both call it without
// asking. The value is decoded once, here, from the complete `raw`; a reference split over several
// steps is therefore seen whole.
void Scanner::finish_attribute()
{
    if (!in_attribute_)
        return;
    attribute_.value = decode_references(attribute_.raw, &attribute_.unsure);
    tag_.attributes.push_back(std::move(attribute_));
    attribute_ = Attribute{};
    in_attribute_ = false;
}

void Scanner::emit_tag()
{
    finish_attribute();
    // i_ must still be on the tag's ">" when this is called; the caller steps over it afterwards.
    tag_.end = i_ + 1;
    const bool opens_text = tag_.kind == Token::Kind::StartTag && reads_as_text(tag_.name);
    const bool opens_plain = tag_.kind == Token::Kind::StartTag && tag_.name == QStringLiteral("plaintext");
    // Copied before the token is moved away, as the raw element needs the name below.
    const QString name = tag_.name;
    out_.tokens.push_back(std::move(tag_));
    tag_ = Token{};
    state_ = S::Data;
    if (opens_text) {
        raw_element_ = name;
        // The content starts just after the ">". raw_element_ is also what raw_end_here compares
        // an end tag with, so "<title>" is closed by "</title>" and not by "</style>".
        raw_begin_ = i_ + 1;
        state_ = S::RawText;
    } else if (opens_plain) {
        raw_element_ = name;
        raw_begin_ = i_ + 1;
        state_ = S::PlainText;
    }
}

// `end` is one past the closing ">". i_ is not moved, so the caller must step over the ">" itself.
void Scanner::emit_comment(qsizetype end)
{
    Token token;
    token.kind = Token::Kind::Comment;
    token.begin = markup_begin_;
    token.end = end;
    out_.tokens.push_back(std::move(token));
    state_ = S::Data;
}

// Leaves state_ to the caller, unlike emit_tag and emit_comment. For "<style></style>" it writes a
// token whose begin and end are equal.
void Scanner::emit_raw(qsizetype end)
{
    Token token;
    token.kind = Token::Kind::RawText;
    token.name = raw_element_;
    token.begin = raw_begin_;
    token.end = end;
    out_.tokens.push_back(std::move(token));
}

}  // namespace detail

Scan scan(const QString& text, const std::vector<Opaque>& opaque)
{
    return detail::tokenize(text, opaque);
}

}  // namespace tulvex::letters::html
