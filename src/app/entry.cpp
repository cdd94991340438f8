/*
 * Starts the program either as a command line or as a window, chosen from the arguments before any
 * Qt application object exists, and turns whatever escapes into a return value and a text report.
 * Both ways get the program's paths, but only the window start supplies dialogs and a shell. It
 * then asks whether this copy may open at all, builds the application on the root window and stays
 * in the event loop until that window reports that it was closed.
 */
#include "app/entry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/first_copy.h"
#include "app/tulvex_app.h"
#include "cli/command_line.h"
#include "gui/root_window.h"
#include "platform/action_guard.h"
#include "platform/arguments.h"
#include "platform/console_notes.h"
#include "platform/dialogs.h"
#include "platform/freed_memory.h"
#include "platform/shell.h"
#include "platform/single_copy.h"
#include "platform/thread_end.h"
#include "words/words.h"

namespace tulvex {

int main(int argc, char** argv)
{
    platform::keep_freed_memory_for_reuse();
    platform::avoid_faults_at_thread_end();
    const QStringList arguments = platform::program_arguments(argc, argv);
    if (wants_command_line(arguments)) {
        // No window and no display needed.
        QCoreApplication application(argc, argv);
        AppServices services;
        services.paths = app_paths();
        return run_command_line(arguments, std::move(services), stdout, stderr);
    }

    // QApplication keeps references to these for its whole life.
    static int gui_argc = 1;
    static char program_name[] = "tulvex";
    static char* gui_argv[] = {program_name, nullptr};

    // Qt's notes on font fallback for every Hindi label would fill the console of a normal start.
    platform::drop_font_fallback_notes();
    QApplication application(gui_argc, gui_argv);
    // The main window alone decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::QtDialogs dialogs(words::yes(), words::no());
    platform::DesktopShell shell;
    AppServices services;
    // The services hold plain addresses of these locals, which are declared before `app` and so
    // outlive it.
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = app_paths();

    platform::SingleCopy single_copy(services.paths.cert_dir);
    // A second copy ends with status 0: the operator has been told, and nothing failed.
    if (!may_open_window(single_copy, dialogs))
        return 0;

    gui::RootWindow root;
    QObject::connect(&root, &gui::RootWindow::closed, &application, &QCoreApplication::quit);
    QObject::connect(&single_copy, &platform::SingleCopy::come_forward_asked, &root, [&root] {
        // Clears only the minimised bit, so a maximised window comes back maximised.
        root.setWindowState(root.windowState() & ~Qt::WindowMinimized);
        root.show();
        root.raise();
        root.activateWindow();
    });
    // Declared after `root`, whose pointer it keeps, so it is destroyed first.
    TulvexApp app(&root, std::move(services));
    root.show();
    QApplication::exec();
    return 0;
}

}  // namespace tulvex

extern "C" int tulvex_main(int argc, char** argv, int* exit_status, char* report, std::size_t report_size)
{
    try {
        const int status = tulvex::main(argc, argv);
        if (exit_status != nullptr)
            *exit_status = status;
        return 0;
    } catch (...) {
        // Building the text can itself throw, for want of memory say; the caller then still gets
        // return value 1, with an empty report.
        try {
            const std::string text = tulvex::platform::current_exception_kind() + ": " +
                                     tulvex::platform::current_exception_message();
            if (report != nullptr && report_size > 0) {
                // One byte is kept for the terminator: with a `report_size` of 8, a text of 20
                // bytes gives 7 bytes and a NUL at report[7].
                const std::size_t n = std::min(text.size(), report_size - 1);
                std::memcpy(report, text.data(), n);
                report[n] = '\0';
            }
        } catch (...) {
            if (report != nullptr && report_size > 0)
                report[0] = '\0';
        }
        return 1;
    }
}
