#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <string>
#include <vector>

namespace tulvex::platform::win32 {

// The process's arguments, the program first, split from the wide command line as the C runtime
// splits it: a path in any script keeps every character, whatever the ANSI code page.
std::vector<std::wstring> command_line_arguments();

}  // namespace tulvex::platform::win32
