/*
 * Copies the registry values into Qt strings in the order they were read; other platforms get an
 * empty list.
 */
#include "platform/registry.h"

#ifdef Q_OS_WIN
#include "platform/win32/registry_values.h"
#endif

namespace tulvex::platform {

QStringList browser_app_paths()
{
    QStringList values;
#ifdef Q_OS_WIN
    for (const std::wstring& value : win32::browser_app_path_values())
        values << QString::fromStdWString(value);
#endif
    return values;
}

}  // namespace tulvex::platform
