#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>

#include "form/relation.h"
#include "letters/letter_kind.h"
#include "setup/app_services.h"
#include "setup/job_builder.h"

namespace tulvex::cli {

// What the check fills `kind`'s letter with for `relation`: the longest customer and values, every
// date among them (the letter's own, a year field's) taken from the one moment `now`, so the
// request passes on any day it is made.
JobRequest longest_request(const letters::LetterKind& kind, form::Relation relation,
                           const QString& date_format, const QDateTime& now);

// tulvex --check-letter FOLDER: the kind's description and template, then a signed letter with
// the longest values its fields allow made for each relation, which must fit the size limit at
// the size ladder's first phase. Nothing is recorded and no settings are written. Returns 0 when
// every check passed, 1 when one failed.
int check_letter(const QString& folder, AppServices services, std::FILE* out);

}  // namespace tulvex::cli
