#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "setup/app_services.h"

class QWidget;

namespace tulvex::platform {
class Background;
class TempSpace;
}  // namespace tulvex::platform

namespace tulvex::gui {
class Activity;
class DocumentsWindow;
class MainPage;
class MainWindow;
class SettingsWindow;
}  // namespace tulvex::gui

namespace tulvex {

class AppSettings;
class DocumentsControl;
class FormState;
class GenerationControl;
class LetterChoice;
class LetterMaker;
class LiveLetter;
class ScanControl;
class SignatureCard;

// The application: it makes the parts of the program (the form, the settings, the signature card,
// scanning, generation), builds the main window on `master` and connects the window's requests
// to them. Everything it holds is one of those parts.
class TulvexApp {
public:
    TulvexApp(QWidget* master, AppServices services);
    ~TulvexApp();

    TulvexApp(const TulvexApp&) = delete;
    TulvexApp& operator=(const TulvexApp&) = delete;

    FormState& form() { return *form_; }
    // What the main window is busy with (gui::MainTask) and its status line.
    gui::Activity& activity() { return *activity_; }
    AppSettings& settings() { return *settings_; }
    SignatureCard& card() { return *card_; }
    ScanControl& scans() { return *scans_; }
    GenerationControl& generation() { return *generation_; }
    LetterMaker& maker() { return *maker_; }
    LetterChoice& letters() { return *letters_; }
    LiveLetter& live_letter() { return *live_; }
    gui::MainWindow* main_window() const;

    // Readies the form for the next customer, the keyboard in the name field; not while a
    // generation runs, whose customer stays on the form until it is done.
    void clear_form();
    // `first_run` changes the settings window's title and header.
    gui::SettingsWindow* open_settings_window(bool first_run = false);
    // Asks, then puts the settings back to their defaults; from a settings window, that window
    // is opened afresh as at the first run.
    void reset_config(QWidget* settings_window = nullptr);
    void open_history_window();
    void open_about_window();
    // The documents window for the customer in the form (the open one, if there is one).
    gui::DocumentsWindow* open_documents_window();

    const AppServices& services() const { return services_; }
    // This run's private temporary folder (page, raw screenshot, browser profiles).
    const platform::TempSpace& temp_space() const { return *temp_; }
    // Where slow work runs; its results come back on the GUI thread. Closing the application
    // stops and waits for all of it.
    platform::Background& background() { return *background_; }

private:
    void create_widgets();
    // Runs `action` on every `signal` of `sender`, behind the action guard.
    template <typename Sender, typename Signal>
    void connect_action(Sender* sender, Signal signal, const char* name, std::function<void()> action);

    AppServices services_;
    QWidget* master_;
    std::unique_ptr<platform::TempSpace> temp_;
    // Declared before the parts: their work is stopped and waited for before they go.
    std::unique_ptr<platform::Background> background_;
    std::unique_ptr<gui::Activity> activity_;
    std::unique_ptr<FormState> form_;
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<LetterChoice> letters_;
    std::unique_ptr<SignatureCard> card_;
    std::unique_ptr<ScanControl> scans_;
    std::unique_ptr<LetterMaker> maker_;
    std::unique_ptr<GenerationControl> generation_;
    std::unique_ptr<LiveLetter> live_;
    std::unique_ptr<DocumentsControl> documents_;  // made when its window is first opened
    // The form and the live letter on `master`, laid out and fitted to the screen.
    QPointer<gui::MainPage> page_;
    // Context of every connection and timer that calls back into this object: declared last, so
    // it goes first and none of them runs on a half-destroyed application, while the root window
    // and the application's own signals (focus changes while windows close) outlive it.
    QObject alive_;
};

}  // namespace tulvex
