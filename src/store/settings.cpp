/*
 * Holds the settings as one JSON document that starts from a table of defaults and is then
 * overlaid with what a file contains. Every table key is put in by the reset and merging only
 * replaces values, so the accessors can look such keys up with at(), which throws on an absent
 * one. Values keep the JSON type the file gave them until a getter converts them. Setters change
 * the document in memory, and it reaches the disk through save, which load also calls.
 */
#include "store/settings.h"

#include <optional>
#include <string>

#include "platform/conventions.h"
#include "store/json_file.h"

namespace tulvex::store {

namespace {

// Zero, null and empty text or containers count as false, the rest as true. Text is judged by its
// length alone, so a stored "false" or "0" in quotes is true.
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
    // Strings are handled before this because dump() would put quotes around them; a number such
    // as 12 becomes plain 12.
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return std::nullopt;
}

// Keys outside the table: kept when the file has them, written only once set.
constexpr const char* kLastKind = "last_kind";
constexpr const char* kLastExtra = "last_extra";

}  // namespace

// The two folders are inputs to default_of, so they must be set before reset() builds the
// document.
struct Settings::Record {
    QString cert_dir;
    QString sign_dir;
    Json document;

    Json default_of(const SettingEntry& entry) const
    {
        // Defaults that depend on the machine or the caller are settled here. Fixed ones fall
        // through to the second switch, which picks the table column matching the entry's kind.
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

    // Starts from an empty object, so the last kind and the last extra values vanish too, as they
    // are not in the table. The folders stay as they were given.
    void reset()
    {
        document = Json::object();
        for (const SettingEntry& entry : kSettingTable) document[entry.key] = default_of(entry);
    }

    // Known keys are taken with whatever JSON type the file gives them; other keys are dropped.
    void merge(JsonRead& read)
    {
        // A missing or damaged file, or a document that is not an object, leaves the defaults
        // standing.
        if (read.status != JsonRead::Status::Parsed || !read.value.is_object())
            return;
        // A replaced value keeps its key's place, so table keys stay in table order whatever order
        // the file had. The values are moved out, which leaves `read` unfit for further use.
        for (auto& [key, value] : read.value.items()) {
            if (document.contains(key) || key == kLastKind || key == kLastExtra)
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

// Defined where Record is complete, which destroying the owned record requires.
Settings::~Settings() = default;

// Copies the record itself, so a change to one Settings object does not show in the other.
Settings::Settings(const Settings& other) : record_(std::make_unique<Record>(*other.record_)) {}

Settings& Settings::operator=(const Settings& other)
{
    if (this != &other)
        *record_ = *other.record_;
    return *this;
}

// Leaves the file untouched, whereas load moves a damaged one aside and writes the merged result
// back.
Settings Settings::read(const QString& cert_dir, const QString& sign_dir, const QString& file)
{
    Settings settings(cert_dir, sign_dir);
    JsonRead read = read_json_file(file);
    settings.record_->merge(read);
    return settings;
}

Settings Settings::load(const QString& cert_dir, const QString& sign_dir, const QString& file,
                        platform::WriteStatus* written)
{
    Settings settings(cert_dir, sign_dir);
    JsonRead read = read_json_file(file);
    // Has to come before the save below, which would otherwise replace the damaged content.
    if (read.status == JsonRead::Status::Damaged)
        set_aside_broken(file);
    settings.record_->merge(read);
    // Saving at once creates a missing file with the defaults and adds table keys that an existing
    // file lacked. Keys dropped by the merge disappear from the disk here. A failed write still
    // returns usable settings, with the failure in `written` if the caller passed one.
    const platform::WriteStatus status = settings.save(file);
    if (written != nullptr)
        *written = status;
    return settings;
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
    // A default that is not text is shown as its JSON form, so a number 10 reads as "10".
    const QString default_text =
        QString::fromStdString(fallback.is_string() ? fallback.get<std::string>() : fallback.dump());
    const Json& value = record_->document.at(entry.key);
    // A folder must be stored as text: a stored 12 gives the default here, while for the other
    // kinds it reads as "12".
    if (entry.kind == SettingKind::Folder)
        return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : default_text;
    return as_text(value).value_or(default_text);
}

void Settings::set(Key<QString> key, const QString& value)
{
    // Stored as a JSON string whatever the entry's kind; get returns the same text.
    record_->document[entry_of(key.setting()).key] = value.toStdString();
}

bool Settings::get(Key<bool> key) const
{
    // There is no fallback to the default: a stored null reads as false even if the table says
    // true.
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
    for (const form::CustomerField& field : form::kCustomerFields) {
        const auto it = stored.find(field.key);
        // A field absent from the file keeps the value a new Customer has, while one stored as a
        // flag, null or container becomes empty.
        if (it != stored.end())
            values.*field.member = as_text(*it).value_or(QString());
    }
    return values;
}

void Settings::set_last_values(const form::Customer& values)
{
    // Built anew rather than updated, so an optional field that is now empty loses its earlier
    // stored value.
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
    // Looked up with find because the key is absent until it has been set or read from a file.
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
        // An entry without a text form is left out, whereas last_values turns it into an empty
        // field.
        if (const auto text = as_text(value))
            values.insert(QString::fromStdString(key), *text);
    }
    return values;
}

void Settings::set_last_extra(const form::ExtraValues& values)
{
    Json stored = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it)
        stored[it.key().toStdString()] = it.value().toStdString();
    // Replaces the whole stored object, so keys missing from `values` do not linger.
    record_->document[kLastExtra] = std::move(stored);
}

void Settings::reset()
{
    record_->reset();
}

}  // namespace tulvex::store
