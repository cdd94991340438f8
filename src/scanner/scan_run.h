#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

#include "scanner/scan_command.h"

namespace tulvex::scanner {

// Everything a scan worker needs, copied on the GUI thread before it starts.
struct ScanJob {
    QString scanner_exe;
    QString signature_dir;
    QString driver;
    QString device;
    QString profile;
    ScanSettings scan_settings;
    int scan_timeout_ms = 90000;
    int wait_timeout_ms = 20000;
    int poll_ms = 800;
    // Asked while waiting; true ends the scan at once (the program is closing).
    std::function<bool()> should_stop;
};

// How a signature scan ended: the scanned file's path, or why there is none with the console
// program's own words (or the decoder's) as detail.
struct ScanOutcome {
    enum class Fault {
        None,
        NotStarted,  // the console program could not be started
        TimedOut,
        Failed,     // it ended with an error
        Unusable,   // its page is empty or not a whole picture (and was removed)
        NoNewFile,  // it ended well, but no new image turned up
        Stopped,    // cancelled, or the program is closing: the scanner program was ended
    };
    Fault fault = Fault::None;
    QString path;    // the signature, or the unusable page's file
    QString detail;  // technical, English as the program or system gave it

    bool success() const { return fault == Fault::None; }
};

// The newest signature image in `folder` once its modification time is at or after `started_at`,
// looking every `poll_ms` for `timeout_ms`; nullopt when none turns up (or when stopped).
std::optional<QString> wait_for_new_signature(const QString& folder,
                                              std::filesystem::file_time_type started_at, int timeout_ms,
                                              int poll_ms, const std::function<bool()>& should_stop);

// One signature scan, blocking: runs the console program into "scan_<local time>.jpg" in the
// signature folder and decides success (a non-empty file, or a new image within the wait) or the
// failure message.
ScanOutcome run_signature_scan(const ScanJob& job);

// One page scanned into `output_file`, blocking: a page for an upload, never a signature, so it
// goes where the caller says (the run's private folder), never among the signatures. Success is a
// non-empty file; whether it is a whole picture is for its reader to say.
ScanOutcome run_page_scan(const ScanJob& job, const QString& output_file);

// How a test scan's run ended.
struct TestScanResult {
    enum class Kind { Finished, TimedOut, Error };
    Kind kind = Kind::Error;
    int exit_code = -1;
    QString standard_output;
    QString standard_error;
    QString detail;  // for Error: why it could not start
};

// One test scan into `output_file`, blocking.
TestScanResult run_test_scan(const ScanJob& job, const QString& output_file);

// What a failed run said: standard error if any, else standard output, trimmed; empty when it
// said nothing.
QString failure_text(const QString& standard_error, const QString& standard_output);

// Whether a non-empty file exists at `path`.
bool has_content(const QString& path);

// Why the scanned page at `path` cannot be a signature (empty, or not a whole picture), in the
// decoder's words; nullopt for a usable page.
std::optional<QString> unusable_scan(const QString& path);

}  // namespace tulvex::scanner
