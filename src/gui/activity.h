#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

namespace tulvex::gui {

// What a window is busy with, and its status line: the one object its buttons, texts, focus and
// status line follow from, told of every change through `changed`. A window names its own tasks
// (an enum of at most 8, the first the most important); several may run at once. A task's words
// are shown unless a more important task runs; words told without a task show only while none
// runs, so a file chosen during a generation never covers the generation's progress. A task that
// ends shows its outcome, and words for it that come later are dropped.
class Activity final : public QObject {
    Q_OBJECT
public:
    explicit Activity(QString status = {}, QObject* parent = nullptr);

    bool busy(int task) const { return (running_ & bit(task)) != 0; }
    bool idle() const { return running_ == 0; }
    std::uint8_t tasks() const { return running_; }
    QString status() const { return status_; }

    void begin(int task, const QString& status);
    // A step of a running task; dropped once it has ended.
    void progress(int task, const QString& status);
    void end(int task, const QString& outcome);
    // Words of no task: "settings saved", "form cleared".
    void tell(const QString& status);

    template <class Task>
    bool busy(Task task) const
    {
        return busy(static_cast<int>(task));
    }
    template <class Task>
    void begin(Task task, const QString& status)
    {
        begin(static_cast<int>(task), status);
    }
    template <class Task>
    void progress(Task task, const QString& status)
    {
        progress(static_cast<int>(task), status);
    }
    template <class Task>
    void end(Task task, const QString& outcome)
    {
        end(static_cast<int>(task), outcome);
    }

signals:
    void changed();

private:
    static std::uint8_t bit(int task) { return static_cast<std::uint8_t>(1U << task); }
    // Whether a task more important than `task` runs.
    bool outranked(int task) const { return (running_ & (bit(task) - 1U)) != 0; }
    void show(const QString& status);

    std::uint8_t running_ = 0;
    QString status_;
};

}  // namespace tulvex::gui
