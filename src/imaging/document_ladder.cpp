// The document's size ladder: the sizes and qualities a page is tried at, best first, and the search
// that finds the first of them to fit under a limit in a few encodings.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/document.h"
#include "imaging/resample.h"

namespace tulvex::imaging {

std::vector<Attempt> document_plan(int width, int height)
{
    constexpr int kHigher[] = {82, 72, 62, 52};
    constexpr int kLower[] = {45, 38};
    const int shorter = std::min(width, height);
    const double floor = std::min(shorter, kLegibleShortSide);
    std::vector<QSize> sizes;
    for (double scale = 1.0;; scale *= 0.92) {
        if (shorter * scale < floor) {
            scale = floor / shorter;
            sizes.emplace_back(std::max(1, static_cast<int>(std::lround(width * scale))),
                               std::max(1, static_cast<int>(std::lround(height * scale))));
            break;
        }
        sizes.emplace_back(std::max(1, static_cast<int>(std::lround(width * scale))),
                           std::max(1, static_cast<int>(std::lround(height * scale))));
        if (shorter * scale <= floor)
            break;
    }
    std::vector<Attempt> plan;
    for (const QSize& s : sizes)
        for (const int q : kHigher) plan.push_back({1, s.width(), s.height(), q});
    for (const QSize& s : sizes)
        for (const int q : kLower) plan.push_back({2, s.width(), s.height(), q});
    return plan;
}

std::optional<LadderResult> encode_document(const Image& page, std::int64_t limit, int threads)
{
    // The plan's runs of one phase and size, best quality first. A size's file only shrinks as its
    // quality falls, so the plan's first fit is the first size of a phase whose lowest quality fits,
    // at the best of its qualities that fits: two searches of a few encodings each instead of one
    // through every attempt before it.
    const std::vector<Attempt> plan = document_plan(page.width, page.height);
    std::vector<std::vector<Attempt>> runs;
    for (const Attempt& a : plan) {
        if (runs.empty() || runs.back().front().phase != a.phase || runs.back().front().width != a.width ||
            runs.back().front().height != a.height)
            runs.emplace_back();
        runs.back().push_back(a);
    }
    int attempts = 0;
    for (std::size_t first = 0; first < runs.size();) {
        std::size_t end = first;
        while (end < runs.size() && runs[end].front().phase == runs[first].front().phase) ++end;
        std::vector<Attempt> lowest;
        for (std::size_t r = first; r < end; ++r) lowest.push_back(runs[r].back());
        LadderResult found = encode_first_fitting(page, lowest, limit, threads);
        attempts += found.attempts;
        if (found.fits) {
            const std::vector<Attempt>& run =
                runs[first + static_cast<std::size_t>(std::find_if(lowest.begin(), lowest.end(),
                                                                   [&](const Attempt& a) {
                                                                       return a.width == found.chosen.width &&
                                                                              a.height == found.chosen.height;
                                                                   }) -
                                                      lowest.begin())];
            const std::vector<Attempt> better(run.begin(), run.end() - 1);
            if (!better.empty()) {
                const Image sized = found.chosen.width == page.width && found.chosen.height == page.height
                                        ? page
                                        : resize_lanczos(page, found.chosen.width, found.chosen.height);
                LadderResult best = encode_first_fitting(sized, better, limit, threads);
                attempts += best.attempts;
                if (best.fits)
                    found = std::move(best);
            }
            found.attempts = attempts;
            return found;
        }
        first = end;
    }
    return std::nullopt;
}

}  // namespace tulvex::imaging
