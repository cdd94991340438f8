#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace tulvex::platform {

// Human-readable kind of the exception being handled ("std::runtime_error"), demangled where the
// compiler allows; "unknown exception" for a thrown non-class value.
std::string current_exception_kind();

// Message of the exception being handled ("" when it carries none).
std::string current_exception_message();

// "kind: message" of the exception being handled, for a failure shown to the operator.
QString escaped_exception_text();

// Where escaped exceptions are also written (appended, one line each with the time); empty for
// nowhere. A Windows program without a console has no standard error to read afterwards.
void set_exception_log(const QString& path);

// Reports an exception that escaped an action to standard error and the exception log.
void report_escaped_exception(const char* action);

// Writes `text` to that log, the first time only that `what` is told in this run.
void log_once(const char* what, const QString& text);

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
