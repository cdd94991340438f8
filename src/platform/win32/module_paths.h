#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <string>

namespace tulvex::platform::win32 {

// The running program's file; empty when Windows does not say.
std::wstring executable_file();

// The file of the module (program or library) that holds `address`; empty when none does.
std::wstring module_file(const void* address);

}  // namespace tulvex::platform::win32
