// The kept-ready browser's life: its command line, its start up to the first tab, and its end
// with everything it started and its profile.

#include "render/browser_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include "platform/piped_child.h"
#include "render/browser_capture.h"
#include "render/browser_session_parts.h"

namespace tulvex::render {

namespace {

// How long a polite Browser.close is given before the browser is ended.
constexpr int kCloseWaitMs = 2000;

}  // namespace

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
    // Not --in-process-gpu, though with --no-unsandboxed-zygote it saves some 9 MB: the compositor
    // would leave the sandboxed GPU process for the unsandboxed browser, one layer fewer between a
    // renderer fed an outside kind and the user's files.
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
