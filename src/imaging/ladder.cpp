/*
 * Finds the first of an ordered list of size and quality attempts whose JPEG keeps within a byte
 * limit. encode_under_limit builds the list with ladder_plan, holds back its last entry and passes
 * the rest to encode_first_fitting. There the workers draw attempts in order from a shared
 * counter, share resized pictures through SizeCache and keep the lowest index that fits, so the
 * choice is the one a single thread would make. If none fits, the held-back entry is encoded
 * without a limit.
 */
#include "imaging/ladder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "imaging/jpeg.h"
#include "imaging/resample.h"
#include "imaging/threads.h"

namespace tulvex::imaging {

namespace {

constexpr int kQualities[] = {88, 82, 76, 70, 64, 58, 52, 46, 40, 34, 28};
constexpr int kSmallQualities[] = {24, 20, 16, 12, 8, 5};
constexpr int kPasses = 16;
constexpr int kMinWidth = 520;
constexpr int kLowestWidth = 180;
constexpr int kTinyWidth = 160;
constexpr int kTinyQuality = 4;

// Resized pictures, made once per size by whichever thread needs one first.
class SizeCache {
public:
    explicit SizeCache(const Image& full) : full_(full) {}

    std::shared_ptr<const Image> get(int width, int height)
    {
        std::shared_ptr<Slot> slot;
        {
            // The lock covers only the lookup. The resize runs under the slot's once_flag, so
            // different sizes are made in parallel and a second thread wanting the same size waits
            // for the first.
            std::lock_guard lock(mutex_);
            auto& entry = slots_[{width, height}];
            if (!entry)
                entry = std::make_shared<Slot>();
            slot = entry;
        }
        std::call_once(slot->once, [&] {
            // At full size the pointer refers to the caller's picture and its deleter does
            // nothing, so that picture must outlive the cache.
            slot->image = width == full_.width && height == full_.height
                              ? std::shared_ptr<const Image>(&full_, [](const Image*) {})
                              : std::make_shared<const Image>(resize_lanczos(full_, width, height));
        });
        return slot->image;
    }

private:
    struct Slot {
        std::once_flag once;
        std::shared_ptr<const Image> image;
    };
    const Image& full_;
    std::mutex mutex_;
    std::map<std::pair<int, int>, std::shared_ptr<Slot>> slots_;
};

}  // namespace

// Lists the attempts from best to worst, quality falling before size. For 1000 x 1400 the first
// stage makes nine passes, the last at scale 0.513: 513 is raised to 520 while the height stays
// 718.
std::vector<Attempt> ladder_plan(int w, int h)
{
    std::vector<Attempt> plan;
    double scale = 1.0;
    for (int pass = 0; pass < kPasses; ++pass) {
        int width = w;
        int height = h;
        if (scale < 1.0) {
            width = std::max(static_cast<int>(w * scale), kMinWidth);
            // The height is not raised with the width: that pass is slightly squeezed.
            height = std::max(static_cast<int>(h * scale), 1);
        }
        for (int q : kQualities) plan.push_back({1, width, height, q});
        // Tests the width before it was raised, so the minimum width is tried once. A picture 2000
        // wide runs out of passes first, at 572.
        if (static_cast<int>(w * scale) <= kMinWidth)
            break;
        scale *= 0.92;
    }
    // The widths are 520, 447, 384, 330, 283, 243 and 208; the next, 178, is below the lowest.
    for (int width = kMinWidth; width >= kLowestWidth; width = static_cast<int>(width * 0.86)) {
        const int height = std::max(static_cast<int>(h * (static_cast<double>(width) / w)), 1);
        for (int q : kSmallQualities) plan.push_back({2, width, height, q});
    }
    // Has to stay the last entry, as encode_under_limit takes it from the back.
    plan.push_back({3, kTinyWidth, std::max(static_cast<int>(h * (static_cast<double>(kTinyWidth) / w)), 1),
                    kTinyQuality});
    return plan;
}

LadderResult encode_first_fitting(const Image& image, const std::vector<Attempt>& plan, std::int64_t limit,
                                  int threads, const LadderEncoder& custom_encoder)
{
    const LadderEncoder encode =
        custom_encoder ? custom_encoder : [](const Image& picture, int quality, std::int64_t max_bytes) {
            return encode_jpeg_within(picture, {quality, true, true}, max_bytes);
        };
    SizeCache cache(image);

    std::atomic<std::size_t> next{0};
    // The maximum means that nothing fits yet; the value only goes down.
    std::atomic<std::size_t> best{std::numeric_limits<std::size_t>::max()};
    std::atomic<int> encodings{0};
    std::mutex result_mutex;
    QByteArray best_bytes;
    std::exception_ptr failure;

    auto work = [&](int) {
        try {
            for (;;) {
                const std::size_t i = next.fetch_add(1);
                // Nothing at or past an attempt already known to fit can be the answer.
                if (i >= plan.size() || i >= best.load())
                    return;
                const Attempt& a = plan[i];
                const auto picture = cache.get(a.width, a.height);
                std::optional<QByteArray> bytes = encode(*picture, a.quality, limit);
                encodings.fetch_add(1);
                // The size is checked again because a custom encoder may not heed the limit.
                if (!bytes || bytes->size() > limit)
                    continue;
                std::lock_guard lock(result_mutex);
                // Attempts can finish out of order: if 5 fits first and 4 fits later, 4 replaces
                // it; the other way round, 5 is dropped.
                if (i < best.load()) {
                    best.store(i);
                    best_bytes = std::move(*bytes);
                }
            }
        } catch (...) {
            std::lock_guard lock(result_mutex);
            if (!failure)
                failure = std::current_exception();
            // No index is below 0, so no new attempt starts and no later result is stored;
            // encodings already running still finish.
            best.store(0);  // stop the others
        }
    };

    // The results are read below without the lock, so all workers must have ended when this
    // returns.
    run_together(std::max(threads, 1), work);
    if (failure)
        std::rethrow_exception(failure);

    LadderResult result;
    result.attempts = encodings.load();
    if (best.load() < plan.size()) {
        result.chosen = plan[best.load()];
        result.jpeg = std::move(best_bytes);
        result.fits = true;
    }
    return result;
}

LadderResult encode_under_limit(const Image& image, std::int64_t limit, int threads,
                                const LadderEncoder& custom_encoder)
{
    const LadderEncoder encode =
        custom_encoder ? custom_encoder : [](const Image& picture, int quality, std::int64_t max_bytes) {
            return encode_jpeg_within(picture, {quality, true, true}, max_bytes);
        };
    // Drops alpha, which the JPEG encoder refuses, and gives grey three channels.
    const Image rgb = to_rgb(image);
    std::vector<Attempt> plan = ladder_plan(rgb.width, rgb.height);
    const Attempt tiny = plan.back();
    plan.pop_back();
    LadderResult result = encode_first_fitting(rgb, plan, limit, threads, encode);
    if (result.fits)
        return result;
    // The last resort is made whatever its size.
    result.chosen = tiny;
    result.jpeg = encode(tiny.width == rgb.width && tiny.height == rgb.height
                             ? rgb
                             : resize_lanczos(rgb, tiny.width, tiny.height),
                         tiny.quality, std::numeric_limits<std::int64_t>::max())
                      .value_or(QByteArray());
    result.attempts += 1;
    // May be false with jpeg filled, so callers have to look at fits before relying on the size.
    result.fits = result.jpeg.size() <= limit;
    return result;
}

}  // namespace tulvex::imaging
