#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace tulvex::render {

// A capture that failed: why, and what the browsers said (technical, English as they said it).
class CaptureError : public std::runtime_error {
public:
    enum class Kind {
        NoBrowser,    // none installed
        Failed,       // every browser tried; `detail` is what the last one said, shortened
        PageRefused,  // the kept-ready browser saw the page go elsewhere, open a dialog or never
                      // finish: the one-shot command lines are not tried after it
        ValueHidden,  // the page does not show the typed value `field` as typed; `detail` says how
        Unsealable,   // no browser could be driven to seal the page, and the page is not the
                      // program's own: it is not photographed unsealed
        Stopped,      // the program is closing
    };
    CaptureError(Kind kind, const QString& detail, const QString& log_file = {}, const QString& field = {});

    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    const QString& field() const { return field_; }
    // Where the whole of a browser's output went when it was too long to show; empty otherwise.
    const QString& log_file() const { return log_file_; }

private:
    Kind kind_;
    QString detail_;
    QString log_file_;
    QString field_;
};

// The page's address for the browser: absolute, links resolved, percent-encoded.
QString page_file_uri(const QString& html_path);

// Whether `browser` is a headless shell (Chromium's program made for headless work alone), which
// is headless without being told and knows no --headless=new.
bool is_headless_shell(const QString& browser);

// The switches every capture shares, one-shot or kept ready: no first-run prompts, no background
// work, no GPU, no scroll bars, every compositor stage drawn before the picture, no network; the
// sandbox off only where it cannot start (platform::browser_sandbox_off).
QStringList page_switches();

// The browser's arguments (the executable not included): the current headless mode, and the
// older one for browsers that do not know it.
QStringList main_capture_arguments(const QString& profile_dir, const QString& png_path, const QString& uri);
QStringList fallback_capture_arguments(const QString& profile_dir, const QString& png_path,
                                       const QString& uri);

// The program's environment without the variables that point Qt at its own plugins, which must
// not reach the browser.
QProcessEnvironment browser_environment();

// Points a browser's temporary files (TMPDIR, TEMP, TMP) into `folder`, the run's private one;
// outside Windows only when its path is short enough for the socket the browser keeps there
// (otherwise they stay in the system's, and the browser removes them when closed politely).
void use_temp_folder(QProcessEnvironment& environment, const QString& folder);

struct CaptureOptions {
    QStringList browsers;                 // in order of preference
    int timeout_ms = 20000;               // per browser run
    std::function<void()> while_waiting;  // called while a browser runs
    std::function<bool()> should_stop;    // asked while a browser runs; true kills it
    QString profile_parent;               // where the private profile folders are made; the system's
                                          // temporary folder when empty
    QString log_file;                     // where a browser's output too long for a message box goes
    // The browsers' environment; empty: browser_environment(), its temporary files beside the
    // profiles where their path allows.
    QProcessEnvironment environment{QProcessEnvironment::InheritFromParent};
};

// A browser's output as the operator is shown it: at most a few short lines. When the output is
// longer, the whole of it is written to `log_file`, which `logged_to` then names.
struct ShortOutput {
    QString shown;
    QString logged_to;
};
ShortOutput short_browser_output(const QString& output, const QString& log_file);

// Has the browsers photograph the page at `html_path` into `png_path`, trying each browser with
// the main and then the fallback arguments and a fresh private profile folder. Returns when a
// non-empty PNG exists; throws CaptureError otherwise.
void capture_page(const QString& html_path, const QString& png_path, const CaptureOptions& options);

}  // namespace tulvex::render
