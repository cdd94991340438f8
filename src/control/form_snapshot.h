#pragma once

#include <QDateTime>
#include <QString>

#include "setup/letter_snapshot.h"

namespace tulvex {

class AppSettings;
class FormState;
class LetterChoice;
class SignatureCard;

// The main window's form as one snapshot of what shapes its letter, taken on the GUI thread by the
// one builder the live letter and the click share, and where the signature it asks for stands.
struct FormSnapshot {
    enum class Signature {
        Off,      // the form makes its letter without one
        Ready,    // the card's signature, its cleaned picture made from this version of its file
        Reading,  // the card's signature, its pictures still being made
        Missing,  // asked for, and none is on the card
        Damaged,  // asked for, and the file the card was given cannot be read (`damaged_file`)
    };
    // The letter as the form makes it now: with the card's signature only when it is Ready.
    LetterSnapshot letter;
    Signature signature = Signature::Off;
    QString signature_file;     // the card's file (Ready, Reading) or the one it could not read
    bool carried_over = false;  // the card's signature is the one from before this customer
    bool ink = true;            // Ready: its cleaned picture holds ink
};

FormSnapshot take_form_snapshot(const FormState& form, const LetterChoice& letters, const SignatureCard& card,
                                const AppSettings& settings, const QDateTime& now);

}  // namespace tulvex
