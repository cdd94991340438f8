#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace tulvex::render {

// A capture that failed, with the text the operator sees.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A page the kept-ready browser could photograph only by letting it do more than show itself
// (go elsewhere, open a dialog, never finish): the one-shot command lines are not tried. Its
// text is the technical detail.
class PageRefused : public CaptureError {
public:
    using CaptureError::CaptureError;
};

// The page's address for the browser: absolute, links resolved, percent-encoded.
QString page_file_uri(const QString& html_path);

// The switches every capture in the current headless mode shares, one-shot or kept ready: no
// first-run prompts, no background work, no GPU or sandbox, no scroll bars, every compositor stage
// drawn before the picture.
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
};

// The operator's text for a browser's output: at most a few short lines. When the output is
// longer, the whole of it is written to `log_file` and the text ends by naming that file.
QString short_browser_output(const QString& output, const QString& log_file);

// Has the browsers photograph the page at `html_path` into `png_path`, trying each browser with
// the main and then the fallback arguments and a fresh private profile folder. Returns when a
// non-empty PNG exists; throws CaptureError with the operator's message otherwise.
void capture_page(const QString& html_path, const QString& png_path, const CaptureOptions& options);

}  // namespace tulvex::render
