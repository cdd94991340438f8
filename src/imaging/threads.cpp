/*
 * Caps a thread count to what the machine offers, and fans indexed calls out over plain threads
 * that are joined before returning.
 */
#include "imaging/threads.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tulvex::imaging {

int available_cores(int cap)
{
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
    return static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1U, static_cast<unsigned>(std::max(cap, 1))));
}

void run_together(int count, const std::function<void(int index)>& fn)
{
    if (count <= 0)
        return;
    std::vector<std::thread> others;
    others.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 1; i < count; ++i) others.emplace_back(fn, i);
    fn(0);
    for (std::thread& t : others) t.join();
}

}  // namespace tulvex::imaging
