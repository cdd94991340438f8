// Scanning a signature through the scanner console program, test scans and device listing.

#include "control/scanning.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>

#include "common/titles.h"
#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/signature_card.h"
#include "gui/settings_window.h"
#include "gui/signature_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/temp_space.h"
#include "scanner/devices.h"
#include "scanner/scan_run.h"
#include "signature/thumbnail.h"

namespace tulvex {

namespace {

// A test scan's result and its page, decoded on the worker for the window that shows it.
struct TestScanOutcome {
    scanner::TestScanResult result;
    QImage page;
};

using Task = WindowActivity::Task;
}  // namespace

ScanControl::ScanControl(const AppServices& services, AppSettings& settings, FormState& form,
                         SignatureCard& card, platform::Background& background,
                         const platform::TempSpace& temp)
    : services_(services), settings_(settings), form_(form), card_(card), background_(background), temp_(temp)
{
}

bool ScanControl::scanning() const
{
    return form_.activity().busy(Task::Scanning);
}

void ScanControl::start()
{
    settings_.begin_action();
    settings_.save_form(form_);
    if (!settings_.ensure_folders())
        return;

    scanner::ScanJob job;
    job.scanner_exe = settings_.get(store::keys::scanner_exe);
    job.signature_dir = settings_.signature_dir();
    job.driver = settings_.get(store::keys::scanner_driver);
    job.device = settings_.get(store::keys::scanner_device);
    job.profile = settings_.get(store::keys::scanner_profile);
    job.scan_settings = {settings_.get(store::keys::scanner_dpi),
                         settings_.get(store::keys::scanner_bitdepth)};
    job.scan_timeout_ms = services_.scan_timeout_ms;
    job.wait_timeout_ms = services_.scan_wait_ms;
    job.poll_ms = services_.scan_poll_ms;

    if (job.scanner_exe.isEmpty() || !QFileInfo::exists(job.scanner_exe)) {
        services_.dialogs->show_error(nullptr, QStringLiteral("Scanner नहीं मिला"),
                                      QStringLiteral("NAPS2 scanner app इस पाथ पर नहीं मिला:\n") +
                                          job.scanner_exe +
                                          QStringLiteral("\n\nसेटिंग (Settings) में 'Scanner app (NAPS2)' का सही "
                                                         "पाथ चुनें।"));
        form_.set_status(titles::scanner_path_missing());
        return;
    }
    if (job.device.isEmpty() && job.profile.isEmpty()) {
        services_.dialogs->show_error(nullptr, QStringLiteral("Scanner चुनें"),
                                      QStringLiteral("सेटिंग में जाकर scanner खोजें और चुनें।"));
        form_.set_status(titles::scanner_not_selected());
        return;
    }
    // A new scan is a new signature: a result that comes back is for this form only.
    const quint64 form = form_.new_identity();
    form_.activity().begin(Task::Scanning, QStringLiteral("हस्ताक्षर स्कैन हो रहा है..."));

    // The operator's cancel ends this scan only; closing the program ends every task.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    background_.run(
        this,
        [job, cancel = cancel_](const platform::StopToken& stop) mutable {
            job.should_stop = [closing = stop.as_function(), cancel] { return closing() || cancel->load(); };
            return scanner::run_signature_scan(job);
        },
        [this, form](const scanner::ScanOutcome& outcome) {
            platform::run_guarded("scan_outcome", [this, &outcome, form] {
                if (outcome.stopped)
                    form_.activity().end(Task::Scanning, QStringLiteral("स्कैन रद्द किया गया"));
                else if (outcome.success)
                    succeeded(outcome.text, form);
                else
                    failed(outcome.text);
            });
        },
        [](const QString& what) {
            return scanner::ScanOutcome{false, what, false};
        });
}

void ScanControl::cancel()
{
    if (!form_.activity().busy(Task::Scanning) || !cancel_)
        return;
    // The scanner program and whatever it started are ended; the outcome then ends the scan.
    cancel_->store(true);
    form_.activity().progress(Task::Scanning, QStringLiteral("स्कैन रद्द किया जा रहा है..."));
}

void ScanControl::succeeded(const QString& latest_file, quint64 form)
{
    if (form != form_.identity()) {
        // Cleared, or another signature chosen, while the scanner worked: this page belongs to the
        // customer before. It stays in the signature folder, off the card.
        form_.activity().end(Task::Scanning, QStringLiteral("स्कैन पुराने फ़ॉर्म का था, इस्तेमाल नहीं हुआ: ") +
                                                 QFileInfo(latest_file).fileName());
        return;
    }
    form_.activity().end(Task::Scanning,
                         QStringLiteral("हस्ताक्षर तैयार: ") + QFileInfo(latest_file).fileName());
    card_.show_file(latest_file);
}

void ScanControl::failed(const QString& message)
{
    form_.activity().end(Task::Scanning, QStringLiteral("स्कैन विफल"));
    services_.dialogs->show_error(nullptr, QStringLiteral("स्कैन नहीं हो पाया"), message);
}

