#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <future>

namespace tulvex::imaging {

// The cores this machine offers, at least 1 and at most `cap`.
int available_cores(int cap);

// How many of the size ladder's encodings run at once: each holds a copy of the picture's rows,
// so more would only raise the peak on a machine with many cores, for no answer sooner.
inline int ladder_threads()
{
    return available_cores(4);
}

// Runs fn(0) … fn(count - 1) at the same time: fn(0) on the calling thread, the others on threads
// of their own, and returns when all have. The imaging loops are short and CPU-bound; they take
// plain threads so they never wait behind the application's background work for a pool slot.
// `fn` must not throw.
void run_together(int count, const std::function<void(int index)>& fn);

// Runs fn(first_row, end_row) over [0, rows), split over up to eight cores when `work` (the loop's
// operations, roughly) is worth it. Each row's arithmetic must be the same whichever thread does
// it, so the result does not depend on the split.
template <typename Fn>
void for_row_ranges(int rows, std::size_t work, Fn fn)
{
    constexpr std::size_t kWorkPerThread = 1 << 20;
    const auto cores = static_cast<std::size_t>(available_cores(8));
    const int threads = static_cast<int>(std::min<std::size_t>(
        {cores, work / kWorkPerThread + 1, static_cast<std::size_t>(std::max(rows, 1))}));
    if (threads <= 1) {
        fn(0, rows);
        return;
    }
    const int chunk = (rows + threads - 1) / threads;
    run_together(threads, [&](int t) {
        const int begin = std::min(rows, t * chunk);
        fn(begin, std::min(rows, begin + chunk));
    });
}

// Starts fn() on a thread of its own while the caller goes on; get() on the answer waits for its
// result (or rethrows what it threw), and so does dropping the answer.
template <typename Fn>
auto start_beside(Fn fn)
{
    return std::async(std::launch::async, std::move(fn));
}

}  // namespace tulvex::imaging
