#pragma once

#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace tulvex::platform {

// Where the time of one piece of work goes: each step marked as it ends and timed from the mark
// before. Whoever wants to know (the benchmark) makes one and hands it down; code given none
// marks nothing. The marks of one piece of work must not overlap in time: it is not locked.
class StepTimes {
public:
    struct Step {
        const char* name;
        qint64 ns;
    };

    StepTimes() { restart(); }

    void restart()
    {
        steps_.clear();
        clock_.start();
        last_ = 0;
    }
    void mark(const char* name)
    {
        const qint64 now = clock_.nsecsElapsed();
        steps_.push_back({name, now - last_});
        last_ = now;
        if (on_mark)
            on_mark(name);
    }
    // Called at each mark, on the marking thread: a test acts at a given step through it.
    std::function<void(const char* name)> on_mark;
    const std::vector<Step>& steps() const { return steps_; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<Step> steps_;
};

inline void mark_step(StepTimes* times, const char* name)
{
    if (times != nullptr)
        times->mark(name);
}

}  // namespace tulvex::platform
