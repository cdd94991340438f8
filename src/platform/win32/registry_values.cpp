/*
 * Reads unnamed registry strings, trying each subkey under one hive before moving to the next.
 * Failed and empty reads are dropped, so positions in the result do not match the subkeys, and the
 * same text found in both hives appears twice.
 */
#include "platform/win32/registry_values.h"

namespace tulvex::platform::win32 {

const std::vector<std::wstring> kBrowserAppPathKeys{
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe",
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\brave.exe",
};

namespace {

bool read_default_string(HKEY hive, const std::wstring& subkey, std::wstring& value)
{
    // RRF_RT_REG_SZ alone accepts REG_EXPAND_SZ too and expands it.
    constexpr DWORD kFlags = RRF_RT_REG_SZ;
    // The value can change between the size query and the read; a few tries cover that.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD bytes = 0;
        // Without a buffer the call only reports the size in bytes; a missing key or a value of
        // another type ends here.
        if (RegGetValueW(hive, subkey.c_str(), nullptr, kFlags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            return false;
        // One spare character is added: 8 bytes reported give 8 / 2 + 1 = 5 characters, so 10
        // bytes are offered below.
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LSTATUS status =
            RegGetValueW(hive, subkey.c_str(), nullptr, kFlags, nullptr, buffer.data(), &bytes);
        // The value outgrew the buffer since the size query, so the size is asked again.
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return false;
        // RegGetValueW guarantees the terminator; the text ends at the first one.
        buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
        value = std::move(buffer);
        return true;
    }
    // Three reads in a row found the value grown; it is treated as unreadable.
    return false;
}

}  // namespace

std::vector<std::wstring> read_default_values(const std::vector<HKEY>& hives,
                                              const std::vector<std::wstring>& subkeys)
{
    std::vector<std::wstring> values;
    for (HKEY hive : hives) {
        for (const std::wstring& subkey : subkeys) {
            std::wstring value;
            if (read_default_string(hive, subkey, value) && !value.empty())
                values.push_back(std::move(value));
        }
    }
    return values;
}

std::vector<std::wstring> browser_app_path_values()
{
    return read_default_values({HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}, kBrowserAppPathKeys);
}

}  // namespace tulvex::platform::win32
