// The settings window wired to the application: its values from the settings record, and what
// saving, scanning, detection and the configuration buttons do.

#include <QPointer>
#include <QWidget>

#include "app/tulvex_app.h"
#include "platform/action_guard.h"
#include "store/settings.h"
#include "windows/settings_window.h"

namespace tulvex {

QWidget* TulvexApp::open_settings_window(bool first_run)
{
    const AppPaths& paths = services_.paths;
    using store::Setting;
    windows::SettingsValues initial{
        settings.text(Setting::ScannerExe),    settings.text(Setting::ScannerProfile),
        settings.text(Setting::ScannerDriver), settings.text(Setting::ScannerDevice),
        settings.text(Setting::ScannerDpi),    settings.text(Setting::ScannerBitdepth),
        settings.text(Setting::OutputDir),     settings.text(Setting::SignatureDir),
        settings.text(Setting::DateFormat),
    };

    windows::SettingsWindowHooks hooks;
    hooks.dialogs = services_.dialogs;
    hooks.default_cert_dir = paths.cert_dir;
    hooks.default_sign_dir = paths.sign_dir;
    hooks.now = services_.now;
    hooks.save = [this](const windows::SettingsValues& v) {
        settings.set(Setting::ScannerExe, v.scanner_exe);
        settings.set(Setting::ScannerProfile, v.scanner_profile);
        settings.set(Setting::ScannerDriver, v.scanner_driver);
        settings.set(Setting::ScannerDevice, v.scanner_device);
        settings.set(Setting::ScannerDpi, v.scanner_dpi);
        settings.set(Setting::ScannerBitdepth, v.scanner_bitdepth);
        settings.set(Setting::OutputDir, v.output_dir);
        settings.set(Setting::SignatureDir, v.signature_dir);
        settings.set(Setting::DateFormat, v.date_format);
        settings.set(Setting::FirstSetupComplete, true);
        const platform::WriteStatus status = settings.save(services_.paths.settings_file);
        ensure_app_folders();
        refresh_path_label();
        scan_status_var.set(QStringLiteral("सेटिंग्स सेव हो गईं"));
        if (!status)
            report_settings_not_saved(nullptr, status);
    };
    hooks.test_scan = [this](const QString& exe, const QString& driver, const QString& device, const QString& profile,
                             QWidget* window, QPushButton* button, QLabel* label) {
        run_test_scan_async(exe, driver, device, profile, window, button, label);
    };
    hooks.detect = [this](const QString& exe, QWidget* window,
                          std::function<void(std::vector<scanner::DeviceEntry>)> done,
                          std::function<void(QString)> failed) {
        struct Listing {
            std::vector<scanner::DeviceEntry> devices;
            QString error;
        };
        const int timeout_ms = services_.listing_timeout_ms;
        // The result goes to the window that asked, and nowhere once it has closed.
        background_->run(
            window,
            [exe, timeout_ms](const platform::StopToken& stop) {
                Listing listing;
                try {
                    listing.devices = scanner::list_naps2_devices(exe, timeout_ms, stop.as_function());
                } catch (const std::exception& e) {
                    listing.error = QString::fromUtf8(e.what());
                }
                return listing;
            },
            [done, failed](const Listing& listing) {
                platform::run_guarded("detection_outcome", [&] {
                    if (listing.error.isEmpty())
                        done(listing.devices);
                    else
                        failed(listing.error);
                });
            });
    };
    hooks.open_config_file = [this] { open_config_file(); };
    hooks.open_config_folder = [this] { open_config_folder(); };
    hooks.reset = [this](QWidget* window) { reset_config(window); };

    QWidget* window = windows::open_settings_window(master, first_run, initial, hooks);
    apply_window_icon(window);
    return window;
}

}  // namespace tulvex
