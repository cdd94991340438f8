#include "app/first_copy.h"

#include <QString>

#include "platform/dialogs.h"
#include "platform/single_copy.h"

namespace tulvex {

bool may_open_window(platform::SingleCopy& copy, platform::Dialogs& dialogs)
{
    if (copy.claim())
        return true;
    dialogs.show_info(nullptr, QStringLiteral("Tulvex पहले से खुला है (Already running)"),
                      QStringLiteral("Tulvex का एक प्रोग्राम पहले से चल रहा है; उसी की विंडो सामने लाई जा रही है।\n"
                                     "एक ही फ़ोल्डर पर दो प्रोग्राम एक साथ नहीं चलाए जाते।"));
    // After the box, so the running copy's window ends up in front of everything.
    copy.ask_first_copy_forward();
    return false;
}

}  // namespace tulvex
