/*
 * Gathers a letter's inputs into one value, with the settings read as of `now`, so later edits to
 * form or settings do not reach it.
 */
#include "setup/letter_snapshot.h"

#include "store/settings.h"

namespace tulvex {

LetterSnapshot take_snapshot(const form::Customer& customer, const form::ExtraValues& extras,
                             const letters::LetterKind& kind, const SnapshotSignature& signature,
                             const store::Settings& settings, const QDateTime& now)
{
    LetterSnapshot snapshot;
    snapshot.customer = customer;
    snapshot.extras = extras;
    // Kept as a pointer: the caller's kind must outlive the snapshot.
    snapshot.kind = &kind;
    snapshot.signature_file = signature.file;
    // Without a file, a cleaned signature is dropped too.
    snapshot.signature_letter = signature.file.isEmpty() ? QString() : signature.letter;
    snapshot.date_format = settings.date_format_in_force(now.date());
    snapshot.signature_dir = settings.get(store::keys::signature_dir);
    snapshot.now = now;
    return snapshot;
}

}  // namespace tulvex
