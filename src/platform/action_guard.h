#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tulvex::platform {

// Human-readable kind of the exception being handled ("std::runtime_error"), demangled where the
// compiler allows; "unknown exception" for a thrown non-class value.
std::string current_exception_kind();

// Message of the exception being handled ("" when it carries none).
std::string current_exception_message();

// Reports an exception that escaped an action to standard error.
void report_escaped_exception(const char* action);

// Runs one user action. An exception that its own handlers let through ends this action only:
// it is reported on standard error and the windows stay usable.
template <typename Fn>
void run_guarded(const char* action, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
        report_escaped_exception(action);
    }
}

}  // namespace tulvex::platform
