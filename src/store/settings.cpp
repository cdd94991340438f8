#include "store/settings.h"

#include <array>
#include <optional>
#include <string>

#include "platform/conventions.h"
#include "store/json_file.h"

namespace tulvex::store {

namespace {

// How a setting is read from whatever the file holds.
enum class Kind {
    Text,    // text as it is, a number as its decimal text, anything else: the default
    Folder,  // only text: a number or anything else acts as the default
    Flag,    // false for false, null, 0, "", [] and {}; true otherwise; absent: the default
    Number,  // kept as stored
    Object,  // kept as stored
};

// Where a default comes from: a fixed value, or one of the two folders.
enum class Default { Fixed, CertDir, SignDir, ScannerProgram };

struct Spec {
    Setting setting;
    const char* key;
    Kind kind;
    Default from;
    Json value;  // the fixed default
};

// The one table of the settings: key, kind and default, in the stored order.
const std::array<Spec, 17>& table()
{
    static const std::array<Spec, 17> specs = {{
        {Setting::OutputDir, "output_dir", Kind::Folder, Default::CertDir, nullptr},
        {Setting::LastSelectedDir, "last_selected_dir", Kind::Folder, Default::CertDir, nullptr},
        {Setting::SignatureDir, "signature_dir", Kind::Folder, Default::SignDir, nullptr},
        {Setting::ScannerExe, "scanner_exe", Kind::Text, Default::ScannerProgram, nullptr},
        {Setting::ScannerProfile, "scanner_profile", Kind::Text, Default::Fixed, "Brother DCP-B7640DW"},
        {Setting::ScannerDriver, "scanner_driver", Kind::Text, Default::Fixed, "wia"},
        {Setting::ScannerDevice, "scanner_device", Kind::Text, Default::Fixed, ""},
        {Setting::ScannerDpi, "scanner_dpi", Kind::Text, Default::Fixed, "300"},
        {Setting::ScannerBitdepth, "scanner_bitdepth", Kind::Text, Default::Fixed, "gray"},
        {Setting::SaveToDefault, "save_to_default", Kind::Flag, Default::Fixed, true},
        {Setting::EmbedSignature, "embed_signature", Kind::Flag, Default::Fixed, true},
        {Setting::AutoCopyResidence, "auto_copy_residence", Kind::Flag, Default::Fixed, true},
        // A browser kept ready between declarations; false: one started per declaration.
        {Setting::KeepBrowserReady, "keep_browser_ready", Kind::Flag, Default::Fixed, true},
        {Setting::DateFormat, "date_format", Kind::Text, Default::Fixed, "%d-%m-%Y"},
        {Setting::MaxOutputKb, "max_output_kb", Kind::Number, Default::Fixed, 95},
        {Setting::FirstSetupComplete, "first_setup_complete", Kind::Flag, Default::Fixed, false},
        {Setting::LastValues, "last_values", Kind::Object, Default::Fixed, Json::object()},
    }};
    return specs;
}

const Spec& spec(Setting setting)
{
    for (const Spec& s : table()) {
        if (s.setting == setting)
            return s;
    }
    return table().front();  // every Setting is in the table
}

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

}  // namespace

std::vector<const char*> setting_keys()
{
    std::vector<const char*> keys;
    for (const Spec& s : table()) keys.push_back(s.key);
    return keys;
}

struct Settings::Record {
    QString cert_dir;
    QString sign_dir;
    Json document;

    Json default_of(const Spec& s) const
    {
        switch (s.from) {
            case Default::CertDir: return cert_dir.toStdString();
            case Default::SignDir: return sign_dir.toStdString();
            case Default::ScannerProgram: return platform::usual_scanner_program().toStdString();
            case Default::Fixed: break;
        }
        return s.value;
    }

    void reset()
    {
        document = Json::object();
        for (const Spec& s : table()) document[s.key] = default_of(s);
    }

    // Known keys are taken with whatever JSON type the file gives them; other keys are dropped.
    void merge(JsonRead& read)
    {
        if (read.status != JsonRead::Status::Parsed || !read.value.is_object())
            return;
        for (auto& [key, value] : read.value.items()) {
            if (document.contains(key))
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

Settings::Settings(const Settings& other) : record_(std::make_unique<Record>(*other.record_)) {}

Settings& Settings::operator=(const Settings& other)
{
    if (this != &other)
        *record_ = *other.record_;
    return *this;
}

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
    if (read.status == JsonRead::Status::Damaged)
        set_aside_broken(file);
    settings.record_->merge(read);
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

QString Settings::text(Setting setting) const
{
    const Spec& s = spec(setting);
    const Json fallback = record_->default_of(s);
    const QString default_text =
        QString::fromStdString(fallback.is_string() ? fallback.get<std::string>() : fallback.dump());
    const Json& value = record_->document.at(s.key);
    if (s.kind == Kind::Folder)
        return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : default_text;
    return as_text(value).value_or(default_text);
}

void Settings::set(Setting setting, const QString& value)
{
    record_->document[spec(setting).key] = value.toStdString();
}

bool Settings::flag(Setting setting) const
{
    return truth(record_->document.at(spec(setting).key));
}

void Settings::set(Setting setting, bool value)
{
    record_->document[spec(setting).key] = value;
}

form::Customer Settings::last_values() const
{
    const Json& stored = record_->document.at(spec(Setting::LastValues).key);
    form::Customer values;
    if (!stored.is_object())
        return values;
    for (const form::CustomerField& field : form::kCustomerFields) {
        const auto it = stored.find(field.key);
        if (it != stored.end())
            values.*field.member = as_text(*it).value_or(QString());
    }
    return values;
}

void Settings::set_last_values(const form::Customer& values)
{
    Json stored = Json::object();
    for (const form::CustomerField& field : form::kCustomerFields)
        stored[field.key] = (values.*field.member).toStdString();
    record_->document[spec(Setting::LastValues).key] = std::move(stored);
}

void Settings::reset()
{
    record_->reset();
}

}  // namespace tulvex::store
