#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "render/devtools_message.h"

namespace tulvex::platform {
class PipedChild;
class StepTimes;
}  // namespace tulvex::platform

namespace tulvex::render {

// The kept-ready browser's arguments (the executable not included): the capture's headless flags,
// the DevTools protocol over descriptors 3 and 4 (never a network port, which any local program
// could use to drive the browser), a private profile and no first tab.
QStringList session_arguments(const QString& profile_dir);

// A page photographed by the session: PNG bytes, 800 pixels wide and as high as the page (at
// least 1050). `cut` when the page was taller than a capture can be.
struct SessionShot {
    QByteArray png;
    int height = 0;
    bool cut = false;
};

inline constexpr int kCaptureWidth = 800;
inline constexpr int kCaptureHeight = 1050;
inline constexpr int kCaptureMaxHeight = 16000;
// A browser that has not answered its first message by then is given up (and the one-shot
// command lines used): a slow start on a loaded machine answers well within it.
inline constexpr int kFirstAnswerMs = 8000;

// Why a capture of the session failed, which decides what the camera does next.
enum class SessionFailure {
    Browser,  // the browser itself: not started, not answering, its pipe gone
    Page,     // the page: it went elsewhere, opened a dialog, or never finished while the browser
              // answered; another browser would fare no better
    Crashed,  // the tab's renderer died: the page is worth another try elsewhere at once
};

// One browser started once and kept ready, driven over the DevTools protocol on a pipe (JSON
// messages ended by a NUL byte). Each capture opens the page in a fresh tab, waits for its load
// event and photographs it at 800 pixels wide and its full height; that tab is closed, and the
// next one opened, by prepare_tab, which the caller runs once it has done with the picture.
//
// Every message is outside input: read with a size and depth limit and its fields' types checked.
// Any failure (a protocol error, a time-out, an oversized picture) breaks the session; close()
// then ends the browser and everything it started.
//
// Blocking; one thread at a time (the caller serialises).
class BrowserSession {
public:
    BrowserSession(QString browser, QString profile_parent, QProcessEnvironment environment);
    ~BrowserSession();
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    const QString& browser() const { return browser_; }
    qint64 pid() const;

    // Starts the browser and waits until it answers, at most `timeout_ms`; one that has not
    // answered its first message within `first_answer_ms` is given up sooner.
    bool start(int timeout_ms, const std::function<bool()>& should_stop, QString* error,
               int first_answer_ms = kFirstAnswerMs);
    // Started, still running and answering.
    bool ready();
    // Closes the last capture's tab and opens the next one, so a capture need not wait for it.
    bool prepare_tab(int timeout_ms, const std::function<bool()>& should_stop, QString* error);
    // `times`, when given, gets the capture's steps marked.
    std::optional<SessionShot> capture(const QString& file_uri, int timeout_ms,
                                       const std::function<bool()>& should_stop, QString* error,
                                       platform::StepTimes* times = nullptr);
    // Asks the browser to quit, then ends it and whatever it started; removes its profile.
    void close();
    // What the last failure was due to.
    SessionFailure failure() const { return failure_; }

private:
    struct Deadline;
    struct Tab {
        std::string target;
        std::string session;
    };
    // An event nobody was waiting for when it came: only what a later wait looks at.
    struct Event {
        std::string method;
        std::string session;
    };

    // Writes one request; its id, or 0 when the pipe has gone.
    int send(const std::string& method, const std::string& params_json, const std::string& session);
    std::optional<devtools::Message> call(const std::string& method, const std::string& params_json,
                                          const std::string& session, const Deadline& deadline,
                                          QString* error);
    bool wait_for_event(const std::string& method, const std::string& session, const Deadline& deadline,
                        QString* error);
    // The next complete message, from what was already read or from the pipe.
    std::optional<devtools::Message> next_message(const Deadline& deadline, QString* error);
    void keep_event(devtools::Message&& message);
    bool fail(QString* error, const QString& why, SessionFailure failure = SessionFailure::Browser);
    std::optional<SessionShot> photograph(const QString& file_uri, const Deadline& deadline, QString* error,
                                          platform::StepTimes* times);
    // Whether the browser answers within `ms`, its session broken or not.
    bool still_answers(int ms);
    // Removes a kept event; true if there was one.
    bool take_event(const std::string& method, const std::string& session);

    QString browser_;
    QString profile_parent_;
    QString profile_dir_;
    QProcessEnvironment environment_;
    std::unique_ptr<platform::PipedChild> child_;
    devtools::FrameReader reader_;
    std::deque<Event> events_;
    std::size_t event_bytes_ = 0;
    std::optional<Tab> spare_;
    std::optional<Tab> used_;  // the last capture's tab, closed when the next one is opened
    int next_id_ = 1;
    bool broken_ = false;
    bool timed_out_ = false;
    SessionFailure failure_ = SessionFailure::Browser;
    // The tab being photographed: its crash or a dialog it opens ends the wait at once.
    std::string watched_;
};

}  // namespace tulvex::render
