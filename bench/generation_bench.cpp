// A generation against the bare one-shot browser capture of the same page, in one run:
//   QT_QPA_PLATFORM=offscreen generation_bench [RUNS] [BROWSER]
// (a) the one-shot capture: a browser started for the one page, the page sealed and photographed
//     over DevTools as the program does when no browser is kept ready, and closed; (a0) the same
//     through Debian's full Chromium, for comparison with the headless shell;
// (b) a whole generation through the window's path (click to preview) with the browser kept ready,
// (c) a batch of 10 jobs through the command-line front end (a fresh program each time, so its
//     browser's start is included), per job;
// (d) the bare capture of the same page by a kept-ready browser of the same kind, its next tab
//     opened straight after each capture as the program does;
// (e) the click with the live letter of the form current: the file written and the preview shown;
// (f) the end of a typing pause to the live letter shown beside the form;
// (a), (b), (d) and (e)/(f) alternate, RUNS times each, (b) and (d) taking turns straight after (a);
// (b) has the form changed just before its click, so the live letter cannot serve it. Then the
// first generation right after start-up while the kept-ready browser is still starting, and the
// memory of the program and of the browser while warm, after 200 live letters, after 1000, and
// after the browser's idle close; then what a minute of uneven typing costs the processor.
// Prints the browser used, the load, and Markdown tables, with the median time of each step of
// (b) and (d).

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#ifdef __linux__
#include <sched.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "app/tulvex_app.h"
#include "common/constants.h"
#include "common/resource_path.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/letter_maker.h"
#include "control/live_letter.h"
#include "generate/page_camera.h"
#include "gui/preview_window.h"
#include "imaging/threads.h"
#include "platform/dialogs.h"
#include "platform/freed_memory.h"
#include "platform/shell.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/browser_discovery.h"
#include "render/browser_session.h"
#include "render/page_template.h"
#include "render/sealed_page.h"

namespace {

// Answers every question with "no" and shows nothing: the benchmark must not block.
class SilentDialogs final : public tulvex::platform::Dialogs {
public:
    int errors = 0;
    void show_error(QWidget*, const QString& title, const QString& text) override
    {
        ++errors;
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    void show_warning(QWidget*, const QString&, const QString& text) override
    {
        ++errors;
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    }
    void show_info(QWidget*, const QString&, const QString&) override {}
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
    QString choose_open_file(QWidget*, const QString&, const QString&, const QStringList&) override
    {
        return {};
    }
    QString choose_folder(QWidget*, const QString&, const QString&) override { return {}; }
};

class NoShell final : public tulvex::platform::Shell {
public:
    bool open_path(const QString&) override { return true; }
    tulvex::platform::PrintOutcome print_file(const QString&, const std::function<bool()>&) override
    {
        return tulvex::platform::PrintOutcome::sent();
    }
    bool open_url(const QString&) override { return true; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms_since(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A /proc/<pid>/status field in MB.
double status_mb(const QString& pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').front().toDouble() /
                   1024.0;
    }
    return 0;
}

// Memory of every process in `group` (the kept-ready browser and its helpers), in MB: each
// process's proportional share of its resident pages (Pss), so pages they share count once; of
// that the anonymous and shared-memory part, which is the browser's own; and the pages of the
// browser's program file, which the kernel maps around the code that has run.
struct GroupMemory {
    double pss = 0;
    double anonymous = 0;
    double program_file = 0;
};

GroupMemory group_memory(qint64 group)
{
    GroupMemory total;
    if (group <= 0)
        return total;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() <= 2 || fields[2].toLongLong() != group)
            continue;
        const auto mb = [](const QByteArray& line, int skip) {
            return line.mid(skip).trimmed().split(' ').front().toDouble() / 1024.0;
        };
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(entry));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                total.pss += mb(line, 4);
            else if (line.startsWith("Pss_Anon:"))
                total.anonymous += mb(line, 9);
            else if (line.startsWith("Pss_Shmem:"))
                total.anonymous += mb(line, 10);
        }
        // Each process's own program: the group's leader may be a wrapper script's shell (the
        // headless shell's is) that starts the browser without exec.
        const QByteArray program =
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget().toLocal8Bit();
        QFile maps(QStringLiteral("/proc/%1/smaps").arg(entry));
        if (program.isEmpty() || !maps.open(QIODevice::ReadOnly))
            continue;
        bool in_program = false;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.startsWith("Pss:")) {
                if (in_program)
                    total.program_file += mb(line, 4);
            } else if (const QByteArray first = line.left(line.indexOf(' '));
                       first.contains('-') && !first.endsWith(':')) {
                // A mapping's header: "start-end perms offset dev inode path".
                in_program = line.endsWith(QByteArray(' ' + program));
            }
        }
    }
    return total;
}

