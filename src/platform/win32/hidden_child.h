#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <windows.h>

namespace tulvex::platform::win32 {

// Not every SDK names it.
inline constexpr DWORD kCreateNoWindow = 0x08000000;

// Asks CreateProcessW for a child without a console window and with its first window hidden.
void request_hidden_window(STARTUPINFOW& startup, DWORD& creation_flags);

}  // namespace tulvex::platform::win32
