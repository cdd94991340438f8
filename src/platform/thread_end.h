#pragma once

namespace tulvex::platform {

// MinGW-w64 frees a thread's thread_local storage before the destructors registered for it have
// run, so an object kept there is destroyed from freed memory when its thread ends. Qt keeps the
// stack of its compiled regular expressions in one, registered on the first compiled match: a
// pool thread that matched one could fault as it ended (in pcre2_jit_stack_free). Interpreted,
// an expression never touches it. Called once at start-up, before any expression is matched;
// false where the C++ runtime has no such fault (nothing is changed then).
bool avoid_faults_at_thread_end();

}  // namespace tulvex::platform
