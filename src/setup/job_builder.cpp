/*
 * Checks a letter's snapshot and its output folder, then fills the job the pipeline runs. The full
 * path goes from the request's checks to the folder's, then to the letter's content and last to
 * the file name, stopping at the first problem. The steps can also be called singly, but those
 * that build a job dereference the snapshot's kind untested, so the request check must have passed
 * before them.
 */
#include "setup/job_builder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#include "form/date_format.h"
#include "generate/output_naming.h"
#include "platform/system_paths.h"

namespace tulvex {

namespace {

// Sets only the path and write details; a form or extra problem is added by the caller.
JobProblem problem(JobFault fault, const QString& path = {}, const platform::WriteStatus& write = {})
{
    JobProblem found;
    found.fault = fault;
    found.path = path;
    found.write = write;
    return found;
}

// The random part runs from 100 to 999, as the upper bound is exclusive, so it always has three
// digits.
QString file_name_for(const form::Customer& customer, const QString& kind, const QDateTime& now)
{
    return compose_output_file_name(
        make_safe_filename_part(customer.name, QStringLiteral("Applicant")),
        make_safe_filename_part(customer.age, QStringLiteral("Age")),
        make_safe_filename_part(customer.date,
                                form::format_date(form::kDefaultDateFormat, now).value_or(QString())),
        static_cast<int>(QRandomGenerator::global()->bounded(100, 1000)),
        kind == letters::kGeneralKind ? QString() : kind);
}

}  // namespace

std::optional<JobProblem> check_request(const LetterSnapshot& request)
{
    // The null test must come first: usable() and the later steps go through this pointer.
    if (request.kind == nullptr || !request.kind->usable())
        return problem(JobFault::KindUnusable);
    if (const auto found = form::validate_form(request.customer, request.date_format)) {
        JobProblem wrong = problem(JobFault::Form);
        wrong.form = *found;
        return wrong;
    }
    // Runs after the form's check because the facts are drawn from the customer's fields and date.
    if (const auto found =
            form::validate_extras(request.kind->fields, request.extras,
                                  form::letter_facts(request.customer, request.date_format, request.now))) {
        JobProblem wrong = problem(JobFault::Extra);
        wrong.extra = *found;
        return wrong;
    }
    // An empty or missing signature path passes; only something that exists and is no regular file
    // is refused.
    if (!request.signature_file.isEmpty() && QFileInfo::exists(request.signature_file) &&
        !platform::is_regular_file(request.signature_file))
        return problem(JobFault::SignatureNotFile, request.signature_file);
    return std::nullopt;
}

std::optional<JobProblem> check_output_folder(const QString& output_dir, const QString& signature_dir)
{
    // Compared first, so the signature folder is refused before the write test touches it.
    if (platform::is_same_folder(output_dir, signature_dir))
        return problem(JobFault::OutputIsSignatureFolder, output_dir);
    if (const platform::WriteStatus takes = platform::folder_takes_files(output_dir); !takes)
        return problem(JobFault::OutputTakesNoFiles, output_dir, takes);
    return std::nullopt;
}

generate::Job letter_job(const LetterSnapshot& snapshot)
{
    generate::Job job;
    job.customer = form::letter_customer(snapshot.customer, snapshot.date_format);
    // The output path is left unset here; placed_job adds it.
    job.kind = *snapshot.kind;
    job.extras = form::letter_extras(snapshot.kind->fields, snapshot.extras, snapshot.date_format);
    job.signature_file = snapshot.signature_file;
    job.signature_letter = snapshot.signature_letter;
    return job;
}

std::variant<generate::Job, JobProblem> placed_job(const LetterSnapshot& snapshot, const QString& output_dir)
{
    // Made absolute once, so the checks, a reported problem and the final path all name the same
    // folder.
    const QString folder = QDir::toNativeSeparators(QFileInfo(output_dir).absoluteFilePath());
    if (auto wrong = check_output_folder(folder, snapshot.signature_dir))
        return *wrong;
    generate::Job job = letter_job(snapshot);
    // Named by what the letter writes: "श्रीमती" or "+042" typed by habit are not in the letter.
    job.output_path =
        make_unique_output_path(folder, file_name_for(job.customer, snapshot.kind->id, snapshot.now));
    return job;
}

std::variant<generate::Job, JobProblem> build_job(const LetterSnapshot& snapshot, const QString& output_dir)
{
    // Checked before the folder, so a wrong form creates no output folder.
    if (auto wrong = check_request(snapshot))
        return *wrong;
    return placed_job(snapshot, output_dir);
}

}  // namespace tulvex
