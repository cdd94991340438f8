#pragma once

#include <cstddef>

#include "platform/module_export.h"

namespace tulvex {

// Without arguments: creates the root window and the application, and runs the event loop until
// the main window is closed (status 0). With arguments: the command-line front end (its status).
// Errors propagate to the caller.
int main(int argc, char** argv);

}  // namespace tulvex

// The entry the launcher resolves by name, with the program's arguments. Errors do not cross the
// library boundary as C++ exceptions: they come back as return value 1 with a UTF-8 report (kind
// and message) in `report`, cut to fit `report_size` and always terminated. Otherwise it returns 0
// and leaves the program's exit status in `exit_status`.
extern "C" TULVEX_CORE_EXPORT int tulvex_main(int argc, char** argv, int* exit_status, char* report,
                                              std::size_t report_size);

// Name under which the launcher looks the entry up.
#define TULVEX_MAIN_SYMBOL "tulvex_main"
