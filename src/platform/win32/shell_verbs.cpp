/*
 * Runs shell verbs on files and turns failures into an error number with readable text.
 * print_hidden wraps shell_execute in a COM setup for the calling thread, and shell_execute takes
 * its error text from system_error_text.
 */
#include "platform/win32/shell_verbs.h"

#include <windows.h>  // first: the other system headers need its definitions

#include <objbase.h>
#include <shellapi.h>

namespace tulvex::platform::win32 {

std::wstring system_error_text(unsigned long code)
{
    wchar_t* text = nullptr;
    // The system allocates the text, which is why the address of the pointer is passed and
    // LocalFree follows. Inserts are ignored because no arguments are supplied for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    // System messages end in a line break, which would spoil text they are placed in.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? L"error " + std::to_wstring(code) : message;
}

ShellOutcome shell_execute(const std::wstring& verb, const std::wstring& file, bool visible)
{
    // The Ex form, because its failures come with the system's error number; ShellExecuteW's
    // small answers do not all mean what the same system numbers mean.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // Keeps the shell from showing its own error box; the caller gets the outcome instead.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb.c_str();
    info.lpFile = file.c_str();
    info.nShow = visible ? SW_SHOWNORMAL : SW_HIDE;
    ShellOutcome outcome;
    if (ShellExecuteExW(&info)) {
        outcome.ok = true;
        return outcome;
    }
    // Read at once, before another system call can overwrite it.
    outcome.code = GetLastError();
    outcome.error = system_error_text(outcome.code);
    return outcome;
}

ShellOutcome print_hidden(const std::wstring& file)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const ShellOutcome outcome = shell_execute(L"print", file, false);
    // Each successful initialisation needs its own release, even when the thread already had COM.
    // If the thread uses another COM mode the call fails, and releasing then would undo someone
    // else's setup.
    if (SUCCEEDED(com))
        CoUninitialize();
    return outcome;
}

bool allow_foreground(unsigned long pid)
{
    return AllowSetForegroundWindow(static_cast<DWORD>(pid)) != 0;
}

}  // namespace tulvex::platform::win32
