// A whole generation (form to saved JPEG, history and preview) against the bare browser capture of
// the same page with the same command line, alternated in one run:
//   QT_QPA_PLATFORM=offscreen generation_bench [RUNS] [BROWSER]
// Prints the median milliseconds of both and their ratio.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/tulvex_app.h"
#include "common/constants.h"
#include "common/resource_path.h"
#include "platform/process_runner.h"
#include "render/browser_capture.h"
#include "render/browser_discovery.h"
#include "render/page_template.h"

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
    void show_warning(QWidget*, const QString&, const QString&) override { ++errors; }
    void show_info(QWidget*, const QString&, const QString&) override {}
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
    QString choose_open_file(QWidget*, const QString&, const QString&, const QStringList&) override { return {}; }
    QString choose_folder(QWidget*, const QString&, const QString&) override { return {}; }
};

class NoShell final : public tulvex::platform::Shell {
public:
    bool open_path(const QString&) override { return true; }
    QString print_file(const QString&) override { return {}; }
    bool open_url(const QString&) override { return true; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const QString browser = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tulvex::render::find_system_browser();
    if (browser.isEmpty()) {
        std::fputs("no browser found\n", stderr);
        return 1;
    }

    QTemporaryDir home;
    SilentDialogs dialogs;
    NoShell shell;
    tulvex::AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = tulvex::AppPaths::for_home(home.path());
    services.browsers = [browser] { return QStringList{browser}; };
    QWidget root;
    tulvex::TulvexApp app(&root, services);
    root.show();
    const tulvex::render::RenderContext context{
        QStringLiteral("सुनीता देवी"), QStringLiteral("रामकृष्ण प्रसाद"), QStringLiteral("42"), QStringLiteral("गृहिणी"),
        QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"), QStringLiteral("प्रयागराज"), QStringLiteral("05-03-2026"),
        std::nullopt};
    app.name_var.set(context.name);
    app.father_or_husband_name_var.set(context.father_or_husband_name);
    app.age_var.set(context.age);
    app.occupation_var.set(context.occupation);
    app.residence_var.set(context.residence);
    app.place_var.set(context.place);
    app.date_var.set(context.date);
    app.embed_sign_var.set(false);

    // The same page, written once, for the bare captures.
    const QFileInfo template_file(tulvex::resource_path(tulvex::TEMPLATE_FILE));
    QString error;
    const auto page = tulvex::render::PageTemplate::load(template_file.path(), template_file.fileName(), &error);
    if (!page) {
        std::fprintf(stderr, "template: %s\n", qPrintable(error));
        return 1;
    }
    const QString html = QDir(home.path()).filePath(QStringLiteral("page.html"));
    QFile file(html);
    if (!file.open(QIODevice::WriteOnly) || file.write(page->render(context).toUtf8()) < 0)
        return 1;
    file.close();

    std::vector<double> ours;
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        app.generate_image_form();
        while (app.generating())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        ours.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (dialogs.errors > 0)
            return 1;

        QTemporaryDir profile(QDir(QDir::tempPath()).filePath(QStringLiteral("bench_prof_XXXXXX")));
        const QString png = QDir(home.path()).filePath(QStringLiteral("bare.png"));
        QFile::remove(png);
        timer.restart();
        const auto result = tulvex::platform::run_process(
            browser,
            tulvex::render::main_capture_arguments(profile.path(), png, tulvex::render::page_file_uri(html)),
            tulvex::render::browser_environment(), 60000);
        bare.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!result.started || !QFileInfo(png).size())
            return 1;
    }
    const double ours_ms = median(ours);
    const double bare_ms = median(bare);
    std::printf("{\"runs\": %d, \"generation_ms\": %.1f, \"bare_capture_ms\": %.1f, \"ratio\": %.3f}\n", runs, ours_ms,
                bare_ms, ours_ms / bare_ms);
    return 0;
}
