#pragma once

#include <QDateTime>
#include <QString>

#include "form/extra_fields.h"
#include "form/validation.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "platform/shell.h"
#include "platform/write_status.h"
#include "setup/job_builder.h"
#include "uploads/shrink.h"

// The operator's words for what the layers below report as typed failures: each a message box's
// title and text, or the text alone where it is shown in place.
namespace tulvex::words {

struct Message {
    QString title;
    QString text;
};

// A field's caption, as the form's messages name it.
QString caption(form::Field field);

// The form's problem; a wrong date is told with today's date written in `date_format`.
Message explain(const form::FormProblem& problem, const QString& date_format, const QDateTime& now);
// A kind's field's problem, its label quoted.
Message explain(const form::ExtraProblem& problem, const form::LetterFacts& facts);
// What is wrong with a value as it is typed, said under its field (no label).
QString explain(const form::ValueProblem& problem, const form::ExtraField& field,
                const form::LetterFacts& facts);
QString explain(const form::DateStyleProblem& problem);

// A failed write: the cause in the operator's words, the folder named, the system's words on the
// detail line.
QString explain(const platform::WriteStatus& status);

// Why a letter kind cannot be used, on one line: the part that is wrong, then the detail.
QString explain(const letters::Problem& problem);
QString explain(const letters::LetterKind& kind);

// A generation that failed, and its status line: the step that failed, short (the box says the rest).
Message explain(const generate::Failure& failure);
QString status_of(const generate::Failure& failure);

// A print that did not start.
QString explain(const platform::PrintOutcome& outcome);

// A job that cannot be made; a wrong date is told with today's date written in its date format.
Message explain(const JobProblem& problem, const LetterSnapshot& request);

// An upload that made no file: a page's picture, its limit, the folder or the write.
Message explain(const uploads::Failure& failure);
// What an upload is for, by its purpose or by the key its history record holds (a key of no
// purpose is shown as it is).
QString explain(uploads::Purpose purpose);
QString upload_title(const QString& upload_key);
// A step of a shrink, on the status line; `page` from 0.
QString explain(uploads::Step step, std::size_t page, std::size_t pages);

}  // namespace tulvex::words
