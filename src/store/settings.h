#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "platform/write_status.h"

namespace tulvex::store {

// Every setting, in the order settings.json stores them.
enum class Setting {
    OutputDir,
    LastSelectedDir,
    SignatureDir,
    ScannerExe,
    ScannerProfile,
    ScannerDriver,
    ScannerDevice,
    ScannerDpi,
    ScannerBitdepth,
    SaveToDefault,
    EmbedSignature,
    AutoCopyResidence,
    KeepBrowserReady,
    LiveLetter,
    DateFormat,
    MaxOutputKb,
    FirstSetupComplete,
    LastValues,
    UploadPresets,
};

// How a setting is read from whatever the file holds.
enum class SettingKind {
    Text,    // text as it is, a number as its decimal text, anything else: the default
    Folder,  // only text: a number or anything else acts as the default
    Flag,    // false for false, null, 0, "", [] and {}; true otherwise; absent: the default
    Number,  // kept as stored
    Object,  // kept as stored
};

// Where a default comes from: the entry's own value, one of the two folders, or the scanner
// program's usual place.
enum class SettingDefault { Fixed, CertDir, SignDir, ScannerProgram };

// A setting's entry: its key in settings.json, its kind and its default (`text` for text
// settings, `flag` for switches, `number` for numbers; an object's is empty).
struct SettingEntry {
    Setting setting;
    const char* key;
    SettingKind kind;
    SettingDefault from = SettingDefault::Fixed;
    const char* text = "";
    bool flag = false;
    int number = 0;
    // Written only once set, so a file from before the setting is written back as it was.
    bool once_set = false;
};

// The one table of the settings, indexed by Setting, in the order settings.json stores them.
inline constexpr std::array<SettingEntry, 19> kSettingTable{{
    {Setting::OutputDir, "output_dir", SettingKind::Folder, SettingDefault::CertDir},
    {Setting::LastSelectedDir, "last_selected_dir", SettingKind::Folder, SettingDefault::CertDir},
    {Setting::SignatureDir, "signature_dir", SettingKind::Folder, SettingDefault::SignDir},
    {Setting::ScannerExe, "scanner_exe", SettingKind::Text, SettingDefault::ScannerProgram},
    {Setting::ScannerProfile, "scanner_profile", SettingKind::Text, SettingDefault::Fixed,
     "Brother DCP-B7640DW"},
    {Setting::ScannerDriver, "scanner_driver", SettingKind::Text, SettingDefault::Fixed, "wia"},
    {Setting::ScannerDevice, "scanner_device", SettingKind::Text, SettingDefault::Fixed, ""},
    {Setting::ScannerDpi, "scanner_dpi", SettingKind::Text, SettingDefault::Fixed, "300"},
    {Setting::ScannerBitdepth, "scanner_bitdepth", SettingKind::Text, SettingDefault::Fixed, "gray"},
    {Setting::SaveToDefault, "save_to_default", SettingKind::Flag, SettingDefault::Fixed, "", true},
    {Setting::EmbedSignature, "embed_signature", SettingKind::Flag, SettingDefault::Fixed, "", true},
    {Setting::AutoCopyResidence, "auto_copy_residence", SettingKind::Flag, SettingDefault::Fixed, "", true},
    // A browser kept ready between declarations; false: one started per declaration.
    {Setting::KeepBrowserReady, "keep_browser_ready", SettingKind::Flag, SettingDefault::Fixed, "", true},
    // The letter made beside the form as it is typed (only with the browser kept ready).
    {Setting::LiveLetter, "live_letter", SettingKind::Flag, SettingDefault::Fixed, "", true},
    {Setting::DateFormat, "date_format", SettingKind::Text, SettingDefault::Fixed, "%d-%m-%Y"},
    // Stored only, as files have always held it: the ceiling in force is MAX_OUTPUT_SIZE_BYTES, the
    // portal's limit, which no edited file may raise.
    {Setting::MaxOutputKb, "max_output_kb", SettingKind::Number, SettingDefault::Fixed, "", false, 95},
    {Setting::FirstSetupComplete, "first_setup_complete", SettingKind::Flag, SettingDefault::Fixed, "",
     false},
    {Setting::LastValues, "last_values", SettingKind::Object},
    // The portals' limits and sizes for uploads (upload_presets()).
    {Setting::UploadPresets, "upload_presets", SettingKind::Object, SettingDefault::Fixed, "", false, 0,
     true},
}};

constexpr const SettingEntry& entry_of(Setting setting)
{
    return kSettingTable[static_cast<std::size_t>(setting)];
}

namespace detail {
constexpr bool table_indexed_by_setting()
{
    for (std::size_t i = 0; i < kSettingTable.size(); ++i)
        if (static_cast<std::size_t>(kSettingTable[i].setting) != i)
            return false;
    return true;
}
static_assert(table_indexed_by_setting(), "kSettingTable must list every Setting in its order");
}  // namespace detail

// A portal's limits and sizes for the uploads of an application. The preset with no name is the
// program's own (the window names it in the operator's words).
struct UploadPreset {
    QString name;
    int document_kb = 95;  // each document page, or one PDF of them
    int photo_width = 200;
    int photo_height = 230;
    int photo_min_kb = 20;
    int photo_max_kb = 50;
    int signature_kb = 20;
    bool operator==(const UploadPreset&) const = default;
};

// The sizes a preset's values may take; a value outside them (a hand-edited file) reads as the
// default.
inline constexpr int kMaxUploadKb = 10240;
inline constexpr int kMinPhotoSide = 16;
inline constexpr int kMaxPhotoSide = 4000;

// The presets, at least one, names unique, and the one in use.
struct UploadPresets {
    std::vector<UploadPreset> list{UploadPreset{}};
    QString chosen;  // a preset's name; one not in the list means the first
    const UploadPreset& in_use() const;
    bool operator==(const UploadPresets&) const = default;
};

// A setting as code names it, typed by the value it holds: QString for text and folder settings,
// bool for switches. The constants in `keys` name them; every key is checked against the table
// when compiled, so a text key cannot name a switch.
template <class T>
class Key {
public:
    consteval explicit Key(Setting setting) : setting_(setting)
    {
        const SettingKind kind = entry_of(setting).kind;
        const bool fits = std::is_same_v<T, bool> ? kind == SettingKind::Flag
                                                  : kind == SettingKind::Text || kind == SettingKind::Folder;
        if (!fits)
            throw "the key's type does not match its setting's kind";
    }
    constexpr Setting setting() const { return setting_; }

private:
    Setting setting_;
};

namespace keys {
inline constexpr Key<QString> output_dir{Setting::OutputDir};
inline constexpr Key<QString> last_selected_dir{Setting::LastSelectedDir};
inline constexpr Key<QString> signature_dir{Setting::SignatureDir};
inline constexpr Key<QString> scanner_exe{Setting::ScannerExe};
inline constexpr Key<QString> scanner_profile{Setting::ScannerProfile};
inline constexpr Key<QString> scanner_driver{Setting::ScannerDriver};
inline constexpr Key<QString> scanner_device{Setting::ScannerDevice};
inline constexpr Key<QString> scanner_dpi{Setting::ScannerDpi};
inline constexpr Key<QString> scanner_bitdepth{Setting::ScannerBitdepth};
inline constexpr Key<bool> save_to_default{Setting::SaveToDefault};
inline constexpr Key<bool> embed_signature{Setting::EmbedSignature};
inline constexpr Key<bool> auto_copy_residence{Setting::AutoCopyResidence};
inline constexpr Key<bool> keep_browser_ready{Setting::KeepBrowserReady};
inline constexpr Key<bool> live_letter{Setting::LiveLetter};
inline constexpr Key<QString> date_format{Setting::DateFormat};
inline constexpr Key<bool> first_setup_complete{Setting::FirstSetupComplete};
}  // namespace keys

// The settings record. Its keys, defaults and the way each is read come from kSettingTable. It
// keeps the document as the file gave it, so a value the program has not changed is written back
// exactly as it was (a number stays a number), while every reader gets a usable value: a text
// setting holding something else reads as its default (a number as its decimal text), a folder
// only ever as text, a switch by the usual truth rules.
class Settings {
public:
    // The defaults, for a working folder and a signature folder.
    Settings(const QString& cert_dir, const QString& sign_dir);
    ~Settings();
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);

