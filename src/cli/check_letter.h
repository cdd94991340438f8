#pragma once

#include <QString>

#include <cstdio>

#include "setup/app_services.h"

namespace tulvex::cli {

// tulvex --check-letter FOLDER: the kind's description and template, then a signed letter with
// the longest values its fields allow made for each relation, which must fit the size limit at
// the size ladder's first phase. Nothing is recorded and no settings are written. Returns 0 when
// every check passed, 1 when one failed.
int check_letter(const QString& folder, AppServices services, std::FILE* out);

}  // namespace tulvex::cli
