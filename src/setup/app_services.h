#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/app_paths.h"

namespace tulvex::platform {
class Dialogs;
class Shell;
class StepTimes;
}  // namespace tulvex::platform

namespace tulvex {

// What the application needs from outside: the user-facing seams, where its files live and the
// clock. Production passes the real ones; tests pass fakes and a temporary home.
struct AppServices {
    platform::Dialogs* dialogs = nullptr;
    platform::Shell* shell = nullptr;
    AppPaths paths;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The installed browsers in order of preference, asked afresh at every generation.
    std::function<QStringList()> browsers;
    // Time-out of one browser run, and how long a kept-ready browser may take to answer at all.
    int browser_timeout_ms = 20000;
    int browser_first_answer_ms = 8000;
    // The pause in typing after which the live letter is made.
    int live_letter_pause_ms = 300;
    // Where the page template is read from; by default the shipped file.
    std::function<QString()> template_path;
    // The folder of the shipped letter kinds; by default the one beside the template.
    std::function<QString()> letters_path;
    // Time-outs of the scanner console program and the wait for a scanned file.
    int scan_timeout_ms = 90000;
    int listing_timeout_ms = 20000;
    int scan_wait_ms = 20000;
    int scan_poll_ms = 800;
    // Whether a browser may be kept ready between declarations at all (the setting
    // keep_browser_ready decides too); tests that count one-shot browser runs turn it off.
    bool kept_ready_browser = true;
    // A kept-ready browser unused this long is closed (it holds about 200 MB).
    qint64 browser_idle_ms = 10 * 60 * 1000;
    // Where the private temporary folders of the runs live; empty: in the system's temporary folder.
    QString temp_base;
    // Benchmarks: where a generation from the window marks its steps, from the click to the
    // preview; the benchmark restarts it before each click.
    platform::StepTimes* step_times = nullptr;

    // The installed browsers, the shipped template and letter kinds where none were given.
    void fill_defaults();
};

}  // namespace tulvex
