// The page reader's one pass: each character through the tokenizer's states, as the browser
// reads a page with scripting off.

#include "letters/html_scan.h"

#include "letters/html_scanner.h"

namespace tulvex::letters::html::detail {

namespace {

// A class of this file alone, so the step is inlined into the loop that takes it at every
// character.
class States : public Scanner {
public:
    using Scanner::Scanner;

    // Opaque pieces are looked for before the step, so that a "<" or a quote inside one is not
    // read as markup. A step may leave i_ where it is, but then it changes the state, and the next
    // state reads the same character again. The result is moved out, so an object can run only
    // once.
    Scan run()
    {
        while (i_ < s_.size()) {
            if (skip_opaque())
                continue;
            step();
        }
        // An unfinished tag or comment at the end is dropped, as the browser drops it; its opaque
        // pieces have been placed already.
        flush_text(s_.size());
        return std::move(out_);
    }

private:
    void step();

    // Closes the open text run, if there is one, at `until`. A text_begin_ of -1 means that no run
    // is open, and an empty run writes no token.
    void flush_text(qsizetype until)
    {
        if (text_begin_ >= 0 && until > text_begin_) {
            Token token;
            token.kind = Token::Kind::Text;
            token.begin = text_begin_;
            token.end = until;
            out_.tokens.push_back(std::move(token));
        }
        text_begin_ = -1;
    }

