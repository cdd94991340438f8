#include "platform/arguments.h"

#ifdef Q_OS_WIN
#include "platform/win32/command_line.h"
#endif

namespace tulvex::platform {

QStringList program_arguments(int argc, char** argv)
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // The launcher hands its own argv on, so the process's command line is the program's.
    for (const std::wstring& argument : win32::command_line_arguments())
        arguments << QString::fromStdWString(argument);
    if (!arguments.isEmpty())
        return arguments;
#endif
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace tulvex::platform