void ScanControl::run_test_scan(const gui::TestScanRequest& request, gui::SettingsWindow* window)
{
    if (!settings_.ensure_folders())
        return;
    if (request.scanner_exe.isEmpty() || !QFileInfo::exists(request.scanner_exe)) {
        services_.dialogs->show_error(window, titles::naps2_missing(),
                                      QStringLiteral("पहले सही NAPS2.Console.exe पाथ चुनें।"));
        return;
    }
    if (request.device.isEmpty() && request.profile.isEmpty()) {
        services_.dialogs->show_error(window, titles::scanner_missing(),
                                      QStringLiteral("पहले स्कैनर खोजकर चुनें।"));
        return;
    }
    window->test_scan_started();

    // A test checks what the window shows now, saved or not.
    scanner::ScanJob job;
    job.scanner_exe = request.scanner_exe;
    job.signature_dir = settings_.signature_dir();
    job.driver = request.driver;
    job.device = request.device;
    job.profile = request.profile;
    job.scan_settings = {request.dpi, request.bitdepth};
    job.scan_timeout_ms = services_.scan_timeout_ms;
    // A test page is never a signature: it goes to the run's private folder, not among the
    // signatures, and is removed once it has been shown.
    const QString test_folder =
        temp_.valid() ? temp_.path() : QDir(job.signature_dir).filePath(QStringLiteral("test"));
    QDir().mkpath(test_folder);
    const QString output_file = QDir::toNativeSeparators(
        QDir(test_folder)
            .filePath(QStringLiteral("test_scan_%1.jpg").arg(QDateTime::currentSecsSinceEpoch())));

    // The outcome belongs to the settings window: it is dropped if that window has closed by then.
    background_.run(
        window,
        [job, output_file](const platform::StopToken& stop) mutable {
            job.should_stop = stop.as_function();
            TestScanOutcome outcome{scanner::run_test_scan(job, output_file), {}};
            // The page is decoded here, not on the GUI thread: a scan at 600 dpi is 35 megapixels.
            if (outcome.result.kind == scanner::TestScanResult::Kind::Finished &&
                outcome.result.exit_code == 0 && scanner::has_content(output_file))
                outcome.page = signature::fitted_picture(output_file, signature::kPopupImageBox, nullptr);
            return outcome;
        },
        [this, output_file, window](const TestScanOutcome& outcome) {
            platform::run_guarded("test_scan_outcome", [&] {
                show_test_scan_outcome(outcome.result, outcome.page, output_file, window);
            });
        },
        [](const QString& what) {
            TestScanOutcome outcome;
            outcome.result.kind = scanner::TestScanResult::Kind::Error;
            outcome.result.message = what;
            return outcome;
        });
}

void ScanControl::show_test_scan_outcome(const scanner::TestScanResult& result, const QImage& page,
                                         const QString& output_file, gui::SettingsWindow* window)
{
    const auto remove_test_page = qScopeGuard([&output_file] { QFile::remove(output_file); });
    using Kind = scanner::TestScanResult::Kind;
    if (result.kind == Kind::TimedOut) {
        window->test_scan_ended(QStringLiteral("स्कैनर टाइमआउट"));
        services_.dialogs->show_error(window, titles::scan_timeout(),
                                      QStringLiteral("स्कैनर ने समय पर उत्तर नहीं दिया।"));
        return;
    }
    if (result.kind == Kind::Error) {
        window->test_scan_ended(QStringLiteral("जाँच विफल"));
        services_.dialogs->show_error(window, titles::error(), result.message);
        return;
    }
    window->test_scan_ended(QString());
    if (result.exit_code != 0) {
        services_.dialogs->show_error(window, titles::test_scan_failed(),
                                      scanner::failure_text(result.standard_error, result.standard_output));
        return;
    }
    if (scanner::has_content(output_file)) {
        form_.set_status(QStringLiteral("Test scan सफल"));
        // The page is shown in a window of its own, never in the signature card.
        QPointer<gui::SignatureWindow> shown;
        if (!page.isNull()) {
            shown = new gui::SignatureWindow(window, QPixmap::fromImage(page), output_file);
            shown->setWindowTitle(titles::test_scan());
            shown->show();
        }
        services_.dialogs->show_info(window, QStringLiteral("Test scan सफल"),
                                     QStringLiteral("स्कैनर ठीक काम कर रहा है:\n") + output_file);
        // The box hands the keyboard back to its owner, the settings window, where an Esc meant
        // for the page would close the settings (and the page with them): the page takes it.
        if (shown) {
            shown->raise();
            shown->activateWindow();
        }
        return;
    }
    services_.dialogs->show_warning(window, titles::test_scan(),
                                    QStringLiteral("कमांड पूरा हुआ, लेकिन आउटपुट इमेज नहीं मिली।"));
}

void ScanControl::detect_devices(const QString& scanner_exe, gui::SettingsWindow* window)
{
    struct Listing {
        std::vector<scanner::DeviceEntry> devices;
        QString error;
    };
    const int timeout_ms = services_.listing_timeout_ms;
    // The result goes to the window that asked, and nowhere once it has closed.
    background_.run(
        window,
        [scanner_exe, timeout_ms](const platform::StopToken& stop) {
            try {
                return Listing{scanner::list_naps2_devices(scanner_exe, timeout_ms, stop.as_function()), {}};
            } catch (const scanner::ScannerMissing& missing) {
                return Listing{{}, QString::fromUtf8(missing.what())};
            }
        },
        [window](const Listing& listing) {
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
