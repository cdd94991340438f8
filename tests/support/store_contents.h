#pragma once

#include <QString>

#include "store/json_file.h"
#include "store/settings.h"

namespace tulvex::testing {

// Two clearly different settings records and history lists (different sizes, different texts),
// used by the kill test to tell a complete file from a torn one.
store::Json settings_content(bool first);
store::Json history_content(bool first);

// The settings as the file holds them, for tests that look at the stored document.
store::Json settings_json(const store::Settings& settings);
store::Json default_settings_json(const QString& cert_dir, const QString& sign_dir);
// Settings::load on `file`, as the stored document.
store::Json load_settings_json(const QString& cert_dir, const QString& sign_dir, const QString& file);

// History record number `n` (name "N<n>", file "/out/<n>.jpeg", 50 KB), and a list of the first
// `count` of them.
store::Json history_record(int n);
store::Json history_records(int count);

}  // namespace tulvex::testing