using Steps = std::vector<tulvex::platform::StepTimes::Step>;

// The median of each step over `runs`, in the order the steps first came; a step missing from a
// run (a one-shot fallback's) counts only where it came.
std::vector<std::pair<const char*, double>> step_medians(const std::vector<Steps>& runs)
{
    std::vector<std::pair<const char*, std::vector<double>>> by_step;
    for (const Steps& run : runs) {
        for (const auto& step : run) {
            auto it = std::find_if(by_step.begin(), by_step.end(),
                                   [&](const auto& entry) { return qstrcmp(entry.first, step.name) == 0; });
            if (it == by_step.end())
                it = by_step.insert(by_step.end(), {step.name, {}});
            it->second.push_back(static_cast<double>(step.ns) / 1e6);
        }
    }
    std::vector<std::pair<const char*, double>> medians;
    for (const auto& [name, values] : by_step) medians.emplace_back(name, median(values));
    return medians;
}

const tulvex::form::Customer kCustomer{
    QStringLiteral("सुनीता देवी"), QStringLiteral("रामकृष्ण प्रसाद"),           QStringLiteral("42"),
    QStringLiteral("गृहिणी"),     QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"), QStringLiteral("प्रयागराज"),
    QStringLiteral("05-03-2026")};

struct Window {
    QTemporaryDir home;
    SilentDialogs dialogs;
    NoShell shell;
    QWidget root;
    tulvex::platform::StepTimes times;
    std::unique_ptr<tulvex::TulvexApp> app;

