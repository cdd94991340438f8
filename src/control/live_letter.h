#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>

#include "gui/activity.h"
#include "platform/stop_token.h"
#include "setup/app_services.h"

namespace tulvex::platform {
class Background;
}

namespace tulvex::gui {
class LetterView;
}

namespace tulvex {

class AppSettings;
class FormState;
class LetterChoice;
class LetterMaker;
class SignatureCard;

// The letter beside the form as it is typed: a pause in typing makes it from the form as it is
// then, through the kept-ready browser, and puts it on the generation's shelf, so a click on
// generate only has to save it. One is made at a time; one that was overtaken by typing is given
// up after the browser's part and dropped, and the next waits for the next pause. From the first
// change the letter shown is marked as older until the newer one comes. A form that makes no
// letter shows why in its place; one without its signature yet shows the letter without it. Off
// with the live_letter setting or without a browser kept ready.
class LiveLetter : public QObject {
public:
    LiveLetter(const AppServices& services, const AppSettings& settings, FormState& form,
               const gui::Activity& activity, const LetterChoice& letters, SignatureCard& card,
               LetterMaker& maker, platform::Background& background);

    bool enabled() const;
    void attach(gui::LetterView* view);
    // Something the letter is made from changed: made again after the pause.
    void changed();

    // How many letters it has made, and how many it dropped as overtaken (for tests and benches).
    int made() const { return made_; }
    int dropped() const { return dropped_; }
    bool making() const { return making_; }
    // Neither waiting for the pause to end nor making a letter.
    bool idle() const { return !making_ && !pause_.isActive(); }

private:
    void make();
    // The click is making a declaration, or waits for its signature: the camera is its.
    bool generating() const;

    const AppServices& services_;
    const AppSettings& settings_;
    FormState& form_;
    const gui::Activity& activity_;  // the main window's tasks and status line
    const LetterChoice& letters_;
    SignatureCard& card_;
    LetterMaker& maker_;
    platform::Background& background_;
    QPointer<gui::LetterView> view_;
    QTimer pause_;
    // Counts the form's states: a letter of an older one is dropped when it comes.
    std::uint64_t state_ = 0;
    quint64 shown_for_ = 0;  // the form identity the view shows a letter of
    bool making_ = false;
    // Set when the letter being made is overtaken.
    platform::StopToken abandon_;
    int made_ = 0;
    int dropped_ = 0;
};

}  // namespace tulvex
