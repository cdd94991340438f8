// Scanning a signature through the scanner console program, test scans and device listing.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/tulvex_app.h"
#include "platform/action_guard.h"
#include "scanner/scan_run.h"
#include "store/settings_values.h"

namespace tulvex {

namespace {
// Captions put back when a scan or a test ends; trigger_scan and run_test_scan_async show progress
// texts in their place while the work runs.
const QString kScanText = QStringLiteral("हस्ताक्षर स्कैन करें");
const QString kGenerateText = QStringLiteral("घोषणा-पत्र जनरेट करें");
const QString kTestText = QStringLiteral("जांच करें");
}  // namespace

// Runs work on a thread of its own, kept in workers_ beside a flag that tells when it has ended.
// An exception leaving work would end the process through std::terminate, so the callers catch
// std::exception inside their lambdas.
void TulvexApp::start_worker(std::function<void()> work)
{
    // Finished workers are joined as new ones start.
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is set after work() has returned, so join() waits for no more than the thread's
        // last few instructions.
        if (it->done->load()) {
            it->thread.join();
            // The thread must be joined before its entry goes: destroying a joinable std::thread
            // terminates the process. erase() returns the next entry, so the iterator advances by
            // hand only in the other branch.
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    // Shared by the list entry and the thread's lambda, so the flag keeps its address when entries
    // move and lives until both have let go of it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([work = std::move(work), done] {
                            work();
                            done->store(true);
                        }),
                        done});
}

// Hands fn from a worker to the thread outcome_context_ lives on. The queued connection makes it
// run from that thread's event loop, and Qt drops the call if the context object is destroyed
// first.
void TulvexApp::post_to_gui(std::function<void()> fn)
{
    QMetaObject::invokeMethod(outcome_context_.get(), [fn = std::move(fn)] { platform::run_guarded("scan_outcome", fn); },
                              Qt::QueuedConnection);
}

// Starts a signature scan: fills a job from the settings, refuses it if no scanner can be
// addressed, locks the buttons, then scans on a worker. The outcome returns through post_to_gui to
// handle_scan_success or handle_scan_failure, which unlock the buttons.
void TulvexApp::trigger_scan()
{
    update_runtime_settings();
    if (!ensure_app_folders())
        return;

    scanner::ScanJob job;
    // The job is filled here, before the worker starts, and captured by value, so the worker does
    // not read the settings while they may be edited.
    job.scanner_exe = store::text_value(settings, "scanner_exe", QString());
    job.signature_dir = signature_dir();
    job.driver = store::text_value(settings, "scanner_driver", QStringLiteral("wia"));
    job.device = store::text_value(settings, "scanner_device", QString());
    job.profile = store::text_value(settings, "scanner_profile", QString());
    job.scan_settings = scanner::ScanSettings::from(settings);
    job.scan_timeout_ms = services_.scan_timeout_ms;
    job.wait_timeout_ms = services_.scan_wait_ms;
    job.poll_ms = services_.scan_poll_ms;
    // Captures closing_ itself rather than this, so asking whether to stop does not go through the
    // application object.
    job.should_stop = [closing = closing_] { return closing->load(); };

    // Both refusals return before the buttons are disabled, so there is nothing to restore on
    // these paths.
    if (job.scanner_exe.isEmpty() || !QFileInfo::exists(job.scanner_exe)) {
        services_.dialogs->show_error(nullptr, QStringLiteral("Scanner नहीं मिला"),
                                      QStringLiteral("NAPS2 scanner app इस path पर नहीं मिला:\n") + job.scanner_exe +
                                          QStringLiteral("\n\nसेटिंग्स में जाकर scanner_exe का सही path चुनें।"));
        scan_status_var.set(QStringLiteral("Scanner path missing"));
        return;
    }
    // Either one is enough: a profile without a device passes, and so does a device without a
    // profile.
    if (job.device.isEmpty() && job.profile.isEmpty()) {
        services_.dialogs->show_error(nullptr, QStringLiteral("Scanner चुनें"),
                                      QStringLiteral("सेटिंग में जाकर scanner खोजें और चुनें।"));
        scan_status_var.set(QStringLiteral("Scanner not selected"));
        return;
    }
    if (scan_button) {
        scan_button->setEnabled(false);
        scan_button->setText(QStringLiteral("स्कैनिंग..."));
    }
    // Generating is locked as well, since the signature being scanned is not there yet.
    if (generate_button) {
        generate_button->setEnabled(false);
        generate_button->setText(QStringLiteral("स्कैन पूरा होने की प्रतीक्षा..."));
    }
    scan_status_var.set(QStringLiteral("हस्ताक्षर स्कैन हो रहा है..."));

    start_worker([this, job] {
        scanner::ScanOutcome outcome;
        // A thrown error becomes an ordinary failed outcome, so the GUI side has one path for
        // failures and the buttons are enabled again.
        try {
            outcome = scanner::run_signature_scan(job);
        } catch (const std::exception& e) {
            outcome = {false, QString::fromUtf8(e.what())};
        }
        // Once the application is closing the outcome is dropped, as there is no window left to
        // report it in.
        if (job.should_stop())
            return;
        post_to_gui([this, outcome] {
            if (outcome.success)
                handle_scan_success(outcome.text);
            else
                handle_scan_failure(outcome.text);
        });
    });
}

// Unlocks both buttons, names the new file in the status line and shows it on the card. Must run
// on the GUI thread, as it touches widgets.
void TulvexApp::handle_scan_success(const QString& latest_file)
{
    if (scan_button) {
        scan_button->setEnabled(true);
        scan_button->setText(kScanText);
    }
    if (generate_button) {
        generate_button->setEnabled(true);
        generate_button->setText(kGenerateText);
    }
    scan_status_var.set(QStringLiteral("हस्ताक्षर तैयार: ") + QFileInfo(latest_file).fileName());
    update_main_signature_preview(latest_file);
}

