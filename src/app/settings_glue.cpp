// The settings window wired to the application: its values from the settings record, and what
// saving, detection, test scans and the configuration buttons do.

#include "app/tulvex_app.h"
#include "platform/action_guard.h"
#include "store/settings.h"
#include "windows/settings_window.h"

namespace tulvex {

namespace {

namespace keys = store::keys;

}  // namespace

// Opens the settings window on the current settings and connects its requests to the application.
// Each slot runs inside run_guarded under a name of its own. The window is shown before its
// pointer is returned.
windows::SettingsWindow* TulvexApp::open_settings_window(bool first_run)
{
    const AppPaths& paths = services_.paths;
    windows::SettingsWindowContext context;
    context.dialogs = services_.dialogs;
    context.defaults = store::Settings(paths.cert_dir, paths.sign_dir);
    context.now = services_.now;
    auto* window = new windows::SettingsWindow(master, first_run, settings, std::move(context));

    using windows::SettingsWindow;
    QObject::connect(window, &SettingsWindow::save_requested, master, [this](const store::Settings& edited) {
        platform::run_guarded("save_and_close", [&] {
            // The edits go into the live settings first, then the setup mark, then the file, so
            // the saved file holds both.
            SettingsWindow::apply(edited, settings);
            settings.set(keys::first_setup_complete, true);
            const platform::WriteStatus status = settings.save(services_.paths.settings_file);
            // Runs after the new values are applied, so the folders concerned are the ones just
            // chosen, and it runs whether or not the file could be written.
            ensure_app_folders();
            show_settings_in_window();
            scan_status_var.set(QStringLiteral("सेटिंग्स सेव हो गईं"));
            if (!status)
                report_settings_not_saved(nullptr, status);
        });
    });
    // With the window as the receiver, the connection ends when the window is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(window, &SettingsWindow::detect_requested, window, [this, window](const QString& exe) {
        platform::run_guarded("detect_devices_async", [&] { detect_devices_async(exe, window); });
    });
    QObject::connect(window, &SettingsWindow::test_scan_requested, window,
                     [this, window](const windows::TestScanRequest& request) {
                         platform::run_guarded("run_test_scan_async",
                                               [&] { run_test_scan_async(request, window); });
                     });
    QObject::connect(window, &SettingsWindow::open_config_file_requested, master,
                     [this] { platform::run_guarded("open_config_file", [this] { open_config_file(); }); });
    QObject::connect(window, &SettingsWindow::open_config_folder_requested, master, [this] {
        platform::run_guarded("open_config_folder", [this] { open_config_folder(); });
    });
    QObject::connect(window, &SettingsWindow::reset_requested, window, [this, window] {
        platform::run_guarded("reset_config", [&] { reset_config(window); });
    });
    window->show();
    return window;
}

// Lists the scanners in the background and shows them in the window. Success and failure both
// arrive as a Listing, so one callback handles them.
void TulvexApp::detect_devices_async(const QString& scanner_exe, windows::SettingsWindow* window)
{
    // An empty error means the listing worked, even when devices is empty too; a scanner program
    // that reports no devices is not treated as a failure.
    struct Listing {
        std::vector<scanner::DeviceEntry> devices;
        QString error;
    };
    // Copied into the background lambda, so that it does not need to capture this.
    const int timeout_ms = services_.listing_timeout_ms;
    // The result goes to the window that asked, and nowhere once it has closed.
    background_->run(
        window,
        [scanner_exe, timeout_ms](const platform::StopToken& stop) {
            // A missing scanner program is an expected case and is turned into a Listing here; the
            // last callable below builds one from an error text.
            try {
                return Listing{scanner::list_naps2_devices(scanner_exe, timeout_ms, stop.as_function()), {}};
            } catch (const scanner::ScannerMissing& missing) {
                return Listing{{}, QString::fromUtf8(missing.what())};
            }
        },
        [window](const Listing& listing) {
            // The guard is needed here too: this callback runs later, outside the run_guarded call
            // that started the detection.
            platform::run_guarded("detection_outcome", [&] {
                if (listing.error.isEmpty())
                    window->show_devices(listing.devices);
                else
                    window->show_detection_failure(listing.error);
            });
        },
        [](const QString& what) {
            return Listing{{}, what};
        });
}

}  // namespace tulvex
