#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "gui/activity.h"
#include "platform/conventions.h"
#include "platform/variables.h"
#include "scanner/devices.h"
#include "store/settings.h"

class QCheckBox;
class QLabel;
class QPushButton;

class QGridLayout;
class QLineEdit;

namespace tulvex::platform {
class Dialogs;
}

namespace tulvex::gui {

class OptionMenu;
class PresetsEditor;

// What a test scan is asked to use: what the window shows at the moment.
struct TestScanRequest {
    QString scanner_exe;
    QString driver;
    QString device;
    QString profile;
    QString dpi;
    QString bitdepth;
};

struct SettingsWindowContext {
    platform::Dialogs* dialogs = nullptr;
    // What an emptied field stands for when saved (the folders and the settings' defaults).
    store::Settings defaults{QString(), QString()};
    std::function<QDateTime()> now;  // required: today's date for the date style's example
    // The browser the letters are drawn by (empty: none found), and whether it has its sandbox.
    QString browser;
    platform::SandboxOff sandbox = platform::SandboxOff::None;
    // Whether a browser is kept ready, without which there is no live letter.
    bool browser_kept_ready = true;
};

// What the settings window can be busy with, the first the more important for its feedback line.
enum class SettingsTask { Detecting, TestScanning };

// How its two scanner buttons stand for a set of running tasks.
struct SettingsButtons {
    bool detect_enabled = true;
    QString detect_text;
    bool test_enabled = true;
    QString test_text;
};

// The settings window (first-run set-up or later changes). Application-modal but not blocking:
// it returns at once and reports through its signals. Esc closes it without saving.
class SettingsWindow final : public QDialog {
    Q_OBJECT
public:
    // The settings the window edits, a field each.
    static constexpr std::array<store::Key<QString>, 9> kEdited{
        store::keys::scanner_exe,    store::keys::scanner_profile, store::keys::scanner_driver,
        store::keys::scanner_device, store::keys::scanner_dpi,     store::keys::scanner_bitdepth,
        store::keys::output_dir,     store::keys::signature_dir,   store::keys::date_format};

    SettingsWindow(QWidget* owner, bool first_run, const store::Settings& initial,
                   SettingsWindowContext context);

    // `initial` with what the window edits as it shows it, trimmed.
    store::Settings shown_values() const;
    // Copies into `settings` what the window edits, from `edited`.
    static void apply(const store::Settings& edited, store::Settings& settings);

    static SettingsButtons buttons_for(std::uint8_t tasks);
    // What the window is busy with; its scanner buttons and feedback line follow it.
    const Activity& activity() const { return activity_; }

    // The outcome of a device detection the window asked for.
    void show_devices(const std::vector<scanner::DeviceEntry>& devices);
    void show_detection_failure(const QString& message);
    // A test scan the window asked for has started or ended; `feedback` goes under the device rows.
    void test_scan_started();
    void test_scan_ended(const QString& feedback);

signals:
    // The checked values (emptied fields filled with their defaults); the window closes after.
    void save_requested(const tulvex::store::Settings& values);
    void detect_requested(const QString& scanner_exe);
    void test_scan_requested(const tulvex::gui::TestScanRequest& request);
    void open_config_file_requested();
    void open_config_folder_requested();
    void reset_requested();

private:
    void build(bool first_run);
    // The program's and folders' rows with their choosers; the first entry.
    QLineEdit* build_path_rows(QGridLayout* grid);
    // The scanner's rows: type, device, profile, resolution and colour, detection and test scan.
    QWidget* build_device_frame();
    // The settings file's buttons, save and close.
    void build_actions(QGridLayout* grid);

    QWidget* content_ = nullptr;  // inside the window's scroll area
    void refresh_device_menu(const std::vector<scanner::DeviceEntry>& devices);
    void detect_devices();
    void browse_scanner_path();
    void browse_folder_path(platform::TextVar& variable);
    void save_and_close();
    void follow_activity();

    SettingsWindowContext context_;
    store::Settings initial_;
    // The edited settings' variables, in the order of kEdited.
    std::array<platform::TextVar, kEdited.size()> vars_;
    platform::TextVar& var(store::Key<QString> key);
    const platform::TextVar& var(store::Key<QString> key) const;
    QCheckBox* live_letter_check_ = nullptr;
    OptionMenu* device_menu_ = nullptr;
    QPushButton* detect_button_ = nullptr;
    QPushButton* test_scan_button_ = nullptr;
    QLabel* scan_feedback_label_ = nullptr;
    PresetsEditor* presets_ = nullptr;  // the upload limits
    Activity activity_;
};

}  // namespace tulvex::gui
