#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// The browser's side of the DevTools pipe is outside input: a message may be of any size, depth
// or shape. What is read from it here is bounded and typed, and nothing here throws.
namespace tulvex::render::devtools {

// The largest picture a capture may return (800 x the highest page, four bytes a pixel stored
// without compression), in base64, with room for the message around it.
inline constexpr qsizetype kMaxFrameBytes = (800LL * 4 + 1) * 16000 * 101 / 100 * 4 / 3 + (1 << 16);
// DevTools answers and the events a page sends are a few levels deep.
inline constexpr int kMaxDepth = 64;

// Cuts what the pipe delivers into messages (each ended by a NUL byte). Each byte is looked at
// once, however the pipe slices the stream.
class FrameReader {
public:
    explicit FrameReader(qsizetype max_frame = kMaxFrameBytes) : max_frame_(max_frame) {}

    void append(const char* data, qsizetype size) { buffer_.append(data, size); }
    void append(const QByteArray& bytes) { buffer_.append(bytes); }

    enum class Next { Frame, NeedMore, TooLong };
    // The next whole message into `frame`; TooLong once a message grows past the limit.
    Next next(QByteArray* frame);
    qsizetype buffered() const { return buffer_.size() - start_; }
    void clear();

private:
    qsizetype max_frame_;
    QByteArray buffer_;
    qsizetype start_ = 0;    // where the unread message begins
    qsizetype scanned_ = 0;  // bytes from start_ known to hold no NUL
};

// How deeply `text`'s arrays and objects nest, counted without parsing (strings skipped); stops
// counting once past `limit`.
int nesting_depth(const QByteArray& text, int limit = kMaxDepth);

// One message with the fields the session uses, each read with its type checked. A message
// without "id" is an event.
struct Message {
    std::optional<long long> id;
    std::string method;   // events
    std::string session;  // "sessionId", of a tab
    bool failed = false;  // an "error" answer
    std::string error_text;

    // From "result" (or "params" for events).
    std::string target_id;                  // Target.createTarget; Target.targetCrashed and its kin
    std::string attached_session;           // Target.attachToTarget; Target.detachedFromTarget
    std::string navigation_error;           // Page.navigate's "errorText"
    std::string frame_id;                   // Page.navigate's "frameId"
    std::optional<double> content_height;   // Page.getLayoutMetrics' cssContentSize.height
    std::optional<std::string> data;        // Page.captureScreenshot, base64
    std::string target_url;                 // Target.getTargetInfo's targetInfo.url
    std::optional<long long> backend_node;  // DOM.getNodeForLocation's backendNodeId
    std::string request_id;                 // Fetch.requestPaused
    std::string request_url;                // Fetch.requestPaused's request.url
    QByteArray raw;                         // the whole message, when it was asked to be kept
};

// Reads one message; nullopt with `error` set for anything not a well-formed DevTools message
// (not JSON, too deep, not an object, a known field of the wrong type). With `keep_raw` the frame
// itself is kept in the message, for a reader of its own (a DOM snapshot).
std::optional<Message> parse_message(const QByteArray& frame, QString* error, bool keep_raw = false);

// The width and height a PNG declares in its header, from the start of its base64 text; nullopt
// when that is no PNG header.
struct PictureSize {
    qint64 width = 0;
    qint64 height = 0;
};
std::optional<PictureSize> png_size_from_base64(const std::string& base64);

}  // namespace tulvex::render::devtools
