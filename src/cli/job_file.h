#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "letters/letter_kind.h"
#include "store/json_file.h"

// A job file as `--generate` reads it: one job or a list of jobs, each the form's fields by their
// keys, optionally "signature" (a picture's path), "kind" (a letter kind's id) and "extra" (that
// kind's own fields by key).
namespace tulvex::cli {

// The file's jobs, or why it cannot be read (in English, for the console).
std::variant<std::vector<store::Json>, QString> read_job_file(const QString& path);

// A job field's text: a number is written as it was given (35, 1234567, 12.5), never in exponent
// form, and nullopt when it cannot have been read exactly; empty when it is missing.
std::optional<QString> job_field_text(const store::Json& job, const char* key);

// What one job asks for, before the checks every job shares (job_builder.h).
struct JobEntry {
    form::Customer customer;
    QString signature;
    const letters::LetterKind* kind = nullptr;
    form::ExtraValues extras;
};

// The job's fields and kind; why it is not a job (in English) otherwise.
std::variant<JobEntry, QString> read_job(const store::Json& job,
                                         const std::vector<letters::LetterKind>& kinds);

}  // namespace tulvex::cli
