/*
 * Builds the default settings record, lays the known keys of a settings file over it, and saves
 * the result. load_settings and read_settings both go through merged(), but only load_settings
 * changes the disk. The defaults passed in decide which keys survive: a key they lack is dropped
 * on reading and is gone from the file after the next load_settings.
 */
#include "store/settings_store.h"

#include <string_view>

namespace tulvex::store {

Json default_settings(const QString& cert_dir, const QString& sign_dir)
{
    Json settings = Json::object();
    settings["output_dir"] = cert_dir.toStdString();
    settings["last_selected_dir"] = cert_dir.toStdString();
    settings["signature_dir"] = sign_dir.toStdString();
    settings["scanner_exe"] = "C:\\Program Files\\NAPS2\\NAPS2.Console.exe";
    settings["scanner_profile"] = "Brother DCP-B7640DW";
    settings["scanner_driver"] = "wia";
    settings["scanner_device"] = "";
    settings["scanner_dpi"] = "300";
    settings["scanner_bitdepth"] = "gray";
    settings["save_to_default"] = true;
    settings["embed_signature"] = true;
    settings["auto_copy_residence"] = true;
    // A browser kept ready between declarations; false: one started per declaration.
    settings["keep_browser_ready"] = true;
    settings["date_format"] = "%d-%m-%Y";
    settings["max_output_kb"] = 95;
    settings["first_setup_complete"] = false;
    settings["last_values"] = Json::object();
    return settings;
}

namespace {

// Known keys are taken with whatever JSON type the file gives them; other keys are dropped.
Json merged(const Json& defaults, JsonRead& read)
{
    // Starting from a copy means that a read which did not give a parsed object leaves the plain
    // defaults.
    Json settings = defaults;
    if (read.status == JsonRead::Status::Parsed && read.value.is_object()) {
        for (auto& [key, value] : read.value.items()) {
            // The test keeps operator[] from inserting a new key. A known value is replaced whole,
            // so a stored last_values is not merged member by member.
            if (settings.contains(key))
                settings[key] = std::move(value);
        }
    }
    return settings;
}

}  // namespace

Json read_settings(const Json& defaults, const QString& settings_file)
{
    JsonRead read = read_json_file(settings_file);
    return merged(defaults, read);
}

Json load_settings(const Json& defaults, const QString& settings_file, platform::WriteStatus* written)
{
    JsonRead read = read_json_file(settings_file);
    // This comes before the save below, which writes to the same path.
    if (read.status == JsonRead::Status::Damaged)
        set_aside_broken(settings_file);
    Json settings = merged(defaults, read);
    const platform::WriteStatus status = save_settings(settings, settings_file);
    // The merged record is returned even when the write failed, so only `written` tells the
    // caller.
    if (written != nullptr)
        *written = status;
    return settings;
}

platform::WriteStatus save_settings(const Json& settings, const QString& settings_file)
{
    return write_json_file(settings_file, settings);
}

}  // namespace tulvex::store
