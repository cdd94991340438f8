#include "render/browser_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "platform/piped_child.h"

namespace tulvex::render {

namespace {

// Events nobody waits for are kept only this far back.
constexpr std::size_t kKeptEvents = 256;
// Reads are cut into slices this long so a stop request is seen promptly.
constexpr int kSliceMs = 50;

}  // namespace

struct BrowserSession::Deadline {
    QDeadlineTimer timer;
    std::function<bool()> should_stop;
};

QStringList session_arguments(const QString& profile_dir)
{
    return {QStringLiteral("--headless=new"),
            QStringLiteral("--remote-debugging-pipe"),
            QStringLiteral("--user-data-dir=") + profile_dir,
            QStringLiteral("--no-first-run"),
            QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--disable-extensions"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-dev-shm-usage"),
            QStringLiteral("--hide-scrollbars"),
            QStringLiteral("--run-all-compositor-stages-before-draw"),
            QStringLiteral("about:blank")};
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

bool BrowserSession::fail(QString* error, const QString& why)
{
    if (error != nullptr)
        *error = why;
    broken_ = true;
    return false;
}

bool BrowserSession::start(int timeout_ms, const std::function<bool()>& should_stop, QString* error)
{
    close();
    broken_ = false;
    QTemporaryDir profile(QDir(profile_parent_.isEmpty() ? QDir::tempPath() : profile_parent_)
                              .filePath(QStringLiteral("decl_browser_session_XXXXXX")));
    if (!profile.isValid())
        return fail(error, profile.errorString());
    profile.setAutoRemove(false);
    profile_dir_ = QDir::toNativeSeparators(profile.path());
    child_ = std::make_unique<platform::PipedChild>();
    QString start_error;
    if (!child_->start(browser_, session_arguments(profile_dir_), environment_, &start_error)) {
        close();
        return fail(error, start_error);
    }
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    // The browser answers once it is ready; one that does not speak the protocol on the pipe
    // closes it or stays silent until the time-out.
    if (!call("Browser.getVersion", Json::object(), {}, deadline, error)) {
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

std::optional<nlohmann::json> BrowserSession::next_message(const Deadline& deadline, QString* error)
{
    for (;;) {
        const qsizetype end = buffer_.indexOf('\0');
        if (end >= 0) {
            const QByteArray text = buffer_.left(end);
            buffer_.remove(0, end + 1);
            Json message = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
            if (message.is_discarded() || !message.is_object()) {
                fail(error, QStringLiteral("the browser sent something that is not a DevTools message"));
                return std::nullopt;
            }
            return message;
        }
        if (deadline.should_stop && deadline.should_stop()) {
            fail(error, QStringLiteral("stopped"));
            return std::nullopt;
        }
        if (deadline.timer.hasExpired()) {
            fail(error, QStringLiteral("the browser did not answer in time"));
            return std::nullopt;
        }
        const int slice =
            static_cast<int>(std::min<qint64>(kSliceMs, std::max<qint64>(1, deadline.timer.remainingTime())));
        if (child_->read(buffer_, slice) == platform::PipedChild::Read::Closed) {
            fail(error, QStringLiteral("the browser closed its DevTools pipe"));
            return std::nullopt;
        }
    }
}

std::optional<nlohmann::json> BrowserSession::call(const std::string& method, const Json& params,
                                                   const std::string& session, const Deadline& deadline,
                                                   QString* error)
{
    if (!child_ || broken_) {
        fail(error, QStringLiteral("the browser is not running"));
        return std::nullopt;
    }
    const int id = next_id_++;
    Json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty())
        message["sessionId"] = session;
    QByteArray bytes = QByteArray::fromStdString(message.dump());
    bytes.append('\0');
    if (!child_->write(bytes)) {
        fail(error, QStringLiteral("the browser closed its DevTools pipe"));
        return std::nullopt;
    }
    for (;;) {
        std::optional<Json> answer = next_message(deadline, error);
        if (!answer)
            return std::nullopt;
        const auto found = answer->find("id");
        if (found == answer->end() || !found->is_number_integer() || found->get<int>() != id) {
            events_.push_back(std::move(*answer));
            if (events_.size() > kKeptEvents)
                events_.pop_front();
            continue;
        }
        if (const auto failure = answer->find("error"); failure != answer->end()) {
            const std::string text =
                failure->is_object() && failure->contains("message") && (*failure)["message"].is_string()
                    ? (*failure)["message"].get<std::string>()
                    : failure->dump();
            fail(error,
                 QStringLiteral("%1: %2").arg(QString::fromStdString(method), QString::fromStdString(text)));
            return std::nullopt;
        }
        const auto result = answer->find("result");
        return result != answer->end() ? *result : Json::object();
    }
}

bool BrowserSession::wait_for_event(const std::string& method, const std::string& session,
                                    const Deadline& deadline, QString* error)
{
    auto matches = [&](const Json& m) {
        return m.value("method", std::string()) == method && m.value("sessionId", std::string()) == session;
    };
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (matches(*it)) {
            events_.erase(it);
            return true;
        }
    }
    for (;;) {
        std::optional<Json> message = next_message(deadline, error);
        if (!message)
            return false;
        if (matches(*message))
            return true;
        events_.push_back(std::move(*message));
        if (events_.size() > kKeptEvents)
            events_.pop_front();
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
        if (!call("Target.closeTarget", {{"targetId", target}}, {}, deadline, error))
            return false;
    }
    if (spare_)
        return true;
    const auto target = call("Target.createTarget", {{"url", "about:blank"}}, {}, deadline, error);
    if (!target || !target->contains("targetId"))
        return fail(error,
                    error != nullptr && !error->isEmpty() ? *error : QStringLiteral("no tab was opened"));
    const std::string target_id = (*target)["targetId"].get<std::string>();
    const auto attached =
        call("Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, {}, deadline, error);
    if (!attached || !attached->contains("sessionId"))
        return fail(error, error != nullptr && !error->isEmpty()
                               ? *error
                               : QStringLiteral("the tab could not be driven"));
    const std::string session = (*attached)["sessionId"].get<std::string>();
    // The viewport the one-shot capture has (--window-size=800,1050), scroll bars hidden.
    if (!call("Page.enable", Json::object(), session, deadline, error) ||
        !call("Emulation.setDeviceMetricsOverride",
              {{"width", kCaptureWidth},
               {"height", kCaptureHeight},
               {"deviceScaleFactor", 1},
               {"mobile", false}},
              session, deadline, error))
        return false;
    spare_ = Tab{target_id, session};
    return true;
}

std::optional<SessionShot> BrowserSession::capture(const QString& file_uri, int timeout_ms,
                                                   const std::function<bool()>& should_stop, QString* error)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    if (!prepare_tab(timeout_ms, should_stop, error))
        return std::nullopt;
    const Tab tab = *spare_;
    spare_.reset();
    const auto navigated =
        call("Page.navigate", {{"url", file_uri.toStdString()}}, tab.session, deadline, error);
    if (!navigated)
        return std::nullopt;
    if (const auto problem = navigated->find("errorText");
        problem != navigated->end() && problem->is_string()) {
        fail(error, QString::fromStdString(problem->get<std::string>()));
        return std::nullopt;
    }
    if (!wait_for_event("Page.loadEventFired", tab.session, deadline, error))
        return std::nullopt;

    // The whole letter: as high as its content, never less than the one-shot's window.
    const auto metrics = call("Page.getLayoutMetrics", Json::object(), tab.session, deadline, error);
    if (!metrics)
        return std::nullopt;
    double content_height = kCaptureHeight;
    if (const auto size = metrics->find("cssContentSize");
        size != metrics->end() && size->contains("height") && (*size)["height"].is_number())
        content_height = (*size)["height"].get<double>();
    SessionShot shot;
    shot.height = std::max(kCaptureHeight, static_cast<int>(std::ceil(content_height)));
    if (shot.height > kCaptureMaxHeight) {
        shot.height = kCaptureMaxHeight;
        shot.cut = true;
    }
    if (shot.height != kCaptureHeight &&
        !call(
            "Emulation.setDeviceMetricsOverride",
            {{"width", kCaptureWidth}, {"height", shot.height}, {"deviceScaleFactor", 1}, {"mobile", false}},
            tab.session, deadline, error))
        return std::nullopt;
    const auto picture = call("Page.captureScreenshot", {{"format", "png"}, {"optimizeForSpeed", true}},
                              tab.session, deadline, error);
    if (!picture || !picture->contains("data") || !(*picture)["data"].is_string()) {
        fail(error,
             error != nullptr && !error->isEmpty() ? *error : QStringLiteral("no screenshot came back"));
        return std::nullopt;
    }
    shot.png = QByteArray::fromBase64(QByteArray::fromStdString((*picture)["data"].get<std::string>()));
    used_ = tab;
    if (shot.png.isEmpty()) {
        fail(error, QStringLiteral("the screenshot was empty"));
        return std::nullopt;
    }
    return shot;
}

void BrowserSession::close()
{
    if (child_) {
        if (child_->running() && !broken_) {
            // A polite end first, so the browser can let go of its profile.
            const Deadline deadline{QDeadlineTimer(2000), {}};
            QString ignored;
            call("Browser.close", Json::object(), {}, deadline, &ignored);
            for (QDeadlineTimer wait(2000); child_->running() && !wait.hasExpired();) {
                QByteArray drained;
                child_->read(drained, 20);
            }
        }
        child_->end();
        child_.reset();
    }
    buffer_.clear();
    events_.clear();
    spare_.reset();
    used_.reset();
    if (!profile_dir_.isEmpty())
        QDir(profile_dir_).removeRecursively();
    profile_dir_.clear();
}

}  // namespace tulvex::render
