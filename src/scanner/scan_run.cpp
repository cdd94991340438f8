/*
 * Runs the scanner console program for a signature, an upload page or a test, and judges the
 * result from how the process ended and what lies on disk. Signature and page scans first pass
 * through one shared run step that yields a fault or nothing, and only then look at the file. The
 * test scan hands back the raw exit code and outputs without looking at the file. Everything
 * blocks the calling thread, and should_stop is called on that same thread. Nothing is kept
 * between calls except the files themselves.
 */
#include "scanner/scan_run.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <system_error>
#include <thread>

#include "imaging/image.h"
#include "platform/process_runner.h"
#include "platform/system_paths.h"
#include "signature/latest_image.h"

namespace tulvex::scanner {

QString failure_text(const QString& standard_error, const QString& standard_output)
{
    // Whitespace-only error output still counts as given, and trims to nothing.
    if (!standard_error.isEmpty())
        return standard_error.trimmed();
    // Reached only when the error output has no characters at all: a lone line break there, with
    // "no paper" here, gives an empty text.
    return standard_output.trimmed();
}

std::optional<QString> unusable_scan(const QString& path)
{
    QString error;
    // The size is 0 for a missing file as for an empty one, so neither reaches the decoder and
    // `error` is still empty below.
    if (QFileInfo(path).size() > 0 && !imaging::load_signature(path, &error).empty())
        return std::nullopt;
    if (error.isEmpty())
        error = QStringLiteral("empty file");
    return error;
}

bool has_content(const QString& path)
{
    const QFileInfo info(path);
    // A folder can report a size above 0 too, hence the isFile test.
    return info.isFile() && info.size() > 0;
}

std::optional<QString> wait_for_new_signature(const QString& folder,
                                              std::filesystem::file_time_type started_at, int timeout_ms,
                                              int poll_ms, const std::function<bool()>& should_stop)
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait. A
    // timeout of 0 ends it without one look at the folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (should_stop && should_stop())
            return std::nullopt;
        if (const auto latest = signature::latest_sign_image(folder)) {
            std::error_code ec;
            // With the error code a file that vanishes after being listed does not throw; the next
            // round looks again.
            const auto modified = std::filesystem::last_write_time(platform::to_fs_path(*latest), ec);
            if (!ec && modified >= started_at)
                return latest;
        }
        // Short naps, so a closing program is not held up by a long one.
        const auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(poll_ms);
        // With poll_ms 800 the stop is asked about every 50 ms. The nap ignores the deadline, so
        // the wait can overrun it by about one poll.
        while (std::chrono::steady_clock::now() < wake && !(should_stop && should_stop()))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(poll_ms, 50)));
    }
    return std::nullopt;
}

namespace {

// Runs the scanner program for `output_file`; what went wrong with the run itself, if anything.
std::optional<ScanOutcome> scanner_fault(const ScanJob& job, const QString& output_file)
{
    const QStringList command = build_scan_command(job.scanner_exe, output_file, job.driver, job.device,
                                                   job.profile, job.scan_settings);
    const platform::ProcessResult run =
        platform::run_process(command.front(), command.mid(1), QProcessEnvironment::systemEnvironment(),
                              job.scan_timeout_ms, {}, job.should_stop);
    using Fault = ScanOutcome::Fault;
    // Asked before the result is read, so a run ended by the stop is not reported as a time-out or
    // a failure. A run that finished well just before the stop counts as stopped too.
    if (job.should_stop && job.should_stop())
        return ScanOutcome{Fault::Stopped, {}, {}};
    if (!run.started)
        return ScanOutcome{Fault::NotStarted, {}, run.error};
    if (run.timed_out)
        return ScanOutcome{Fault::TimedOut, {}, {}};
    // The exit code is read last, once a failed start and a time-out are ruled out.
    if (run.exit_code != 0)
        return ScanOutcome{Fault::Failed, {}, failure_text(run.standard_error, run.standard_output)};
    return std::nullopt;
}

}  // namespace

ScanOutcome run_signature_scan(const ScanJob& job)
{
    // Taken before the run, because an image written while the scanner works must count as new. It
    // uses the file system's clock, so it compares directly with modification times.
    const auto started_at = std::filesystem::file_time_type::clock::now();
    const QString output_file = QDir::toNativeSeparators(
        QDir(job.signature_dir)
            .filePath(QStringLiteral("scan_") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                      QStringLiteral(".jpg")));
    using Fault = ScanOutcome::Fault;
    if (auto fault = scanner_fault(job, output_file))
        return *std::move(fault);
    // An empty or undecodable page is a failed scan, whatever the exit status said: it is
    // removed, so it can never be taken for a signature.
    if (QFileInfo::exists(output_file)) {
        if (const auto problem = unusable_scan(output_file)) {
            QFile::remove(output_file);
            return {Fault::Unusable, output_file, *problem};
        }
        return {Fault::None, output_file, {}};
    }
    // Exit status 0 without the expected file: an image saved under another name in the signature
    // folder is still accepted if it is new enough.
    if (const auto latest = wait_for_new_signature(job.signature_dir, started_at, job.wait_timeout_ms,
                                                   job.poll_ms, job.should_stop)) {
        // This file was found by its time, not its name; it gets the same check but stays on disk.
        if (const auto problem = unusable_scan(*latest))
            return {Fault::Unusable, *latest, *problem};
        return {Fault::None, *latest, {}};
    }
    // The wait returns nothing for a stop and for a time-out alike, so asking again tells them
    // apart.
    if (job.should_stop && job.should_stop())
        return {Fault::Stopped, {}, {}};
    return {Fault::NoNewFile, {}, {}};
}

ScanOutcome run_page_scan(const ScanJob& job, const QString& output_file)
{
    using Fault = ScanOutcome::Fault;
    if (auto fault = scanner_fault(job, output_file))
        return *std::move(fault);
    // No modification time is compared here, so the caller must pass a path that holds no earlier
    // content.
    if (!has_content(output_file))
        return {Fault::NoNewFile, {}, {}};
    return {Fault::None, output_file, {}};
}

TestScanResult run_test_scan(const ScanJob& job, const QString& output_file)
{
    TestScanResult result;
    const QStringList command = build_scan_command(job.scanner_exe, output_file, job.driver, job.device,
                                                   job.profile, job.scan_settings);
    const platform::ProcessResult run =
        platform::run_process(command.front(), command.mid(1), QProcessEnvironment::systemEnvironment(),
                              job.scan_timeout_ms, {}, job.should_stop);
    // The kind is still Error from its default, and the exit code stays -1.
    if (!run.started) {
        result.detail = run.error;
        return result;
    }
    // Finished covers a non-zero exit code as well, so the caller has to read exit_code to know
    // whether the scan worked.
    result.kind = run.timed_out ? TestScanResult::Kind::TimedOut : TestScanResult::Kind::Finished;
    result.exit_code = run.exit_code;
    result.standard_output = run.standard_output;
    result.standard_error = run.standard_error;
    return result;
}

}  // namespace tulvex::scanner
