#pragma once

#include <QString>

namespace tulvex::testing {

// Draws a handwritten-looking signature on slightly grey paper and saves it as a JPEG at `path`.
bool write_sample_signature(const QString& path);

}  // namespace tulvex::testing