    Window(const QString& browser, qint64 idle_ms = 10 * 60 * 1000)
    {
        pause_ms = tulvex::AppServices{}.live_letter_pause_ms;
        tulvex::AppServices services;
        services.dialogs = &dialogs;
        services.shell = &shell;
        services.paths = tulvex::AppPaths::for_home(home.path());
        // The day its customer and files are dated, whatever the clock says.
        services.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 15)); };
        services.browsers = [browser] { return QStringList{browser}; };
        services.browser_idle_ms = idle_ms;
        services.step_times = &times;
        app = std::make_unique<tulvex::TulvexApp>(&root, services);
        root.show();
        // Typed into the form's entries, as the operator does.
        // The relation is a choice, left as the form starts.
        for (const tulvex::form::CustomerField& field : tulvex::form::kCustomerFields) {
            if (auto* entry =
                    root.findChild<QLineEdit*>(QString::fromLatin1(field.key) + QStringLiteral("_entry")))
                entry->setText(kCustomer.*field.member);
        }
        app->form().set_embed_signature(false);
    }

    int pause_ms = 0;

    // The age typed anew, as the operator corrects it.
    void type_age(int age)
    {
        root.findChild<QLineEdit*>(QStringLiteral("age_entry"))->setText(QString::number(age));
    }

    // Waits until the live letter neither waits for a pause nor is being made.
    void settle()
    {
        wait_until([this] { return app->live_letter().idle(); });
        app->maker().camera().wait_for_next_tab(60000);
    }

    // The age typed anew and the live letter made of it: from the end of the pause to the letter
    // shown, in milliseconds; negative when none was shown.
    double live_letter(int age)
    {
        settle();
        const int before = app->live_letter().made();
        const int dropped = app->live_letter().dropped();
        QElapsedTimer timer;
        timer.start();
        type_age(age);
        wait_until([&] { return app->live_letter().made() > before && app->live_letter().idle(); });
        return app->live_letter().dropped() == dropped ? ms_since(timer) - pause_ms : -1;
    }

    // Click to preview, in milliseconds; negative on failure.
    double generate()
    {
        QElapsedTimer timer;
        timer.start();
        times.restart();
        app->generation().start();
        wait_until([this] { return !app->generation().generating(); });
        const double ms = ms_since(timer);
        // Looked at and closed, as the operator does: open ones would each keep their picture.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<tulvex::gui::PreviewWindow*>(window) != nullptr)
                delete window;
        return dialogs.errors == 0 ? ms : -1;
    }

    // Sleeps between events as the program's own loop does (QCoreApplication::processEvents drops
    // WaitForMoreEvents, so a loop over it spins and takes a core from the worker and the browser);
    // the timer wakes it for conditions outside the program, such as the browser's memory.
    void wait_until(const std::function<bool()>& condition)
    {
        QEventLoop loop;
        QTimer poll;
        poll.start(50);
        while (!condition()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// What typing costs the processor: the name typed key by key for `seconds`, 100 to 400 ms between
// keys (seeded, so every run types alike), the live letter made as it would be. The processor
// time of the program and of every process of the kept-ready browser's group, sampled every
// 200 ms (a process that ends between samples loses at most that much), against the time typed
// until the last letter is shown. Returns the percentage of one core; `cores` gets the cores
// this process may run on, `letters` and `dropped` the live letters shown and given up.
// Where there is no /proc (the bench's Windows build), nothing is measured: -1.
double typing_cost(Window& window, int seconds, int* cores, int* letters, int* dropped)
{
#ifdef __linux__
    cpu_set_t allowed;
    *cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    window.settle();
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::map<QString, double> first;
    std::map<QString, double> last;
    bool started = false;
    const auto sample = [&] {
        const qint64 group = window.app->maker().camera().session_pid();
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            const bool ours = entry == QString::number(QCoreApplication::applicationPid());
            if (fields.size() <= 12 || (!ours && (group <= 0 || fields[2].toLongLong() != group)))
                continue;
            // utime and stime, the 14th and 15th fields.
            const double used = (fields[11].toDouble() + fields[12].toDouble()) / tick;
            // Processes that start while typing count from nothing.
            first.try_emplace(entry, started ? 0.0 : used);
            last[entry] = used;
        }
        started = true;
    };
    sample();
    const int made_before = window.app->live_letter().made();
    const int dropped_before = window.app->live_letter().dropped();
    auto* name = window.root.findChild<QLineEdit*>(QStringLiteral("name_entry"));
    const QString keys = QStringLiteral("सुनीता देवी शर्मा");
    std::mt19937 random(51);
    std::uniform_int_distribution<int> gap(100, 400);
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer key;
    key.setSingleShot(true);
    qsizetype typed = 0;
    QObject::connect(&key, &QTimer::timeout, &loop, [&] {
        if (clock.elapsed() >= seconds * 1000LL) {
            loop.quit();
            return;
        }
        // A name typed over and over, as the operator corrects it.
        typed = typed % keys.size() + 1;
        name->setText(keys.left(typed));
        key.start(gap(random));
    });
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &loop, sample);
    probe.start(200);
    key.start(gap(random));
    loop.exec();
    window.wait_until([&] { return window.app->live_letter().idle(); });
    const double typed_for = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    sample();
    double used = 0;
    for (const auto& [pid, seen] : last) used += seen - first[pid];
    *letters = window.app->live_letter().made() - made_before;
    *dropped = window.app->live_letter().dropped() - dropped_before;
    return 100.0 * used / typed_for;
#else
    static_cast<void>(window);
    static_cast<void>(seconds);
    *cores = *letters = *dropped = 0;
    return -1;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    tulvex::platform::keep_freed_memory_for_reuse();  // as the program's entry does
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString browser =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : tulvex::render::find_system_browser();
    if (browser.isEmpty()) {
        std::fputs("no browser found\n", stderr);
        return 1;
    }

    // The page for the bare captures, and the job file for the command line.
    QTemporaryDir work;
    const QFileInfo template_file(tulvex::resource_path(tulvex::TEMPLATE_FILE));
    QString error;
    const auto page =
        tulvex::render::PageTemplate::load(template_file.path(), template_file.fileName(), &error);
    if (!page) {
        std::fprintf(stderr, "template: %s\n", qPrintable(error));
        return 1;
    }
    const QString html = QDir(work.path()).filePath(QStringLiteral("page.html"));
    const tulvex::render::FilledPage filled = page->fill({kCustomer, std::nullopt, {}});
    const tulvex::render::LetterPage letter{tulvex::render::sealed_page(filled.html).toUtf8(), filled.shown};
    QFile file(html);
    if (!file.open(QIODevice::WriteOnly) || file.write(letter.html) < 0)
        return 1;
    file.close();
    QByteArray jobs = "[";
    for (int i = 0; i < 10; ++i) {
        jobs +=
            QStringLiteral(
                R"(%1{"name": "%2", "father_or_husband_name": "%3", "age": "4%4", "occupation": "%5", "residence": "%6", "place": "%7", "date": "%8"})")
                .arg(i ? QStringLiteral(",") : QString(), kCustomer.name, kCustomer.father_or_husband_name)
                .arg(i)
                .arg(kCustomer.occupation, kCustomer.residence, kCustomer.place, kCustomer.date)
                .toUtf8();
    }
    jobs += "]";
    const QString job_file = QDir(work.path()).filePath(QStringLiteral("jobs.json"));
    QFile job_out(job_file);
    if (!job_out.open(QIODevice::WriteOnly) || job_out.write(jobs) != jobs.size())
        return 1;
    job_out.close();

    // (a) and (a0): the program's one-shot path, a camera that keeps no browser ready.
    const auto one_shot = [&](const QString& with) {
        tulvex::generate::PageCamera::Settings settings;
        settings.browsers = [with] { return QStringList{with}; };
        settings.timeout_ms = 60000;
        settings.profile_parent = work.path();
        settings.keep_ready = false;
        return std::make_unique<tulvex::generate::PageCamera>(settings);
    };
    const QString full_chromium = QStringLiteral("/usr/bin/chromium");
    const auto cameras = std::make_pair(one_shot(browser), one_shot(full_chromium));
    const auto bare_capture = [&](tulvex::generate::PageCamera& camera) -> double {
        const QString png = QDir(work.path()).filePath(QStringLiteral("bare.png"));
        QElapsedTimer timer;
        timer.start();
        try {
            const auto shot = camera.capture(letter, html, png, true, {});
            return shot.sealed && !shot.png.isEmpty() ? ms_since(timer) : -1;
        } catch (const tulvex::render::CaptureError& e) {
            std::fprintf(stderr, "one-shot: %s\n", e.what());
            return -1;
        }
    };

    // (d): the page photographed by a kept-ready browser alone, its tab opened beforehand.
    tulvex::render::BrowserSession session(browser, work.path(), tulvex::render::browser_environment());
    if (!session.start(60000, {}, &error)) {
        std::fprintf(stderr, "session: %s\n", qPrintable(error));
        return 1;
    }
    tulvex::platform::StepTimes session_times;
    // Its next tab is opened straight after each capture, as the program does after a generation,
    // so it waits as long as the program's does.
    auto session_capture = [&]() -> double {
        QString failure;
        if (!session.prepare_tab(60000, {}, &failure))  // the first time only; a no-op after
            return -1;
        QElapsedTimer timer;
        timer.start();
        session_times.restart();
        const auto shot = session.capture(letter, 60000, {}, &failure, &session_times);
        const double ms = ms_since(timer);
        if (!session.prepare_tab(60000, {}, &failure))
            return -1;
        return shot && !shot->png.isEmpty() ? ms : -1;
    };
    if (session_capture() < 0)  // the session's first tab, not measured
        return 1;

    // (a), (b) and (d), alternated, with one window whose browser is kept warm.
    std::vector<double> bare;
    std::vector<double> bare_full;
    std::vector<double> warm;
    std::vector<double> bare_warm;
    std::vector<double> saved_ahead;
    std::vector<double> shown_ahead;
    std::vector<Steps> warm_steps;
    std::vector<Steps> bare_warm_steps;
    double warm_program_mb = 0;
    GroupMemory warm_browser;
    GroupMemory live_browser;
    GroupMemory thousand_browser;
    double typing_percent = 0;
    int typing_cores = 0;
    int typing_letters = 0;
    int typing_dropped = 0;
    {
        Window window(browser);
        window.wait_until([&] { return window.app->maker().camera().session_running(); });
        if (window.generate() < 0)  // the first tab of the session, not measured
            return 1;
        for (int run = 0; run < runs; ++run) {
            const double a = bare_capture(*cameras.first);
            const double a0 = QFileInfo(full_chromium).isExecutable() ? bare_capture(*cameras.second) : 0;
            // (b) and (d) take turns straight after (a), whose browser is still being torn down.
            double b = 0;
            double d = 0;
            const auto run_b = [&] {
                window.settle();
                window.type_age(50 + run);  // just before the click: the live letter is of another form
                b = window.generate();
                warm_steps.push_back(window.times.steps());
                if (window.app->generation().last_made_ahead())
                    b = -1;
            };
            const auto run_d = [&] {
                window.settle();  // the live letter of (b)'s form is made first, not beside (d)
                d = session_capture();
                bare_warm_steps.push_back(session_times.steps());
            };
            if (run % 2 == 0) {
                run_b();
                run_d();
            } else {
                run_d();
                run_b();
            }
            // (f) the letter of a corrected age shown, then (e) the click that saves it.
            const double f_run = window.live_letter(70 + run);
            window.times.restart();
            const double e_run = window.generate();
            if (!window.app->generation().last_made_ahead())
                return 1;
            if (a < 0 || b < 0 || d < 0 || e_run < 0 || f_run < 0)
                return 1;
            bare.push_back(a);
            bare_full.push_back(a0);
            warm.push_back(b);
            bare_warm.push_back(d);
            saved_ahead.push_back(e_run);
            shown_ahead.push_back(f_run);
        }
        // The other browser would share its pages with the window's and make its share look smaller.
        session.close();
        window.settle();
        window.type_age(60);
        if (window.generate() < 0 || window.app->generation().last_made_ahead())
            return 1;
        warm_program_mb = status_mb(QStringLiteral("self"), "VmHWM:");
        warm_browser = group_memory(window.app->maker().camera().session_pid());
        for (int i = 0; i < 200; ++i) {
            if (window.live_letter(18 + i % 80) < 0)
                return 1;
        }
        live_browser = group_memory(window.app->maker().camera().session_pid());
        for (int i = 200; i < 1000; ++i) {
            if (window.live_letter(18 + i % 80) < 0)
                return 1;
        }
        thousand_browser = group_memory(window.app->maker().camera().session_pid());
        typing_percent = typing_cost(window, 60, &typing_cores, &typing_letters, &typing_dropped);
    }

    // (c) ten jobs through the command line, a fresh program each time.
    std::vector<double> batch;
    for (int run = 0; run < std::max(3, runs / 2); ++run) {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        program.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(TULVEX_LAUNCHER_PATH), {QStringLiteral("--generate"), job_file});
        if (!program.waitForFinished(600000) || program.exitCode() != 0) {
            std::fprintf(stderr, "command line: %s\n", program.readAllStandardError().constData());
            return 1;
        }
        batch.push_back(ms_since(timer) / 10.0);
    }

    // The first generation straight after start-up, the browser still starting.
    std::vector<double> first;
    for (int run = 0; run < 3; ++run) {
        Window window(browser);
        QCoreApplication::processEvents();  // the window is up; the browser starts in the background
        const double ms = window.generate();
        if (ms < 0)
            return 1;
        first.push_back(ms);
    }

    // Memory after the idle close.
    double idle_program_mb = 0;
    GroupMemory idle_browser;
    {
        Window window(browser, 3000);
        window.wait_until([&] { return window.app->maker().camera().session_running(); });
        const qint64 pid = window.app->maker().camera().session_pid();
        window.wait_until([&] { return !window.app->maker().camera().session_running(); });
        window.wait_until([&] { return group_memory(pid).pss == 0; });
        idle_program_mb = status_mb(QStringLiteral("self"), "VmRSS:");
        idle_browser = group_memory(pid);
    }

    const double a = median(bare);
    const double a0 = median(bare_full);
    const double b = median(warm);
    const double c = median(batch);
    const double f = median(first);
    const double d = median(bare_warm);
    const double e = median(saved_ahead);
    const double live_shown = median(shown_ahead);
    double load[3] = {0, 0, 0};
    if (FILE* averages = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(averages, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = -1;
        std::fclose(averages);
    }
    std::printf("browser: %s\n", qPrintable(browser));
    std::printf("load average %.2f %.2f %.2f, %d cores\n\n", load[0], load[1], load[2],
                tulvex::imaging::available_cores(1024));
    std::printf("| measure | median ms | against (a) | goal |\n|---|---|---|---|\n");
    std::printf("| (a) one-shot capture, %d runs | %.0f | 1.00 | |\n", runs, a);
    std::printf(
        "| (a0) one-shot capture through Debian's chromium, %d runs | %.0f | %.3f | (a) at most 0.6 (a0) |\n",
        runs, a0, a0 > 0 ? a0 / a : 0.0);
    std::printf(
        "| (b) whole generation, window's path, browser kept warm, %d runs | %.0f | %.3f | at most 0.15 |\n",
        runs, b, b / a);
    std::printf("| (c) per job of a 10-job command-line batch, %zu batches | %.0f | %.3f | at most 0.12 |\n",
                batch.size(), c, c / a);
    std::printf(
        "| first generation after start-up, browser still starting, %zu runs | %.0f | %.3f | at most 1.10 "
        "|\n",
        first.size(), f, f / a);
    std::printf("| (d) bare capture by a kept-ready browser, %d runs | %.0f | %.3f | |\n", runs, d, d / a);
    std::printf("| (b) against (d) | | %.3f | at most 1.5 |\n", b / d);
    std::printf("| (c) against (d) | | %.3f | at most 1.3 |\n", c / d);
    std::printf("| (e) click to file and preview, live letter current, %d runs | %.0f | %.3f | |\n", runs, e,
                e / a);
    std::printf("| (e) against (d) | | %.3f | at most 0.25 |\n", e / d);
    std::printf(
        "| (f) end of the typing pause to live letter shown, %d runs | %.0f | %.3f | at most (d) + 100 "
        "= %.0f |\n",
        runs, live_shown, live_shown / a, d + 100);

    std::printf("\n| step of (b), whole generation | median ms |\n|---|---|\n");
    for (const auto& [name, ms] : step_medians(warm_steps)) std::printf("| %s | %.1f |\n", name, ms);
    std::printf("\n| step of (d), bare kept-ready capture | median ms |\n|---|---|\n");
    for (const auto& [name, ms] : step_medians(bare_warm_steps)) std::printf("| %s | %.1f |\n", name, ms);

    std::printf(
        "\n| memory | program MB | browser MB (PSS) | of it anonymous | of it its program file |\n"
        "|---|---|---|---|---|\n");
    std::printf("| browser kept warm, after a generation (program: peak) | %.0f | %.0f | %.0f | %.0f |\n",
                warm_program_mb, warm_browser.pss, warm_browser.anonymous, warm_browser.program_file);
    std::printf("| browser kept warm, after 200 live letters | | %.0f | %.0f | %.0f |\n", live_browser.pss,
                live_browser.anonymous, live_browser.program_file);
    std::printf("| after the idle close (program: resident) | %.0f | %.0f | %.0f | %.0f |\n", idle_program_mb,
                idle_browser.pss, idle_browser.anonymous, idle_browser.program_file);
    std::printf("| browser kept warm, after 1000 letters | | %.0f | %.0f | %.0f |\n", thousand_browser.pss,
                thousand_browser.anonymous, thousand_browser.program_file);
    std::printf("\nbrowser's own memory after a generation: %.0f MB\n", warm_browser.anonymous);
    std::printf("browser's own memory after 200 live renders: %.0f MB\n", live_browser.anonymous);
    std::printf("browser's own memory after 1000 letters: %.0f MB\n", thousand_browser.anonymous);
    std::printf("(a) against (a0): %.2f\n", a0 > 0 ? a / a0 : 0.0);
    std::printf("typing for 60 s on %d cores: %.0f %% of one core (%d live letters shown, %d given up)\n",
                typing_cores, typing_percent, typing_letters, typing_dropped);
    return 0;
}
