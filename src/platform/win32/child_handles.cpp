/*
 * Creates a child's pipe pair and manages the process handle used to watch and end it. Null means
 * closed: close_handle leaves null behind, and child_running and end_child accept it, so end_child
 * can be called again on the same handle.
 */
#include "platform/win32/child_handles.h"

#include <initializer_list>

namespace tulvex::platform::win32 {

void close_handle(HANDLE& handle)
{
    if (handle != nullptr)
        CloseHandle(handle);
    handle = nullptr;
}

bool make_child_pipes(ChildPipes& pipes)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&pipes.child_reads, &pipes.to_child, &inherit, 0) ||
        !CreatePipe(&pipes.from_child, &pipes.child_writes, &inherit, 0)) {
        // Handles start null in a fresh ChildPipes, so when the second pipe fails this closes just
        // the first one's two ends.
        for (HANDLE* handle : {&pipes.to_child, &pipes.from_child, &pipes.child_reads, &pipes.child_writes})
            close_handle(*handle);
        return false;
    }
    // Only the child's ends go to the child.
    SetHandleInformation(pipes.to_child, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(pipes.from_child, HANDLE_FLAG_INHERIT, 0);
    return true;
}

HANDLE open_child(unsigned long pid)
{
    return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                       static_cast<DWORD>(pid));
}

bool child_running(HANDLE process)
{
    return process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

void end_child(HANDLE& process, unsigned long wait_ms)
{
    if (process == nullptr)
        return;
    TerminateProcess(process, 1);
    // TerminateProcess only starts the ending, so the wait comes before the handle is lost.
    WaitForSingleObject(process, static_cast<DWORD>(wait_ms));
    close_handle(process);
}

}  // namespace tulvex::platform::win32
