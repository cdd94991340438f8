#pragma once

#include <QString>
#include <QStringList>

// What differs between Windows and the other systems the program runs on, so that the layers
// above ask instead of testing the system themselves.
namespace tulvex::platform {

// Whether the file system compares names without regard to case.
bool file_names_ignore_case();

// The longest temporary folder (in bytes of its local encoding) a Chromium-family browser can
// work in, or -1 when any will do.
qsizetype longest_browser_temp_folder();

// Whether a Chromium-family browser started by this program can have its sandbox, which keeps the
// renderer (the part that reads a letter's page) from the rest of the system; and why not.
enum class SandboxOff {
    None,
    Root,              // the program runs as root, where the browser will not start sandboxed
    NoUserNamespaces,  // the system forbids the user namespaces the sandbox is made of
};
SandboxOff browser_sandbox_off();

// The file name of the application module the launcher loads.
QString core_library_file_name();

// Where the installed Chromium-family browsers usually are, in order of preference (on Linux
// Chromium's headless shell first; then Edge, Chrome, Chromium, Brave, Opera); Windows entries may
// hold %VARIABLES%.
QStringList usual_browser_paths();

// The scanner console program's usual place: its install path on Windows; elsewhere the program
// found on PATH, or empty when there is none.
QString usual_scanner_program();
// The folder a chooser for that program opens at when none is set.
QString scanner_program_folder();
// The chooser's filters for a program file.
QStringList program_file_filters();

}  // namespace tulvex::platform
