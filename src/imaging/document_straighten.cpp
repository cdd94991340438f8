// Setting the page straight: the quarter turn that makes its print upright and the small turn that
// levels its lines, both read from the ink of the survey, and the one pass over the page that makes
// the two turns.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "imaging/document.h"
#include "imaging/document_parts.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"

namespace tulvex::imaging {

using namespace document_parts;

namespace {

// Grey below this, on paper lifted to white, is ink for the survey.
constexpr int kSurveyInk = 150;

// The ink of a small grey page: 1 where ink, after the paper is lifted to white.
std::vector<std::uint8_t> ink_of(const Image& grey)
{
    const Image lifted = lift_paper_to_white(grey, estimate_paper(grey));
    std::vector<std::uint8_t> ink(lifted.pixels.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = lifted.pixels[i] < kSurveyInk ? 1 : 0;
    return ink;
}

// Runs of ink longer than `longest` along the rows and the columns cleared: the rules of a table and
// a page's edge say nothing about which way the print runs.
void clear_long_runs(std::vector<std::uint8_t>& ink, int width, int height, int longest)
{
    const std::vector<std::uint8_t> source = ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (!source[at(x, y, width)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && source[at(end, y, width)]) ++end;
            if (end - x > longest)
                for (int k = x; k < end; ++k) ink[at(k, y, width)] = 0;
            x = end;
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height;) {
            if (!source[at(x, y, width)]) {
                ++y;
                continue;
            }
            int end = y;
            while (end < height && source[at(x, end, width)]) ++end;
            if (end - y > longest)
                for (int k = y; k < end; ++k) ink[at(x, k, width)] = 0;
            y = end;
        }
    }
}

// How strongly a profile rises and falls at the scale of lines of print: its departures from its
// own moving mean, against that mean.
double line_structure(const std::vector<double>& profile)
{
    const int n = static_cast<int>(profile.size());
    if (n < 8)
        return 0;
    const int half = std::max(4, n / 20);
    std::vector<double> prefix(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        prefix[static_cast<std::size_t>(i) + 1] =
            prefix[static_cast<std::size_t>(i)] + profile[static_cast<std::size_t>(i)];
    double departure = 0;
    double level = 0;
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - half);
        const int hi = std::min(n, i + half + 1);
        const double mean =
            (prefix[static_cast<std::size_t>(hi)] - prefix[static_cast<std::size_t>(lo)]) / (hi - lo);
        const double d = profile[static_cast<std::size_t>(i)] - mean;
        departure += d * d;
        level += mean * mean;
    }
    return level > 0 ? departure / level : 0;
}

// Of the lines of print along the rows, how many have their heaviest row in their upper half, less
// how many have it in the lower half.
int heavy_tops(const std::vector<std::uint8_t>& ink, int width, int height)
{
    std::vector<double> rows(static_cast<std::size_t>(height), 0.0);
    double total = 0;
    int inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)] += ink[at(x, y, width)];
        total += rows[static_cast<std::size_t>(y)];
        if (rows[static_cast<std::size_t>(y)] > 0)
            ++inked;
    }
    if (inked == 0)
        return 0;
    const double floor = 0.15 * total / inked;
    int score = 0;
    for (int y = 0; y < height;) {
        if (rows[static_cast<std::size_t>(y)] <= floor) {
            ++y;
            continue;
        }
        int end = y;
        int heaviest = y;
        while (end < height && rows[static_cast<std::size_t>(end)] > floor) {
            if (rows[static_cast<std::size_t>(end)] > rows[static_cast<std::size_t>(heaviest)])
                heaviest = end;
            ++end;
        }
        if (end - y >= 4) {
            const double place = (heaviest - y + 0.5) / (end - y);
            score += place < 0.45 ? 1 : place > 0.55 ? -1 : 0;
        }
        y = end;
    }
    return score;
}

// The ink turned a quarter clockwise.
std::vector<std::uint8_t> turned_clockwise(const std::vector<std::uint8_t>& ink, int width, int height)
{
    // The turned picture is height wide: its row y is the column y read bottom up.
    std::vector<std::uint8_t> out(ink.size());
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x) out[at(x, y, height)] = ink[at(y, height - 1 - x, width)];
    return out;
}

// The sum of squares of the ink's row histogram when sheared by `slope` (rows move by slope * x).
double sheared_sharpness(const std::vector<std::pair<int, int>>& points, int height, int width, double slope)
{
    const int margin = static_cast<int>(std::ceil(std::abs(slope) * width)) + 1;
    std::vector<int> bins(static_cast<std::size_t>(height + 2 * margin), 0);
    for (const auto& [x, y] : points) {
        const int bin = static_cast<int>(std::lround(y - slope * x)) + margin;
        if (bin >= 0 && bin < static_cast<int>(bins.size()))
            ++bins[static_cast<std::size_t>(bin)];
    }
    double sum = 0;
    for (const int b : bins) sum += static_cast<double>(b) * b;
    return sum;
}

}  // namespace

