#include "gui/main_activity.h"

#include "words/words.h"

namespace tulvex::gui {

ActionButtons buttons_for(std::uint8_t tasks)
{
    const auto busy = [tasks](MainTask task) { return (tasks & task_bit(task)) != 0; };
    const bool making = busy(MainTask::Generating) || busy(MainTask::ReadingSignature);
    const bool scanning = busy(MainTask::Scanning);
    ActionButtons look;
    // A declaration waits for a scan under way: the scan may be this customer's signature.
    look.generate_enabled = !making && !scanning;
    look.generate_text = making     ? words::generating_button()
                         : scanning ? words::waiting_for_scan_button()
                                    : words::generate();
    // While scanning, the scan button cancels: a screen reader says so as it reads, and that it
    // is the scan's.
    look.scan_enabled = true;
    look.scan_text = scanning ? words::cancel() : words::scan_signature();
    look.scan_description = scanning ? words::scan_signature() : QString();
    // Clearing mid-generation would wipe the customer whose letter is being made.
    look.clear_enabled = !making;
    return look;
}

}  // namespace tulvex::gui
