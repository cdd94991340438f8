// Scanning a signature through the scanner console program, test scans and device listing.

#include "control/scanning.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>

#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/signature_card.h"
#include "gui/main_activity.h"
#include "gui/settings_window.h"
#include "gui/signature_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/temp_space.h"
#include "scanner/devices.h"
#include "scanner/scan_run.h"
#include "signature/thumbnail.h"
#include "words/words.h"

namespace tulvex {

namespace {

// A test scan's result and its page, decoded on the worker for the window that shows it.
struct TestScanOutcome {
    scanner::TestScanResult result;
    QImage page;
};

using Task = gui::MainTask;

// What the operator reads for a scan that did not give a signature.
QString scan_failure_text(const scanner::ScanOutcome& outcome)
{
    using Fault = scanner::ScanOutcome::Fault;
    switch (outcome.fault) {
        case Fault::NotStarted: return words::with_details(words::scanner_not_started(), outcome.detail);
        case Fault::TimedOut: return words::scanner_no_answer();
        case Fault::Failed: return words::with_details(words::scanner_failed(), outcome.detail);
        case Fault::Unusable:
            return words::with_details(words::scan_unusable(QFileInfo(outcome.path).fileName()),
                                       outcome.detail);
        case Fault::NoNewFile: return words::scan_no_new_file();
        case Fault::None:
        case Fault::Stopped: break;
    }
    return words::with_details(words::scanner_failed(), outcome.detail);
}
}  // namespace

scanner::ScanJob scan_job_of(const AppSettings& settings, const AppServices& services)
{
    scanner::ScanJob job;
    job.scanner_exe = settings.get(store::keys::scanner_exe);
    job.signature_dir = settings.signature_dir();
    job.driver = settings.get(store::keys::scanner_driver);
    job.device = settings.get(store::keys::scanner_device);
    job.profile = settings.get(store::keys::scanner_profile);
    job.scan_settings = {settings.get(store::keys::scanner_dpi), settings.get(store::keys::scanner_bitdepth)};
    job.scan_timeout_ms = services.scan_timeout_ms;
    return job;
}

ScanControl::ScanControl(const AppServices& services, AppSettings& settings, FormState& form,
                         gui::Activity& activity, SignatureCard& card, platform::Background& background,
                         const platform::TempSpace& temp)
    : services_(services),
      settings_(settings),
      form_(form),
      activity_(activity),
      card_(card),
      background_(background),
      temp_(temp)
{
}

bool ScanControl::scanning() const
{
    return activity_.busy(Task::Scanning);
}

void ScanControl::start()
{
    settings_.save_form(form_);
    if (!settings_.ensure_folders())
        return;

    scanner::ScanJob job = scan_job_of(settings_, services_);
    job.wait_timeout_ms = services_.scan_wait_ms;
    job.poll_ms = services_.scan_poll_ms;

    if (job.scanner_exe.isEmpty() || !QFileInfo::exists(job.scanner_exe)) {
        services_.dialogs->show_error(nullptr, words::no_scanner_found_title(),
                                      words::scanner_program_not_at(job.scanner_exe));
        activity_.tell(words::scanner_path_missing());
        return;
    }
    if (job.device.isEmpty() && job.profile.isEmpty()) {
        services_.dialogs->show_error(nullptr, words::choose_scanner_title(),
                                      words::choose_scanner_in_settings());
        activity_.tell(words::scanner_not_selected());
        return;
    }
    // A new scan is a new signature: a result that comes back is for this form only.
    const quint64 form = form_.new_identity();
    activity_.begin(Task::Scanning, words::scanning_signature());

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
                if (outcome.fault == scanner::ScanOutcome::Fault::Stopped)
                    activity_.end(Task::Scanning, words::scan_cancelled());
                else if (outcome.success())
                    succeeded(outcome.path, form);
                else
                    failed(scan_failure_text(outcome));
            });
        },
        [](const QString& what) {
            return scanner::ScanOutcome{scanner::ScanOutcome::Fault::Failed, {}, what};
        });
}

