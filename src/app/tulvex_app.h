#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_services.h"
#include "app/window_activity.h"
#include "common/app_paths.h"
#include "form/customer.h"
#include "generate/pipeline.h"
#include "imaging/image.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/temp_space.h"
#include "platform/variables.h"
#include "platform/write_status.h"
#include "scanner/devices.h"
#include "scanner/scan_run.h"
#include "signature/thumbnail.h"
#include "store/settings.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tulvex::platform {
class TextRelay;
}

namespace tulvex::windows {
class MainWindow;
class PreviewWindow;
class SettingsWindow;
class WrappingLabel;
struct TestScanRequest;
}  // namespace tulvex::windows

namespace tulvex {

// The one application object: owns the main window's state, the settings record and the
// form's variables, and holds every action of the program.
class TulvexApp {
public:
    TulvexApp(QWidget* master, AppServices services);
    ~TulvexApp();

    TulvexApp(const TulvexApp&) = delete;
    TulvexApp& operator=(const TulvexApp&) = delete;

    // Creates the output and signature folders; on failure reports it and returns false.
    bool ensure_app_folders();
    // Tells the operator that the settings could not be saved, and why; the file keeps what it held.
    void report_settings_not_saved(QWidget* owner, const platform::WriteStatus& status);

    // Builds the main window's content, bound to the variables, and wires its requests to the
    // actions.
    void create_widgets();
    // Shows what the settings decide in the main window: the output folder under the generate
    // section, and the date example in the date style in force.
    void show_settings_in_window();

    // The customer as typed in the form.
    form::Customer typed_customer() const;
    // Field handling. Clearing readies the form for the next customer, the keyboard in the name
    // field.
    void copy_residence_to_place();
    void clear_form_fields();
    // Shows the first problem of the form in an error box; true when the form may be used.
    bool _validate_inputs();

    // Settings actions.
    void update_runtime_settings();
    void open_config_file();
    void open_config_folder();
    void reset_config(QWidget* parent_window = nullptr);

    // Size ceiling of the output; only tests change it.
    std::int64_t max_output_size_bytes = 0;

    // Signature sources and previews.
    std::optional<QString> get_latest_sign_image() const;
    // A chosen file is read on a worker first; only a readable one is copied and put on the card.
    void choose_signature_image();
    void preview_latest_signature();
    void preview_signature_image(const QString& path);
    void update_main_signature_preview(const QString& image_path);
    void refresh_main_signature_preview();

    // The signature card: the one file it shows is the one a generation embeds. A signature
    // found at start-up is carried over from an earlier customer and marked so until the first
    // generation with it has asked whether it belongs to this customer.
    struct CardSignature {
        QString path;
        bool carried_over = false;
    };
    const std::optional<CardSignature>& card_signature() const { return card_; }
    // Makes `path` the card's signature and shows its thumbnail once a worker has decoded it (at
    // once when this version of the file was decoded before). A picture that cannot be read
    // empties the card again and shows the load-error text.
    void show_card_signature(const QString& path, bool carried_over);
    // A signature picture is being decoded for the card or the pop-up.
    bool signature_pictures_pending() const { return pending_pictures_ > 0; }
    // No signature until one is scanned or chosen.
    void clear_card_signature();
    // The folder holding the signature images.
    QString signature_dir() const;

    // Generation. The pipeline runs on a worker while the window stays live; a second start while
    // one runs is refused.
    void generate_image_form();
    bool generating() const { return activity_.busy(WindowActivity::Task::Generating); }
    // How declarations are photographed: a browser kept ready when the setting allows.
    generate::PageCamera& camera() { return *camera_; }
    // The folder to save in, or nullopt when the operator cancelled the folder chooser.
    std::optional<QString> get_output_directory();
    windows::PreviewWindow* show_output_preview(const QString& image_path, const QString& output_dir,
                                                std::int64_t final_size);
    // Hands the file to the system's print action on a worker, so a slow print program never
    // holds up the window; a failure or time-out is reported when it comes back. `preview` (may
    // be null) keeps its print button off meanwhile.
    void print_file(const QString& image_path, windows::PreviewWindow* preview = nullptr);

