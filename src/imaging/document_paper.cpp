// Finding the paper on the table: the survey's small grey picture of the photo, the largest bright
// area and all it encloses, and the paper's shadowed rim taken off its mask.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "imaging/document.h"
#include "imaging/document_parts.h"

namespace tulvex::imaging {

using namespace document_parts;

namespace {

// The largest bright area is the paper only when it covers at least this share of the picture.
constexpr int kMinPaperPercent = 20;

// Otsu's threshold of a grey picture: the level that best splits its histogram in two.
int otsu_level(const Image& grey)
{
    std::array<double, 256> histogram{};
    for (const std::uint8_t v : grey.pixels) histogram[v] += 1.0;
    const double total = static_cast<double>(grey.pixels.size());
    double sum_all = 0;
    for (int v = 0; v < 256; ++v) sum_all += v * histogram[static_cast<std::size_t>(v)];
    // weight and sum cover the levels up to and including v, so both means of each split follow
    // from the totals without another pass over the histogram.
    double weight = 0;
    double sum = 0;
    double best = -1;
    // Stays 127 when all pixels share one level, as no split then has pixels on both sides.
    int level = 127;
    for (int v = 0; v < 256; ++v) {
        weight += histogram[static_cast<std::size_t>(v)];
        // One side of the split is empty here, and its mean would divide by zero.
        if (weight == 0 || weight == total)
            continue;
        sum += v * histogram[static_cast<std::size_t>(v)];
        const double mean_low = sum / weight;
        const double mean_high = (sum_all - sum) / (total - weight);
        const double between = weight * (total - weight) * (mean_low - mean_high) * (mean_low - mean_high);
        // Strictly greater keeps the lowest of equal splits: with only 50 and 200 present, every
        // level from 50 to 199 scores the same and 50 is returned.
        if (between > best) {
            best = between;
            level = v;
        }
    }
    return level;
}

// Marks with `label` every pixel connected (4-neighbours) to (x, y) whose flag is `from`.
std::size_t flood(std::vector<std::uint8_t>& flags, int width, int height, int x0, int y0, std::uint8_t from,
                  std::uint8_t label)
{
    // An explicit stack, so a large area cannot exhaust the call stack. `label` must differ from
    // `from`, or pixels would be pushed again without end.
    std::vector<std::size_t> stack{at(x0, y0, width)};
    flags[stack.back()] = label;
    std::size_t count = 0;
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        ++count;
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        const auto visit = [&](int nx, int ny) {
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                return;
            const std::size_t n = at(nx, ny, width);
            if (flags[n] == from) {
                // Marked when pushed, not when popped, so no pixel enters the stack twice and
                // count is the area's true size.
                flags[n] = label;
                stack.push_back(n);
            }
        };
        visit(x - 1, y);
        visit(x + 1, y);
        visit(x, y - 1);
        visit(x, y + 1);
    }
    return count;
}

}  // namespace

namespace document_parts {

Image survey_grey(const Image& image, int longest, int* factor)
{
    // Division rounded up: with longest 1000, a side of 4000 gives 4 and a side of 4001 gives 5. A
    // picture already small enough keeps factor 1.
    const int k = std::max(1, (std::max(image.width, image.height) + longest - 1) / longest);
    *factor = k;
    Image out(std::max(1, image.width / k), std::max(1, image.height / k), 1);
    const int c = image.channels;
    // One running sum for each block across, so the source is read row by row in memory order. 32
    // bits hold a block's sum for k up to 256.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width));
    for (int oy = 0; oy < out.height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = oy * k; y < (oy + 1) * k; ++y) {
            const std::uint8_t* row = image.row(y);
            for (int ox = 0; ox < out.width; ++ox) {
                std::uint32_t sum = 0;
                for (int x = ox * k; x < (ox + 1) * k; ++x) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(c);
                    // The colour weights add up to 256 and a grey byte is scaled by the same 256,
                    // so both kinds share one divisor and are rounded just once, at the end.
                    sum +=
                        c == 1 ? 256u * p[0] : static_cast<std::uint32_t>(p[0] * 77 + p[1] * 150 + p[2] * 29);
                }
                sums[static_cast<std::size_t>(ox)] += sum;
            }
        }
        const std::uint32_t count = static_cast<std::uint32_t>(k * k) * 256u;
        std::uint8_t* row = out.row(oy);
        for (int ox = 0; ox < out.width; ++ox)
            row[ox] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(ox)] + count / 2) / count);
    }
    return out;
}