    // Reads `file` over the defaults: known keys are taken, others dropped; a file that cannot be
    // read or parsed is set aside as ".broken" (its new name left in `set_aside_as` when given);
    // a parsed non-object is ignored. The result is written back at once; how that went is left in
    // `written` when given.
    static Settings load(const QString& cert_dir, const QString& sign_dir, const QString& file,
                         platform::WriteStatus* written = nullptr, QString* set_aside_as = nullptr);
    // The same without writing anything back, for readers that must not touch the file.
    static Settings read(const QString& cert_dir, const QString& sign_dir, const QString& file);

    // Writes the whole record; on failure the previous file is left intact.
    platform::WriteStatus save(const QString& file) const;
    // The bytes save() writes.
    QByteArray file_bytes() const;

    // The date style a letter is written in on `today`: the stored one, or the default where the
    // stored one cannot write and read back a date (form::date_format_in_force).
    QString date_format_in_force(const QDate& today) const;

    // Text settings (folders, the scanner's, the date style).
    QString get(Key<QString> key) const;
    void set(Key<QString> key, const QString& value);
    // Switches; only a bool sets one (not a text, which would convert to true).
    bool get(Key<bool> key) const;
    void set(Key<bool> key, std::same_as<bool> auto value) { set_flag(key.setting(), value); }

    // The form's values kept for the next start.
    form::Customer last_values() const;
    void set_last_values(const form::Customer& values);
    // The letter kind chosen last and its own fields' values. These keys are written only once a
    // kind has been chosen, so a file from before letter kinds is written back as it was.
    QString last_kind() const;
    void set_last_kind(const QString& kind);
    form::ExtraValues last_extra() const;
    void set_last_extra(const form::ExtraValues& values);

    // The upload presets; the defaults while none were set.
    UploadPresets upload_presets() const;
    void set_upload_presets(const UploadPresets& presets);

    // Every setting back to its default.
    void reset();

private:
    void set_flag(Setting setting, bool value);

    struct Record;
    std::unique_ptr<Record> record_;
};

}  // namespace tulvex::store
