#include "platform/registry.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#endif

namespace tulvex::platform {

QStringList browser_app_paths()
{
    QStringList values;
#ifdef Q_OS_WIN
    static const wchar_t* const kKeys[] = {
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe",
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe",
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\brave.exe",
    };
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const wchar_t* key : kKeys) {
            HKEY handle = nullptr;
            if (RegOpenKeyExW(hive, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
                continue;
            DWORD type = 0;
            DWORD bytes = 0;
            if (RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
                std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
                if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                                     &bytes) == ERROR_SUCCESS) {
                    text.resize(wcsnlen(text.c_str(), text.size()));
                    values << QString::fromStdWString(text);
                }
            }
            RegCloseKey(handle);
        }
    }
#endif
    return values;
}

}  // namespace tulvex::platform
