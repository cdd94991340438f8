// The start-up program: loads the application module, runs it, and turns any failure into a crash
// log entry, a message box and exit status 1.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/entry.h"
#include "platform/action_guard.h"
#include "platform/conventions.h"
#include "platform/system_paths.h"

namespace {

using EntryFunction = int (*)(int, char**, int*, char*, std::size_t);

QString launcher_dir()
{
    const QString dir = tulvex::platform::executable_dir();
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

// Beside the launcher (build tree, Windows), then ../lib (the Linux install layout).
QString core_library_path(const QString& dir)
{
    const QString core = tulvex::platform::core_library_file_name();
    const QStringList candidates{QDir(dir).filePath(core),
                                 QDir(dir).filePath(QStringLiteral("../lib/tulvex/") + core),
                                 QDir(dir).filePath(QStringLiteral("../lib/") + core)};
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return QDir::cleanPath(candidates.front());
}

// Runs the module with the program's arguments; on failure fills `report` and returns false,
// otherwise leaves the module's exit status in `status`.
bool run_core(const QString& dir, int argc, char** argv, int& status, QString& report)
{
    QLibrary library(core_library_path(dir));
    if (!library.load()) {
        report = QStringLiteral("LibraryLoadError: ") + library.errorString();
        return false;
    }
    const auto entry = reinterpret_cast<EntryFunction>(library.resolve(TULVEX_MAIN_SYMBOL));
    if (entry == nullptr) {
        report = QStringLiteral("EntryPointError: ") + library.errorString();
        return false;
    }
    std::array<char, 16384> buffer{};
    if (entry(argc, argv, &status, buffer.data(), buffer.size()) == 0)
        return true;
    report = QString::fromUtf8(buffer.data());
    if (report.isEmpty())
        report = QStringLiteral("UnknownError: the application ended with an error");
    return false;
}

void append_crash_log(const QString& dir, const QString& report)
{
    QFile log(QDir(dir).filePath(QStringLiteral("crash_launcher.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate);
    log.write((QStringLiteral("[") + stamp + QStringLiteral("] ") + report + QChar(u'\n')).toUtf8());
}

// A missing display makes Qt give up with a fatal message; that must not turn exit status 1 into
// an abort, so a fatal message while showing the box ends the process quietly.
void exit_on_fatal(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::_Exit(1);
}

void show_error_box(const QString& report)
{
    qInstallMessageHandler(exit_on_fatal);
    static int argc = 1;
    static char program_name[] = "tulvex";
    static char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("प्रोग्राम में त्रुटि (Application Error)"),
                    QStringLiteral("प्रोग्राम शुरू नहीं हो पाया (Failed to start application):\n\n") + report);
    // The report names files and says what a library said: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const QString dir = launcher_dir();
    QString report;
    int status = 0;
    try {
        if (run_core(dir, argc, argv, status, report))
            return status;
    } catch (...) {
        report = QString::fromStdString(tulvex::platform::current_exception_kind() + ": " +
                                        tulvex::platform::current_exception_message());
    }
    try {
        append_crash_log(dir, report);
    } catch (...) {
    }
    // From the command line the report goes to the terminal; a window has the error box.
    if (argc > 1) {
        std::fprintf(stderr, "Failed to start application:\n\n%s\n", report.toLocal8Bit().constData());
        return 1;
    }
    try {
        show_error_box(report);
    } catch (...) {
    }
    return 1;
}
