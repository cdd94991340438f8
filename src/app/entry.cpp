#include "app/entry.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/root_window.h"
#include "app/tulvex_app.h"
#include "platform/action_guard.h"

namespace tulvex {

void main()
{
    // QApplication keeps references to these for its whole life.
    static int argc = 1;
    static char program_name[] = "tulvex";
    static char* argv[] = {program_name, nullptr};

    QApplication application(argc, argv);
    // The main window alone decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    AppServices services;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.paths = app_paths();

    RootWindow root;
    QObject::connect(&root, &RootWindow::closed, &application, &QCoreApplication::quit);
    TulvexApp app(&root, std::move(services));
    root.show();
    QApplication::exec();
}

}  // namespace tulvex

extern "C" int tulvex_main(char* report, std::size_t report_size)
{
    try {
        tulvex::main();
        return 0;
    } catch (...) {
        try {
            const std::string text = tulvex::platform::current_exception_kind() + ": " +
                                     tulvex::platform::current_exception_message();
            if (report != nullptr && report_size > 0) {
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
