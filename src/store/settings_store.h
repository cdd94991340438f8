#pragma once

#include <QString>

#include "platform/write_status.h"
#include "store/json_file.h"

namespace tulvex::store {

// The 17 keys of the settings record, in their stored order.
inline constexpr const char* kSettingsKeys[] = {
    "output_dir",       "last_selected_dir", "signature_dir",       "scanner_exe",
    "scanner_profile",  "scanner_driver",    "scanner_device",      "scanner_dpi",
    "scanner_bitdepth", "save_to_default",   "embed_signature",     "auto_copy_residence",
    "keep_browser_ready", "date_format",     "max_output_kb",       "first_setup_complete",
    "last_values",
};

// The members of `last_values`, in their stored order.
inline constexpr const char* kLastValueKeys[] = {
    "name", "father_or_husband_name", "age", "occupation", "residence", "place", "date",
};

// The default record for a working folder and a signature folder.
Json default_settings(const QString& cert_dir, const QString& sign_dir);

// Reads the settings file over a copy of `defaults` and writes the result back at once.
// Known keys are taken with whatever JSON type the file gives them; other keys are dropped.
// A file that cannot be read or parsed is set aside as ".broken"; a parsed non-object is ignored.
// How the write-back went is left in `written` when given.
Json load_settings(const Json& defaults, const QString& settings_file, platform::WriteStatus* written = nullptr);

// The record as load_settings makes it, without writing anything back: for readers that must
// not change the operator's file (the command-line front end).
Json read_settings(const Json& defaults, const QString& settings_file);

// Writes the whole record; on failure the previous file is left intact.
platform::WriteStatus save_settings(const Json& settings, const QString& settings_file);

}  // namespace tulvex::store
