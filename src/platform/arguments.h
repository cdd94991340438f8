#pragma once

#include <QStringList>

namespace tulvex::platform {

// The program's arguments with every character kept. On Windows they come from the wide command
// line, since `argv` there is in the ANSI code page and a Hindi folder name turns into question
// marks; elsewhere `argv` is UTF-8.
QStringList program_arguments(int argc, char** argv);

}  // namespace tulvex::platform
