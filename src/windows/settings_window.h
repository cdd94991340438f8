#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

#include "platform/variables.h"
#include "scanner/devices.h"

class QLabel;
class QPushButton;

namespace tulvex::platform {
class Dialogs;
}

namespace tulvex::windows {

class OptionMenu;

// The values the settings window edits.
struct SettingsValues {
    QString scanner_exe;
    QString scanner_profile;
    QString scanner_driver;
    QString scanner_device;
    QString scanner_dpi;
    QString scanner_bitdepth;
    QString output_dir;
    QString signature_dir;
    QString date_format;
};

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
    SettingsValues defaults;
    std::function<QDateTime()> now;
};

inline const QString kNoScannerChosen = QStringLiteral("कोई स्कैनर नहीं चुना गया");

// The settings window (first-run set-up or later changes). Application-modal but not blocking:
// it returns at once and reports through its signals. Esc closes it without saving.
class SettingsWindow final : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(QWidget* owner, bool first_run, const SettingsValues& initial,
                   SettingsWindowContext context);

    // The values as the window shows them, trimmed.
    SettingsValues shown_values() const;

    // The outcome of a device detection the window asked for.
    void show_devices(const std::vector<scanner::DeviceEntry>& devices);
    void show_detection_failure(const QString& message);
    // A test scan the window asked for has started or ended; `feedback` goes under the device rows.
    void test_scan_started();
    void test_scan_ended(const QString& feedback);

signals:
    // The checked values (emptied fields filled with their defaults); the window closes after.
    void save_requested(const tulvex::windows::SettingsValues& values);
    void detect_requested(const QString& scanner_exe);
    void test_scan_requested(const tulvex::windows::TestScanRequest& request);
    void open_config_file_requested();
    void open_config_folder_requested();
    void reset_requested();

private:
    void build(bool first_run);

    QWidget* content_ = nullptr;  // inside the window's scroll area
    void refresh_device_menu(const std::vector<scanner::DeviceEntry>& devices);
    void detect_devices();
    void browse_scanner_path();
    void browse_folder_path(platform::TextVar& variable);
    void save_and_close();

    SettingsWindowContext context_;
    SettingsValues initial_;
    platform::TextVar scanner_exe_var_;
    platform::TextVar scanner_profile_var_;
    platform::TextVar scanner_driver_var_;
    platform::TextVar scanner_device_var_;
    platform::TextVar scanner_dpi_var_;
    platform::TextVar scanner_bitdepth_var_;
    platform::TextVar output_dir_var_;
    platform::TextVar signature_dir_var_;
    platform::TextVar date_format_var_;
    OptionMenu* device_menu_ = nullptr;
    QPushButton* detect_button_ = nullptr;
    QPushButton* test_scan_button_ = nullptr;
    QLabel* scan_feedback_label_ = nullptr;
};

}  // namespace tulvex::windows
