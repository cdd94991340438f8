#include "platform/win32/environment.h"

#include <windows.h>

namespace tulvex::platform::win32 {

std::wstring expand_environment(const std::wstring& text)
{
    std::wstring buffer(text.size() + 1, L'\0');
    // The answer is the size needed, terminator included; the variables can grow in between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD needed =
            ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0)
            return text;
        if (needed <= buffer.size()) {
            buffer.resize(needed - 1);
            return buffer;
        }
        buffer.assign(needed, L'\0');
    }
    return text;
}

}  // namespace tulvex::platform::win32