namespace document_parts {

Image turned_and_levelled(const Image& image, int turns, double degrees)
{
    const bool across = turns % 2 != 0;
    Image out(across ? image.height : image.width, across ? image.width : image.height, image.channels);
    const double angle = degrees * std::numbers::pi / 180.0;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // Where an output pixel's centre, from the output's centre, was in the source: the turn by
    // `degrees` undone, then the quarter turns.
    const auto source = [&](double ox, double oy, double* sx, double* sy) {
        const double tx = ox * cosine + oy * sine;
        const double ty = -ox * sine + oy * cosine;
        const double u = turns == 1 ? ty : turns == 3 ? -ty : tx;
        const double v = turns == 1 ? -tx : turns == 3 ? tx : ty;
        *sx = u + image.width / 2.0 - 0.5;
        *sy = v + image.height / 2.0 - 0.5;
    };
    const int c = image.channels;
    const std::size_t stride = image.stride();
    for_row_ranges(out.height, out.stride() * as_size(out.height) * 4, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const double oy = y + 0.5 - out.height / 2.0;
            double sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
            source(0.5 - out.width / 2.0, oy, &sx0, &sy0);
            source(1.5 - out.width / 2.0, oy, &sx1, &sy1);
            const double dx = sx1 - sx0;
            const double dy = sy1 - sy0;
            std::uint8_t* q = out.row(y);
            for (int x = 0; x < out.width; ++x, q += c) {
                const double sx = sx0 + dx * x;
                const double sy = sy0 + dy * x;
                const double fx = std::floor(sx);
                const double fy = std::floor(sy);
                const int x0 = static_cast<int>(fx);
                const int y0 = static_cast<int>(fy);
                // Weights in 1/256, the four neighbours' summing to 65536.
                const int wx = static_cast<int>((sx - fx) * 256.0 + 0.5);
                const int wy = static_cast<int>((sy - fy) * 256.0 + 0.5);
                const int w00 = (256 - wx) * (256 - wy);
                const int w10 = wx * (256 - wy);
                const int w01 = (256 - wx) * wy;
                const int w11 = wx * wy;
                if (x0 >= 0 && y0 >= 0 && x0 + 1 < image.width && y0 + 1 < image.height) {
                    const std::uint8_t* a = image.row(y0) + as_size(x0) * as_size(c);
                    const std::uint8_t* b = a + stride;
                    for (int k = 0; k < c; ++k)
                        q[k] = static_cast<std::uint8_t>(
                            (a[k] * w00 + a[k + c] * w10 + b[k] * w01 + b[k + c] * w11 + 32768) >> 16);
                    continue;
                }
                const auto at_or_white = [&](int px, int py, int k) -> int {
                    if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                        return 255;
                    return image.row(py)[as_size(px) * as_size(c) + as_size(k)];
                };
                for (int k = 0; k < c; ++k)
                    q[k] = static_cast<std::uint8_t>(
                        (at_or_white(x0, y0, k) * w00 + at_or_white(x0 + 1, y0, k) * w10 +
                         at_or_white(x0, y0 + 1, k) * w01 + at_or_white(x0 + 1, y0 + 1, k) * w11 + 32768) >>
                        16);
            }
        }
    });
    return out;
}

}  // namespace document_parts

int upright_turns(const Image& grey)
{
    const int w = grey.width;
    const int h = grey.height;
    if (w < 16 || h < 16)
        return 0;
    std::vector<std::uint8_t> ink = ink_of(grey);
    clear_long_runs(ink, w, h, std::max(24, std::min(w, h) / 12));
    std::vector<double> rows(static_cast<std::size_t>(h), 0.0);
    std::vector<double> columns(static_cast<std::size_t>(w), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = ink[at(x, y, w)];
            rows[static_cast<std::size_t>(y)] += v;
            columns[static_cast<std::size_t>(x)] += v;
        }
    // Lines of print along the rows make the rows' profile rise and fall line by line; across
    // them, every column meets every line and its profile stays even.
    if (line_structure(columns) <= 1.5 * line_structure(rows))
        return 0;
    const std::vector<std::uint8_t> turned = turned_clockwise(ink, w, h);
    return heavy_tops(turned, h, w) >= 0 ? 1 : 3;
}

double skew_degrees(const Image& grey)
{
    const int w = grey.width;
    const int h = grey.height;
    if (w < 16 || h < 16)
        return 0;
    const std::vector<std::uint8_t> ink = ink_of(grey);
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink[at(x, y, w)])
                points.emplace_back(x, y);
    if (points.size() < 200)
        return 0;
    const auto sharpness = [&](double degrees) {
        return sheared_sharpness(points, h, w, std::tan(degrees * std::numbers::pi / 180.0));
    };
    double best = 0;
    double best_value = sharpness(0);
    const double level = best_value;
    for (double a = -kMaxSkew; a <= kMaxSkew + 1e-9; a += 0.2) {
        const double v = sharpness(a);
        if (v > best_value) {
            best_value = v;
            best = a;
        }
    }
    const double coarse = best;
    for (double a = coarse - 0.2; a <= coarse + 0.2 + 1e-9; a += 0.05) {
        const double v = sharpness(a);
        if (v > best_value) {
            best_value = v;
            best = a;
        }
    }
    // Lines sloping down to the right are levelled by turning the page back.
    return best_value > level * 1.05 ? -best : 0.0;
}

}  // namespace tulvex::imaging
