#pragma once

#include <QString>

#include <cstdint>

namespace tulvex::gui {

// What the main window can be busy with, the most important first: its status line shows the
// words of the most important task that runs.
enum class MainTask {
    Generating,        // a declaration is being made
    ReadingSignature,  // a click on generate waits for the signature's decoding
    Scanning,
    Printing,
};

constexpr std::uint8_t task_bit(MainTask task)
{
    return static_cast<std::uint8_t>(1U << static_cast<int>(task));
}

// How the action buttons stand for a set of running tasks (Activity::tasks()).
struct ActionButtons {
    bool generate_enabled = true;
    QString generate_text;
    bool scan_enabled = true;
    QString scan_text;
    // What a screen reader adds to the scan button's name (its text): the scan it cancels.
    QString scan_description;
    bool clear_enabled = true;

    bool operator==(const ActionButtons&) const = default;
};

ActionButtons buttons_for(std::uint8_t tasks);

}  // namespace tulvex::gui
