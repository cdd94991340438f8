// The session's side of the DevTools conversation: requests written and their answers awaited,
// the events nobody waited for kept small, and the end of any wait when the tab being worked with
// crashes, goes away or opens a dialog.

#include "render/browser_session.h"

#include <QByteArray>

#include <algorithm>

#include "platform/piped_child.h"
#include "render/browser_session_parts.h"

namespace tulvex::render {

using detail::Json;

namespace {

// Events nobody waits for are kept only this far back, and only while small: a wait looks at
// their method and tab alone.
constexpr std::size_t kKeptEvents = 256;
constexpr std::size_t kKeptEventBytes = 64 * 1024;
// Reads are cut into slices this long so a stop request is seen promptly.
constexpr int kSliceMs = 50;

}  // namespace

// Hands out whatever next whole message arrives, for call and wait_for_event to sort. Messages
// already buffered are handed out before the stop request and the deadline are looked at, so an
// answer that has arrived still counts after time ran out. On nullopt the wait is over and `error`
// tells why.
std::optional<devtools::Message> BrowserSession::next_message(const Deadline& deadline, QString* error)
{
    for (;;) {
        QByteArray frame;
        switch (reader_.next(&frame)) {
            case devtools::FrameReader::Next::Frame: {
                QString why;
                std::optional<devtools::Message> message = devtools::parse_message(frame, &why);
                if (!message) {
                    fail(error, why);
                    return message;
                }
                // Only the answer that call asked to keep carries its text. The frame can be moved
                // because parse_message took its strings from its own parsed copy.
                if (raw_id_ != 0 && message->id == raw_id_)
                    message->raw = std::move(frame);
                // Answered inside whatever wait is running, since a paused request holds the page
                // until it is answered. It reaches neither the caller nor the kept events.
                if (!message->id && message->method == "Fetch.requestPaused") {
                    answer_request(*message);
                    continue;
                }
                // What the tab being worked with says of itself ends any wait at once: its renderer
                // will answer nothing more, or its page waits for a click nobody will make.
                if (!message->id && !watched_session_.empty()) {
                    // The tab may be named in three places: the session the message came through,
                    // the session in its parameters, or its target id. An empty target id must not
                    // match, as many messages carry none.
                    const bool ours = message->session == watched_session_ ||
                                      message->attached_session == watched_session_ ||
                                      (!message->target_id.empty() && message->target_id == watched_target_);
                    if (ours && (message->method == "Inspector.targetCrashed" ||
                                 message->method == "Target.targetCrashed" ||
                                 message->method == "Target.targetDestroyed" ||
                                 message->method == "Target.detachedFromTarget")) {
                        fail(error,
                             QStringLiteral("the tab's renderer ended (%1)")
                                 .arg(QString::fromStdString(message->method)),
                             SessionFailure::Crashed);
                        return std::nullopt;
                    }
                    if (ours && message->method == "Page.javascriptDialogOpening") {
                        // Sent without waiting, as a call from here would start a second wait
                        // inside this one. Its answer turns up later with an id nobody awaits, and
                        // keep_event drops it.
                        send("Page.handleJavaScriptDialog", R"({"accept":false})", watched_session_);
                        fail(error, QStringLiteral("the page opened a dialog"), SessionFailure::Page);
                        return std::nullopt;
                    }
                }
                return message;
            }
            case devtools::FrameReader::Next::TooLong:
                fail(error, QStringLiteral("the browser sent a DevTools message longer than any capture"));
                return std::nullopt;
            case devtools::FrameReader::Next::NeedMore: break;
        }
        if (deadline.should_stop && deadline.should_stop()) {
            fail(error, QStringLiteral("stopped"));
            return std::nullopt;
        }
        // Only this exit sets timed_out_, which tells a timeout from a stop or a closed pipe.
        if (deadline.timer.hasExpired()) {
            timed_out_ = true;
            fail(error, QStringLiteral("the browser did not answer in time"));
            return std::nullopt;
        }
        // With 300 ms left this reads for 50, with 20 left for 20. The lower bound of 1 covers a
        // deadline that passes just after the check above.
        const int slice =
            static_cast<int>(std::min<qint64>(kSliceMs, std::max<qint64>(1, deadline.timer.remainingTime())));
        QByteArray bytes;
        if (child_->read(bytes, slice) == platform::PipedChild::Read::Closed) {
            fail(error, QStringLiteral("the browser closed its DevTools pipe"));
            return std::nullopt;
        }
        reader_.append(bytes);
    }
}

// Stores the three short texts and lets the rest of the message go. `size` is taken before the
// moves, which may empty the strings.
void BrowserSession::keep_event(devtools::Message&& message)
{
    const std::size_t size = message.method.size() + message.session.size() + message.target_id.size();
    // A message without a method is a late answer, not an event. One event over the byte limit
    // would push out all the others, so it is not stored at all.
    if (message.method.empty() || size > kKeptEventBytes)
        return;
    events_.push_back({std::move(message.method), std::move(message.session), std::move(message.target_id)});
    event_bytes_ += size;
    // Oldest first: the 257th event drops the first. Each removal must subtract the same sum that
    // was added, here and in take_event and died_meanwhile, or the limit drifts.
    while (events_.size() > kKeptEvents || event_bytes_ > kKeptEventBytes) {
        const Event& oldest = events_.front();
        event_bytes_ -= oldest.method.size() + oldest.session.size() + oldest.target.size();
        events_.pop_front();
    }
}

// Writes one request and returns at once with its id, by which call finds the answer. 0 means the
// write failed, so next_id_ must never hand out 0.
int BrowserSession::send(const std::string& method, const std::string& params_json,
                         const std::string& session)
{
    const int id = next_id_++;
    // The parameters are our own JSON text, put in as they are.
    std::string text = Json{{"id", id}, {"method", method}}.dump();
    // The closing brace is taken off so more members can follow: {"id":7,"method":"DOM.enable"
    // then gets ,"params":{} and, for a tab, its session before the brace is put back.
    text.pop_back();
    text += ",\"params\":" + params_json;
    if (!session.empty())
        text += ",\"sessionId\":" + Json(session).dump();
    text += '}';
    // The NUL ends the message on the pipe, and the string's length counts it.
    text += '\0';
    return child_->write(QByteArray::fromStdString(text)) ? id : 0;
}

std::optional<devtools::Message> BrowserSession::call(const std::string& method,
                                                      const std::string& params_json,
                                                      const std::string& session, const Deadline& deadline,
                                                      QString* error, bool keep_raw)
{
    if (!child_ || broken_) {
        fail(error, QStringLiteral("the browser is not running"));
        return std::nullopt;
    }
    const int id = send(method, params_json, session);
    if (id == 0) {
        fail(error, QStringLiteral("the browser closed its DevTools pipe"));
        return std::nullopt;
    }
    // The id is known only after sending. Nothing is read in between, so the answer cannot slip
    // past before raw_id_ is set; each way out of the loop sets it back to 0.
    raw_id_ = keep_raw ? id : 0;
    for (;;) {
        std::optional<devtools::Message> answer = next_message(deadline, error);
        if (!answer) {
            raw_id_ = 0;
            return std::nullopt;
        }
        // An event has no id, so it compares unequal too and is kept for a later wait.
        if (answer->id != id) {
            keep_event(std::move(*answer));
            continue;
        }
        raw_id_ = 0;
        // An error answer fails this one call, with the method's name put before the browser's
        // text.
        if (answer->failed) {
            fail(error, QStringLiteral("%1: %2").arg(
                            QString::fromStdString(method),
                            QString::fromUtf8(answer->error_text.data(),
                                              static_cast<qsizetype>(answer->error_text.size()))));
            return std::nullopt;
        }
        return answer;
    }
}

// Uses up the oldest match, so two equal events satisfy two waits. An empty session matches events
// that came through no tab.
bool BrowserSession::take_event(const std::string& method, const std::string& session)
{
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->method == method && it->session == session) {
            event_bytes_ -= it->method.size() + it->session.size() + it->target.size();
            events_.erase(it);
            return true;
        }
    }
    return false;
}

