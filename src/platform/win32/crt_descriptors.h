#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <windows.h>

#include <string>
#include <vector>

namespace tulvex::platform::win32 {

// The block a started program's C runtime reads its inherited descriptors from
// (STARTUPINFO.lpReserved2, its size in cbReserved2): descriptors 0 to 2 left to the standard
// handles, 3 and 4 the given pipe ends, as Chromium's --remote-debugging-pipe expects them. The
// two handles must be inheritable and the process created with handle inheritance.
std::vector<BYTE> crt_descriptor_block(HANDLE fd3, HANDLE fd4);

// What reading a pipe gave.
enum class PipeRead { Data, TimedOut, Closed };

// Waits up to `timeout_ms` for data on an anonymous pipe and appends what is there to `out`.
PipeRead read_pipe(HANDLE pipe, std::string& out, DWORD timeout_ms);

// Writes all of `bytes`; false when the other end has gone.
bool write_pipe(HANDLE pipe, const std::string& bytes);

}  // namespace tulvex::platform::win32
