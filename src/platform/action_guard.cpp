#include "platform/action_guard.h"

#include <cstdio>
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
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

void report_escaped_exception(const char* action)
{
    try {
        const std::string text = "Exception in action '" + std::string(action) +
                                 "': " + current_exception_kind() + ": " + current_exception_message() + "\n";
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    } catch (...) {
        // Reporting must never take the program down with it.
    }
}

}  // namespace tulvex::platform
