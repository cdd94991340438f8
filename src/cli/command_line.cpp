#include "cli/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/resource_path.h"
#include "form/date_format.h"
#include "form/relation.h"
#include "form/text.h"
#include "form/validation.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "imaging/threads.h"
#include "letters/letter_kind.h"
#include "platform/system_paths.h"
#include "platform/temp_space.h"
#include "platform/write_status.h"
#include "render/browser_discovery.h"
#include "render/output_naming.h"
#include "setup/generation_setup.h"
#include "store/settings.h"

namespace tulvex {

namespace {

const char* const kUsage =
    "usage: tulvex --generate JOB.json [--output-dir DIR]\n"
    "       tulvex --check-letter FOLDER\n";

// A day's customers fit in far less; a larger file is no job file.
constexpr qint64 kMaxJobFileBytes = 16LL * 1024 * 1024;
// Whole numbers up to this are exact in JSON's double.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

bool is_regular_file(const QString& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::to_fs_path(path), ec);
}

void print_line(std::FILE* out, const QJsonObject& line)
{
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The kind a job names and the values it gives its fields; nullptr with the reason in `error`.
const letters::LetterKind* job_kind(const QJsonObject& fields, const std::vector<letters::LetterKind>& kinds,
                                    form::ExtraValues& extras, QString& error)
{
    const QJsonValue named = fields.value(QStringLiteral("kind"));
    if (!named.isUndefined() && !named.isString()) {
        error = QStringLiteral("\"kind\" must be a letter kind's name");
        return nullptr;
    }
    const QString id = named.isString() ? named.toString() : letters::kGeneralKind;
    const letters::LetterKind* kind = letters::find_kind(kinds, id);
    if (kind == nullptr) {
        error = QStringLiteral("there is no letter kind \"%1\"").arg(id);
        return nullptr;
    }
    if (!kind->usable()) {
        error = QStringLiteral("the letter kind \"%1\" cannot be used: %2").arg(id, kind->problem);
        return nullptr;
    }
    const QJsonValue extra = fields.value(QStringLiteral("extra"));
    if (!extra.isUndefined() && !extra.isObject()) {
        error = QStringLiteral("\"extra\" must be an object of the letter's own fields");
        return nullptr;
    }
    const QJsonObject given = extra.toObject();
    for (auto it = given.begin(); it != given.end(); ++it) {
        const auto field = std::find_if(kind->fields.begin(), kind->fields.end(),
                                        [&](const form::ExtraField& f) { return f.key == it.key(); });
        if (field == kind->fields.end()) {
            error = QStringLiteral("the letter kind \"%1\" has no field \"%2\"").arg(id, it.key());
            return nullptr;
        }
        const QByteArray key = it.key().toUtf8();
        const std::optional<QString> text = job_field_text(given, key.constData());
        if (!text) {
            error = QStringLiteral("\"%1\" is a number too large to be read exactly; give it as text")
                        .arg(it.key());
            return nullptr;
        }
        extras.insert(it.key(), *text);
    }
    return kind;
}

int check_letter(const QString& folder, AppServices services, std::FILE* out)
{
    // "letters/income/" as tab completion types it, or "." inside the folder: the folder's name.
    const QFileInfo where(QDir::cleanPath(QDir(folder).absolutePath()));
    const letters::LetterKind kind = letters::read_kind(where.fileName(), where.absoluteFilePath());
    std::fprintf(out, "letter kind %s: %s\n", qPrintable(kind.id), qPrintable(kind.title));
    if (!kind.usable()) {
        std::fprintf(out, "FAILED: %s\n", qPrintable(kind.problem));
        return 1;
    }
    std::fprintf(out, "description: ok, %d field(s)\n", static_cast<int>(kind.fields.size()));
    std::fputs("template: ok, every value known, every required value used\n", out);

    // Made in a folder of its own, recorded in a history of its own: the operator's stay untouched.
    platform::TempSpace temp(services.temp_base);
    if (!temp.valid()) {
        std::fprintf(out, "FAILED: no temporary folder: %s\n", qPrintable(temp.error()));
        return 1;
    }
    const QDir scratch(temp.path());
    scratch.mkpath(QStringLiteral("check"));
    services.fill_defaults();
    services.paths.history_file = scratch.filePath(QStringLiteral("check/history.json"));
    const store::Settings settings =
        store::Settings::read(services.paths.cert_dir, services.paths.sign_dir, services.paths.settings_file);
    const QDateTime now = services.now();
    const QString date_format =
        form::date_format_in_force(settings.get(store::keys::date_format), now.date());
    generate::PageCamera camera(camera_settings(services, settings, temp.path()));
    const generate::Context context = pipeline_context(services, temp.path(), &camera);
    // A signed letter is the larger one: a stroke across the signature's box stands in for it.
    QImage signature(600, 200, QImage::Format_RGB888);
    signature.fill(Qt::white);
    for (int x = 40; x < 560; ++x)
        for (int d = -3; d <= 3; ++d)
            signature.setPixelColor(x, 100 + static_cast<int>(50 * std::sin(x / 23.0)) + d,
                                    QColor(20, 20, 90));
    const QString signature_file = scratch.filePath(QStringLiteral("check/signature.png"));
    if (!signature.save(signature_file, "PNG")) {
        std::fputs("FAILED: the stand-in signature could not be written\n", out);
        return 1;
    }
    // Once in each person's grammar: a kind asks a wife for more, and a chosen relation's words
    // differ in length from the pairs of the wording for both.
    bool fits = true;
    for (const form::Relation relation :
         {form::Relation::Unstated, form::Relation::Son, form::Relation::Daughter, form::Relation::Wife}) {
        form::Customer customer = letters::longest_customer();
        customer.relation = form::relation_word(relation);
        generate::Job job = job_for(customer, scratch.filePath(QStringLiteral("check")), now, kind.id);
        apply_kind(job, kind, letters::longest_values(kind.fields, date_format, now));
        job.signature_file = signature_file;
        const QString who = relation == form::Relation::Unstated ? QStringLiteral("no relation chosen")
                                                                 : form::relation_word(relation);
        const generate::Outcome outcome = generate::run(job, context, {});
        if (!outcome.result) {
            std::fprintf(
                out, "FAILED: the letter with the longest values (%s) was not made: %s\n", qPrintable(who),
                outcome.failure
                    ? qPrintable(outcome.failure->title + QStringLiteral(": ") + outcome.failure->text)
                    : "stopped");
            return 1;
        }
        const generate::Result& made = *outcome.result;
        const bool fitted = made.fits && made.chosen.phase == 1;
        fits = fits && fitted;
        std::fprintf(
            out,
            "longest values, signed, %s: %lld bytes (limit %lld), phase %d, %d px wide, quality %d: %s\n",
            qPrintable(who), static_cast<long long>(made.bytes), static_cast<long long>(job.limit),
            made.chosen.phase, made.chosen.width, made.chosen.quality, fitted ? "ok" : "FAILED");
        // One that does not fit is enough to say so.
        if (!fitted)
            break;
    }
    return fits ? 0 : 1;
}

}  // namespace

std::optional<QString> job_field_text(const QJsonObject& job, const char* key)
{
    const QJsonValue value = job.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    const double number = value.toDouble();
    if (std::abs(number) >= kLargestExactInteger)
        return std::nullopt;
    if (number == std::trunc(number))
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

bool wants_command_line(const QStringList& arguments)
{
    return arguments.size() > 1;
}

int run_command_line(const QStringList& arguments, AppServices services, std::FILE* out, std::FILE* err)
{
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--check-letter")) {
        if (arguments.size() != 3) {
            std::fputs(kUsage, err);
            return 2;
        }
        return check_letter(arguments[2], std::move(services), out);
    }
    QString job_file;
    QString output_dir;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--generate") && i + 1 < arguments.size() && job_file.isEmpty())
            job_file = arguments[++i];
        else if (arguments[i] == QStringLiteral("--output-dir") && i + 1 < arguments.size() &&
                 output_dir.isEmpty())
            output_dir = arguments[++i];
        else {
            std::fputs(kUsage, err);
            return 2;
        }
    }
    if (job_file.isEmpty()) {
        std::fputs(kUsage, err);
        return 2;
    }
    QFile file(job_file);
    // A pipe or a device would be waited on for ever.
    if (!is_regular_file(job_file)) {
        std::fprintf(err, "cannot read %s: not a file\n", qPrintable(job_file));
        return 2;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(err, "cannot read %s: %s\n", qPrintable(job_file), qPrintable(file.errorString()));
        return 2;
    }
    const QByteArray job_bytes = file.read(kMaxJobFileBytes + 1);
    if (job_bytes.size() > kMaxJobFileBytes) {
        std::fprintf(err, "%s is larger than a job file can be (%lld MB)\n", qPrintable(job_file),
                     kMaxJobFileBytes / (1024 * 1024));
        return 2;
    }
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(job_bytes, &parse_error);
    if (document.isNull() || !(document.isObject() || document.isArray())) {
        std::fprintf(err, "%s is not a job or a list of jobs: %s\n", qPrintable(job_file),
                     qPrintable(parse_error.errorString()));
        return 2;
    }
    const QJsonArray jobs = document.isArray() ? document.array() : QJsonArray{document.object()};