// Looks only at events already read and takes nothing from the pipe. It goes through the whole
// list rather than stopping at the first match, so that no notice of this tab's end stays behind.
bool BrowserSession::died_meanwhile(const Tab& tab)
{
    bool died = false;
    for (auto it = events_.begin(); it != events_.end();) {
        const bool ended = it->method == "Inspector.targetCrashed" || it->method == "Target.targetCrashed" ||
                           it->method == "Target.targetDestroyed" ||
                           it->method == "Target.detachedFromTarget";
        if (ended && (it->session == tab.session || it->target == tab.target)) {
            event_bytes_ -= it->method.size() + it->session.size() + it->target.size();
            it = events_.erase(it);
            died = true;
        } else {
            ++it;
        }
    }
    return died;
}

// Kept events come first, because the event may have arrived while a call was waiting for its
// answer. The one that ends the wait is not kept, so it cannot satisfy another.
bool BrowserSession::wait_for_event(const std::string& method, const std::string& session,
                                    const Deadline& deadline, QString* error)
{
    if (take_event(method, session))
        return true;
    for (;;) {
        std::optional<devtools::Message> message = next_message(deadline, error);
        if (!message)
            return false;
        if (!message->id && message->method == method && message->session == session)
            return true;
        keep_event(std::move(*message));
    }
}

}  // namespace tulvex::render
