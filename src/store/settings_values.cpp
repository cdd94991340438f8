/*
 * Turns one member of a JSON record, whatever type it holds, into a bool, a text or a folder path.
 * Each function first checks that the record is an object and then uses find, so the lookup
 * neither fails on another type nor adds the key. The caller's own default covers the cases that
 * give no usable value.
 */
#include "store/settings_values.h"

namespace tulvex::store {

bool truthy(const Json& record, const char* key, bool absent)
{
    if (!record.is_object())
        return absent;
    const auto it = record.find(key);
    if (it == record.end())
        return absent;
    const Json& value = *it;
    switch (value.type()) {
    case Json::value_t::null:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        // Only the length counts: the texts "false" and "0" are both true.
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
        return !value.empty();
    case Json::value_t::discarded:
        return false;
    }
    return absent;
}

QString text_value(const Json& record, const char* key, const QString& fallback)
{
    if (!record.is_object())
        return fallback;
    const auto it = record.find(key);
    if (it == record.end())
        return fallback;
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string&>());
    // dump() gives the JSON form, so a stored 300 reads as "300" and 1.5 as "1.5".
    if (it->is_number())
        return QString::fromStdString(it->dump());
    return fallback;
}

QString folder_value(const Json& record, const char* key, const QString& fallback)
{
    if (!record.is_object())
        return fallback;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get_ref<const std::string&>());
}

}  // namespace tulvex::store