    // Whether an end tag of the raw element starts at i_ ("</style" and a blank, "/" or ">").
    bool raw_end_here() const
    {
        // i_ must be on a "<". The length test comes first and also guards the look at i_ + 1: for
        // "style" seven characters have to be left, as in "</style".
        const qsizetype n = raw_element_.size();
        if (i_ + 2 + n > s_.size() || s_[i_ + 1] != u'/')
            return false;
        if (s_.mid(i_ + 2, n).compare(raw_element_, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = i_ + 2 + n;
        // The character after the name decides: "</styles" does not end a style element, while
        // "</style" at the very end of the text does.
        return after >= s_.size() || is_space(s_[after]) || s_[after] == u'/' || s_[after] == u'>';
    }
};

// Reads the character at i_ in the current state. A branch either steps over it or leaves it for
// the state it switches to. emit_tag and emit_comment are given i_ still on the closing ">", so
// the step over it must come after them.
void States::step()
{
    const QChar c = s_[i_];
    switch (state_) {
        case S::Data:
            if (c == u'<') {
                // The text before the "<" is written first, which keeps the tokens in the order of
                // the page. markup_begin_ remembers the "<" for the tag or comment, or for the
                // text if it turns out to be neither.
                flush_text(i_);
                markup_begin_ = i_;
                state_ = S::TagOpen;
            } else if (text_begin_ < 0) {
                text_begin_ = i_;
            }
            ++i_;
            return;
        case S::TagOpen:
            if (c == u'!') {
                state_ = S::MarkupDeclaration;
                ++i_;
            } else if (c == u'/') {
                state_ = S::EndTagOpen;
                ++i_;
            } else if (is_ascii_letter(c)) {
                // The letter is not stepped over, so TagName reads it as the first of the name.
                begin_tag(Token::Kind::StartTag);
                state_ = S::TagName;
            } else if (c == u'?') {
                state_ = S::BogusComment;
                ++i_;
            } else {
                // The "<" was text after all.
                text_begin_ = markup_begin_;
                // The character is read again in Data because it may itself be a "<": "<<b>" gives
                // a Text token for the first "<" and a tag that begins at the second.
                state_ = S::Data;
            }
            return;
        case S::EndTagOpen:
            if (is_ascii_letter(c)) {
                begin_tag(Token::Kind::EndTag);
                state_ = S::TagName;
            } else if (c == u'>') {
                // "</>" gives no token at all, and text after it starts a new run.
                state_ = S::Data;
                ++i_;
            } else {
                state_ = S::BogusComment;
            }
            return;
        case S::TagName:
            if (is_space(c)) {
                state_ = S::BeforeAttrName;
            } else if (c == u'/') {
                state_ = S::SelfClosing;
            } else if (c == u'>') {
                emit_tag();
            } else {
                tag_.name += c.toLower();
            }
            ++i_;
            return;
        case S::BeforeAttrName:
            if (is_space(c)) {
                ++i_;
            } else if (c == u'/' || c == u'>') {
                // Left for AfterAttrName, which tells "/" from ">".
                state_ = S::AfterAttrName;
            } else if (c == u'=') {
                // An "=" where a name starts belongs to the name.
                begin_attribute();
                attribute_.name += c;
                // The "=" has to be consumed here, since AttrName would take it for the end of the
                // name. `<a =x>` thus has an attribute named "=x".
                state_ = S::AttrName;
                ++i_;
            } else {
                begin_attribute();
                state_ = S::AttrName;
            }
            return;
        case S::AttrName:
            if (is_space(c) || c == u'/' || c == u'>') {
                // The attribute stays open: blanks may still be followed by "=", so that `a = b`
                // gives "a" the value "b".
                state_ = S::AfterAttrName;
            } else if (c == u'=') {
                state_ = S::BeforeAttrValue;
                ++i_;
            } else {
                attribute_.name += c.toLower();
                ++i_;
            }
            return;
        case S::AfterAttrName:
            if (is_space(c)) {
                ++i_;
            } else if (c == u'/') {
                state_ = S::SelfClosing;
                ++i_;
            } else if (c == u'=') {
                state_ = S::BeforeAttrValue;
                ++i_;
            } else if (c == u'>') {
                emit_tag();
                ++i_;
            } else {
                // No "=" came, so the previous attribute ends without a value and this character
                // starts the next name.
                begin_attribute();
                state_ = S::AttrName;
            }
            return;
        case S::BeforeAttrValue:
            if (is_space(c)) {
                ++i_;
            } else if (c == u'"') {
                state_ = S::AttrValueDouble;
                ++i_;
            } else if (c == u'\'') {
                state_ = S::AttrValueSingle;
                ++i_;
            } else if (c == u'>') {
                // `<a href=>` ends the tag, with an empty value for "href".
                emit_tag();
                ++i_;
            } else {
                // Not stepped over, as it is the first character of the value.
                state_ = S::AttrValueUnquoted;
            }
            return;
        case S::AttrValueDouble:
        case S::AttrValueSingle:
            // Only the quote that opened the value closes it; the other quote, blanks and ">" are
            // part of the value.
            if (c == (state_ == S::AttrValueDouble ? u'"' : u'\'')) {
                state_ = S::AfterAttrValueQuoted;
            } else {
                attribute_.raw += c;
            }
            ++i_;
            return;
        case S::AttrValueUnquoted:
            if (is_space(c)) {
                state_ = S::BeforeAttrName;
            } else if (c == u'>') {
                emit_tag();
            } else {
                // A "/" is part of an unquoted value, so `<a href=x/>` gives "x/" and does not
                // pass through SelfClosing.
                attribute_.raw += c;
            }
            ++i_;
            return;
        case S::AfterAttrValueQuoted:
            if (is_space(c)) {
                state_ = S::BeforeAttrName;
                ++i_;
            } else if (c == u'/') {
                state_ = S::SelfClosing;
                ++i_;
            } else if (c == u'>') {
                emit_tag();
                ++i_;
            } else {
                // A missing blank is tolerated: in `a="1"b="2"` the "b" is read again as the start
                // of a name.
                state_ = S::BeforeAttrName;
            }
            return;
        case S::SelfClosing:
            if (c == u'>') {
                emit_tag();
                ++i_;
            } else {
                // A "/" that is not followed by ">" counts as a separator, so `<br/class=x>` still
                // gets its "class".
                state_ = S::BeforeAttrName;
            }
            return;
        case S::MarkupDeclaration:
            // Near the end of the text mid() gives fewer than two characters, which do not match.
            if (s_.mid(i_, 2) == QStringLiteral("--")) {
                state_ = S::CommentStart;
                i_ += 2;
            } else {
                // A doctype, CDATA and anything else run to the next ">" here; a doctype's
                // content never matters to what is drawn.
                state_ = S::BogusComment;
            }
            return;
        case S::CommentStart:
            if (c == u'-') {
                state_ = S::CommentStartDash;
                ++i_;
            } else if (c == u'>') {
                emit_comment(i_ + 1);  // "<!-->" ends at once
                ++i_;
            } else {
                state_ = S::Comment;
            }
            return;
        case S::CommentStartDash:
            if (c == u'-') {
                state_ = S::CommentEnd;
                ++i_;
            } else if (c == u'>') {
                emit_comment(i_ + 1);  // "<!--->" too
                ++i_;
            } else {
                state_ = S::Comment;
            }
            return;
        case S::Comment:
            if (c == u'-')
                state_ = S::CommentEndDash;
            ++i_;
            return;
        case S::CommentEndDash:
            if (c == u'-') {
                state_ = S::CommentEnd;
                ++i_;
            } else {
                // One "-" alone is content, and the character after it is read again as such.
                state_ = S::Comment;
            }
            return;
        case S::CommentEnd:
            if (c == u'>') {
                emit_comment(i_ + 1);
                ++i_;
            } else if (c == u'!') {
                state_ = S::CommentEndBang;
                ++i_;
            } else if (c == u'-') {
                // More hyphens keep the end open, so "<!--a--->" ends at its ">".
                ++i_;
            } else {
                state_ = S::Comment;
            }
            return;
        case S::CommentEndBang:
            if (c == u'-') {
                // This "-" may be the first of a new ending: "--!-->" closes the comment at its
                // ">".
                state_ = S::CommentEndDash;
                ++i_;
            } else if (c == u'>') {
                emit_comment(i_ + 1);  // "--!>"
                ++i_;
            } else {
                state_ = S::Comment;
            }
            return;
        case S::BogusComment:
            if (c == u'>')
                emit_comment(i_ + 1);
            ++i_;
            return;
        case S::RawText:
            if (c == u'<' && raw_end_here()) {
                // The content ends before the "<", and the end tag's token begins there. Stepping
                // over "</" and going straight to EndTagOpen lets the name be read as for other
                // end tags.
                emit_raw(i_);
                markup_begin_ = i_;
                state_ = S::EndTagOpen;
                i_ += 2;
                return;
            }
            ++i_;
            return;
        case S::PlainText:
            ++i_;
            // No end tag leaves this state, so the token is written with the last character,
            // before the loop in run() stops.
            if (i_ == s_.size())
                emit_raw(i_);
            return;
    }
}

}  // namespace

Scan tokenize(const QString& text, const std::vector<Opaque>& opaque)
{
    // The reader holds references to both arguments and lives only for this call; the returned
    // Scan keeps positions in `text`, not views of it.
    return States(text, opaque).run();
}

}  // namespace tulvex::letters::html::detail
