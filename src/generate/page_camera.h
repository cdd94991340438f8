#pragma once

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/background.h"
#include "platform/temp_space.h"
#include "render/browser_session.h"

namespace tulvex::platform {
class StepTimes;
}

namespace tulvex::generate {

// How a generation photographs its page. Always sealed the same way (render::BrowserSession: script
// off, every request but the page's refused, the typed values checked as drawn): by a browser kept
// ready between declarations when it can, else by a browser started for this page alone (the
// setting is off, or the kept-ready one failed during a capture). Only where no browser can be
// driven so (one that does not speak the DevTools pipe) are the one-shot command lines used, and
// only for the program's own pages; any other is refused rather than photographed unsealed. Safe
// to use from any thread; captures are made one at a time.
class PageCamera {
public:
    struct Settings {
        std::function<QStringList()> browsers;         // in order of preference, asked at every capture
        int timeout_ms = 20000;                        // per browser run or session capture
        int first_answer_ms = render::kFirstAnswerMs;  // a kept-ready browser's first answer
        QString profile_parent;                        // where browser profiles are made
        QString log_file;                              // long browser output goes here
        bool keep_ready = true;
    };

    // The picture the page became.
    struct Shot {
        QByteArray png;
        bool whole = true;                     // the whole page is in it (always so when sealed)
        bool from_session = false;             // taken by the kept-ready browser
        bool sealed = true;                    // drawn over DevTools, measured to its full height
        QString session_error;                 // why the kept-ready browser did not take it, when it failed
        std::vector<render::ValueBox> values;  // where the typed values are drawn (when sealed)
    };

    explicit PageCamera(Settings settings);
    ~PageCamera();  // closes the kept-ready browser
    PageCamera(const PageCamera&) = delete;
    PageCamera& operator=(const PageCamera&) = delete;

    // Starts the kept-ready browser if it is not running (blocking, meant for the background).
    void warm_up(const platform::StopToken& stop);
    // The same in the background, for a caller with work of its own before the first capture.
    void warm_up_soon();

    // Photographs `page`. The one-shot command lines, where they are used for a `trusted` page,
    // read it from `html_path` (written there already) and write the picture to `png_path`.
    // Throws render::CaptureError when no browser managed, or refused the page.
    // `times`, when given, gets the capture's steps marked.
    Shot capture(const render::LetterPage& page, const QString& html_path, const QString& png_path,
                 bool trusted, const platform::StopToken& stop, platform::StepTimes* times = nullptr);

    // Closes the last capture's tab and opens the next one (blocking); nothing when a capture is
    // already waiting, which readies its own tab, or after no_more_captures.
    void prepare_next(const platform::StopToken& stop);
    // The same in the background: called once the last picture has been dealt with, so the
    // browser's work does not compete with the program's for the processor.
    void prepare_next_soon();

    // Every capture still to come has been asked for (a batch's last job): no tab is readied
    // after them.
    void no_more_captures() { no_more_captures_ = true; }

    // Closes the kept-ready browser when nothing has been captured for `idle_ms`; true if it did.
    bool close_if_idle(qint64 idle_ms);
    void close_session();

    bool session_running();
    qint64 session_pid();
    bool keep_ready() const { return settings_.keep_ready; }
    // Waits until the next tab is ready, or `timeout_ms` has passed (for benches and tests).
    bool wait_for_next_tab(int timeout_ms) { return preparer_.wait_for_done(timeout_ms); }

private:
    // The session for the first browser, started when needed; null when there is none to have.
    render::BrowserSession* session_for(const QString& browser, const platform::StopToken& stop);
    // A browser started for `page` alone, sealed as the kept-ready one; nullopt when none could be
    // driven (each that could not is remembered). Throws for what the page itself did.
    std::optional<Shot> capture_once(const QStringList& browsers, const render::LetterPage& page,
                                     const platform::StopToken& stop, platform::StepTimes* times);

    Settings settings_;
    // Where the browsers' own temporary files go (a killed one leaves its socket folder there):
    // the profiles' folder, or, where that path is too long for the socket, a short run folder of
    // its own, removed with the camera and, if the program is killed, at the next start.
    std::unique_ptr<platform::TempSpace> short_temp_;
    QProcessEnvironment environment_;
    std::mutex mutex_;
    std::atomic<int> captures_waiting_{0};  // asked for and waiting for the mutex
    std::atomic<bool> no_more_captures_{false};
    // One thread: tabs are opened one after the other.
    platform::Background preparer_{1};
    std::unique_ptr<render::BrowserSession> session_;
    QStringList refused_;  // browsers that could not be driven over DevTools: command lines only from then on
    QString session_error_;  // the last session failure, for the shot that fell back
    // Since the browser was last used: a steady clock, so a change of the date or time on the PC
    // neither closes a browser in use nor keeps an idle one.
    QElapsedTimer idle_;
};

}  // namespace tulvex::generate
