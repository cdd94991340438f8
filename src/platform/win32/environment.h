#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <string>

namespace tulvex::platform::win32 {

// Replaces %NAME% references by the variables' values the way the system does
// (ExpandEnvironmentStringsW): a reference to an unset variable stays as written. Returns the text
// unchanged when the system cannot expand it.
std::wstring expand_environment(const std::wstring& text);

}  // namespace tulvex::platform::win32
