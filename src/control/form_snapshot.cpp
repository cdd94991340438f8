/*
 * Reads the form, the chosen letter, the signature card and the settings into one value for a
 * given moment. The signature's standing is settled first, because the letter's snapshot takes the
 * signature as an argument.
 */
#include "control/form_snapshot.h"

#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/letter_choice.h"
#include "control/signature_card.h"

namespace tulvex {

FormSnapshot take_form_snapshot(const FormState& form, const LetterChoice& letters, const SignatureCard& card,
                                const AppSettings& settings, const QDateTime& now)
{
    FormSnapshot taken;
    SnapshotSignature signature;
    if (!form.embeds_signature()) {
        taken.signature = FormSnapshot::Signature::Off;
    } else if (const auto& shown = card.shown()) {
        // Set before the decoded pictures are looked up, so a signature still being read names its
        // file too; GenerationControl::start waits on that path.
        taken.signature_file = shown->path;
        taken.carried_over = shown->carried_over;
        if (const signature::SignaturePictures* pictures = card.decoded(shown->path)) {
            taken.signature = FormSnapshot::Signature::Ready;
            taken.ink = pictures->ink;
            signature = {shown->path, pictures->letter};
        } else {
            taken.signature = FormSnapshot::Signature::Reading;
        }
    } else if (!card.damaged_file().isEmpty()) {
        // Reached only when the card shows nothing: a shown signature takes precedence over a
        // damaged file.
        taken.signature = FormSnapshot::Signature::Damaged;
        taken.signature_file = card.damaged_file();
    } else {
        taken.signature = FormSnapshot::Signature::Missing;
    }
    taken.letter =
        take_snapshot(form.customer(), form.extras(), letters.current(), signature, settings.values(), now);
    return taken;
}

}  // namespace tulvex
