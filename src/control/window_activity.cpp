#include "control/window_activity.h"

#include "platform/variables.h"

namespace tulvex {

void WindowActivity::attach(gui::MainWindow* window)
{
    window_ = window;
    if (window_)
        window_->show_action_buttons(buttons(generating_, scanning_));
}

void WindowActivity::begin(Task task, const QString& status)
{
    set(task, true);
    status_.set(status);
}

void WindowActivity::progress(Task task, const QString& status)
{
    if (busy(task))
        status_.set(status);
}

void WindowActivity::end(Task task, const QString& outcome)
{
    set(task, false);
    status_.set(outcome);
}

void WindowActivity::set(Task task, bool running)
{
    (task == Task::Generating ? generating_ : scanning_) = running;
    if (window_)
        window_->show_action_buttons(buttons(generating_, scanning_));
}

gui::ActionButtons WindowActivity::buttons(bool generating, bool scanning)
{
    gui::ActionButtons look;
    // A declaration waits for a scan under way: the scan may be this customer's signature.
    look.generate_enabled = !generating && !scanning;
    look.generate_text = generating ? QStringLiteral("घोषणा-पत्र बनाया जा रहा है...")
                         : scanning ? QStringLiteral("स्कैन पूरा होने की प्रतीक्षा...")
                                    : QStringLiteral("घोषणा-पत्र जनरेट करें");
    // While scanning, the scan button cancels.
    look.scan_enabled = true;
    look.scan_text = scanning ? QStringLiteral("रद्द करें (Cancel)") : QStringLiteral("हस्ताक्षर स्कैन करें");
    // Clearing mid-generation would wipe the customer whose letter is being made.
    look.clear_enabled = !generating;
    return look;
}

}  // namespace tulvex
