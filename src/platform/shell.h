#pragma once

#include <QString>

#include <functional>

namespace tulvex::platform {

// How handing a file to the print action went; the operator's words for it are the caller's.
struct PrintOutcome {
    enum class Fault {
        None,
        NoFile,         // `path`: the file to print is gone
        NotStarted,     // `path`: the print program; `detail`: why it did not start
        TimedOut,       // `path`: the print program did not finish in time
        Refused,        // `code`: the print program's exit status; `detail`: what it said
        SystemRefused,  // the shell's print verb failed; `detail`: the system's words
    };
    bool ok = false;
    Fault fault = Fault::None;
    int code = 0;
    QString path;
    QString detail;
    bool timed_out() const { return fault == Fault::TimedOut; }
    static PrintOutcome sent()
    {
        PrintOutcome outcome;
        outcome.ok = true;
        return outcome;
    }
};

// Hands files, folders and web addresses to the desktop's default programs.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or folder with its default program; false when the desktop refused.
    virtual bool open_path(const QString& path) = 0;
    // Hands a file to the desktop's print action, without waiting for the printer. Blocks until
    // the print program has taken the file, so it is called on a worker; `should_stop` ends the
    // wait early (the program is then killed).
    virtual PrintOutcome print_file(const QString& path, const std::function<bool()>& should_stop) = 0;
    // Opens a web address in the default browser.
    virtual bool open_url(const QString& url) = 0;
};

// Production implementation: ShellExecuteW on Windows; QDesktopServices and a print program
// (`lp`, the CUPS client) elsewhere.
class DesktopShell final : public Shell {
public:
    // `print_program` is asked to queue a file as `print_program -- FILE`, and given
    // `print_timeout_ms` to do so.
    explicit DesktopShell(QString print_program = QStringLiteral("lp"), int print_timeout_ms = 15000);

    bool open_path(const QString& path) override;
    PrintOutcome print_file(const QString& path, const std::function<bool()>& should_stop) override;
    bool open_url(const QString& url) override;

private:
    QString print_program_;
    int print_timeout_ms_;
};

}  // namespace tulvex::platform
