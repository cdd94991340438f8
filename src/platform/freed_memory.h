#pragma once

namespace tulvex::platform {

// A letter's pictures are a few large blocks (the capture decoded, trimmed, encoded, fitted for the
// preview). The C library hands such blocks straight from the system and gives them back when
// freed, so every letter pays for fresh pages again; kept, the next letter reuses them.
// Called once at start-up, before any thread; false where the C library offers no such setting
// (nothing is changed then).
bool keep_freed_memory_for_reuse();

// Gives the kept memory back to the system: once a letter's pictures are done with, so what one
// letter left behind never adds to the next one's peak, and when the program goes idle.
void return_freed_memory();

}  // namespace tulvex::platform
