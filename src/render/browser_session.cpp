#include "render/browser_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/piped_child.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"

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

QStringList session_arguments(const QString& profile_dir)
{
    QStringList arguments =
        QStringList{QStringLiteral("--headless=new"), QStringLiteral("--remote-debugging-pipe"),
                    QStringLiteral("--user-data-dir=") + profile_dir} +
        page_switches();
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
    if (!child_->start(browser_, session_arguments(profile_dir_), environment, &start_error)) {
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
                // What the photographed tab says of itself ends any wait at once: its renderer will
                // answer nothing more, or its page waits for a click nobody will make.
                if (!watched_.empty() && !message->id && message->session == watched_) {
                    if (message->method == "Inspector.targetCrashed") {
                        fail(error, QStringLiteral("the tab's renderer crashed"), SessionFailure::Crashed);
                        return std::nullopt;
                    }
                    if (message->method == "Page.javascriptDialogOpening") {
                        send("Page.handleJavaScriptDialog", R"({"accept":false})", watched_);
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
    const std::size_t size = message.method.size() + message.session.size();
    if (message.method.empty() || size > kKeptEventBytes)
        return;
    events_.push_back({std::move(message.method), std::move(message.session)});
    event_bytes_ += size;
    while (events_.size() > kKeptEvents || event_bytes_ > kKeptEventBytes) {
        event_bytes_ -= events_.front().method.size() + events_.front().session.size();
        events_.pop_front();
    }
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
                                                      QString* error)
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
    for (;;) {
        std::optional<devtools::Message> answer = next_message(deadline, error);
        if (!answer)
            return std::nullopt;
        if (answer->id != id) {
            keep_event(std::move(*answer));
            continue;
        }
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
            event_bytes_ -= it->method.size() + it->session.size();
            events_.erase(it);
            return true;
        }
    }
    return false;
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

bool BrowserSession::prepare_tab(int timeout_ms, const std::function<bool()>& should_stop, QString* error)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    // The last capture's tab is closed here rather than right after its picture, so its renderer
    // does not wind down while the program works on that picture.
    if (used_) {
        const std::string target = used_->target;
        used_.reset();
        if (!call("Target.closeTarget", params_text({{"targetId", target}}), {}, deadline, error))
            return false;
    }
    if (spare_)
        return true;
    const auto target =
        call("Target.createTarget", params_text({{"url", "about:blank"}}), {}, deadline, error);
    if (!target)
        return false;
    if (target->target_id.empty())
        return fail(error, QStringLiteral("no tab was opened"));
    const auto attached =
        call("Target.attachToTarget", params_text({{"targetId", target->target_id}, {"flatten", true}}), {},
             deadline, error);
    if (!attached)
        return false;
    if (attached->attached_session.empty())
        return fail(error, QStringLiteral("the tab could not be driven"));
    const std::string session = attached->attached_session;
    // The viewport the one-shot capture has (--window-size=800,1050), scroll bars hidden.
    // The Inspector tells of a crashed renderer, which would otherwise answer nothing until the
    // capture's whole time had gone.
    if (!call("Page.enable", "{}", session, deadline, error) ||
        !call("Inspector.enable", "{}", session, deadline, error) ||
        !call("Emulation.setDeviceMetricsOverride", viewport_params(kCaptureHeight), session, deadline,
              error))
        return false;
    spare_ = Tab{target->target_id, session};
    return true;
}

std::optional<SessionShot> BrowserSession::capture(const QString& file_uri, int timeout_ms,
                                                   const std::function<bool()>& should_stop, QString* error,
                                                   platform::StepTimes* times)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    timed_out_ = false;
    std::optional<SessionShot> shot = photograph(file_uri, deadline, error, times);
    watched_.clear();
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

std::optional<SessionShot> BrowserSession::photograph(const QString& file_uri, const Deadline& deadline,
                                                      QString* error, platform::StepTimes* times)
{
    const auto remaining = [&deadline] {
        return static_cast<int>(std::max<qint64>(1, deadline.timer.remainingTime()));
    };
    if (!prepare_tab(remaining(), deadline.should_stop, error))
        return std::nullopt;
    Tab tab = *spare_;
    spare_.reset();
    // A spare tab whose renderer died while it waited is replaced.
    if (take_event("Inspector.targetCrashed", tab.session)) {
        used_ = tab;
        if (!prepare_tab(remaining(), deadline.should_stop, error))
            return std::nullopt;
        tab = *spare_;
        spare_.reset();
    }
    platform::mark_step(times, "tab ready");
    watched_ = tab.session;
    const auto navigated =
        call("Page.navigate", params_text({{"url", file_uri.toStdString()}}), tab.session, deadline, error);
    if (!navigated)
        return std::nullopt;
    if (!navigated->navigation_error.empty()) {
        fail(error, QString::fromStdString(navigated->navigation_error));
        return std::nullopt;
    }
    if (!wait_for_event("Page.loadEventFired", tab.session, deadline, error))
        return std::nullopt;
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
    used_ = tab;
    // The picture is the page written only if the tab still shows it now, after the picture.
    const auto shown =
        call("Target.getTargetInfo", params_text({{"targetId", tab.target}}), {}, deadline, error);
    if (!shown)
        return std::nullopt;
    const QUrl address(QString::fromStdString(shown->target_url));
    if (!address.isLocalFile() || address.toLocalFile() != QUrl(file_uri).toLocalFile()) {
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
    if (!profile_dir_.isEmpty())
        QDir(profile_dir_).removeRecursively();
    profile_dir_.clear();
}

}  // namespace tulvex::render
