/*
 * Finds the files of loaded modules; both lookups go through file_of, where a null module stands
 * for the running program and failure gives an empty path.
 */
#include "platform/win32/module_paths.h"

#include <windows.h>

namespace tulvex::platform::win32 {

namespace {

// Long paths are allowed to reach 32767 characters.
std::wstring file_of(HMODULE module)
{
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A path that does not fit is cut and reported with the buffer's full size, so 32768 counts as
    // failure.
    if (length == 0 || length >= buffer.size())
        return {};
    buffer.resize(length);
    return buffer;
}

}  // namespace

std::wstring executable_file()
{
    return file_of(nullptr);
}

std::wstring module_file(const void* address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module))
        return {};
    // The lookup left the reference count unchanged, so there is nothing to free.
    return file_of(module);
}

}  // namespace tulvex::platform::win32
