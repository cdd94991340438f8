#include "app/first_copy.h"

#include <QString>

#include "platform/dialogs.h"
#include "platform/single_copy.h"
#include "words/words.h"

namespace tulvex {

bool may_open_window(platform::SingleCopy& copy, platform::Dialogs& dialogs)
{
    if (copy.claim())
        return true;
    dialogs.show_info(nullptr, words::already_running_title(), words::already_running());
    // After the box, so the running copy's window ends up in front of everything.
    copy.ask_first_copy_forward();
    return false;
}

}  // namespace tulvex
