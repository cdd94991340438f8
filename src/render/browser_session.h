#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/devtools_message.h"
#include "render/page_template.h"

namespace tulvex::platform {
class PipedChild;
class StepTimes;
}  // namespace tulvex::platform

namespace tulvex::render {

// The kept-ready browser's arguments (the executable not included): headless (a headless shell is
// so already), the capture's switches, the DevTools protocol over descriptors 3 and 4 (never a
// network port, which any local program could use to drive the browser), a private profile and no
// first tab.
QStringList session_arguments(const QString& browser, const QString& profile_dir);

// Where a typed value is drawn on the letter: one box for each line it is drawn on, in the
// capture's pixels (800 wide).
struct ValueBox {
    QString key;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A page photographed by the session: PNG bytes, 800 pixels wide and as high as the page (at
// least 1050). `cut` when the page was taller than a capture can be.
struct SessionShot {
    QByteArray png;
    int height = 0;
    bool cut = false;
    std::vector<ValueBox> values;  // where each typed value was found drawn
};

// A letter's page as the session is given it: its bytes, served as the one document of an origin
// of its own, and the typed values it shows (each must be drawn as visible text).
struct LetterPage {
    QByteArray html;
    std::vector<ShownValue> shown;
};

inline constexpr int kCaptureWidth = 800;
inline constexpr int kCaptureHeight = 1050;
inline constexpr int kCaptureMaxHeight = 16000;
// A browser that has not answered its first message by then is given up (and the one-shot
// command lines used): a slow start on a loaded machine answers well within it.
inline constexpr int kFirstAnswerMs = 8000;
// A tab draws this many letters before a new one takes its place: a new renderer for every letter
// costs about half the browser's work; a tab's later letters replace its document's content, which
// keeps nothing of the one before, so ten a tab cost no more memory than five.
inline constexpr int kLettersPerTab = 10;
// Where a letter's page lives: an address of no host, served by the session itself, so nothing
// beside the page (no file of its folder, no other file) is within its reach.
inline const QString kLetterOrigin = QStringLiteral("http://letter.tulvex.invalid");

// Why a capture of the session failed, which decides what the camera does next.
enum class SessionFailure {
    Browser,      // the browser itself: not started, not answering, its pipe gone
    Page,         // the page: it went elsewhere, opened a dialog, or never finished while the browser
                  // answered; another browser would fare no better
    Crashed,      // the tab's renderer died: the page is worth another try elsewhere at once
    ValueHidden,  // the page does not show a typed value as it was typed (hidden_key, hidden_why)
};

// One browser started once and kept ready, driven over the DevTools protocol on a pipe (JSON
// messages ended by a NUL byte). Each letter is drawn in a tab with script switched off in the
// engine and every request intercepted: the letter's own address is answered with its page (and
// the program's content policy as a header, which no markup of the page can push aside), anything
// else is refused; a tab's later letters replace that document's content whole. After layout, the typed
// values are read from the browser's own layout (a DOM snapshot and hit tests) and must be drawn as visible
// text of the letter's size; then the page is photographed at 800 pixels wide and its full height, and must
// still be the letter's. A tab draws kLettersPerTab letters; prepare_tab, which the caller runs once it has
// done with the picture, then closes it and opens the next.
//
// Every message is outside input: read with a size and depth limit and its fields' types checked.
// Any failure (a protocol error, a time-out, an oversized picture) breaks the session; close()
// then ends the browser and everything it started. A tab's renderer that dies while anything is
// asked of that tab ends the wait at once.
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
    // Makes the next tab ready (closing the last one once it has drawn its letters), so a capture
    // need not wait for it.
    bool prepare_tab(int timeout_ms, const std::function<bool()>& should_stop, QString* error);
    // `times`, when given, gets the capture's steps marked.
    std::optional<SessionShot> capture(const LetterPage& page, int timeout_ms,
                                       const std::function<bool()>& should_stop, QString* error,
                                       platform::StepTimes* times = nullptr);
    // Asks the browser to quit, then ends it and whatever it started; removes its profile.
    void close();
    // What the last failure was due to; for ValueHidden, which value and why.
    SessionFailure failure() const { return failure_; }
    const QString& hidden_key() const { return hidden_key_; }
    const QString& hidden_why() const { return hidden_why_; }
    // Requests of the pages that were refused since the session started (anything but a page).
    int refused_requests() const { return refused_requests_; }

private:
    struct Deadline;
    struct Tab {
        std::string target;
        std::string session;
        int letters = 0;    // drawn in it so far
        std::string url;    // its letters' address, from its first
        std::string frame;  // its document's frame
    };
    // An event nobody was waiting for when it came: only what a later wait looks at.
    struct Event {
        std::string method;
        std::string session;
        std::string target;
    };
    // The page the session answers its letter's address with, once.
    struct Serving {
        std::string session;
        std::string url;
        std::string body;  // base64
        bool served = false;
    };

    // Writes one request; its id, or 0 when the pipe has gone.
    int send(const std::string& method, const std::string& params_json, const std::string& session);
    std::optional<devtools::Message> call(const std::string& method, const std::string& params_json,
                                          const std::string& session, const Deadline& deadline,
                                          QString* error, bool keep_raw = false);
    bool wait_for_event(const std::string& method, const std::string& session, const Deadline& deadline,
                        QString* error);
    // The next complete message, from what was already read or from the pipe. Requests the pages
    // make are answered here, whoever waits.
    std::optional<devtools::Message> next_message(const Deadline& deadline, QString* error);
    void answer_request(const devtools::Message& paused);
    void keep_event(devtools::Message&& message);
    bool fail(QString* error, const QString& why, SessionFailure failure = SessionFailure::Browser);
    std::optional<SessionShot> photograph(const LetterPage& page, const Deadline& deadline, QString* error,
                                          platform::StepTimes* times);
    // Whether the browser answers within `ms`, its session broken or not.
    bool still_answers(int ms);
    // Removes a kept event; true if there was one.
    bool take_event(const std::string& method, const std::string& session);
    // Whether the tab's renderer died while it waited (and the event that said so is taken).
    bool died_meanwhile(const Tab& tab);
    bool open_tab(const Deadline& deadline, QString* error);
    // prepare_tab's work; a tab kept for its next letter is made small when it is to `wait` for it.
    bool next_tab(const Deadline& deadline, bool wait, QString* error);
    // Whether every typed value is drawn as it was typed; fails the session as ValueHidden if not.
    bool values_shown(const LetterPage& page, const Tab& tab, int height, const Deadline& deadline,
                      QString* error, std::vector<ValueBox>* drawn);

    QString browser_;
    QString profile_parent_;
    QString profile_dir_;
    QProcessEnvironment environment_;
    std::unique_ptr<platform::PipedChild> child_;
    devtools::FrameReader reader_;
    std::deque<Event> events_;
    std::size_t event_bytes_ = 0;
    std::optional<Tab> spare_;
    std::optional<Tab> used_;  // the last capture's tab: drawn in again, or closed by prepare_tab
    std::optional<Serving> serving_;
    int next_id_ = 1;
    int raw_id_ = 0;  // the request whose answer is kept whole
    int letters_ = 0;
    int refused_requests_ = 0;
    bool broken_ = false;
    bool timed_out_ = false;
    SessionFailure failure_ = SessionFailure::Browser;
    QString hidden_key_;
    QString hidden_why_;
    // The tab being worked with: its renderer's end or a dialog it opens ends any wait at once.
    std::string watched_session_;
    std::string watched_target_;
};

}  // namespace tulvex::render
