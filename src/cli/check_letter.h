#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>

#include "form/relation.h"
#include "letters/letter_kind.h"
#include "setup/app_services.h"
#include "setup/job_builder.h"

namespace tulvex::store {
class Settings;
}

namespace tulvex::cli {

// What the check fills `kind`'s letter with for `relation`: the longest customer and values in
// the date style `settings` hold at `now`, every date among them (the letter's own, a year
// field's) taken from that one moment, so the snapshot passes on any day it is taken; signed with
// `signature` when given.
LetterSnapshot longest_snapshot(const letters::LetterKind& kind, form::Relation relation,
                                const store::Settings& settings, const QDateTime& now,
                                const QString& signature = {});

// tulvex --check-letter FOLDER: the kind's description and template, then a signed letter with
// the longest values its fields allow made for each relation, which must fit the size limit at
// the size ladder's first phase. Nothing is recorded and no settings are written. Returns 0 when
// every check passed, 1 when one failed.
int check_letter(const QString& folder, AppServices services, std::FILE* out);

}  // namespace tulvex::cli
