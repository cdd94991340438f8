/*
 * Holds the program's settings as one JSON document, which starts as the table's defaults and has
 * the file's known keys laid over it. Values keep the JSON type the file gave them; the getters
 * convert on each access and fall back when a value has the wrong type. Setters change only the
 * document in memory, and it reaches the disk when it is saved. Loading saves at once, while plain
 * reading leaves the disk alone.
 */
#include "store/settings.h"

#include "form/validation.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/conventions.h"
#include "store/json_file.h"

namespace tulvex::store {

namespace {

// Reads any JSON value as a flag: null, zero, empty text and empty containers are false, the rest
// true. Text is judged by its length alone, so a stored "false" or "0" counts as true.
bool truth(const Json& value)
{
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return false;
        case Json::value_t::boolean: return value.get<bool>();
        case Json::value_t::number_integer: return value.get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned: return value.get<std::uint64_t>() != 0;
        case Json::value_t::number_float: return value.get<double>() != 0.0;
        case Json::value_t::string: return !value.get_ref<const std::string&>().empty();
        case Json::value_t::array:
        case Json::value_t::object:
        case Json::value_t::binary: return !value.empty();
    }
    return false;
}

// A stored value used as text: text itself, a number as its decimal form, anything else nullopt.
std::optional<QString> as_text(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return std::nullopt;
}

// Keys outside the table: kept when the file has them, written only once set.
constexpr const char* kLastKind = "last_kind";
constexpr const char* kLastExtra = "last_extra";

// Table entries marked `once_set` get no default in the document, so merging must recognise their
// keys here instead of finding them already present.
bool once_set_key(const std::string& key)
{
    for (const SettingEntry& entry : kSettingTable)
        if (entry.once_set && key == entry.key)
            return true;
    return false;
}

// A whole number of the object within [low, high]; `fallback` for anything else.
int whole_in(const Json& object, const char* key, int low, int high, int fallback)
{
    // An out-of-range number is not clamped but replaced by the fallback, and so is one written
    // with a fraction, such as 200.0.
    const auto it = object.find(key);
    if (it == object.end() || !(it->is_number_integer() || it->is_number_unsigned()))
        return fallback;
    const std::int64_t value = it->get<std::int64_t>();
    return value < low || value > high ? fallback : static_cast<int>(value);
}

// Each member is checked by itself, so one bad number costs only that number and not the whole
// preset.
UploadPreset preset_of(const Json& stored)
{
    const UploadPreset defaults;
    UploadPreset preset;
    const auto name = stored.find("name");
    if (name != stored.end() && name->is_string())
        preset.name = QString::fromStdString(name->get<std::string>()).trimmed();
    preset.document_kb = whole_in(stored, "document_kb", 1, kMaxUploadKb, defaults.document_kb);
    preset.photo_width = whole_in(stored, "photo_width", kMinPhotoSide, kMaxPhotoSide, defaults.photo_width);
    preset.photo_height =
        whole_in(stored, "photo_height", kMinPhotoSide, kMaxPhotoSide, defaults.photo_height);
    preset.photo_max_kb = whole_in(stored, "photo_max_kb", 1, kMaxUploadKb, defaults.photo_max_kb);
    // Read after the maximum, which is its upper bound. With a maximum of 15, a stored minimum of
    // 40 is refused and becomes the default minimum or 15, whichever is smaller, so the minimum
    // never exceeds the maximum.
    preset.photo_min_kb = whole_in(stored, "photo_min_kb", 0, preset.photo_max_kb,
                                   std::min(defaults.photo_min_kb, preset.photo_max_kb));
    preset.signature_kb = whole_in(stored, "signature_kb", 1, kMaxUploadKb, defaults.signature_kb);
    return preset;
}

}  // namespace

// The state behind Settings. The two folders are kept beside the document because defaults are
// worked out again on each reset and each text lookup.
struct Settings::Record {
    QString cert_dir;
    QString sign_dir;
    Json document;

    Json default_of(const SettingEntry& entry) const
    {
        // The source of the default is decided first; only a Fixed entry goes on to the value in
        // the table, chosen by its kind. An Object entry starts as an empty object.
        switch (entry.from) {
            case SettingDefault::CertDir: return cert_dir.toStdString();
            case SettingDefault::SignDir: return sign_dir.toStdString();
            case SettingDefault::ScannerProgram: return platform::usual_scanner_program().toStdString();
            case SettingDefault::Fixed: break;
        }
        switch (entry.kind) {
            case SettingKind::Text:
            case SettingKind::Folder: return entry.text;
            case SettingKind::Flag: return entry.flag;
            case SettingKind::Number: return entry.number;
            case SettingKind::Object: break;
        }
        return Json::object();
    }