void ScanControl::cancel()
{
    if (!activity_.busy(Task::Scanning) || !cancel_)
        return;
    // The scanner program and whatever it started are ended; the outcome then ends the scan.
    cancel_->store(true);
    activity_.progress(Task::Scanning, words::scan_cancelling());
}

void ScanControl::succeeded(const QString& latest_file, quint64 form)
{
    if (form != form_.identity()) {
        // Cleared, or another signature chosen, while the scanner worked: this page belongs to the
        // customer before. It stays in the signature folder, off the card.
        activity_.end(Task::Scanning, words::scan_for_earlier_form(QFileInfo(latest_file).fileName()));
        return;
    }
    activity_.end(Task::Scanning, words::signature_ready(QFileInfo(latest_file).fileName()));
    card_.show_file(latest_file);
}

void ScanControl::failed(const QString& message)
{
    activity_.end(Task::Scanning, words::scan_failed_status());
    services_.dialogs->show_error(nullptr, words::scan_failed_title(), message);
}

void ScanControl::run_test_scan(const gui::TestScanRequest& request, gui::SettingsWindow* window)
{
    if (!settings_.ensure_folders())
        return;
    if (request.scanner_exe.isEmpty() || !QFileInfo::exists(request.scanner_exe)) {
        services_.dialogs->show_error(window, words::naps2_missing(), words::choose_naps2_first());
        return;
    }
    if (request.device.isEmpty() && request.profile.isEmpty()) {
        services_.dialogs->show_error(window, words::scanner_missing(), words::detect_scanner_first());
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
            outcome.result.detail = what;
            return outcome;
        });
}

void ScanControl::show_test_scan_outcome(const scanner::TestScanResult& result, const QImage& page,
                                         const QString& output_file, gui::SettingsWindow* window)
{
    const auto remove_test_page = qScopeGuard([&output_file] { QFile::remove(output_file); });
    using Kind = scanner::TestScanResult::Kind;
    if (result.kind == Kind::TimedOut) {
        window->test_scan_ended(words::scanner_timeout_status());
        services_.dialogs->show_error(window, words::scan_timeout(), words::test_scanner_no_answer());
        return;
    }
    if (result.kind == Kind::Error) {
        window->test_scan_ended(words::test_failed_status());
        services_.dialogs->show_error(window, words::error_box(),
                                      words::with_details(words::scanner_not_started(), result.detail));
        return;
    }
    window->test_scan_ended(QString());
    if (result.exit_code != 0) {
        services_.dialogs->show_error(
            window, words::test_scan_failed(),
            words::with_details(words::scanner_failed(),
                                scanner::failure_text(result.standard_error, result.standard_output)));
        return;
    }
    if (scanner::has_content(output_file)) {
        activity_.tell(words::test_scan_succeeded());
        // The page is shown in a window of its own, never in the signature card.
        QPointer<gui::SignatureWindow> shown;
        if (!page.isNull()) {
            shown = new gui::SignatureWindow(window, QPixmap::fromImage(page), output_file);
            shown->setWindowTitle(words::test_scan());
            shown->show();
        }
        // The page was the run's own temporary file, removed below: its path means nothing.
        services_.dialogs->show_info(window, words::test_scan_succeeded(), words::scanner_works());
        // The box hands the keyboard back to its owner, the settings window, where an Esc meant
        // for the page would close the settings (and the page with them): the page takes it.
        if (shown) {
            shown->raise();
            shown->activateWindow();
        }
        return;
    }
    services_.dialogs->show_warning(window, words::test_scan(), words::test_scan_no_image());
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
                return Listing{{}, words::scanner_program_missing(missing.path())};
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
            return Listing{{}, words::with_details(words::listing_failed(), what)};
        });
}

}  // namespace tulvex
