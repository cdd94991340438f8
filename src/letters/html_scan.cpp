#include "letters/html_scan.h"

#include <QHash>
#include <QSet>

namespace tulvex::letters::html {

namespace {

bool is_space(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool is_hex_digit(QChar c)
{
    return is_ascii_digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Elements whose content the tokenizer reads as text up to their own end tag.
bool reads_as_text(const QString& name)
{
    static const QSet<QString> names{QStringLiteral("style"),    QStringLiteral("title"),
                                     QStringLiteral("textarea"), QStringLiteral("xmp"),
                                     QStringLiteral("iframe"),   QStringLiteral("noembed"),
                                     QStringLiteral("noframes"), QStringLiteral("script")};
    return names.contains(name);
}

class Scanner {
public:
    Scanner(const QString& text, const std::vector<Opaque>& opaque) : s_(text), opaque_(opaque) {}

    Scan run()
    {
        while (i_ < s_.size()) {
            if (skip_opaque())
                continue;
            step();
        }
        // An unfinished tag or comment at the end is dropped, as the browser drops it; its
        // opaque pieces have been placed already.
        flush_text(s_.size());
        return std::move(out_);
    }

private:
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

    // An opaque piece here is placed and stepped over; true when there was one.
    bool skip_opaque()
    {
        if (next_opaque_ >= opaque_.size() || opaque_[next_opaque_].begin != i_)
            return false;
        const Opaque& piece = opaque_[next_opaque_++];
        Placement placed;
        switch (state_) {
            case S::Data: placed.state = Placement::State::Text; break;
            case S::TagOpen:
                // "<" with no letter after it is text, and so is this piece, but a letter after it
                // would have made a tag.
                placed.state = Placement::State::Text;
                placed.after_lt = true;
                text_begin_ = markup_begin_;
                state_ = S::Data;
                break;
            case S::AttrValueDouble:
            case S::AttrValueSingle:
            case S::AttrValueUnquoted:
            case S::BeforeAttrValue:
                placed.state = Placement::State::AttributeValue;
                placed.attribute = attribute_.name;
                placed.whole_value = attribute_.raw.trimmed().isEmpty() && piece_ends_value(piece.end);
                if (state_ == S::BeforeAttrValue)
                    state_ = S::AttrValueUnquoted;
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
        if (placed.state == Placement::State::Markup || placed.state == Placement::State::AttributeValue)
            placed.tag =
                state_ == S::EndTagOpen
                    ? QStringLiteral("/")
                    : (tag_.kind == Token::Kind::EndTag ? QStringLiteral("/") : QString()) + tag_.name;
        out_.placements.push_back(std::move(placed));
        i_ = piece.end;
        return true;
    }

    // Whether the value ends after the piece: its quote (blanks aside), or a blank or ">" when it
    // is unquoted.
    bool piece_ends_value(qsizetype at) const
    {
        if (state_ == S::AttrValueDouble || state_ == S::AttrValueSingle) {
            qsizetype k = at;
            while (k < s_.size() && is_space(s_[k])) ++k;
            return k >= s_.size() || s_[k] == (state_ == S::AttrValueDouble ? u'"' : u'\'');
        }
        return at >= s_.size() || is_space(s_[at]) || s_[at] == u'>';
    }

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

    void begin_tag(Token::Kind kind)
    {
        tag_ = Token{};
        tag_.kind = kind;
        tag_.begin = markup_begin_;
    }

    void begin_attribute()
    {
        finish_attribute();
        attribute_ = Attribute{};
        in_attribute_ = true;
    }

    void finish_attribute()
    {
        if (!in_attribute_)
            return;
        attribute_.value = decode_references(attribute_.raw, &attribute_.unsure);
        tag_.attributes.push_back(std::move(attribute_));
        attribute_ = Attribute{};
        in_attribute_ = false;
    }

    void emit_tag()
    {
        finish_attribute();
        tag_.end = i_ + 1;
        const bool opens_text = tag_.kind == Token::Kind::StartTag && reads_as_text(tag_.name);
        const bool opens_plain =
            tag_.kind == Token::Kind::StartTag && tag_.name == QStringLiteral("plaintext");
        const QString name = tag_.name;
        out_.tokens.push_back(std::move(tag_));
        tag_ = Token{};
        state_ = S::Data;
        if (opens_text) {
            raw_element_ = name;
            raw_begin_ = i_ + 1;
            state_ = S::RawText;
        } else if (opens_plain) {
            raw_element_ = name;
            raw_begin_ = i_ + 1;
            state_ = S::PlainText;
        }
    }

    void emit_comment(qsizetype end)
    {
        Token token;
        token.kind = Token::Kind::Comment;
        token.begin = markup_begin_;
        token.end = end;
        out_.tokens.push_back(std::move(token));
        state_ = S::Data;
    }

    // Whether an end tag of the raw element starts at i_ ("</style" and a blank, "/" or ">").
    bool raw_end_here() const
    {
        const qsizetype n = raw_element_.size();
        if (i_ + 2 + n > s_.size() || s_[i_ + 1] != u'/')
            return false;
        if (s_.mid(i_ + 2, n).compare(raw_element_, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = i_ + 2 + n;
        return after >= s_.size() || is_space(s_[after]) || s_[after] == u'/' || s_[after] == u'>';
    }

    void step()
    {
        const QChar c = s_[i_];
        switch (state_) {
            case S::Data:
                if (c == u'<') {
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
                    begin_tag(Token::Kind::StartTag);
                    state_ = S::TagName;
                } else if (c == u'?') {
                    state_ = S::BogusComment;
                    ++i_;
                } else {
                    // The "<" was text after all.
                    text_begin_ = markup_begin_;
                    state_ = S::Data;
                }
                return;
            case S::EndTagOpen:
                if (is_ascii_letter(c)) {
                    begin_tag(Token::Kind::EndTag);
                    state_ = S::TagName;
                } else if (c == u'>') {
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
                    state_ = S::AfterAttrName;
                } else if (c == u'=') {
                    // An "=" where a name starts belongs to the name.
                    begin_attribute();
                    attribute_.name += c;
                    state_ = S::AttrName;
                    ++i_;
                } else {
                    begin_attribute();
                    state_ = S::AttrName;
                }
                return;
            case S::AttrName:
                if (is_space(c) || c == u'/' || c == u'>') {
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
                    emit_tag();
                    ++i_;
                } else {
                    state_ = S::AttrValueUnquoted;
                }
                return;
            case S::AttrValueDouble:
            case S::AttrValueSingle:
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
                    state_ = S::BeforeAttrName;
                }
                return;
            case S::SelfClosing:
                if (c == u'>') {
                    emit_tag();
                    ++i_;
                } else {
                    state_ = S::BeforeAttrName;
                }
                return;
            case S::MarkupDeclaration:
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
                    ++i_;
                } else {
                    state_ = S::Comment;
                }
                return;
            case S::CommentEndBang:
                if (c == u'-') {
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
                if (i_ == s_.size())
                    emit_raw(i_);
                return;
        }
    }

    void emit_raw(qsizetype end)
    {
        Token token;
        token.kind = Token::Kind::RawText;
        token.name = raw_element_;
        token.begin = raw_begin_;
        token.end = end;
        out_.tokens.push_back(std::move(token));
    }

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
};

}  // namespace

Scan scan(const QString& text, const std::vector<Opaque>& opaque)
{
    return Scanner(text, opaque).run();
}

QString decode_references(QStringView value, bool* unsure)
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
            if (k == digits) {
                out += value[i];
                continue;
            }
            bool ok = false;
            const uint code =
                value.mid(digits, std::min<qsizetype>(k - digits, 8)).toString().toUInt(&ok, hex ? 16 : 10);
            const char32_t point = ok && code > 0 && code <= 0x10FFFF ? code : 0xFFFD;
            out += QString::fromUcs4(&point, 1);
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
        out += value[i];
    }
    return out;
}

}  // namespace tulvex::letters::html
