#include "cli/command_line.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <future>
#include <map>
#include <optional>
#include <variant>

#include "cli/check_letter.h"
#include "cli/job_file.h"
#include "form/date_format.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "imaging/threads.h"
#include "letters/letter_kind.h"
#include "platform/temp_space.h"
#include "setup/generation_setup.h"
#include "setup/job_builder.h"
#include "store/settings.h"
#include "uploads/shrink.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

namespace {

const char* const kUsage =
    "usage: tulvex --generate JOB.json [--output-dir DIR]\n"
    "       tulvex --shrink FILE... --to document|photo|signature [--limit-kb N] [--pdf] [--name NAME]\n"
    "              --output-dir DIR\n"
    "       tulvex --check-letter FOLDER\n";

// An empty string means that the option has not been given; generate_arguments relies on this to
// refuse a repeated option.
struct GenerateArguments {
    QString job_file;
    QString output_dir;  // empty: the settings' output folder
};

// The arguments of --generate; nullopt for a usage error.
std::optional<GenerateArguments> generate_arguments(const QStringList& arguments)
{
    GenerateArguments given;
    // Starts at 1 to skip the program's name. An option takes the next argument by moving `i` on,
    // so the two options may come in either order: in "--output-dir out --generate day.json", `i`
    // goes from 1 to 2 for "out" and the loop continues at 3. An unknown word, a repeated option
    // or an option without its value ends in the last branch.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--generate") && i + 1 < arguments.size() &&
            given.job_file.isEmpty())
            given.job_file = arguments[++i];
        else if (arguments[i] == QStringLiteral("--output-dir") && i + 1 < arguments.size() &&
                 given.output_dir.isEmpty())
            given.output_dir = arguments[++i];
        else
            return std::nullopt;
    }
    if (given.job_file.isEmpty())
        return std::nullopt;
    return given;
}