    // Scanner.
    // A scan's page goes on the card only if the form is still the one the scan was started for.
    void trigger_scan();
    // Ends the scan under way (the scan button offers it meanwhile); nothing reaches the card.
    void cancel_scan();
    bool scanning() const { return activity_.busy(WindowActivity::Task::Scanning); }
    // Starts a test scan with what a settings window shows; its outcome is shown there and
    // dropped when that window has closed meanwhile.
    void run_test_scan_async(const windows::TestScanRequest& request, windows::SettingsWindow* window);
    // Lists the scanners for a settings window, its outcome likewise.
    void detect_devices_async(const QString& scanner_exe, windows::SettingsWindow* window);
    // Where slow work runs; its results come back on the GUI thread. Closing the application
    // stops and waits for all of it.
    platform::Background& background() { return *background_; }

    // Settings window; `first_run` changes its title and header.
    windows::SettingsWindow* open_settings_window(bool first_run = false);

    // History and About windows.
    void open_history_window();
    void open_about_window();

    // The date format in force and today's date in it.
    QString date_format() const;
    QString today_text() const;

    const AppServices& services() const { return services_; }
    // This run's private temporary folder (page, raw screenshot, browser profiles).
    const platform::TempSpace& temp_space() const { return *temp_; }

    bool is_first_run = false;
    store::Settings settings{QString(), QString()};
    QWidget* master = nullptr;

    QPointer<windows::MainWindow> main_window;
    QPointer<QPushButton> scan_button;
    QPointer<QPushButton> generate_button;

    platform::BoolVar embed_sign_var;
    platform::BoolVar save_to_default_var;
    platform::BoolVar auto_copy_residence_var;
    platform::TextVar scan_status_var;

private:
    QString output_path_text() const;
    QString date_example_text() const;
    void show_test_scan_outcome(const scanner::TestScanResult& result, const QImage& page,
                                const QString& output_file, windows::SettingsWindow* window);
    // The GUI part of a generation: file name, folder, signature; nullopt, with the status line's
    // reason, when it stops there.
    std::optional<generate::Job> prepare_generation(QString& stopped_because);
    void finish_generation(const generate::Outcome& outcome, const QString& output_dir);
    void handle_scan_success(const QString& latest_file, quint64 form);
    void handle_scan_failure(const QString& message);
    // The form becomes another customer's (cleared, another signature chosen, a new scan): a
    // background result started for the one before is not applied to it.
    quint64 new_form_identity() { return ++form_identity_; }
    // Runs `action` on every `signal` of `sender`, behind the action guard.
    template <typename Sender, typename Signal>
    void connect_action(Sender* sender, Signal signal, const char* name, std::function<void()> action);

    // Runs `use` on the GUI thread with the pictures of `path`: at once (true) when this version
    // of the file was decoded before, otherwise once a worker has decoded it (false).
    bool with_signature_pictures(const QString& path,
                                 std::function<void(const signature::SignaturePictures&)> use);
    // Copies a chosen file, already read as `pictures`, into the signature folder and puts it on the card.
    void adopt_chosen_signature(const QString& picked, const signature::SignaturePictures& pictures);

    AppServices services_;
    // The form's fields, in the order of form::Field.
    std::array<platform::TextVar, form::kCustomerFields.size()> customer_vars_;
    platform::TextVar& customer_var(form::Field field)
    {
        return customer_vars_[static_cast<std::size_t>(field)];
    }
    std::unique_ptr<platform::TempSpace> temp_;
    std::optional<CardSignature> card_;
    // The file the card could not read, so a generation names it instead of saying there is none.
    QString damaged_card_file_;
    // Counts what the card was last asked to show, so a late picture of an earlier one is dropped.
    quint64 card_request_ = 0;
    signature::PictureCache pictures_;
    int pending_pictures_ = 0;
    // Those waiting for a version being decoded now: one decoding serves them all.
    std::vector<std::pair<signature::FileVersion,
                          std::vector<std::function<void(const signature::SignaturePictures&)>>>>
        awaiting_pictures_;
    std::unique_ptr<generate::PageCamera> camera_;
    WindowActivity activity_{scan_status_var};
    quint64 form_identity_ = 0;
    std::shared_ptr<std::atomic<bool>> scan_cancel_;  // the running scan's own stop
    bool card_decided_ = false;                       // the card has been filled or cleared since the start
    // A failed settings write has been told and not yet followed by a good one.
    bool settings_failure_told_ = false;

    // Receives the results of the application's own background work (scans, printing); deleted, with
    // whatever has not arrived yet, only after all that work has ended.
    std::unique_ptr<QObject> outcome_context_ = std::make_unique<QObject>();
    // Brings a generation's progress texts from its worker to the status line.
    platform::TextRelay* progress_relay_ = nullptr;
    std::unique_ptr<platform::Background> background_ = std::make_unique<platform::Background>();
};

}  // namespace tulvex
