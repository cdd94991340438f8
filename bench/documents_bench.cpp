// What the documents window asks of the background for a page, and whether its GUI thread stays
// free meanwhile:
//   1. the medians of reading a picture (uploads::read_page) and of the page as saved
//      (uploads::preview at the window's 430-pixel view: a document, a photograph, a signature), for
//      a 12-megapixel phone photo and a photographed A4 page;
//   2. the whole window, offscreen: three pictures added, shown and saved as documents, while a
//      10 ms timer on the GUI thread records the longest wait between its ticks.
//
//   QT_QPA_PLATFORM=offscreen documents_bench [--runs N]
//
// Timings are printed, never checked.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <variant>
#include <vector>

#include "app/tulvex_app.h"
#include "gui/documents_window.h"
#include "store/json_file.h"
#include "support/document_photo.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "uploads/shrink.h"

namespace {

using tulvex::uploads::Purpose;

// Taken by value so that sorting leaves the caller's list in run order. An even count averages the
// two middle values: 4, 1, 3, 2 gives 2.5, while 5, 1, 3 gives 3. The list must not be empty,
// which holds because main keeps runs at 1 or more.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// Counts only what work does before it returns. Nanoseconds are divided by 1e6 to keep fractions:
// 2,500,000 ns is 2.5 ms.
double timed_ms(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The window's steps for one picture, medians in ms.
void steps(const char* what, const QString& file, int runs)
{
    std::vector<double> read, document, photo, signature;
    const tulvex::store::UploadPreset preset;
    const QSize box(430, 430);
    for (int i = 0; i < runs; ++i) {
        // Declared outside the timed call because the three previews below use the picture this
        // run has read.
        tulvex::imaging::Image picture;
        // A result that holds no Image makes std::get throw, and nothing here catches it, so an
        // unreadable picture ends the benchmark instead of adding a false timing.
        read.push_back(timed_ms([&] {
            auto got = tulvex::uploads::read_page(file);
            picture = std::get<tulvex::imaging::Image>(std::move(got));
        }));
        document.push_back(
            timed_ms([&] { tulvex::uploads::preview(picture, Purpose::Document, preset, box); }));
        photo.push_back(timed_ms([&] { tulvex::uploads::preview(picture, Purpose::Photo, preset, box); }));
        signature.push_back(
            timed_ms([&] { tulvex::uploads::preview(picture, Purpose::Signature, preset, box); }));
    }
    // The columns must stay in the order of the table header that main prints.
    std::printf("| %s | %.1f | %.1f | %.1f | %.1f |\n", what, median(read), median(document), median(photo),
                median(signature));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int runs = 5;
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0 is the program's name, and a trailing --runs without a value leaves the default of
    // 5. Text that is no number converts to 0, which the max raises to 1.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());
    // Deleted with its contents when main returns. Being declared before the app, it is destroyed
    // after it.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString phone = QDir(home.path()).filePath(QStringLiteral("phone.jpg"));
    const QString page = QDir(home.path()).filePath(QStringLiteral("page.jpg"));
    const QString page2 = QDir(home.path()).filePath(QStringLiteral("page2.jpg"));
    tulvex::testing::PhotoLook second;
    second.seed = 23;
    const QImage printed = tulvex::testing::printed_page();
    if (!tulvex::testing::write_bytes(phone, tulvex::testing::phone_photo(4000, 3000)) ||
        !tulvex::testing::write_bytes(page, tulvex::testing::photographed(printed)) ||
        !tulvex::testing::write_bytes(page2, tulvex::testing::photographed(printed, second)))
        return 1;

    std::printf("load before: %s\n\n", qPrintable(load_average()));
    std::printf(
        "| picture | read ms | as a document ms | as a photo ms | as a signature ms "
        "|\n|---|---|---|---|---|\n");
    // The sizes are plain label text; this one must be kept in step with the phone_photo call
    // above.
    steps("phone photo 4000 x 3000", phone, runs);
    steps("photographed page 2560 x 3600", page, runs);

    // The services hold plain pointers to these two, so they are declared before the app and
    // outlive it.
    tulvex::testing::FakeDialogs dialogs;
    tulvex::testing::FakeShell shell;
    tulvex::AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = tulvex::AppPaths::for_home(home.path());
    services.browsers = [] { return QStringList(); };
    services.kept_ready_browser = false;
    tulvex::store::Json settings = tulvex::store::Json::object();
    settings["first_setup_complete"] = true;
    // Written before the app is constructed, so the settings are already on disk when it starts.
    tulvex::store::write_json_file(services.paths.settings_file, settings);
    QWidget root;
    tulvex::TulvexApp app(&root, std::move(services));
    tulvex::testing::set_field(&root, tulvex::form::Field::Name, QStringLiteral("सुनीता देवी"));

    // The longest the GUI thread kept a 10 ms timer waiting.
    QElapsedTimer since_tick;
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(10);
    // Measures the whole gap between ticks, interval included, so a reading near 10 ms means the
    // thread was hardly held up.
    QObject::connect(&ticks, &QTimer::timeout, &ticks, [&] {
        longest = std::max(longest, static_cast<double>(since_tick.nsecsElapsed()) / 1e6);
        since_tick.restart();
    });
    tulvex::gui::DocumentsWindow* window = app.open_documents_window();
    QElapsedTimer whole;
    whole.start();
    // Must run before the first tick reads it. Starting ahead of the click also counts work done
    // inside the click's own handlers.
    since_tick.start();
    ticks.start();
    // Queued before the click, because click() runs directly connected handlers before it returns.
    dialogs.files_answers.enqueue({phone, page, page2});
    window->findChild<QPushButton*>(QStringLiteral("add_pictures_button"))->click();
    // Handles events on this thread until the condition holds or five minutes pass. The condition
    // is tested once more at the end, so one met just at the limit still counts as success.
    const auto run_until = [](const std::function<bool()>& done) {
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < 300000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    using Task = tulvex::gui::DocumentsTask;
    // The page count alone could be reached while reading is still under way, so both conditions
    // are needed.
    if (!run_until([&] { return window->pages().size() == 3 && !window->activity().busy(Task::Reading); }))
        return 1;
    const double added_ms = static_cast<double>(whole.nsecsElapsed()) / 1e6;
    window->findChild<QPushButton*>(QStringLiteral("save_uploads_button"))->click();
    // The condition is tested before any event is handled, so this wait relies on the click having
    // already marked Saving as busy.
    if (!run_until([&] { return !window->activity().busy(Task::Saving); }))
        return 1;
    // The clock runs on from the adding: 900 ms at the first reading and 2100 ms here give 1200 ms
    // for saving.
    const double saved_ms = static_cast<double>(whole.nsecsElapsed()) / 1e6 - added_ms;
    ticks.stop();
    std::printf(
        "\nthe window: 3 pictures read in %.0f ms, saved as 3 documents in %.0f ms (%s); the GUI "
        "thread's longest wait between 10 ms ticks: %.1f ms\n",
        added_ms, saved_ms, qPrintable(window->activity().status()), longest);
    std::printf("load after: %s\n", qPrintable(load_average()));
    return 0;
}