    // The operator's settings are only read, never written back.
    const AppPaths& paths = services.paths;
    const store::Settings settings =
        store::Settings::read(paths.cert_dir, paths.sign_dir, paths.settings_file);
    const QString date_format =
        form::date_format_in_force(settings.get(store::keys::date_format), services.now().date());
    if (output_dir.isEmpty())
        output_dir = settings.get(store::keys::output_dir);
    output_dir = QDir::toNativeSeparators(QFileInfo(output_dir).absoluteFilePath());
    // As in the settings window: a declaration among the signatures would be taken for the next
    // customer's signature.
    if (platform::is_same_folder(output_dir, settings.get(store::keys::signature_dir))) {
        std::fprintf(err, "the output folder %s is the signature folder; choose another\n",
                     qPrintable(output_dir));
        return 2;
    }
    // Before any browser runs: a folder that takes no file would fail every job only at its end.
    if (const platform::WriteStatus takes = platform::folder_takes_files(output_dir); !takes) {
        std::fprintf(err, "the output folder %s cannot take files: %s\n", qPrintable(output_dir),
                     qPrintable(takes.detail));
        return 2;
    }

    platform::TempSpace temp(services.temp_base);
    services.fill_defaults();
    generate::PageCamera camera(camera_settings(services, settings, temp.path()));
    const generate::Context context = pipeline_context(services, temp.path(), &camera);
    const std::vector<letters::LetterKind> kinds = letters::list_kinds(kind_folders(services));

