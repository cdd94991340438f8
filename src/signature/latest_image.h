#pragma once

#include <QString>

#include <optional>

namespace tulvex::signature {

// The signature in use: the newest ".jpg", ".jpeg" or ".png" file directly in `folder`, by
// modification time. Patterns are collected in the order *.jpg, *.jpeg, *.png, *.JPG, *.JPEG,
// *.PNG, each in the folder's listing order, and a tie goes to the one collected first. Names
// match case-insensitively on Windows (where each file is then collected twice) and exactly
// elsewhere; hidden names and folders never match, nor do the program's own files (names starting
// "raw_decl_", "temp_decl_" or "test_scan_"). nullopt for a missing folder or no candidate.
// Reads only the file system, so any thread may call it.
std::optional<QString> latest_sign_image(const QString& folder);

}  // namespace tulvex::signature
