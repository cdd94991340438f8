#pragma once

#include <QDateTime>
#include <QString>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "letters/letter_kind.h"

namespace tulvex::store {
class Settings;
}

// Everything that shapes a letter, taken at one moment by one builder, for the live letter, the
// click and the command line alike; what each then asks or checks is layered on top of it.
namespace tulvex {

struct LetterSnapshot {
    form::Customer customer;
    form::ExtraValues extras;  // the kind's fields as typed
    const letters::LetterKind* kind = nullptr;
    QString signature_file;  // empty: none
    // The cleaned signature already made of this version of the file; empty: made from the file.
    QString signature_letter;
    QString date_format;    // the date style in force
    QString signature_dir;  // the settings' signature folder, which the output folder must not be
    QDateTime now;
};

// The signature a snapshot carries.
struct SnapshotSignature {
    QString file;
    QString letter;
};

// The snapshot of `customer` and `extras` for `kind`, with the settings as they are at `now`.
LetterSnapshot take_snapshot(const form::Customer& customer, const form::ExtraValues& extras,
                             const letters::LetterKind& kind, const SnapshotSignature& signature,
                             const store::Settings& settings, const QDateTime& now);

}  // namespace tulvex
