/*
 * Adds the hiding requests to the caller's startup data and creation flags, keeping flags already
 * set.
 */
#include "platform/win32/hidden_child.h"

namespace tulvex::platform::win32 {

void request_hidden_window(STARTUPINFOW& startup, DWORD& creation_flags)
{
    creation_flags |= kCreateNoWindow;
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
}

}  // namespace tulvex::platform::win32
