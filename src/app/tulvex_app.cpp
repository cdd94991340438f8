/*
 * Builds the program's parts, wires the main window's requests to them and opens the secondary
 * windows. A request arrives as a Qt signal, passes through the action guard and ends in a call on
 * one part; the parts share the services, the form, the settings and the background worker by
 * reference. Construction therefore runs from the parts nothing depends on to those that need
 * several others, and the widgets come last. What the operator must be told at the start is left
 * to timers, which run once the event loop does.
 */
#include "app/tulvex_app.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "common/constants.h"
#include "control/app_settings.h"
#include "control/documents.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/letter_choice.h"
#include "control/letter_maker.h"
#include "control/live_letter.h"
#include "control/scanning.h"
#include "control/signature_card.h"
#include "gui/about_window.h"
#include "gui/activity.h"
#include "gui/history_window.h"
#include "gui/look.h"
#include "gui/main_page.h"
#include "gui/main_window.h"
#include "gui/settings_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/conventions.h"
#include "platform/temp_space.h"
#include "store/settings.h"
#include "words/words.h"

namespace tulvex {

// The order of these steps is the order of need: each part is given references to parts already
// made, so moving one up would dereference an empty unique_ptr. The card comes before scanning,
// and the letter maker before both generation and the live letter.
TulvexApp::TulvexApp(QWidget* master, AppServices services) : services_(std::move(services)), master_(master)
{
    // Comes first because the temporary folder, the settings and every later part are made from
    // these services.
    services_.fill_defaults();
    const AppPaths& paths = services_.paths;
    temp_ = std::make_unique<platform::TempSpace>(services_.temp_base);
    background_ = std::make_unique<platform::Background>();
    activity_ = std::make_unique<gui::Activity>(words::ready());
    form_ = std::make_unique<FormState>();
    settings_ = std::make_unique<AppSettings>(services_, *form_, *activity_, master_);

    gui::apply_look();
    master_->setWindowTitle(APP_VERSION);

    // The form opens with the last values the settings hold; only an empty date is replaced by
    // today's.
    form::Customer last_values = settings_->values().last_values();
    if (last_values.date.isEmpty())
        last_values.date = settings_->today_text();
    form_->set_customer(last_values);
    form_->set_options(settings_->get(store::keys::embed_signature),
                       settings_->get(store::keys::save_to_default),
                       settings_->get(store::keys::auto_copy_residence));

    letters_ = std::make_unique<LetterChoice>(services_, settings_->values(), *form_);

    settings_->ensure_folders();
    // The log lies beside the settings file: settings.json in a folder gives errors.log in the
    // same folder.
    platform::set_exception_log(
        QDir(QFileInfo(paths.settings_file).absolutePath()).filePath(QStringLiteral("errors.log")));

    card_ = std::make_unique<SignatureCard>(services_, *settings_, *form_, *activity_, *background_, master_);
    scans_ = std::make_unique<ScanControl>(services_, *settings_, *form_, *activity_, *card_, *background_,
                                           *temp_);
    maker_ = std::make_unique<LetterMaker>(services_, *settings_, *background_, *temp_);
    generation_ = std::make_unique<GenerationControl>(services_, *settings_, *form_, *activity_, *letters_,
                                                      *card_, *maker_, *background_, *temp_, master_);
    live_ = std::make_unique<LiveLetter>(services_, *settings_, *form_, *activity_, *letters_, *card_,
                                         *maker_, *background_);

    // Needs every part made above, since it attaches them to the window. The timers below come
    // after it, so the window exists by the time they fire.
    create_widgets();
    if (!settings_->set_aside_as().isEmpty()) {
        // Before the first-run window opens over it: the operator learns why the settings are new.
        QTimer::singleShot(0, &alive_, [this] {
            platform::run_guarded("report_settings_set_aside",
                                  [this] { settings_->report_set_aside(master_); });
        });
    }
    // The status is captured by value: `loaded` is gone when the timer fires. With `alive_` as
    // context, a timer still pending when the application is destroyed is dropped.
    if (const platform::WriteStatus loaded = settings_->load_status(); !loaded) {
        // Told once the window is up; the file on disk still holds what it held.
        QTimer::singleShot(0, &alive_, [this, loaded] {
            platform::run_guarded("report_settings_not_saved",
                                  [this, loaded] { settings_->report_not_saved(master_, loaded); });
        });
    }
    // Due at 400 ms, after the zero-delay messages above and the signature offer at 200 ms below.
    if (settings_->needs_setup()) {
        QTimer::singleShot(400, &alive_, [this] {
            platform::run_guarded("open_settings_window", [this] { open_settings_window(true); });
        });
    }
    QTimer::singleShot(200, &alive_, [this] {
        platform::run_guarded("refresh_main_signature_preview", [this] { card_->offer_latest(); });
    });
}

// Defined here, where the parts' types are complete: the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
TulvexApp::~TulvexApp()
{
    // Running work is stopped (its outside programs killed) and waited for, so none outlives the
    // parts its result would go to; the parts then go, the kept-ready browser with the camera.
    background_->stop_and_wait();
}

// Null before the page is made and again once the page widget is destroyed, as `page_` is a
// QPointer; callers have to check.
gui::MainWindow* TulvexApp::main_window() const
{
    return page_ ? page_->main_window() : nullptr;
}

// The connected lambda takes no parameters, so a signal that carries arguments fits too and they
// are dropped. Requests whose argument matters, such as the chosen kind or the edited settings,
// are connected directly instead. `name` is kept as a bare pointer, so it must be a string that
// lives as long as the connection, as the literals passed here do.
template <typename Sender, typename Signal>
void TulvexApp::connect_action(Sender* sender, Signal signal, const char* name, std::function<void()> action)
{
    QObject::connect(sender, signal, &alive_,
                     [name, action = std::move(action)] { platform::run_guarded(name, action); });
}

void TulvexApp::create_widgets()
{
    // The model is filled completely before the page is built from it: the form binds its fields,
    // and the settings add the date example and the output path.
    gui::MainWindowModel model;
    form_->bind(model);
    model.date_example = settings_->date_example_text();
    model.path_text = settings_->output_path_text();

    // This class never deletes the page; the QPointer turns null when the widget is destroyed
    // elsewhere, which is why later handlers test it.
    page_ = new gui::MainPage(master_, model);
    gui::MainWindow* window = page_->main_window();
    letters_->attach(window);
    live_->attach(page_->letter_view());
    // Fitted only after the letter choice and the live letter are attached, because the width
    // depends on what the page shows.
    page_->fit();
    window->follow(*activity_);
    settings_->attach(window);
    // The date style or the folders may make the letter another, or none; turned on or off, the
    // window is as wide as what it shows.
    QObject::connect(settings_.get(), &AppSettings::changed, &alive_, [this] {
        platform::run_guarded("follow_settings", [this] {
            live_->changed();
            if (page_)
                page_->fit();
        });
    });
    card_->attach(window);
    generation_->attach(window);

    using gui::MainWindow;
    connect_action(window, &MainWindow::residence_typed, "copy_residence_to_place",
                   [this] { form_->copy_residence_to_place(); });
    connect_action(window, &MainWindow::clear_requested, "clear_form_fields", [this] { clear_form(); });
    QObject::connect(window, &MainWindow::kind_chosen, &alive_, [this](const QString& id) {
        // The inner lambda captures `id` by reference, so it relies on the guard calling it before
        // returning. The page is fitted again after the choice, as another kind may need another
        // width.
        platform::run_guarded("choose_letter_kind", [&] {
            letters_->choose(id);
            if (page_)
                page_->fit();
        });
    });
    connect_action(window, &MainWindow::generate_requested, "generate_image_form",
                   [this] { generation_->start(); });
    // One request both starts and stops: what it does is decided by whether a scan is running at
    // that moment, not by how the window looked when it was built.
    connect_action(window, &MainWindow::scan_requested, "trigger_scan", [this] {
        if (scans_->scanning())
            scans_->cancel();
        else
            scans_->start();
    });
    connect_action(window, &MainWindow::history_requested, "open_history_window",
                   [this] { open_history_window(); });
    connect_action(window, &MainWindow::documents_requested, "open_documents_window",
                   [this] { open_documents_window(); });
    connect_action(window, &MainWindow::about_requested, "open_about_window",
                   [this] { open_about_window(); });
    connect_action(window, &MainWindow::settings_requested, "open_settings_window",
                   [this] { open_settings_window(false); });
    connect_action(window, &MainWindow::choose_signature_requested, "choose_signature_image",
                   [this] { card_->choose_file(); });
    connect_action(window, &MainWindow::enlarge_signature_requested, "preview_latest_signature",
                   [this] { card_->preview_latest(); });
    window->focus_first_field();
}

void TulvexApp::clear_form()
{
    // Tested before anything is touched, so a refused request leaves the form, the status line and
    // the signature card all as they were.
    if (generation_->generating())
        return;
    form_->clear_for_next(settings_->today_text());
    activity_->tell(words::form_cleared());
    // The next customer signs for themselves.
    card_->clear();
    if (gui::MainWindow* window = main_window())
        window->focus_first_field();
}

gui::SettingsWindow* TulvexApp::open_settings_window(bool first_run)
{
    const AppPaths& paths = services_.paths;
    gui::SettingsWindowContext context;
    context.dialogs = services_.dialogs;
    // Built from the two folders alone, so these are the defaults for this installation and not
    // the values in force, which are passed to the window separately.
    context.defaults = store::Settings(paths.cert_dir, paths.sign_dir);
    context.now = services_.now;
    // value(0) gives an empty string for an empty list, where at(0) would be out of range; a
    // missing lookup function ends in the same empty string.
    context.browser = services_.browsers ? services_.browsers().value(0) : QString();
    context.sandbox = platform::browser_sandbox_off();
    context.browser_kept_ready = maker_->keeps_browser_ready();
    auto* window = new gui::SettingsWindow(master_, first_run, settings_->values(), std::move(context));

    using gui::SettingsWindow;
    QObject::connect(window, &SettingsWindow::save_requested, &alive_, [this](const store::Settings& edited) {
        platform::run_guarded("save_and_close", [&] { settings_->apply_edited(edited); });
    });
    QObject::connect(window, &SettingsWindow::detect_requested, window, [this, window](const QString& exe) {
        platform::run_guarded("detect_devices_async", [&] { scans_->detect_devices(exe, window); });
    });
    QObject::connect(window, &SettingsWindow::test_scan_requested, window,
                     [this, window](const gui::TestScanRequest& request) {
                         platform::run_guarded("run_test_scan_async",
                                               [&] { scans_->run_test_scan(request, window); });
                     });
    connect_action(window, &SettingsWindow::open_config_file_requested, "open_config_file",
                   [this] { settings_->open_config_file(); });
    connect_action(window, &SettingsWindow::open_config_folder_requested, "open_config_folder",
                   [this] { settings_->open_config_folder(); });
    // Passes its own window along, so that a reset can close it and open a fresh one.
    QObject::connect(window, &SettingsWindow::reset_requested, window, [this, window] {
        platform::run_guarded("reset_config", [&] { reset_config(window); });
    });
    // show() does not wait for the operator: the caller gets the window while it is still open,
    // and the edits arrive later through save_requested.
    window->show();
    return window;
}

void TulvexApp::reset_config(QWidget* settings_window)
{
    // False means no reset took place, so the open window and the edits in it stay.
    if (!settings_->reset(settings_window))
        return;
    if (settings_window != nullptr) {
        // This runs inside a signal of the window being closed, which works because close() does
        // not delete a widget on the spot. The new window is opened after the reset and so is
        // filled from the values put back. Without a settings window nothing is opened.
        settings_window->close();
        open_settings_window(true);
    }
}

void TulvexApp::open_history_window()
{
    gui::HistoryWindowContext context;
    context.dialogs = services_.dialogs;
    context.shell = services_.shell;
    context.history_file = services_.paths.history_file;
    // Read at each opening, so after a change of the output folder the next history window falls
    // back to the new one.
    context.fallback_folder = settings_->get(store::keys::output_dir);
    context.now = services_.now;
    context.kind_titles = letters_->titles();
    (new gui::HistoryWindow(master_, std::move(context)))->show();
}

void TulvexApp::open_about_window()
{
    (new gui::AboutWindow(master_, *services_.shell))->show();
}

gui::DocumentsWindow* TulvexApp::open_documents_window()
{
    // Made on first use and then kept, so later requests reach the same control and its open
    // window. By then every part it refers to exists; declared after them in the class, it is also
    // destroyed before them.
    if (!documents_)
        documents_ = std::make_unique<DocumentsControl>(services_, *settings_, *form_, *generation_,
                                                        *background_, *temp_, master_);
    return documents_->open();
}

}  // namespace tulvex
