#pragma once

#include <QPointer>
#include <QString>

#include "gui/main_window.h"

namespace tulvex::platform {
class TextVar;
}

namespace tulvex {

// What the main window is busy with. The action buttons and the status line follow from it here
// and nowhere else: a scan that ends during a generation cannot turn generate back on, and a task
// that has ended always leaves its outcome on the status line, never a progress text.
class WindowActivity {
public:
    enum class Task { Generating, Scanning };

    explicit WindowActivity(platform::TextVar& status) : status_(status) {}

    void attach(gui::MainWindow* window);
    bool busy(Task task) const { return task == Task::Generating ? generating_ : scanning_; }

    void begin(Task task, const QString& status);
    // A step of a running task; dropped once the task has ended.
    void progress(Task task, const QString& status);
    void end(Task task, const QString& outcome);

    static gui::ActionButtons buttons(bool generating, bool scanning);

private:
    void set(Task task, bool running);

    platform::TextVar& status_;
    QPointer<gui::MainWindow> window_;
    bool generating_ = false;
    bool scanning_ = false;
};

}  // namespace tulvex
