#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <windows.h>

namespace tulvex::platform::win32 {

// The two pipes of a child that speaks on descriptors 3 and 4: the child's ends inheritable,
// ours not.
struct ChildPipes {
    HANDLE to_child = nullptr;    // ours, the child reads it as descriptor 3
    HANDLE from_child = nullptr;  // ours, the child writes it as descriptor 4
    HANDLE child_reads = nullptr;
    HANDLE child_writes = nullptr;
};

// Makes both pipes; false, with every handle closed, when Windows refuses.
bool make_child_pipes(ChildPipes& pipes);

// Closes `handle` when it is open and forgets it.
void close_handle(HANDLE& handle);

// A handle to wait on and end the process `pid`; null when it cannot be had.
HANDLE open_child(unsigned long pid);

// Whether the process is still running.
bool child_running(HANDLE process);

// Ends the process, waits up to `wait_ms` for it to go and closes the handle.
void end_child(HANDLE& process, unsigned long wait_ms);

}  // namespace tulvex::platform::win32
