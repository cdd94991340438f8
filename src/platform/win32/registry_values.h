#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <windows.h>

#include <string>
#include <vector>

namespace tulvex::platform::win32 {

// The App Paths keys whose default values name the browsers' executables, in reading order.
extern const std::vector<std::wstring> kBrowserAppPathKeys;

// The default (unnamed) string value of every key in `subkeys`, hive by hive: all keys under the
// first hive, then all under the next. A key that is missing or unreadable, or whose default value
// is absent, empty or not a string, is skipped. REG_EXPAND_SZ values come back expanded.
std::vector<std::wstring> read_default_values(const std::vector<HKEY>& hives,
                                              const std::vector<std::wstring>& subkeys);

// The browser keys read under HKEY_LOCAL_MACHINE, then HKEY_CURRENT_USER.
std::vector<std::wstring> browser_app_path_values();

}  // namespace tulvex::platform::win32
