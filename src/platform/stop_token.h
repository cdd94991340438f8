#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace tulvex::platform {

// Asked by slow work, and by every outside program it runs, whether to give up. Copies share
// one flag; the application sets it when it closes.
class StopToken {
public:
    bool stop_requested() const { return flag_->load(); }
    void request_stop() const { flag_->store(true); }
    // For the process runner's `should_stop`.
    std::function<bool()> as_function() const
    {
        return [flag = flag_] { return flag->load(); };
    }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tulvex::platform
