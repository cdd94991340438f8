#pragma once

namespace tulvex {
namespace platform {
class Dialogs;
class SingleCopy;
}  // namespace platform

// Whether this copy of the window program may open its window. When a copy already runs on the
// same working folder, the operator is told so and that copy is asked to come forward: two
// windows on one settings file and history would each overwrite what the other saved.
bool may_open_window(platform::SingleCopy& copy, platform::Dialogs& dialogs);

}  // namespace tulvex