// One line per job on standard output.
void print_line(std::FILE* out, const store::Json& line)
{
    // An indent of -1 keeps the whole object on one line, and `false` writes non-ASCII text as
    // UTF-8 instead of escapes. The `replace` handler puts a replacement character where bytes are
    // not valid UTF-8; the default handler would throw.
    std::fputs(line.dump(-1, ' ', false, store::Json::error_handler_t::replace).c_str(), out);
    std::fputc('\n', out);
    // Flushed after each line, so a program reading a pipe sees a job's result when that job ends,
    // not when the buffer fills.
    std::fflush(out);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString message_line(const words::Message& message)
{
    return message.title + QStringLiteral(": ") + message.text;
}

// Makes every job, one line each, in order; returns how many failed. A job's page is photographed
// while the one before it is finished (its picture made smaller and saved), so the browser and the
// program each work while the other does; the job after it already waits for the browser, so a
// slow save (the first is the slowest) leaves the browser no time idle.
int run_jobs(const std::vector<store::Json>& jobs, const QString& output_dir, const store::Settings& settings,
             AppServices services, std::FILE* out)
{
    platform::TempSpace temp(services.temp_base);
    services.fill_defaults();
    generate::PageCamera camera(camera_settings(services, settings, temp.path()));
    // The browser starts while the kinds and the first job are read.
    if (!jobs.empty())
        camera.warm_up_soon();
    const generate::Context context = pipeline_context(services, temp.path(), &camera);
    // A kind's template is checked only when a job uses it.
    const std::vector<letters::LetterKind> kinds =
        letters::list_kinds(kind_folders(services, words::general_title()), letters::TemplateCheck::WhenUsed);
    std::map<QString, letters::LetterKind> checked;

    int failures = 0;
    const auto print = [&](std::size_t n, const QString& error, const generate::Result* made) {
        store::Json line{{"job", n + 1}};
        if (made == nullptr) {
            line["error"] = utf8(error);
            ++failures;
        } else {
            line["path"] = utf8(made->path);
            line["bytes"] = made->bytes;
            // The declaration stands, but a record that was not kept makes the run a failure.
            if (!made->history) {
                line["history_error"] = utf8(words::explain(made->history));
                ++failures;
            }
        }
        print_line(out, line);
    };
    const auto why_not = [](const auto& ended) {
        return ended.failure() ? message_line(words::explain(*ended.failure())) : QStringLiteral("stopped");
    };
    // The jobs whose letters are being made, oldest first, their files still to be written.
    struct Making {
        std::size_t n = 0;
        generate::Job job;
        std::future<generate::LetterOutcome> letter;
    };
    constexpr std::size_t kLettersAhead = 2;
    std::deque<Making> making;
    const auto finish_oldest = [&] {
        Making& oldest = making.front();
        generate::LetterOutcome made = oldest.letter.get();
        if (generate::Letter* letter = made.made()) {
            const generate::Outcome saved = generate::save_letter(oldest.job, std::move(*letter), context);
            if (const generate::Result* result = saved.made())
                print(oldest.n, {}, result);
            else
                print(oldest.n, why_not(saved), nullptr);
        } else {
            print(oldest.n, why_not(made), nullptr);
        }
        making.pop_front();
    };
    const auto finish = [&] {
        while (!making.empty()) finish_oldest();
    };

    for (std::size_t n = 0; n < jobs.size(); ++n) {
        // What a job is refused for is told in its place: after the job before it.
        const auto refuse = [&](const QString& text) {
            finish();
            print(n, text, nullptr);
        };
        auto read = cli::read_job(jobs[n], kinds);
        if (const QString* wrong = std::get_if<QString>(&read)) {
            refuse(*wrong);
            continue;
        }
        const cli::JobEntry& entry = std::get<cli::JobEntry>(read);
        auto kind = checked.find(entry.kind->id);
        if (kind == checked.end())
            kind = checked.emplace(entry.kind->id, letters::with_checked_template(*entry.kind)).first;
        const LetterSnapshot request = take_snapshot(entry.customer, entry.extras, kind->second,
                                                     {entry.signature, {}}, settings, services.now());
        if (const auto problem = check_request(request)) {
            refuse(message_line(words::explain(*problem, request)));
            continue;
        }
        if (!temp.valid()) {
            refuse(message_line(words::explain(generate::failure_of(
                generate::Stage::Page, generate::Cause::NoTemporaryFolder, temp.error()))));
            continue;
        }
        auto built = placed_job(request, output_dir);
        if (const auto* problem = std::get_if<JobProblem>(&built)) {
            refuse(message_line(words::explain(*problem, request)));
            continue;
        }
        Making next;
        next.n = n;
        next.job = std::get<generate::Job>(std::move(built));
        next.letter = imaging::start_beside(
            [job = next.job, &context] { return generate::make_letter(job, context, {}); });
        making.push_back(std::move(next));
        if (making.size() > kLettersAhead)
            finish_oldest();
    }
    camera.no_more_captures();
    finish();
    return failures;
}

int generate_from_file(const GenerateArguments& given, AppServices services, std::FILE* out, std::FILE* err)
{
    auto read = cli::read_job_file(given.job_file);
    if (const QString* wrong = std::get_if<QString>(&read)) {
        std::fprintf(err, "%s\n", qPrintable(*wrong));
        return 2;
    }
    // The operator's settings are only read, never written back.
    const AppPaths& paths = services.paths;
    // `paths` refers into `services`, which is moved from in the call to run_jobs, so it must not
    // be used after that call.
    const store::Settings settings =
        store::Settings::read(paths.cert_dir, paths.sign_dir, paths.settings_file);
    // The option wins over the setting. The path is made absolute, so a relative "out" means the
    // folder under the current directory, both in the check below and in every job.
    const QString output_dir = QDir::toNativeSeparators(
        QFileInfo(given.output_dir.isEmpty() ? settings.get(store::keys::output_dir) : given.output_dir)
            .absoluteFilePath());
    // Before any browser runs: a folder that takes no file would fail every job only at its end.
    if (const auto problem = check_output_folder(output_dir, settings.get(store::keys::signature_dir))) {
        if (problem->fault == JobFault::OutputIsSignatureFolder)
            std::fprintf(err, "the output folder %s is the signature folder; choose another\n",
                         qPrintable(output_dir));
        else
            std::fprintf(err, "the output folder %s cannot take files: %s\n", qPrintable(output_dir),
                         qPrintable(problem->write.detail));
        return 2;
    }
    const int failures =
        run_jobs(std::get<std::vector<store::Json>>(read), output_dir, settings, std::move(services), out);
    // The count is folded into 0 or 1 because many systems keep only the low eight bits of an exit
    // status, where 256 failures would read as 0.
    return failures == 0 ? 0 : 1;
}

struct ShrinkArguments {
    QStringList files;
    std::optional<uploads::Purpose> purpose;
    std::optional<qint64> limit_bytes;
    bool pdf = false;
    QString name;
    QString output_dir;
};

// The arguments of --shrink; nullopt for a usage error.
std::optional<ShrinkArguments> shrink_arguments(const QStringList& arguments)
{
    ShrinkArguments given;
    bool seen_to = false;
    bool seen_name = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (a == QStringLiteral("--shrink")) {
            if (!given.files.isEmpty())
                return std::nullopt;
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QStringLiteral("--")))
                given.files << arguments[++i];
            if (given.files.isEmpty())
                return std::nullopt;
        } else if (a == QStringLiteral("--to") && has_value && !seen_to) {
            seen_to = true;
            given.purpose = uploads::purpose_of(arguments[++i]);
            if (!given.purpose)
                return std::nullopt;
        } else if (a == QStringLiteral("--limit-kb") && has_value && !given.limit_bytes) {
            bool whole = false;
            const qint64 kb = arguments[++i].toLongLong(&whole);
            if (!whole || kb < 1 || kb > store::kMaxUploadKb)
                return std::nullopt;
            given.limit_bytes = kb * 1024;
        } else if (a == QStringLiteral("--pdf") && !given.pdf) {
            given.pdf = true;
        } else if (a == QStringLiteral("--name") && has_value && !seen_name) {
            seen_name = true;
            given.name = arguments[++i];
        } else if (a == QStringLiteral("--output-dir") && has_value && given.output_dir.isEmpty()) {
            given.output_dir = arguments[++i];
        } else {
            return std::nullopt;
        }
    }
    // One PDF is made of document pages only.
    if (given.files.isEmpty() || !given.purpose || given.output_dir.isEmpty() ||
        (given.pdf && *given.purpose != uploads::Purpose::Document))
        return std::nullopt;
    return given;
}