// Works in two sweeps that give each paper pixel its distance in 4-neighbour steps to the nearest
// pixel off the paper, then clears the near ones. The cost does not grow with `by`.
void erode(std::vector<std::uint8_t>& mask, int width, int height, int by)
{
    std::vector<int> distance(mask.size(), 0);
    const int far = width + height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int& d = distance[at(x, y, width)];
            if (mask[at(x, y, width)] == 0 || x == 0 || y == 0) {
                // Beyond the picture counts as off the paper, so a paper pixel in the first row or
                // column is at distance 1.
                d = mask[at(x, y, width)] == 0 ? 0 : 1;
                continue;
            }
            d = std::min(far, std::min(distance[at(x - 1, y, width)], distance[at(x, y - 1, width)]) + 1);
        }
    // The first sweep knew only the ways from the left and above; this one runs backwards to add
    // those from the right and below, and needs the first one's results.
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x) {
            int& d = distance[at(x, y, width)];
            if (x + 1 < width)
                d = std::min(d, distance[at(x + 1, y, width)] + 1);
            else
                d = std::min(d, 1);
            if (y + 1 < height)
                d = std::min(d, distance[at(x, y + 1, width)] + 1);
            else
                d = std::min(d, 1);
        }
    // Across a tall band 7 pixels wide the distances are 1 2 3 4 3 2 1, so `by` 2 leaves the
    // middle three.
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (distance[i] <= by)
            mask[i] = 0;
}

}  // namespace document_parts

PaperArea find_paper(const Image& grey)
{
    PaperArea area;
    const int w = grey.width;
    const int h = grey.height;
    // The whole picture is the answer until paper is found, so the early returns below hand back a
    // full box and mask.
    area.box = Box{0, 0, w, h};
    area.mask.assign(grey.pixels.size(), 255);
    if (w < 8 || h < 8)
        return area;
    const int level = otsu_level(grey);
    // 1: brighter than the split; the largest such area becomes 2.
    std::vector<std::uint8_t> flags(grey.pixels.size());
    // Strictly above, because otsu_level counts its own level in the dark half.
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = grey.pixels[i] > level ? 1 : 0;
    std::size_t largest = 0;
    std::size_t largest_at = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] != 1)
            continue;
        // Relabelling to 3 keeps the scan from counting an area again from its other pixels.
        const std::size_t count = flood(flags, w, h, static_cast<int>(i % static_cast<std::size_t>(w)),
                                        static_cast<int>(i / static_cast<std::size_t>(w)), 1, 3);
        if (count > largest) {
            largest = count;
            largest_at = i;
        }
    }
    // Also returns when nothing was bright, so largest_at below is a real start. In a picture of
    // 400 by 300 the area needs 24000 pixels.
    if (largest * 100 < flags.size() * kMinPaperPercent)
        return area;
    flood(flags, w, h, static_cast<int>(largest_at % static_cast<std::size_t>(w)),
          static_cast<int>(largest_at / static_cast<std::size_t>(w)), 3, 2);
    // What lies around the paper is what can be reached from the picture's edge without crossing
    // it; the print on the paper, enclosed by it, is paper.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 2)
            flags[i] = 0;
    // Background reached from the four edges becomes 4. Zeros left over are enclosed by the paper
    // and count as paper below. Each edge pixel is tested first, as an earlier flood may have
    // taken it.
    for (int x = 0; x < w; ++x) {
        if (flags[at(x, 0, w)] == 0)
            flood(flags, w, h, x, 0, 0, 4);
        if (flags[at(x, h - 1, w)] == 0)
            flood(flags, w, h, x, h - 1, 0, 4);
    }
    for (int y = 0; y < h; ++y) {
        if (flags[at(0, y, w)] == 0)
            flood(flags, w, h, 0, y, 0, 4);
        if (flags[at(w - 1, y, w)] == 0)
            flood(flags, w, h, w - 1, y, 0, 4);
    }
    // Starts inside out so that the first paper pixel sets all four sides; right and bottom are
    // exclusive.
    Box box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool paper = flags[at(x, y, w)] != 4;
            area.mask[at(x, y, w)] = paper ? 255 : 0;
            if (paper) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // A border of a few pixels is the edge of a scan, not a table around a page.
    const int edge_x = std::max(2, w / 50);
    // In a picture 400 wide the allowance is 8 pixels a side: a margin of 8 is still a scan's
    // edge, 9 is a table. One wide margin is enough.
    const int edge_y = std::max(2, h / 50);
    area.found = box.left > edge_x || box.top > edge_y || w - box.right > edge_x || h - box.bottom > edge_y;
    if (!area.found) {
        // Undoes the mask written above; the box still spans the whole picture, so the two agree.
        std::fill(area.mask.begin(), area.mask.end(), 255);
        return area;
    }
    area.box = box;
    return area;
}

}  // namespace tulvex::imaging
