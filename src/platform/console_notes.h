#pragma once

#include <QtMessageHandler>

namespace tulvex::platform {

// Whether a message is Qt's note that a font lacks OpenType tables for a script it falls back
// from ("OpenType support missing for "Liberation Sans", script 11"): said for every Hindi label
// drawn in Arial's Linux stand-in, and harmless, since Qt then draws it in the fallback font.
bool is_font_fallback_note(const QString& message);

// From now on those notes are dropped; every other message goes where it went before.
void drop_font_fallback_notes();

}  // namespace tulvex::platform