// Makes the uploads, one line per file written or per failure; 0 when every file was made and
// recorded, 1 otherwise.
int shrink_files(const ShrinkArguments& given, const AppServices& services, std::FILE* out)
{
    const AppPaths& paths = services.paths;
    // The operator's settings are only read, never written back.
    const store::Settings settings =
        store::Settings::read(paths.cert_dir, paths.sign_dir, paths.settings_file);
    uploads::Request request;
    for (const QString& file : given.files) {
        uploads::Page page;
        page.file = file;
        request.pages.push_back(page);
    }
    request.purpose = *given.purpose;
    request.preset = settings.upload_presets().in_use();
    request.limit_bytes = given.limit_bytes;
    request.one_pdf = given.pdf;
    request.customer_name = given.name;
    request.output_dir = given.output_dir;
    request.signature_dir = settings.get(store::keys::signature_dir);
    request.history_file = paths.history_file;
    request.now = services.now();
    request.threads = imaging::ladder_threads();
    const uploads::Outcome outcome = uploads::shrink(request);

    int failures = 0;
    for (const uploads::Written& written : outcome.written) {
        store::Json line = store::Json::object();
        line["path"] = utf8(written.path);
        line["bytes"] = written.bytes;
        line["width"] = written.width;
        line["height"] = written.height;
        line["upload"] = utf8(uploads::purpose_key(request.purpose));
        store::Json from = store::Json::array();
        for (const std::size_t page : written.pages)
            from.push_back(utf8(given.files[static_cast<qsizetype>(page)]));
        line["files"] = std::move(from);
        // The file stands, but a record that was not kept makes the run a failure.
        if (!written.history) {
            line["history_error"] = utf8(words::explain(written.history));
            ++failures;
        }
        print_line(out, line);
    }
    for (const uploads::Failure& failure : outcome.failures) {
        store::Json line = store::Json::object();
        line["file"] = failure.page ? store::Json(utf8(given.files[static_cast<qsizetype>(*failure.page)]))
                                    : store::Json(nullptr);
        line["error"] = utf8(message_line(words::explain(failure)));
        line["cause"] = utf8(uploads::cause_key(failure.cause));
        print_line(out, line);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

// True for any argument at all, known or not, so a mistyped option gets the usage text from
// run_command_line.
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
        return cli::check_letter(arguments[2], std::move(services), out);
    }
    if (arguments.contains(QStringLiteral("--shrink"))) {
        const std::optional<ShrinkArguments> given = shrink_arguments(arguments);
        if (!given) {
            std::fputs(kUsage, err);
            return 2;
        }
        return shrink_files(*given, services, out);
    }
    const std::optional<GenerateArguments> given = generate_arguments(arguments);
    if (!given) {
        std::fputs(kUsage, err);
        return 2;
    }
    return generate_from_file(*given, std::move(services), out, err);
}

}  // namespace tulvex
