#include "generate/page_camera.h"

#include <QFile>
#include <QFileInfo>

#include "platform/action_guard.h"
#include "platform/conventions.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/browser_session.h"

namespace tulvex::generate {

PageCamera::PageCamera(Settings settings)
    : settings_(std::move(settings)), environment_(render::browser_environment())
{
    idle_.start();
    QString browser_temp = settings_.profile_parent;
    const qsizetype longest = platform::longest_browser_temp_folder();
    if (!browser_temp.isEmpty() && longest >= 0 && QFile::encodeName(browser_temp).size() > longest) {
        short_temp_ = std::make_unique<platform::TempSpace>(platform::TempSpace::short_base());
        browser_temp = short_temp_->path();
    }
    render::use_temp_folder(environment_, browser_temp);
}

PageCamera::~PageCamera()
{
    // The preparation task works on this object, so it has to be over before the session and the
    // members go.
    preparer_.stop_and_wait();
    close_session();
}

void PageCamera::warm_up_soon()
{
    preparer_.start([this](const platform::StopToken& stop) { warm_up(stop); });
}

void PageCamera::prepare_next_soon()
{
    preparer_.start([this](const platform::StopToken& stop) { prepare_next(stop); });
}

namespace {

// The browser runs without its sandbox only where it cannot have it, and the log says so once.
void note_sandbox()
{
    switch (platform::browser_sandbox_off()) {
        case platform::SandboxOff::None: return;
        case platform::SandboxOff::Root:
            platform::log_once(
                "sandbox", QStringLiteral("The browser runs without its sandbox: the program runs as root."));
            return;
        case platform::SandboxOff::NoUserNamespaces:
            platform::log_once("sandbox", QStringLiteral("The browser runs without its sandbox: this system "
                                                         "allows no user namespaces."));
            return;
    }
}

// What a page did that another browser would do again: refused at once.
[[noreturn]] void refuse_page(render::SessionFailure failure, const QString& error,
                              const render::BrowserSession& session)
{
    if (failure == render::SessionFailure::ValueHidden)
        throw render::CaptureError(render::CaptureError::Kind::ValueHidden, session.hidden_why(), {},
                                   session.hidden_key());
    throw render::CaptureError(render::CaptureError::Kind::PageRefused, error);
}

bool page_did_it(render::SessionFailure failure)
{
    return failure == render::SessionFailure::Page || failure == render::SessionFailure::ValueHidden;
}

}  // namespace

render::BrowserSession* PageCamera::session_for(const QString& browser, const platform::StopToken& stop)
{
    if (!settings_.keep_ready || browser.isEmpty() || refused_.contains(browser))
        return nullptr;
    if (session_ && (session_->browser() != browser || !session_->ready()))
        session_.reset();  // another browser now comes first, or it died: a fresh one
    if (!session_) {
        note_sandbox();
        auto session =
            std::make_unique<render::BrowserSession>(browser, settings_.profile_parent, environment_);
        if (!session->start(settings_.timeout_ms, stop.as_function(), &session_error_,
                            settings_.first_answer_ms)) {
            if (!stop.stop_requested())
                refused_ << browser;
            return nullptr;
        }
        session_ = std::move(session);
    }
    return session_.get();
}

void PageCamera::warm_up(const platform::StopToken& stop)
{
    const std::lock_guard lock(mutex_);
    const QStringList browsers = settings_.browsers();
    if (!browsers.isEmpty() && session_for(browsers.front(), stop) != nullptr) {
        // Idle time counts from when the browser is ready: a slow start (seconds on a busy
        // machine) must not make it look unused the moment it is up.
        idle_.start();
    }
}

std::optional<PageCamera::Shot> PageCamera::capture_once(const QStringList& browsers,
                                                         const render::LetterPage& page,
                                                         const platform::StopToken& stop,
                                                         platform::StepTimes* times)
{
    for (const QString& browser : browsers) {
        if (refused_.contains(browser) || stop.stop_requested())
            continue;
        note_sandbox();
        render::BrowserSession once(browser, settings_.profile_parent, environment_);
        QString error;
        if (!once.start(settings_.timeout_ms, stop.as_function(), &error, settings_.first_answer_ms)) {
            if (!stop.stop_requested())
                refused_ << browser;
            if (session_error_.isEmpty())
                session_error_ = error;
            continue;
        }
        auto shot = once.capture(page, settings_.timeout_ms, stop.as_function(), &error, times);
        if (shot) {
            platform::mark_step(times, "captured by a one-shot browser");
            return Shot{std::move(shot->png),   !shot->cut, false, true, session_error_,
                        std::move(shot->values)};
        }
        if (page_did_it(once.failure()) && !stop.stop_requested())
            refuse_page(once.failure(), error, once);
        if (session_error_.isEmpty())
            session_error_ = error;
    }
    return std::nullopt;
}

PageCamera::Shot PageCamera::capture(const render::LetterPage& page, const QString& html_path,
                                     const QString& png_path, bool trusted, const platform::StopToken& stop,
                                     platform::StepTimes* times)
{
    ++captures_waiting_;
    const std::lock_guard lock(mutex_);
    --captures_waiting_;
    idle_.start();
    const QStringList browsers = settings_.browsers();
    session_error_.clear();
    if (browsers.isEmpty())
        throw render::CaptureError(render::CaptureError::Kind::NoBrowser, {});
    if (render::BrowserSession* session = session_for(browsers.value(0), stop)) {
        if (auto shot =
                session->capture(page, settings_.timeout_ms, stop.as_function(), &session_error_, times))
            return {std::move(shot->png), !shot->cut, true, true, {}, std::move(shot->values)};
        const render::SessionFailure failure = session->failure();
        // The page itself went wrong: another browser would only do it again, after as long.
        if (page_did_it(failure) && !stop.stop_requested()) {
            const std::unique_ptr<render::BrowserSession> ended = std::move(session_);
            refuse_page(failure, session_error_, *ended);
        }
        // Otherwise the next generation starts a fresh session, and this one goes on at once.
        session_.reset();
    }
    if (stop.stop_requested())
        throw render::CaptureError(render::CaptureError::Kind::Stopped, QStringLiteral("stopped"));
    if (auto shot = capture_once(browsers, page, stop, times))
        return std::move(*shot);
    if (stop.stop_requested())
        throw render::CaptureError(render::CaptureError::Kind::Stopped, QStringLiteral("stopped"));
    // No browser here can seal a page: the program's own are still made the old way, anyone else's
    // is not photographed at all.
    if (!trusted)
        throw render::CaptureError(render::CaptureError::Kind::Unsealable, session_error_);
    render::CaptureOptions options;
    options.browsers = browsers;
    options.timeout_ms = settings_.timeout_ms;
    options.should_stop = stop.as_function();
    options.profile_parent = settings_.profile_parent;
    options.environment = environment_;
    options.log_file = settings_.log_file;
    render::capture_page(html_path, png_path, options);
    QFile file(png_path);
    if (!file.open(QIODevice::ReadOnly))
        throw render::CaptureError(render::CaptureError::Kind::Failed, file.errorString());
    Shot shot{file.readAll(), true, false, false, session_error_, {}};
    platform::mark_step(times, "captured by a one-shot browser's command line");
    return shot;
}

void PageCamera::prepare_next(const platform::StopToken& stop)
{
    const std::lock_guard lock(mutex_);
    // A capture that waits readies its tab itself, straight away: readying one first would only
    // keep it waiting (in a batch, the next job's page is ready before the last picture is dealt
    // with). After a batch's last capture, no tab is wanted at all.
    if (captures_waiting_ > 0 || no_more_captures_)
        return;
    if (session_ && session_->ready()) {
        QString error;
        if (!session_->prepare_tab(settings_.timeout_ms, stop.as_function(), &error))
            session_.reset();
    }
}

bool PageCamera::close_if_idle(qint64 idle_ms)
{
    const std::lock_guard lock(mutex_);
    if (!session_ || idle_.elapsed() < idle_ms)
        return false;
    session_.reset();
    return true;
}

void PageCamera::close_session()
{
    const std::lock_guard lock(mutex_);
    session_.reset();
}

bool PageCamera::session_running()
{
    const std::lock_guard lock(mutex_);
    return session_ && session_->ready();
}

qint64 PageCamera::session_pid()
{
    const std::lock_guard lock(mutex_);
    // Zero stands for no session; unlike session_running, this does not ask whether it is still
    // ready.
    return session_ ? session_->pid() : 0;
}

}  // namespace tulvex::generate
