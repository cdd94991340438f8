#pragma once

#include <QString>

#include <vector>

#include "letters/html_scan.h"

// The reader behind html::scan, private to src/letters: what it holds and writes out as it reads
// (Scanner, html_scan.cpp), and the pass through the tokenizer's states (tokenize,
// html_scan_states.cpp).
namespace tulvex::letters::html::detail {

inline bool is_space(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

inline bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The tokens and placements made so far and the tag, attribute and raw element being read. The
// states that drive it are a class of html_scan_states.cpp, so that the step taken at every
// character is inlined into the loop that takes it.
class Scanner {
public:
    Scanner(const QString& text, const std::vector<Opaque>& opaque) : s_(text), opaque_(opaque) {}

protected:
    enum class S {
        Data,
        TagOpen,
        EndTagOpen,
        TagName,
        BeforeAttrName,
        AttrName,
        AfterAttrName,
        BeforeAttrValue,
        AttrValueDouble,
        AttrValueSingle,
        AttrValueUnquoted,
        AfterAttrValueQuoted,
        SelfClosing,
        MarkupDeclaration,
        CommentStart,
        CommentStartDash,
        Comment,
        CommentEndDash,
        CommentEnd,
        CommentEndBang,
        BogusComment,
        RawText,
        PlainText,
    };

    // An opaque piece here is placed and stepped over; true when there was one. Asked at every
    // character, so the common answer stays inline.
    bool skip_opaque()
    {
        if (next_opaque_ >= opaque_.size() || opaque_[next_opaque_].begin != i_)
            return false;
        place_opaque();
        return true;
    }

    void place_opaque();
    void begin_tag(Token::Kind kind);
    void begin_attribute();
    void finish_attribute();
    void emit_tag();
    void emit_comment(qsizetype end);
    void emit_raw(qsizetype end);

    const QString& s_;
    const std::vector<Opaque>& opaque_;
    std::size_t next_opaque_ = 0;
    qsizetype i_ = 0;
    S state_ = S::Data;
    Scan out_;
    qsizetype text_begin_ = -1;
    qsizetype markup_begin_ = 0;
    Token tag_;
    Attribute attribute_;
    bool in_attribute_ = false;
    QString raw_element_;
    qsizetype raw_begin_ = 0;

private:
    bool piece_ends_value(qsizetype at) const;
};

// Reads `text` as html::scan does.
Scan tokenize(const QString& text, const std::vector<Opaque>& opaque);

}  // namespace tulvex::letters::html::detail
