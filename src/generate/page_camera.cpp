/*
 * Photographs an HTML page as a PNG, through a browser session kept running where possible and
 * otherwise through a one-shot browser. capture gets the session from session_for and falls back
 * when there is none or when it fails for a reason other than the page. mutex_ guards the session
 * and the time of its last use; session_for does not lock it and counts on its caller holding it.
 */
#include "generate/page_camera.h"

#include <QFile>
#include <QFileInfo>

#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/browser_session.h"

namespace tulvex::generate {

PageCamera::PageCamera(Settings settings) : settings_(std::move(settings)) {}

PageCamera::~PageCamera()
{
    // The preparation task works on this object, so it has to be over before the session and the
    // members go.
    preparer_.stop_and_wait();
    close_session();
}

void PageCamera::prepare_next_soon()
{
    preparer_.start([this](const platform::StopToken& stop) { prepare_next(stop); });
}

// The session stays owned by session_, so the pointer is good only until that is next reset.
// nullptr sends capture to the one-shot browser.
render::BrowserSession* PageCamera::session_for(const QString& browser, const platform::StopToken& stop)
{
    if (!settings_.keep_ready || browser.isEmpty() || refused_.contains(browser))
        return nullptr;
    if (session_ && (session_->browser() != browser || !session_->ready()))
        session_.reset();  // another browser now comes first, or it died: a fresh one
    if (!session_) {
        // Held locally until it has started, so session_ does not receive one that failed to.
        auto session = std::make_unique<render::BrowserSession>(browser, settings_.profile_parent,
                                                                render::browser_environment());
        if (!session->start(settings_.timeout_ms, stop.as_function(), &session_error_,
                            settings_.first_answer_ms)) {
            // A start cut short by a stop says nothing about the browser; only a real failure
            // keeps it from being tried again.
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
        last_used_ = QDateTime::currentDateTimeUtc();
    }
}

PageCamera::Shot PageCamera::capture(const QString& html_path, const QString& png_path,
                                     const platform::StopToken& stop, platform::StepTimes* times)
{
    // Held for the whole capture, so an idle close or a tab preparation waits until it is done.
    const std::lock_guard lock(mutex_);
    last_used_ = QDateTime::currentDateTimeUtc();
    const QStringList browsers = settings_.browsers();
    session_error_.clear();
    if (render::BrowserSession* session = session_for(browsers.value(0), stop)) {
        if (auto shot = session->capture(render::page_file_uri(html_path), settings_.timeout_ms,
                                         stop.as_function(), &session_error_, times)) {
            // The picture comes back in memory; this way does not use png_path.
            return {std::move(shot->png), !shot->cut, true, {}};
        }
        // Read before the reset, which destroys the session that knows it.
        const render::SessionFailure failure = session->failure();
        // The next generation starts a fresh session.
        session_.reset();
        // The page itself went wrong: another browser would only do it again, after as long.
        if (failure == render::SessionFailure::Page && !stop.stop_requested())
            throw render::CaptureError(render::CaptureError::Kind::PageRefused, session_error_);
        // Otherwise this generation falls back to the command lines at once.
    }
    if (stop.stop_requested())
        throw render::CaptureError(render::CaptureError::Kind::Stopped, QStringLiteral("stopped"));
    render::CaptureOptions options;
    options.browsers = browsers;
    options.timeout_ms = settings_.timeout_ms;
    options.should_stop = stop.as_function();
    options.profile_parent = settings_.profile_parent;
    options.log_file = settings_.log_file;
    render::capture_page(html_path, png_path, options);
    QFile file(png_path);
    if (!file.open(QIODevice::ReadOnly))
        throw render::CaptureError(render::CaptureError::Kind::Failed, file.errorString());
    // session_error_ goes along to tell why the session did not serve; it is empty when none was
    // tried.
    Shot shot{file.readAll(), true, false, session_error_};
    platform::mark_step(times, "captured by a one-shot browser");
    return shot;
}

void PageCamera::prepare_next(const platform::StopToken& stop)
{
    const std::lock_guard lock(mutex_);
    // Only a session already up gets a tab; no browser is started here. One that fails at it is
    // dropped, so the next capture starts afresh.
    if (session_ && session_->ready()) {
        QString error;
        if (!session_->prepare_tab(settings_.timeout_ms, stop.as_function(), &error))
            session_.reset();
    }
}

bool PageCamera::close_if_idle(qint64 idle_ms)
{
    const std::lock_guard lock(mutex_);
    // With idle_ms at 60000, a last use 59999 ms ago keeps the session and one 60000 ms ago closes
    // it.
    if (!session_ || last_used_.msecsTo(QDateTime::currentDateTimeUtc()) < idle_ms)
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
