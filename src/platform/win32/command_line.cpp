/*
 * Copies the system's split of the command line into owned strings, giving an empty list when
 * splitting fails.
 */
#include "platform/win32/command_line.h"

#include <windows.h>

#include <shellapi.h>

namespace tulvex::platform::win32 {

std::vector<std::wstring> command_line_arguments()
{
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    if (split == nullptr)
        return arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.emplace_back(split[i]);
    // One block holds the array and its strings, so it is freed once, after copying.
    LocalFree(split);
    return arguments;
}

}  // namespace tulvex::platform::win32
