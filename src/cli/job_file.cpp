#include "cli/job_file.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/system_paths.h"

namespace tulvex::cli {

namespace {

// A day's customers fit in far less; a larger file is no job file.
constexpr qint64 kMaxJobFileBytes = 16LL * 1024 * 1024;
// A whole number held as a double is exact below this.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

QString too_large(const QString& key)
{
    return QStringLiteral("\"%1\" is a number too large to be read exactly; give it as text").arg(key);
}

}  // namespace

std::variant<std::vector<store::Json>, QString> read_job_file(const QString& path)
{
    // A pipe or a device would be waited on for ever.
    if (!platform::is_regular_file(path))
        return QStringLiteral("cannot read %1: not a file").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    const QByteArray bytes = file.read(kMaxJobFileBytes + 1);
    if (bytes.size() > kMaxJobFileBytes)
        return QStringLiteral("%1 is larger than a job file can be (%2 MB)")
            .arg(path)
            .arg(kMaxJobFileBytes / (1024 * 1024));
    std::optional<store::Json> document = store::parse_json(bytes);
    if (!document || !(document->is_object() || document->is_array()))
        return QStringLiteral("%1 is not a job or a list of jobs: %2")
            .arg(path,
                 document ? QStringLiteral("neither an object nor a list") : QStringLiteral("not JSON"));
    if (document->is_object())
        return std::vector<store::Json>{std::move(*document)};
    return std::vector<store::Json>(document->begin(), document->end());
}

std::optional<QString> job_field_text(const store::Json& job, const char* key)
{
    const auto found = job.find(key);
    if (found == job.end())
        return QString();
    const store::Json& value = *found;
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Whole numbers are read exactly as the file writes them, up to 64 bits.
    if (value.is_number_integer() && value.is_number_unsigned())
        return QString::number(value.get<std::uint64_t>());
    // Reached by negative numbers only, as the parser stores a whole number without a minus sign
    // as unsigned.
    if (value.is_number_integer())
        return QString::number(value.get<std::int64_t>());
    // true, false, null, a list or an object gives empty text, just as a missing key does.
    if (!value.is_number_float())
        return QString();
    // For example, 1e3 becomes "1000" and 35.0 becomes "35", while 1e16 is refused because it is
    // whole and not below 2^53. A whole number too long for 64 bits also arrives here as a double
    // and is refused by the same test.
    const double number = value.get<double>();
    // Beyond 64 bits, or written with an exponent: the digits given are no longer known.
    if (!std::isfinite(number) || (number == std::trunc(number) && std::abs(number) >= kLargestExactInteger))
        return std::nullopt;
    if (number == std::trunc(number))
        return QString::number(static_cast<qint64>(number));
    // The shortest digits that read back as the same double, so 0.1 stays "0.1" and does not show
    // its binary rounding.
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

std::variant<JobEntry, QString> read_job(const store::Json& job,
                                         const std::vector<letters::LetterKind>& kinds)
{
    if (!job.is_object())
        return QStringLiteral("a job must be an object");
    JobEntry entry;
    // Read in the form's order, so the first inexact field is the one named.
    for (const form::CustomerField& f : form::kCustomerFields) {
        const std::optional<QString> text = job_field_text(job, f.key);
        if (!text)
            return too_large(QLatin1String(f.key));
        // The table supplies both the key and the member to fill, so a field added there is read
        // here without further change. Other unknown keys of a job are passed over silently,
        // unlike those in "extra".
        entry.customer.*f.member = *text;
    }
    const std::optional<QString> signature = job_field_text(job, "signature");
    if (!signature)
        return too_large(QStringLiteral("signature"));
    entry.signature = *signature;

    const auto named = job.find("kind");
    // Only an absent "kind" means the general one; a null or a number is refused, so that a faulty
    // job is not made as the wrong letter.
    if (named != job.end() && !named->is_string())
        return QStringLiteral("\"kind\" must be a letter kind's name");
    const QString id =
        named != job.end() ? QString::fromStdString(named->get<std::string>()) : letters::kGeneralKind;
    // A bare pointer, so the list of kinds has to stay alive for as long as the entry is used.
    entry.kind = letters::find_kind(kinds, id);
    if (entry.kind == nullptr)
        return QStringLiteral("there is no letter kind \"%1\"").arg(id);

    const auto extra = job.find("extra");
    if (extra == job.end())
        return entry;
    if (!extra->is_object())
        return QStringLiteral("\"extra\" must be an object of the letter's own fields");
    for (auto it = extra->begin(); it != extra->end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const auto& fields = entry.kind->fields;
        // A misspelt key fails the job by name instead of being dropped. A field of the kind that
        // is absent from "extra" is not noticed here and simply gets no entry.
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const form::ExtraField& f) { return f.key == key; }))
            return QStringLiteral("the letter kind \"%1\" has no field \"%2\"").arg(id, key);
        const std::optional<QString> text = job_field_text(*extra, it.key().c_str());
        if (!text)
            return too_large(key);
        entry.extras.insert(key, *text);
    }
    return entry;
}

}  // namespace tulvex::cli
