#pragma once

#include "store/json_file.h"

namespace tulvex::testing {

// Two clearly different settings records and history lists (different sizes, different texts),
// used by the kill test to tell a complete file from a torn one.
store::Json settings_content(bool first);
store::Json history_content(bool first);

}  // namespace tulvex::testing
