#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <string>

namespace tulvex::platform::win32 {

struct ShellOutcome {
    bool ok = false;
    unsigned long code = 0;  // the system's error number of a failure
    std::wstring error;      // the system's text for it
};

// Hands `file` to the shell's `verb` ("open", "print") without waiting for the program it starts.
// `visible` false asks the started program for a hidden window (printing). The calling thread
// must have COM initialised, as a GUI thread has.
ShellOutcome shell_execute(const std::wstring& verb, const std::wstring& file, bool visible);

// Hands `file` to the shell's "print" verb with a hidden window, from any thread: print verbs may
// be shell extensions that need COM, which is set up for the call when the thread has none.
ShellOutcome print_hidden(const std::wstring& file);

// Lets the process `pid` bring its window in front of this one's; only the program the operator
// is using may hand that on. False when Windows refused.
bool allow_foreground(unsigned long pid);

// The system's text for an error number, or "error N" when it has none.
std::wstring system_error_text(unsigned long code);

}  // namespace tulvex::platform::win32