    void reset()
    {
        // Starting from an empty object also removes the last kind, the last extra fields and the
        // `once_set` entries. The rest are inserted in table order, which becomes their order in
        // the file.
        document = Json::object();
        for (const SettingEntry& entry : kSettingTable)
            if (!entry.once_set)
                document[entry.key] = default_of(entry);
    }

    // Known keys are taken with whatever JSON type the file gives them; other keys are dropped.
    void merge(JsonRead& read)
    {
        // An unreadable file, or JSON that is no object, leaves the defaults standing.
        if (read.status != JsonRead::Status::Parsed || !read.value.is_object())
            return;
        // A known key replaces its default; a key missing from the file keeps it. Values are moved
        // out, so `read` must not be used for its content afterwards.
        for (auto& [key, value] : read.value.items()) {
            if (document.contains(key) || key == kLastKind || key == kLastExtra || once_set_key(key))
                document[key] = std::move(value);
        }
    }
};

Settings::Settings(const QString& cert_dir, const QString& sign_dir) : record_(std::make_unique<Record>())
{
    record_->cert_dir = cert_dir;
    record_->sign_dir = sign_dir;
    record_->reset();
}

Settings::~Settings() = default;

// Copies the whole record, so a change to one Settings object does not show in the other.
Settings::Settings(const Settings& other) : record_(std::make_unique<Record>(*other.record_)) {}

Settings& Settings::operator=(const Settings& other)
{
    if (this != &other)
        *record_ = *other.record_;
    return *this;
}

// The reading without side effects: a damaged file yields the defaults and stays in place, and
// nothing is written.
Settings Settings::read(const QString& cert_dir, const QString& sign_dir, const QString& file)
{
    Settings settings(cert_dir, sign_dir);
    JsonRead read = read_json_file(file);
    settings.record_->merge(read);
    return settings;
}

Settings Settings::load(const QString& cert_dir, const QString& sign_dir, const QString& file,
                        platform::WriteStatus* written, QString* set_aside_as)
{
    Settings settings(cert_dir, sign_dir);
    JsonRead read = read_json_file(file);
    // Done before the save below, which writes a fresh document to the same path. `set_aside_as`
    // is assigned only in this case, so the caller should pass it in empty.
    if (read.status == JsonRead::Status::Damaged) {
        set_aside_broken(file);
        if (set_aside_as != nullptr)
            *set_aside_as = file + QStringLiteral(".broken");
    }
    settings.record_->merge(read);
    // Writing back at once adds the defaults for keys the file lacked and drops keys that are not
    // known. A failed write is reported through `written`, and the settings returned are usable
    // all the same.
    const platform::WriteStatus status = settings.save(file);
    if (written != nullptr)
        *written = status;
    return settings;
}

QString Settings::date_format_in_force(const QDate& today) const
{
    // Works out the style for the given day from the stored choice, which is left as it is.
    return form::date_format_in_force(get(keys::date_format), today);
}

platform::WriteStatus Settings::save(const QString& file) const
{
    return write_json_file(file, record_->document);
}

QByteArray Settings::file_bytes() const
{
    return to_file_bytes(record_->document);
}

QString Settings::get(Key<QString> key) const
{
    const SettingEntry& entry = entry_of(key.setting());
    const Json fallback = record_->default_of(entry);
    const QString default_text =
        QString::fromStdString(fallback.is_string() ? fallback.get<std::string>() : fallback.dump());
    // `at` throws for an absent key. Entries not marked `once_set` are put in by every reset and
    // merging removes none, so they can be read this way.
    const Json& value = record_->document.at(entry.key);
    // A folder must be stored as text: the number 12 gives the default folder here, whereas a text
    // setting would return "12".
    if (entry.kind == SettingKind::Folder)
        return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : default_text;
    return as_text(value).value_or(default_text);
}

void Settings::set(Key<QString> key, const QString& value)
{
    record_->document[entry_of(key.setting()).key] = value.toStdString();
}

bool Settings::get(Key<bool> key) const
{
    // The key is expected to be present, and whatever type it has is reduced to true or false.
    return truth(record_->document.at(entry_of(key.setting()).key));
}

void Settings::set_flag(Setting setting, bool value)
{
    record_->document[entry_of(setting).key] = value;
}

