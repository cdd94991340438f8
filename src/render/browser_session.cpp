#include "render/browser_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/piped_child.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/page_snapshot.h"
#include "render/sealed_page.h"

namespace tulvex::render {

namespace {

using Json = nlohmann::json;

// Events nobody waits for are kept only this far back, and only while small: a wait looks at
// their method and tab alone.
constexpr std::size_t kKeptEvents = 256;
constexpr std::size_t kKeptEventBytes = 64 * 1024;
// Reads are cut into slices this long so a stop request is seen promptly.
constexpr int kSliceMs = 50;
// How long a polite Browser.close is given before the browser is ended.
constexpr int kCloseWaitMs = 2000;
// After a capture's time ran out: whether the browser itself still answers, which makes the page
// the cause.
constexpr int kStillAnswersMs = 2000;
// How much of another address a failure quotes.
constexpr std::size_t kShownAddress = 200;

std::string params_text(const Json& params)
{
    return params.dump();
}

// The viewport of a capture: 800 pixels wide, scale 1, as the one-shot's window.
std::string viewport_params(int height)
{
    return params_text(
        {{"width", kCaptureWidth}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

}  // namespace

struct BrowserSession::Deadline {
    QDeadlineTimer timer;
    std::function<bool()> should_stop;
};

QStringList session_arguments(const QString& browser, const QString& profile_dir)
{
    QStringList arguments;
    if (!is_headless_shell(browser))
        arguments << QStringLiteral("--headless=new");
    arguments << QStringLiteral("--remote-debugging-pipe")
              << QStringLiteral("--user-data-dir=") + profile_dir;
    arguments += page_switches();
    // Only what one local page at a time needs, so less is held while the browser waits: no
    // start-up tab (the program opens its own), no omnibox pop-up pages preloaded for a window
    // that is never shown, no spare renderer beside the tab's own, the network service inside
    // the browser's process, and no software GL in the GPU process: with the GPU off the page is
    // drawn and composited on the CPU either way, the same pixels, and the GPU process holds half
    // as much.
    arguments << QStringLiteral("--no-startup-window")
              << QStringLiteral(
                     "--disable-features=PreloadTopChromeWebUI,WebUIOmniboxAimPopup,"
                     "WebUIOmniboxFullPopup,WebUIOmniboxPopup,SpareRendererForSitePerProcess")
              << QStringLiteral("--enable-features=NetworkServiceInProcess2")
              << QStringLiteral("--disable-software-rasterizer");
    return arguments;
}

BrowserSession::BrowserSession(QString browser, QString profile_parent, QProcessEnvironment environment)
    : browser_(std::move(browser)),
      profile_parent_(std::move(profile_parent)),
      environment_(std::move(environment))
{
}

BrowserSession::~BrowserSession()
{
    close();
}

qint64 BrowserSession::pid() const
{
    return child_ ? child_->pid() : 0;
}

bool BrowserSession::fail(QString* error, const QString& why, SessionFailure failure)
{
    if (error != nullptr)
        *error = why;
    broken_ = true;
    failure_ = failure;
    return false;
}

bool BrowserSession::start(int timeout_ms, const std::function<bool()>& should_stop, QString* error,
                           int first_answer_ms)
{
    close();
    broken_ = false;
    QTemporaryDir profile(QDir(profile_parent_.isEmpty() ? QDir::tempPath() : profile_parent_)
                              .filePath(QStringLiteral("decl_browser_session_XXXXXX")));
    if (!profile.isValid())
        return fail(error, profile.errorString());
    profile.setAutoRemove(false);
    profile_dir_ = QDir::toNativeSeparators(profile.path());
    // The browser's own temporary files go into the run's private folder.
    QProcessEnvironment environment = environment_;
    use_temp_folder(environment, profile_parent_);
    child_ = std::make_unique<platform::PipedChild>();
    QString start_error;
    if (!child_->start(browser_, session_arguments(browser_, profile_dir_), environment, &start_error)) {
        close();
        return fail(error, start_error);
    }
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    // The browser answers once it is ready; one that does not speak the protocol on the pipe
    // closes it or stays silent, and is given up long before a capture's whole time.
    const Deadline first_answer{QDeadlineTimer(std::min(timeout_ms, first_answer_ms)), should_stop};
    if (!call("Browser.getVersion", "{}", {}, first_answer, error)) {
        close();
        return false;
    }
    // A renderer that dies is told at once by the browser itself, whatever its tab was doing; and
    // nothing a page does becomes a download.
    if (!call("Target.setDiscoverTargets", R"({"discover":true})", {}, deadline, error) ||
        !call("Browser.setDownloadBehavior", R"({"behavior":"deny"})", {}, deadline, error)) {
        close();
        return false;
    }
    return prepare_tab(
        deadline.timer.remainingTime() > 0 ? static_cast<int>(deadline.timer.remainingTime()) : 1,
        should_stop, error);
}

bool BrowserSession::ready()
{
    return child_ && !broken_ && child_->running();
}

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
                if (raw_id_ != 0 && message->id == raw_id_)
                    message->raw = std::move(frame);
                if (!message->id && message->method == "Fetch.requestPaused") {
                    answer_request(*message);
                    continue;
                }
                // What the tab being worked with says of itself ends any wait at once: its renderer
                // will answer nothing more, or its page waits for a click nobody will make.
                if (!message->id && !watched_session_.empty()) {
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
        if (deadline.timer.hasExpired()) {
            timed_out_ = true;
            fail(error, QStringLiteral("the browser did not answer in time"));
            return std::nullopt;
        }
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

void BrowserSession::keep_event(devtools::Message&& message)
{
    const std::size_t size = message.method.size() + message.session.size() + message.target_id.size();
    if (message.method.empty() || size > kKeptEventBytes)
        return;
    events_.push_back({std::move(message.method), std::move(message.session), std::move(message.target_id)});
    event_bytes_ += size;
    while (events_.size() > kKeptEvents || event_bytes_ > kKeptEventBytes) {
        const Event& oldest = events_.front();
        event_bytes_ -= oldest.method.size() + oldest.session.size() + oldest.target.size();
        events_.pop_front();
    }
}

void BrowserSession::answer_request(const devtools::Message& paused)
{
    if (paused.request_id.empty())
        return;
    // The letter's address, once, for the tab it was asked of; anything else, ever, is refused.
    if (serving_ && !serving_->served && paused.session == serving_->session &&
        paused.request_url == serving_->url) {
        serving_->served = true;
        const Json headers = Json::array({
            {{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}},
            {{"name", "Content-Security-Policy"}, {"value", kPagePolicy.toStdString()}},
            {{"name", "Cache-Control"}, {"value", "no-store"}},
        });
        std::string params =
            Json{{"requestId", paused.request_id}, {"responseCode", 200}, {"responseHeaders", headers}}
                .dump();
        params.pop_back();
        params += ",\"body\":\"" + serving_->body + "\"}";
        send("Fetch.fulfillRequest", params, paused.session);
        return;
    }
    ++refused_requests_;
    send("Fetch.failRequest",
         params_text({{"requestId", paused.request_id}, {"errorReason", "BlockedByClient"}}), paused.session);
}

int BrowserSession::send(const std::string& method, const std::string& params_json,
                         const std::string& session)
{
    const int id = next_id_++;
    // The parameters are our own JSON text, put in as they are.
    std::string text = Json{{"id", id}, {"method", method}}.dump();
    text.pop_back();
    text += ",\"params\":" + params_json;
    if (!session.empty())
        text += ",\"sessionId\":" + Json(session).dump();
    text += '}';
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
    raw_id_ = keep_raw ? id : 0;
    for (;;) {
        std::optional<devtools::Message> answer = next_message(deadline, error);
        if (!answer) {
            raw_id_ = 0;
            return std::nullopt;
        }
        if (answer->id != id) {
            keep_event(std::move(*answer));
            continue;
        }
        raw_id_ = 0;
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

bool BrowserSession::open_tab(const Deadline& deadline, QString* error)
{
    const auto target =
        call("Target.createTarget", params_text({{"url", "about:blank"}}), {}, deadline, error);
    if (!target)
        return false;
    if (target->target_id.empty())
        return fail(error, QStringLiteral("no tab was opened"));
    // From here on, the new tab's end ends every wait for it.
    watched_target_ = target->target_id;
    const auto attached =
        call("Target.attachToTarget", params_text({{"targetId", target->target_id}, {"flatten", true}}), {},
             deadline, error);
    if (!attached)
        return false;
    if (attached->attached_session.empty())
        return fail(error, QStringLiteral("the tab could not be driven"));
    const std::string session = attached->attached_session;
    watched_session_ = session;
    // Script off in the engine, whatever the page holds; every request the page makes comes to
    // answer_request; the viewport the one-shot capture has (--window-size=800,1050), scroll bars
    // hidden. The Inspector tells of a crashed renderer, the DOM is asked what is drawn where.
    if (!call("Page.enable", "{}", session, deadline, error) ||
        !call("Inspector.enable", "{}", session, deadline, error) ||
        !call("Emulation.setScriptExecutionDisabled", R"({"value":true})", session, deadline, error) ||
        !call("Fetch.enable", R"({"patterns":[{"urlPattern":"*","requestStage":"Request"}]})", session,
              deadline, error) ||
        !call("DOM.enable", "{}", session, deadline, error) ||
        !call("Emulation.setDeviceMetricsOverride", viewport_params(kCaptureHeight), session, deadline,
              error))
        return false;
    spare_ = Tab{target->target_id, session, 0, {}, {}};
    watched_session_.clear();
    watched_target_.clear();
    return true;
}

bool BrowserSession::prepare_tab(int timeout_ms, const std::function<bool()>& should_stop, QString* error)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    // The last capture's tab draws the next letter too until it has drawn its share; then it is
    // closed here rather than right after its picture, so its renderer does not wind down while
    // the program works on that picture.
    if (used_) {
        Tab tab = *used_;
        used_.reset();
        if (tab.letters < kLettersPerTab && !died_meanwhile(tab) && !spare_) {
            spare_ = tab;
        } else if (!call("Target.closeTarget", params_text({{"targetId", tab.target}}), {}, deadline,
                         error)) {
            return false;
        }
    }
    if (spare_)
        return true;
    return open_tab(deadline, error);
}

std::optional<SessionShot> BrowserSession::capture(const LetterPage& page, int timeout_ms,
                                                   const std::function<bool()>& should_stop, QString* error,
                                                   platform::StepTimes* times)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    timed_out_ = false;
    hidden_key_.clear();
    hidden_why_.clear();
    std::optional<SessionShot> shot = photograph(page, deadline, error, times);
    watched_session_.clear();
    watched_target_.clear();
    serving_.reset();
    // A page that never got done while its browser kept answering is the page's doing.
    if (!shot && timed_out_ && !(should_stop && should_stop()) && still_answers(kStillAnswersMs))
        fail(error, QStringLiteral("the page did not finish in time, though the browser answered"),
             SessionFailure::Page);
    return shot;
}

bool BrowserSession::still_answers(int ms)
{
    if (!child_ || !child_->running())
        return false;
    broken_ = false;
    QString ignored;
    const bool answered =
        call("Browser.getVersion", "{}", {}, Deadline{QDeadlineTimer(ms), {}}, &ignored).has_value();
    broken_ = true;
    return answered;
}

bool BrowserSession::values_shown(const LetterPage& page, const Tab& tab, int height,
                                  const Deadline& deadline, QString* error, std::vector<ValueBox>* drawn)
{
    const Json asked = Json{{"computedStyles", Json::array()},
                            {"includeTextColorOpacities", true},
                            {"includeBlendedBackgroundColors", true}};
    Json params = asked;
    for (const QString& style : snapshot::asked_styles())
        params["computedStyles"].push_back(style.toStdString());
    const auto answer =
        call("DOMSnapshot.captureSnapshot", params.dump(), tab.session, deadline, error, true);
    if (!answer)
        return false;
    QString why;
    const auto laid = snapshot::read(answer->raw, &why);
    if (!laid)
        return fail(error, why);
    const auto hidden_as = [&](const QString& key, const QString& reason) {
        hidden_key_ = key;
        hidden_why_ = reason;
        return fail(error, QStringLiteral("the page does not show %1 as typed: %2").arg(key, reason),
                    SessionFailure::ValueHidden);
    };
    if (const auto hidden = snapshot::hidden_value(*laid, page.shown, kCaptureWidth, height))
        return hidden_as(hidden->key, hidden->why);
    // What is drawn on top at each line of a value must be that value: nothing over it, nothing
    // clipping it away.
    for (const snapshot::Probe& probe : snapshot::probes(*laid)) {
        const auto hit = call("DOM.getNodeForLocation",
                              params_text({{"x", static_cast<int>(probe.x)},
                                           {"y", static_cast<int>(probe.y)},
                                           {"includeUserAgentShadowDOM", false},
                                           {"ignorePointerEventsNone", true}}),
                              tab.session, deadline, error);
        if (!hit)
            return false;
        if (hit->backend_node != probe.element && hit->backend_node != probe.text_node)
            return hidden_as(probe.key, QStringLiteral("something else is drawn over it at %1, %2")
                                            .arg(static_cast<int>(probe.x))
                                            .arg(static_cast<int>(probe.y)));
    }
    for (const snapshot::Laid& value : laid->values)
        for (const snapshot::Box& box : value.boxes)
            drawn->push_back({value.key, box.x, box.y, box.width, box.height});
    return true;
}

std::optional<SessionShot> BrowserSession::photograph(const LetterPage& page, const Deadline& deadline,
                                                      QString* error, platform::StepTimes* times)
{
    const auto remaining = [&deadline] {
        return static_cast<int>(std::max<qint64>(1, deadline.timer.remainingTime()));
    };
    if (!prepare_tab(remaining(), deadline.should_stop, error))
        return std::nullopt;
    Tab tab = *spare_;
    spare_.reset();
    watched_session_ = tab.session;
    watched_target_ = tab.target;
    // A tab that drew a letter before is set back to the first viewport; what it showed goes with
    // the navigation, and what is drawn is then checked to be this letter's. One whose renderer died
    // while it waited (told by then or told now) is replaced by a new tab.
    if (tab.letters > 0 &&
        (died_meanwhile(tab) || !call("Emulation.setDeviceMetricsOverride", viewport_params(kCaptureHeight),
                                      tab.session, deadline, error))) {
        if (broken_ && failure_ != SessionFailure::Crashed)
            return std::nullopt;
        broken_ = false;
        watched_session_.clear();
        watched_target_.clear();
        QString ignored;
        call("Target.closeTarget", params_text({{"targetId", tab.target}}), {}, deadline, &ignored);
        broken_ = false;
        if (!open_tab(deadline, error))
            return std::nullopt;
        tab = *spare_;
        spare_.reset();
        watched_session_ = tab.session;
        watched_target_ = tab.target;
    }
    platform::mark_step(times, "tab ready");
    while (take_event("Page.loadEventFired", tab.session)) {
    }
    if (tab.letters == 0) {
        // A tab's first letter is navigated to: the address of its own, answered by the session.
        tab.url = QString(kLetterOrigin + QStringLiteral("/letter-%1.html").arg(++letters_)).toStdString();
        serving_ = Serving{tab.session, tab.url, page.html.toBase64().toStdString(), false};
        const auto navigated =
            call("Page.navigate", params_text({{"url", tab.url}}), tab.session, deadline, error);
        if (!navigated)
            return std::nullopt;
        // The letter's own address, answered by the session: one that fails to load lost its renderer.
        if (!navigated->navigation_error.empty()) {
            fail(error, QString::fromStdString(navigated->navigation_error), SessionFailure::Crashed);
            return std::nullopt;
        }
        tab.frame = navigated->frame_id;
    } else {
        // The next letters of the tab replace its document's content whole, in the same document
        // of that address and its policy: a navigation would leave each letter's picture with the
        // compositor until the tab closed.
        std::string params = Json{{"frameId", tab.frame}}.dump();
        params.pop_back();
        params += ",\"html\":" + Json(page.html.toStdString()).dump() + "}";
        if (!call("Page.setDocumentContent", params, tab.session, deadline, error))
            return std::nullopt;
    }
    if (!wait_for_event("Page.loadEventFired", tab.session, deadline, error))
        return std::nullopt;
    ++tab.letters;
    used_ = tab;
    if (serving_ && !serving_->served) {
        fail(error, QStringLiteral("the tab showed something else than the letter's page"),
             SessionFailure::Page);
        return std::nullopt;
    }
    serving_.reset();
    platform::mark_step(times, "page loaded");

    // The whole letter: as high as its content, never less than the one-shot's window.
    const auto metrics = call("Page.getLayoutMetrics", "{}", tab.session, deadline, error);
    if (!metrics)
        return std::nullopt;
    const double content_height = metrics->content_height.value_or(kCaptureHeight);
    SessionShot shot;
    shot.cut = content_height > kCaptureMaxHeight;
    shot.height =
        shot.cut ? kCaptureMaxHeight : std::max(kCaptureHeight, static_cast<int>(std::ceil(content_height)));
    if (shot.height != kCaptureHeight && !call("Emulation.setDeviceMetricsOverride",
                                               viewport_params(shot.height), tab.session, deadline, error))
        return std::nullopt;
    platform::mark_step(times, "layout measured");
    if (!values_shown(page, tab, shot.height, deadline, error, &shot.values))
        return std::nullopt;
    platform::mark_step(times, "values checked");
    auto picture =
        call("Page.captureScreenshot", params_text({{"format", "png"}, {"optimizeForSpeed", true}}),
             tab.session, deadline, error);
    if (!picture)
        return std::nullopt;
    if (!picture->data) {
        fail(error, QStringLiteral("no screenshot came back"));
        return std::nullopt;
    }
    const std::string& data = *picture->data;
    // Refused before it is decoded: a picture larger than the page that was asked for.
    const auto size = devtools::png_size_from_base64(data);
    if (!size) {
        fail(error, QStringLiteral("the screenshot is not a PNG picture"));
        return std::nullopt;
    }
    if (size->width != kCaptureWidth || size->height > kCaptureMaxHeight || size->height < 1) {
        fail(error, QStringLiteral("the letter is too long to photograph (%1 x %2 pixels)")
                        .arg(size->width)
                        .arg(size->height));
        return std::nullopt;
    }
    shot.png =
        QByteArray::fromBase64(QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())));
    picture.reset();
    // The picture is the page written only if the tab still shows it now, after the picture.
    const auto shown =
        call("Target.getTargetInfo", params_text({{"targetId", tab.target}}), {}, deadline, error);
    if (!shown)
        return std::nullopt;
    if (shown->target_url != tab.url) {
        fail(error,
             QStringLiteral("the page went to another address: %1")
                 .arg(QString::fromStdString(shown->target_url.substr(0, kShownAddress))),
             SessionFailure::Page);
        return std::nullopt;
    }
    platform::mark_step(times, "captured");
    if (shot.png.isEmpty()) {
        fail(error, QStringLiteral("the screenshot was empty"));
        return std::nullopt;
    }
    return shot;
}

void BrowserSession::close()
{
    if (child_) {
        if (child_->running()) {
            // A polite end first, broken session or not, so the browser can let go of its
            // profile; then it and everything it started are ended.
            if (send("Browser.close", "{}", {}) != 0) {
                for (QDeadlineTimer wait(kCloseWaitMs); child_->running() && !wait.hasExpired();) {
                    QByteArray drained;
                    if (child_->read(drained, 20) == platform::PipedChild::Read::Closed && child_->running())
                        QThread::msleep(10);
                }
            }
        }
        child_->end();
        child_.reset();
    }
    reader_.clear();
    events_.clear();
    event_bytes_ = 0;
    spare_.reset();
    used_.reset();
    serving_.reset();
    watched_session_.clear();
    watched_target_.clear();
    if (!profile_dir_.isEmpty())
        QDir(profile_dir_).removeRecursively();
    profile_dir_.clear();
}

}  // namespace tulvex::render
