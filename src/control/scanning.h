#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "gui/activity.h"
#include "setup/app_services.h"

class QImage;

namespace tulvex::platform {
class Background;
class TempSpace;
}  // namespace tulvex::platform

namespace tulvex::scanner {
struct ScanJob;
struct TestScanResult;
}  // namespace tulvex::scanner

namespace tulvex::gui {
class SettingsWindow;
struct TestScanRequest;
}  // namespace tulvex::gui

namespace tulvex {

class AppSettings;
class FormState;
class SignatureCard;

// The scanner program, its device and settings as saved, the signature folder and the run's time-out:
// what every scan of the program starts from.
scanner::ScanJob scan_job_of(const AppSettings& settings, const AppServices& services);

// Scanning a signature through the scanner console program, and the settings window's test scans
// and scanner listing. A scan's page goes on the card only if the form is still the one the scan
// was started for.
class ScanControl : public QObject {
public:
    ScanControl(const AppServices& services, AppSettings& settings, FormState& form, gui::Activity& activity,
                SignatureCard& card, platform::Background& background, const platform::TempSpace& temp);

    void start();
    // Ends the scan under way (the scan button offers it meanwhile); nothing reaches the card.
    void cancel();
    bool scanning() const;

    // Starts a test scan with what a settings window shows; its outcome is shown there and
    // dropped when that window has closed meanwhile.
    void run_test_scan(const gui::TestScanRequest& request, gui::SettingsWindow* window);
    // Lists the scanners for a settings window, its outcome likewise.
    void detect_devices(const QString& scanner_exe, gui::SettingsWindow* window);

private:
    void succeeded(const QString& latest_file, quint64 form);
    void failed(const QString& message);
    void show_test_scan_outcome(const scanner::TestScanResult& result, const QImage& page,
                                const QString& output_file, gui::SettingsWindow* window);

    const AppServices& services_;
    AppSettings& settings_;
    FormState& form_;
    gui::Activity& activity_;  // the main window's tasks and status line
    SignatureCard& card_;
    platform::Background& background_;
    const platform::TempSpace& temp_;
    std::shared_ptr<std::atomic<bool>> cancel_;  // the running scan's own stop
};

}  // namespace tulvex