form::Customer Settings::last_values() const
{
    const Json& stored = record_->document.at(entry_of(Setting::LastValues).key);
    form::Customer values;
    if (!stored.is_object())
        return values;
    // A field absent from the file keeps the value a new Customer has. One stored as a number is
    // read as its digits, and one of another type becomes empty.
    for (const form::CustomerField& field : form::kCustomerFields) {
        const auto it = stored.find(field.key);
        if (it != stored.end())
            values.*field.member = as_text(*it).value_or(QString());
    }
    return values;
}

void Settings::set_last_values(const form::Customer& values)
{
    // Built from an empty object rather than edited, so an optional field that has been cleared
    // disappears from the file.
    Json stored = Json::object();
    for (const form::CustomerField& field : form::kCustomerFields) {
        // Kept only once set, so the values of a form without one stay as they were written.
        if (!field.optional || !(values.*field.member).isEmpty())
            stored[field.key] = (values.*field.member).toStdString();
    }
    record_->document[entry_of(Setting::LastValues).key] = std::move(stored);
}

QString Settings::last_kind() const
{
    // Looked up with `find` because this key has no default and is absent until a kind is first
    // set.
    const auto it = record_->document.find(kLastKind);
    return it != record_->document.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                            : QString();
}

void Settings::set_last_kind(const QString& kind)
{
    record_->document[kLastKind] = kind.toStdString();
}

form::ExtraValues Settings::last_extra() const
{
    form::ExtraValues values;
    const auto it = record_->document.find(kLastExtra);
    if (it == record_->document.end() || !it->is_object())
        return values;
    for (const auto& [key, value] : it->items()) {
        // A value that is neither text nor a number is left out, so its key does not appear in the
        // result at all.
        if (const auto text = as_text(value))
            values.insert(QString::fromStdString(key), *text);
    }
    return values;
}

void Settings::set_last_extra(const form::ExtraValues& values)
{
    // Replaces the stored object as a whole: fields kept from an earlier call are dropped unless
    // `values` has them too.
    Json stored = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it)
        stored[it.key().toStdString()] = it.value().toStdString();
    record_->document[kLastExtra] = std::move(stored);
}

// Picks the chosen preset by name, then the first in the list, then a built-in one when the list
// is empty. The reference usually points into `list`, so it must not outlive this object or a
// change to that list.
const UploadPreset& UploadPresets::in_use() const
{
    static const UploadPreset fallback;
    for (const UploadPreset& preset : list)
        if (preset.name == chosen)
            return preset;
    return list.empty() ? fallback : list.front();
}

UploadPresets Settings::upload_presets() const
{
    UploadPresets presets;
    const auto it = record_->document.find(entry_of(Setting::UploadPresets).key);
    if (it == record_->document.end() || !it->is_object())
        return presets;
    const auto chosen = it->find("chosen");
    // Trimmed as the preset names are, so the two still compare equal in in_use.
    if (chosen != it->end() && chosen->is_string())
        presets.chosen = QString::fromStdString(chosen->get<std::string>()).trimmed();
    const auto list = it->find("presets");
    if (list == it->end() || !list->is_array())
        return presets;
    // Collected apart from `presets.list`, which keeps its initial content when the file holds no
    // usable preset.
    std::vector<UploadPreset> read;
    for (const Json& stored : *list) {
        if (!stored.is_object())
            continue;
        UploadPreset preset = preset_of(stored);
        // Names are unique: a second preset of a name is a copy the first one stands for.
        if (std::none_of(read.begin(), read.end(),
                         [&](const UploadPreset& p) { return p.name == preset.name; }))
            read.push_back(std::move(preset));
    }
    if (!read.empty())
        presets.list = std::move(read);
    return presets;
}

void Settings::set_upload_presets(const UploadPresets& presets)
{
    // The list is stored in its given order, which matters because in_use falls back to the first
    // preset. `chosen` is stored without checking that a preset bears that name.
    Json list = Json::array();
    for (const UploadPreset& preset : presets.list) {
        Json stored = Json::object();
        stored["name"] = preset.name.toStdString();
        stored["document_kb"] = preset.document_kb;
        stored["photo_width"] = preset.photo_width;
        stored["photo_height"] = preset.photo_height;
        stored["photo_min_kb"] = preset.photo_min_kb;
        stored["photo_max_kb"] = preset.photo_max_kb;
        stored["signature_kb"] = preset.signature_kb;
        list.push_back(std::move(stored));
    }
    Json stored = Json::object();
    stored["chosen"] = presets.chosen.toStdString();
    stored["presets"] = std::move(list);
    record_->document[entry_of(Setting::UploadPresets).key] = std::move(stored);
}

void Settings::reset()
{
    // Affects memory only; the file keeps its old content until the next save.
    record_->reset();
}

}  // namespace tulvex::store