// The same unlocking as after a success, done before the error is shown, so the buttons are
// already usable again when the message appears.
void TulvexApp::handle_scan_failure(const QString& message)
{
    if (scan_button) {
        scan_button->setEnabled(true);
        scan_button->setText(kScanText);
    }
    if (generate_button) {
        generate_button->setEnabled(true);
        generate_button->setText(kGenerateText);
    }
    scan_status_var.set(QStringLiteral("स्कैन विफल"));
    services_.dialogs->show_error(nullptr, QStringLiteral("स्कैन नहीं हो पाया"), message);
}

// Tries the scanner with the values passed in by the settings window, saved or not, and reports
// into that window. The three widget pointers are used unchecked until the worker starts, so they
// must not be null.
void TulvexApp::run_test_scan_async(const QString& scanner_exe, const QString& driver, const QString& device,
                                    const QString& profile, QWidget* parent_window, QPushButton* test_button,
                                    QLabel* status_label)
{
    if (!ensure_app_folders())
        return;
    if (scanner_exe.isEmpty() || !QFileInfo::exists(scanner_exe)) {
        services_.dialogs->show_error(parent_window, QStringLiteral("NAPS2 missing"),
                                      QStringLiteral("पहले सही NAPS2.Console.exe पाथ चुनें।"));
        return;
    }
    if (device.isEmpty() && profile.isEmpty()) {
        services_.dialogs->show_error(parent_window, QStringLiteral("Scanner missing"),
                                      QStringLiteral("पहले स्कैनर खोजकर चुनें।"));
        return;
    }
    test_button->setEnabled(false);
    test_button->setText(QStringLiteral("जांच जारी है..."));
    status_label->setText(QStringLiteral("स्कैनर की जांच की जा रही है, कृपया प्रतीक्षा करें..."));

    scanner::ScanJob job;
    job.scanner_exe = scanner_exe;
    job.signature_dir = signature_dir();
    job.driver = driver;
    job.device = device;
    job.profile = profile;
    // The saved resolution and colour mode, copied now: a test checks what a scan would use.
    job.scan_settings = scanner::ScanSettings::from(settings);
    job.scan_timeout_ms = services_.scan_timeout_ms;
    job.should_stop = [closing = closing_] { return closing->load(); };
    // The time in seconds goes into the name: at 1700000000 the file is test_scan_1700000000.jpg
    // in the signature folder.
    const QString output_file = QDir::toNativeSeparators(QDir(job.signature_dir).filePath(
        QStringLiteral("test_scan_%1.jpg").arg(QDateTime::currentSecsSinceEpoch())));

    // The window and its widgets are only looked at on the GUI thread, when the outcome arrives.
    const QPointer<QWidget> window(parent_window);
    // A QPointer turns null when its object is destroyed, which lets the outcome notice a closed
    // window instead of following a dangling pointer.
    const QPointer<QPushButton> button(test_button);
    const QPointer<QLabel> label(status_label);
    start_worker([this, job, output_file, window, button, label] {
        scanner::TestScanResult result;
        try {
            result = scanner::run_test_scan(job, output_file);
        } catch (const std::exception& e) {
            result.kind = scanner::TestScanResult::Kind::Error;
            result.message = QString::fromUtf8(e.what());
        }
        if (job.should_stop())
            return;
        post_to_gui([this, result, output_file, window, button, label] {
            if (!window || !button || !label)
                return;  // the settings window closed meanwhile
            button->setEnabled(true);
            button->setText(kTestText);
            using Kind = scanner::TestScanResult::Kind;
            // A timeout and an error are settled first, because the exit code and the output texts
            // below matter only for a run that came to its end.
            if (result.kind == Kind::TimedOut) {
                label->setText(QStringLiteral("स्कैनर टाइमआउट"));
                services_.dialogs->show_error(window, QStringLiteral("Timeout"),
                                              QStringLiteral("स्कैनर ने समय पर उत्तर नहीं दिया।"));
                return;
            }
            if (result.kind == Kind::Error) {
                label->setText(QStringLiteral("जांच विफल"));
                services_.dialogs->show_error(window, QStringLiteral("Error"), result.message);
                return;
            }
            label->setText(QString());
            // A non-zero exit code fails the test whether or not a file was written; the message
            // is made from the program's own output.
            if (result.exit_code != 0) {
                services_.dialogs->show_error(window, QStringLiteral("Test scan failed"),
                                              scanner::failure_text(result.standard_error, result.standard_output));
                return;
            }
            // Exit code 0 alone does not prove a scan: the output file must have content too,
            // otherwise the warning below is shown.
            if (scanner::has_content(output_file)) {
                scan_status_var.set(QStringLiteral("Test scan सफल"));
                services_.dialogs->show_info(window, QStringLiteral("Test scan सफल"),
                                             QStringLiteral("स्कैनर ठीक काम कर रहा है:\n") + output_file);
                // The test picture goes on the main window's card by the same call a real scan
                // uses.
                update_main_signature_preview(output_file);
                return;
            }
            services_.dialogs->show_warning(window, QStringLiteral("Test scan"),
                                            QStringLiteral("कमांड पूरा हुआ, लेकिन आउटपुट इमेज नहीं मिली।"));
        });
    });
}

// Runs the listing on the calling thread, which is held until it returns.
std::vector<scanner::DeviceEntry> TulvexApp::list_naps2_devices(const QString& scanner_exe) const
{
    return scanner::list_naps2_devices(scanner_exe, services_.listing_timeout_ms);
}

}  // namespace tulvex
