/*
 * Turns the bytes of the DevTools pipe into typed messages. Bytes appended to a FrameReader come
 * out of next() cut at each NUL; parse_message then bounds a frame's depth with nesting_depth,
 * parses it and picks out the fields the session uses. Input that breaks a rule comes back as
 * TooLong or nullopt, not as an exception. Only FrameReader holds state between calls.
 * png_size_from_base64 stands apart and reads a picture's size from its header.
 */
#include "render/devtools_message.h"

#include <nlohmann/json.hpp>

namespace tulvex::render::devtools {

namespace {

using Json = nlohmann::json;

// An error text is shown to the operator in a detail line: a few hundred bytes are enough.
constexpr std::size_t kMaxErrorText = 300;

}  // namespace

// With "ab", NUL, "cd" buffered, the first call gives "ab" and sets start_ to 3. The second finds
// no NUL, sets scanned_ to 2, drops the three used bytes and asks for more.
FrameReader::Next FrameReader::next(QByteArray* frame)
{
    const qsizetype end = buffer_.indexOf('\0', start_ + scanned_);
    if (end < 0) {
        // Counted from start_, so it stays right when the used bytes in front are removed below.
        scanned_ = buffer_.size() - start_;
        if (scanned_ > max_frame_)
            return Next::TooLong;
        // What was handed out already is dropped once it is most of the buffer, so each byte is
        // moved at most a few times.
        if (start_ > 0 && start_ >= buffer_.size() / 2) {
            buffer_.remove(0, start_);
            start_ = 0;
        }
        return Next::NeedMore;
    }
    // A message can arrive whole, NUL included, in one append, so the limit is checked here too.
    // start_ stays put on TooLong, so further calls give it again until clear().
    if (end - start_ > max_frame_)
        return Next::TooLong;
    *frame = buffer_.mid(start_, end - start_);
    start_ = end + 1;
    scanned_ = 0;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Next::Frame;
}

// The offsets must go with the bytes: left over, they would make next() skip the start of new
// data.
void FrameReader::clear()
{
    buffer_.clear();
    start_ = 0;
    scanned_ = 0;
}

// {"a":[1,{"b":2}]} gives 3. Brackets are not matched by kind; malformed text is left for the
// parser to refuse.
int nesting_depth(const QByteArray& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
            case '"': in_string = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // Stops at limit + 1, which is enough for the caller's comparison.
                    if (deepest > limit)
                        return deepest;
                }
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return deepest;
}

std::optional<Message> parse_message(const QByteArray& frame, QString* error, bool keep_raw)
{
    auto refuse = [error](const QString& why) -> std::optional<Message> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    // Checked on the raw text, before any tree is built from it.
    if (nesting_depth(frame) > kMaxDepth)
        return refuse(QStringLiteral("the browser sent a DevTools message nested too deeply"));
    Json document = Json::parse(frame.begin(), frame.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object())
        return refuse(QStringLiteral("the browser sent something that is not a DevTools message"));

    Message message;
    const char* wrong = nullptr;  // the first field found of the wrong type
    // Moves a string member out (a screenshot's data is tens of megabytes).
    auto take_text = [&wrong](Json& object, const char* key, std::string& into) {
        // A missing member is no error and leaves the field as it was. A wrong type is noted and
        // reading goes on; the message is refused at the end.
        const auto it = object.find(key);
        if (it == object.end())
            return;
        if (!it->is_string()) {
            wrong = wrong != nullptr ? wrong : key;
            return;
        }
        into = std::move(it->get_ref<std::string&>());
    };

    // Without an id the message counts as an event, which also decides whether "params" is read
    // below.
    if (const auto id = document.find("id"); id != document.end()) {
        if (id->is_number_integer())
            message.id = id->get<long long>();
        else
            wrong = "id";
    }
    take_text(document, "method", message.method);
    take_text(document, "sessionId", message.session);

    // Any "error" member marks a failure, whatever its shape. The cut counts bytes and may split a
    // UTF-8 character.
    if (const auto failure = document.find("error"); failure != document.end()) {
        message.failed = true;
        message.error_text = "(no message)";
        if (failure->is_object()) {
            if (const auto text = failure->find("message"); text != failure->end() && text->is_string())
                message.error_text = text->get<std::string>().substr(0, kMaxErrorText);
        }
    }

    if (const auto result = document.find("result"); result != document.end()) {
        if (!result->is_object()) {
            wrong = "result";
        } else {
            take_text(*result, "targetId", message.target_id);
            take_text(*result, "sessionId", message.attached_session);
            take_text(*result, "errorText", message.navigation_error);
            take_text(*result, "frameId", message.frame_id);
            // Created only when the member is there, so an empty picture text differs from none.
            if (result->contains("data"))
                take_text(*result, "data", message.data.emplace());
            if (const auto info = result->find("targetInfo"); info != result->end()) {
                if (info->is_object())
                    take_text(*info, "url", message.target_url);
                else
                    wrong = "targetInfo";
            }
            if (const auto node = result->find("backendNodeId"); node != result->end()) {
                if (node->is_number_integer())
                    message.backend_node = node->get<long long>();
                else
                    wrong = "backendNodeId";
            }
            if (const auto size = result->find("cssContentSize"); size != result->end()) {
                if (!size->is_object()) {
                    wrong = "cssContentSize";
                } else if (const auto height = size->find("height"); height != size->end()) {
                    if (height->is_number())
                        message.content_height = height->get<double>();
                    else
                        wrong = "height";
                }
            }
        }
    }
    if (const auto params = document.find("params"); params != document.end()) {
        if (!params->is_object()) {
            // Read for events only: these share target_id and attached_session with "result", and
            // an answer's values must not be overwritten.
            wrong = "params";
        } else if (!message.id) {
            take_text(*params, "targetId", message.target_id);
            take_text(*params, "sessionId", message.attached_session);
            take_text(*params, "requestId", message.request_id);
            if (const auto request = params->find("request"); request != params->end()) {
                if (request->is_object())
                    take_text(*request, "url", message.request_url);
                else
                    wrong = "request";
            }
        }
    }
    if (wrong != nullptr)
        return refuse(QStringLiteral("the browser sent a DevTools message whose \"%1\" is of the wrong type")
                          .arg(QLatin1String(wrong)));
    if (keep_raw)
        message.raw = frame;
    return message;
}

std::optional<PictureSize> png_size_from_base64(const std::string& base64)
{
    // Signature (8), IHDR length and name (8), width and height (8): 24 bytes, 32 characters.
    if (base64.size() < 32)
        return std::nullopt;
    // Only the first 32 characters are decoded, however large the picture. Characters outside
    // base64 are skipped, so fewer than 24 bytes may come out, hence the size check.
    const QByteArray head = QByteArray::fromBase64(QByteArray(base64.data(), 32));
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    auto big_endian = [&head](int at) {
        qint64 value = 0;
        // The bytes 00 00 03 20 give 3 * 256 + 32 = 800. The cast keeps bytes from 0x80 up from
        // turning negative where char is signed.
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(head[at + i]);
        return value;
    };
    return PictureSize{big_endian(16), big_endian(20)};
}

}  // namespace tulvex::render::devtools
