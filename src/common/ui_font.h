#pragma once

#include <QFont>

namespace tulvex {

// The interface's font: "Arial" at `points`, which fontconfig maps to Liberation Sans on Linux;
// Devanagari falls back to the system's Noto.
QFont arial(int points, bool bold = false, bool italic = false);

}  // namespace tulvex
