#pragma once

#include <cstddef>

#if defined(_WIN32)
#if defined(TULVEX_CORE_BUILD)
#define TULVEX_CORE_EXPORT __declspec(dllexport)
#else
#define TULVEX_CORE_EXPORT __declspec(dllimport)
#endif
#else
#define TULVEX_CORE_EXPORT __attribute__((visibility("default")))
#endif

namespace tulvex {

// Creates the root window and the application, and runs the event loop until the main window is
// closed. Errors propagate to the caller.
void main();

}  // namespace tulvex

// The entry the launcher resolves by name. Errors do not cross the library boundary as C++
// exceptions: they come back as status 1 with a UTF-8 report (kind and message) in `report`,
// cut to fit `report_size` and always terminated.
extern "C" TULVEX_CORE_EXPORT int tulvex_main(char* report, std::size_t report_size);

// Name under which the launcher looks the entry up.
#define TULVEX_MAIN_SYMBOL "tulvex_main"
