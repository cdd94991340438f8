#pragma once

#include <QString>

namespace tulvex {

// A path in `output_dir` where nothing exists now: `filename` itself, or its base with "_1",
// "_2", ... before the extension.
QString make_unique_output_path(const QString& output_dir, const QString& filename);

}  // namespace tulvex