    int failures = 0;
    for (qsizetype n = 0; n < jobs.size(); ++n) {
        QJsonObject line{{QStringLiteral("job"), static_cast<int>(n + 1)}};
        auto fail = [&](const QString& text) {
            line.insert(QStringLiteral("error"), text);
            print_line(out, line);
            ++failures;
        };
        if (!jobs[n].isObject()) {
            fail(QStringLiteral("a job must be an object"));
            continue;
        }
        const QJsonObject fields = jobs[n].toObject();
        QString inexact;  // the first field holding a number that could not be read exactly
        auto field = [&](const char* key) {
            const std::optional<QString> text = job_field_text(fields, key);
            if (!text && inexact.isEmpty())
                inexact = QLatin1String(key);
            return text.value_or(QString());
        };
        // Read in the form's order, so the first inexact field is the one named.
        form::Customer customer;
        for (const form::CustomerField& f : form::kCustomerFields) customer.*f.member = field(f.key);
        const QString signature = field("signature");
        if (!inexact.isEmpty()) {
            fail(QStringLiteral("\"%1\" is a number too large to be read exactly; give it as text")
                     .arg(inexact));
            continue;
        }
        form::ExtraValues extras;
        QString kind_error;
        const letters::LetterKind* kind = job_kind(fields, kinds, extras, kind_error);
        if (kind == nullptr) {
            fail(kind_error);
            continue;
        }
        if (!signature.isEmpty() && QFileInfo::exists(signature) && !is_regular_file(signature)) {
            fail(QStringLiteral("the signature %1 is not a file").arg(QDir::toNativeSeparators(signature)));
            continue;
        }
        const QDateTime now = services.now();
        if (const auto problem = form::validate_form(customer, date_format, now)) {
            fail(problem->title + QStringLiteral(": ") + problem->text);
            continue;
        }
        if (const auto problem =
                form::validate_extras(kind->fields, extras, form::letter_facts(customer, date_format, now))) {
            fail(problem->title + QStringLiteral(": ") + problem->text);
            continue;
        }
        if (!temp.valid()) {
            fail(QStringLiteral("File error: Temporary HTML फ़ाइल नहीं बन पाई:\n") + temp.error());
            continue;
        }
        generate::Job job = job_for(customer, output_dir, now, kind->id);
        job.signature_file = signature;
        apply_kind(job, *kind, extras);
        const generate::Outcome outcome = generate::run(job, context, {});
        if (outcome.failure) {
            fail(outcome.failure->title + QStringLiteral(": ") + outcome.failure->text);
            continue;
        }
        if (!outcome.result) {
            fail(QStringLiteral("stopped"));
            continue;
        }
        line.insert(QStringLiteral("path"), outcome.result->path);
        line.insert(QStringLiteral("bytes"), static_cast<qint64>(outcome.result->bytes));
        // The declaration stands, but a record that was not kept makes the run a failure.
        if (!outcome.result->history) {
            line.insert(QStringLiteral("history_error"),
                        platform::write_failure_text(outcome.result->history));
            ++failures;
        }
        print_line(out, line);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace tulvex
