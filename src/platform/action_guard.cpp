/*
 * Turns the exception being handled into text and writes it to standard error and an optional log
 * file. The text functions look at the current exception, so they belong inside a catch handler.
 * report_escaped_exception builds its line from them and shares append_to_log with log_once. The
 * log path is guarded by a mutex, and while it is empty nothing goes to a file.
 */
#include "platform/action_guard.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <mutex>
#include <set>
#include <typeinfo>

#if defined(__GNUC__) || defined(__clang__)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace tulvex::platform {

std::string current_exception_kind()
{
#if defined(__GNUC__) || defined(__clang__)
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return "unknown exception";
    int status = 0;
    // The demangler's buffer comes from malloc, hence std::free. If demangling fails, the raw name
    // is returned, such as "St13runtime_error" for std::runtime_error.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type->name());
#else
    try {
        throw;
    } catch (const std::exception& e) {
        return typeid(e).name();
    } catch (...) {
        return "unknown exception";
    }
#endif
}

std::string current_exception_message()
{
    try {
        // With no exception being handled, this calls std::terminate, which the catch-all below
        // cannot stop.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

namespace {

std::mutex log_mutex;
QString log_path;

}  // namespace

QString escaped_exception_text()
{
    const std::string message = current_exception_message();
    return QString::fromStdString(message.empty() ? current_exception_kind()
                                                  : current_exception_kind() + ": " + message);
}

void set_exception_log(const QString& path)
{
    const std::lock_guard lock(log_mutex);
    log_path = path;
}

namespace {

void append_to_log(const std::string& text)
{
    // Held through the write, so lines from several threads do not mix.
    const std::lock_guard lock(log_mutex);
    if (log_path.isEmpty())
        return;
    QFile log(log_path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' +
                  QByteArray::fromStdString(text));
}

}  // namespace

void report_escaped_exception(const char* action)
{
    try {
        const std::string text = "Exception in action '" + std::string(action) +
                                 "': " + current_exception_kind() + ": " + current_exception_message() + "\n";
        // Standard error comes first, so the report appears there even if logging throws.
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        append_to_log(text);
    } catch (...) {
        // Reporting must never take the program down with it.
    }
}

void log_once(const char* what, const QString& text)
{
    static std::mutex told_mutex;
    static std::set<std::string> told;
    {
        // Released before append_to_log takes its own mutex. The key is spent even if that write
        // then fails.
        const std::lock_guard lock(told_mutex);
        if (!told.insert(what).second)
            return;
    }
    try {
        append_to_log(text.toStdString() + "\n");
    } catch (...) {
    }
}

}  // namespace tulvex::platform
