#pragma once

#include <QString>

#include <filesystem>

namespace tulvex::platform {

// Full path of the running executable, found without a Q(Core)Application, so the launcher can
// use it before the application module has created one. Empty when the platform cannot tell.
QString executable_path();

// Folder of the running executable; empty when unknown.
QString executable_dir();

// Folder of the shared library (or executable) that contains `address`; empty when unknown.
QString module_dir_of(const void* address);

// A path as std::filesystem takes it: UTF-16 on Windows, the file-name encoding elsewhere.
std::filesystem::path to_fs_path(const QString& path);
// And back, with the platform's separators.
QString from_fs_path(const std::filesystem::path& path);

// Whether `path` is a plain file (not a folder, a pipe or a device, which a read would wait on
// for ever); links are followed. False on any error.
bool is_regular_file(const QString& path);

// Whether two paths name the same folder, as the file system compares names (without regard to
// case on Windows); links are followed where the paths exist.
bool is_same_folder(const QString& a, const QString& b);

}  // namespace tulvex::platform
