#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "scanner/devices.h"

class QLabel;
class QPushButton;
class QWidget;

namespace tulvex::platform {
class Dialogs;
}

namespace tulvex::windows {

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

// What the window asks of the application.
struct SettingsWindowHooks {
    platform::Dialogs* dialogs = nullptr;
    QString default_cert_dir;
    QString default_sign_dir;
    std::function<QDateTime()> now;
    // Stores the checked values (defaults already filled in) and saves them.
    std::function<void(const SettingsValues&)> save;
    std::function<void(const QString& exe, const QString& driver, const QString& device, const QString& profile,
                       QWidget* window, QPushButton* test_button, QLabel* status_label)>
        test_scan;
    // Lists devices on a worker; exactly one of the two callbacks runs later on the GUI thread,
    // and none when `window` has closed by then.
    std::function<void(const QString& exe, QWidget* window,
                       std::function<void(std::vector<scanner::DeviceEntry>)> done,
                       std::function<void(QString)> failed)>
        detect;
    std::function<void()> open_config_file;
    std::function<void()> open_config_folder;
    std::function<void(QWidget* window)> reset;
};

inline const QString kNoScannerChosen = QStringLiteral("कोई स्कैनर नहीं चुना गया");

// Builds and shows the settings window, modal by input grab, and returns at once.
QWidget* open_settings_window(QWidget* owner, bool first_run, const SettingsValues& initial,
                              const SettingsWindowHooks& hooks);

}  // namespace tulvex::windows
