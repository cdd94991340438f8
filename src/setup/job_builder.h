#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "form/validation.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "platform/write_status.h"
#include "setup/letter_snapshot.h"

// The one way a declaration's job is made, for the window and the command line alike: from a
// snapshot of what shapes the letter (the form's or a job file's), a job or the first reason there
// cannot be one.
namespace tulvex {

enum class JobFault {
    KindUnusable,             // `kind`'s problem says why
    Form,                     // `form`
    Extra,                    // `extra`
    SignatureNotFile,         // `path`: a job's signature that is a folder or a pipe
    OutputIsSignatureFolder,  // `path`: a letter there would be taken for the next signature
    OutputTakesNoFiles,       // `path`, `write`
};

struct JobProblem {
    JobFault fault = JobFault::Form;
    std::optional<form::FormProblem> form;
    std::optional<form::ExtraProblem> extra;
    QString path;
    platform::WriteStatus write;
};

// The checks that need no folder: the kind can be used, the customer's fields, the kind's own.
std::optional<JobProblem> check_request(const LetterSnapshot& snapshot);

// The output folder's rules, which a command line checks once before all of its jobs: not the
// signature folder, and able to take files (made when missing).
std::optional<JobProblem> check_output_folder(const QString& output_dir, const QString& signature_dir);

// The job of a snapshot that passed check_request, without its file: the letter to make, with the
// customer and the kind's values as the letter takes them (form::letter_customer,
// form::letter_extras), and the signature. A letter made ahead (the live letter) is made from it.
generate::Job letter_job(const LetterSnapshot& snapshot);

// The job of a snapshot that passed check_request, saved in `output_dir`: the folder rules, then
// the file's name (name, age, date as the letter writes them, the kind's id unless it is the
// general declaration, three random digits). The output folder is made when missing.
std::variant<generate::Job, JobProblem> placed_job(const LetterSnapshot& snapshot, const QString& output_dir);

// check_request, then placed_job.
std::variant<generate::Job, JobProblem> build_job(const LetterSnapshot& snapshot, const QString& output_dir);

}  // namespace tulvex
