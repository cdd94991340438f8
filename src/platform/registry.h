#pragma once

#include <QStringList>

namespace tulvex::platform {

// The default values of the App Paths keys of msedge.exe, chrome.exe and brave.exe, under
// HKEY_LOCAL_MACHINE then HKEY_CURRENT_USER, as read (missing or unreadable keys left out).
// Empty where there is no registry.
QStringList browser_app_paths();

}  // namespace tulvex::platform
