// Making the page legible: its paper lifted to white, its print toned dark and neutral, and colour
// ink told apart from the print it touches, so the words beside a stamp still read in black and
// white; and whether the page so made carries colour at all.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/document.h"
#include "imaging/document_parts.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"

namespace tulvex::imaging {

using namespace document_parts;

namespace {

std::uint8_t level_of(double v)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
}

// The print's tone: paper white, ink near black, the edges of strokes between. Colour keeps the
// photo's own contrast against its paper, so a stamp is not made heavier than it was pressed.
constexpr double kBlack = 40;
constexpr double kWhite = 235;
// Chroma below the first is grey print, above the second colour; between, the two are blended.
constexpr int kGreyChroma = 28;
constexpr int kColourChroma = 56;

// Colour ink next to print (a stamp's ring over a name, a signature through a line) joins the
// print's strokes for any reader, eye or machine, that sees the page in black and white, and a page
// read so loses the words beside a stamp. So colour ink is lightened, its darkest channel raised to
// at least kInkFloor and its hue kept: stamp-pad ink (an ink whose usual grey on the page is at least
// kStampGrey, lighter than any pen's) wherever it is once any of it runs into print (lies within
// reach of it: a page's longer side / kInkReach), so the stamp stays one colour; other colour ink
// (a pen's, or colour print such as a heading that keeps clear of the black) only within that reach,
// with a feather half as long again, so a signature or a hand-written entry stays dark. Within that reach,
// colour ink markedly darker than the same ink elsewhere (below kOverPrint of its usual grey, fully from
// kOnPaper down) lies over print, the print showing through it: that becomes print. Colour in blocks
// kPictureBlock reaches square that are mostly coloured, wider than any stroke of ink, and in the blocks
// around them, is a picture (a photograph on an identity card) and is kept as it is.
constexpr int kPrintLevel = 128;
constexpr int kInkReach = 250;
constexpr int kInkFloor = 185;
constexpr int kStampGrey = 85;
constexpr double kOverPrint = 0.70;
constexpr double kOnPaper = 0.85;
constexpr int kHueBins = 36;
constexpr int kTouchingPixels = 16;  // and a 200th of the ink, for an ink to run into print
constexpr int kTouchingShare = 200;
constexpr int kPictureBlock = 4;
constexpr int kPictureShare = 3;  // of 4 pixels of a block coloured

// The hue of a colour (max - min = chroma > 0) as one of kHueBins equal sectors of the circle.
int hue_bin(const std::uint8_t* p, int high, int chroma)
{
    double h = 0;
    if (high == p[0])
        h = static_cast<double>(p[1] - p[2]) / chroma;
    else if (high == p[1])
        h = 2.0 + static_cast<double>(p[2] - p[0]) / chroma;
    else
        h = 4.0 + static_cast<double>(p[0] - p[1]) / chroma;
    const int bin = static_cast<int>(std::floor(h * kHueBins / 6.0));
    return ((bin % kHueBins) + kHueBins) % kHueBins;
}

// The city-block distance of every pixel to the nearest marked one, counted up to `cap` (at most
// 255), within the rows [top, bottom); the rest is left at `cap`.
std::vector<std::uint8_t> distance_to_marked(const std::vector<std::uint8_t>& marked, int width, int height,
                                             int top, int bottom, int cap)
{
    const auto limit = static_cast<std::uint8_t>(cap);
    std::vector<std::uint8_t> d(marked.size(), limit);
    top = std::max(0, top);
    bottom = std::min(height, bottom);
    if (top >= bottom)
        return d;
    // Along each row, then down and up the columns, a row at a time, which the compiler vectorises.
    for_row_ranges(bottom - top, as_size(width) * as_size(bottom - top) * 4, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y) {
            const std::uint8_t* mark = marked.data() + at(0, y, width);
            std::uint8_t* row = d.data() + at(0, y, width);
            int run = cap;
            for (int x = 0; x < width; ++x) {
                run = mark[x] ? 0 : std::min(cap, run + 1);
                row[x] = static_cast<std::uint8_t>(run);
            }
            run = cap;
            for (int x = width - 1; x >= 0; --x) {
                run = mark[x] ? 0 : std::min(cap, run + 1);
                row[x] = std::min(row[x], static_cast<std::uint8_t>(run));
            }
        }
    });
    const auto from = [&](std::uint8_t* row, const std::uint8_t* next) {
        for (int x = 0; x < width; ++x) {
            const int v = std::min(cap, next[x] + 1);
            row[x] = static_cast<std::uint8_t>(std::min<int>(row[x], v));
        }
    };
    for (int y = top + 1; y < bottom; ++y) from(d.data() + at(0, y, width), d.data() + at(0, y - 1, width));
    for (int y = bottom - 2; y >= top; --y) from(d.data() + at(0, y, width), d.data() + at(0, y + 1, width));
    return d;
}

// The median of a histogram, or -1 when it is empty.
int median_of(const std::array<std::uint32_t, 256>& histogram)
{
    std::uint64_t total = 0;
    for (const std::uint32_t n : histogram) total += n;
    if (total == 0)
        return -1;
    std::uint64_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (2 * seen >= total)
            return v;
    }
    return 255;
}

}  // namespace

Image make_legible(const Image& page)
{
    const Image lifted = lift_paper_to_white(page, estimate_paper(page));
    Image out(lifted.width, lifted.height, lifted.channels);
    std::array<std::uint8_t, 256> tone{};
    for (int v = 0; v < 256; ++v)
        tone[static_cast<std::size_t>(v)] = level_of((v - kBlack) * 255.0 / (kWhite - kBlack));
    const int w = lifted.width;
    const int h = lifted.height;
    const std::size_t n = as_size(w) * as_size(h);
    if (lifted.channels == 1) {
        for (std::size_t i = 0; i < n; ++i) out.pixels[i] = tone[lifted.pixels[i]];
        return out;
    }
    // Grey print is made and marked (1), colour is marked (2) and left for later.
    constexpr std::uint8_t kPrint = 1;
    constexpr std::uint8_t kColour = 2;
    std::vector<std::uint8_t> kind(n, 0);
    std::vector<int> colour_rows(as_size(h), 0);
    for_row_ranges(h, n * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint8_t* p = lifted.row(y);
            std::uint8_t* q = out.row(y);
            std::uint8_t* marks = kind.data() + at(0, y, w);
            int coloured = 0;
            for (int x = 0; x < w; ++x, p += 3, q += 3) {
                const int chroma = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                if (chroma > kGreyChroma) {
                    marks[x] = kColour;
                    ++coloured;
                    continue;
                }
                const std::uint8_t grey =
                    tone[static_cast<std::size_t>((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8)];
                q[0] = q[1] = q[2] = grey;
                marks[x] = grey < kPrintLevel ? kPrint : 0;
            }
            colour_rows[as_size(y)] = coloured;
        }
    });
    const auto first_row = std::find_if(colour_rows.begin(), colour_rows.end(), [](int c) { return c > 0; });
    if (first_row == colour_rows.end())
        return out;
    const int top = static_cast<int>(first_row - colour_rows.begin());
    const int bottom = h - static_cast<int>(std::find_if(colour_rows.rbegin(), colour_rows.rend(),
                                                         [](int c) { return c > 0; }) -
                                            colour_rows.rbegin());
    const int reach = std::max(2, std::max(w, h) / kInkReach);
    const int feather = std::max(1, reach / 2);

    // Pictures: blocks mostly coloured, and the blocks around them.
    const int block = kPictureBlock * reach;
    const int bw = (w + block - 1) / block;
    const int bh = (h + block - 1) / block;
    std::vector<std::uint8_t> picture(as_size(bw) * as_size(bh), 0);
    for_row_ranges(bh, n, [&](int first, int end) {
        for (int by = first; by < end; ++by) {
            if (by * block >= bottom || (by + 1) * block <= top)
                continue;
            for (int bx = 0; bx < bw; ++bx) {
                int coloured = 0;
                int all = 0;
                for (int y = by * block; y < std::min(h, (by + 1) * block); ++y)
                    for (int x = bx * block; x < std::min(w, (bx + 1) * block); ++x, ++all)
                        coloured += kind[at(x, y, w)] == kColour ? 1 : 0;
                picture[at(bx, by, bw)] = 4 * coloured >= kPictureShare * all ? 1 : 0;
            }
        }
    });
    std::vector<std::uint8_t> kept(picture.size(), 0);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
            if (picture[at(bx, by, bw)])
                for (int y = std::max(0, by - 1); y <= std::min(bh - 1, by + 1); ++y)
                    for (int x = std::max(0, bx - 1); x <= std::min(bw - 1, bx + 1); ++x)
                        kept[at(x, y, bw)] = 1;
    const auto in_picture = [&](int x, int y) { return kept[at(x / block, y / block, bw)] != 0; };

    std::vector<std::uint8_t> print(n, 0);
    for (int y = std::max(0, top - reach - feather); y < std::min(h, bottom + reach + feather); ++y)
        for (int x = 0; x < w; ++x) print[at(x, y, w)] = kind[at(x, y, w)] == kPrint ? 1 : 0;
    const std::vector<std::uint8_t> distance =
        distance_to_marked(print, w, h, top - reach - feather, bottom + reach + feather, reach + feather);

    // How dark each hue of ink usually is, and how much of it lies within reach of print; each taken
    // with its neighbours' so one ink split between two sectors is one.
    std::vector<std::array<std::uint32_t, 256>> greys(kHueBins);
    std::array<std::uint32_t, kHueBins> near_print_count{};
    for (int y = top; y < bottom; ++y) {
        if (colour_rows[as_size(y)] == 0)
            continue;
        const std::uint8_t* p = lifted.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            if (kind[at(x, y, w)] != kColour || in_picture(x, y))
                continue;
            const int high = std::max({p[0], p[1], p[2]});
            const int chroma = high - std::min({p[0], p[1], p[2]});
            if (chroma < kColourChroma)
                continue;
            const auto bin = static_cast<std::size_t>(hue_bin(p, high, chroma));
            ++greys[bin][static_cast<std::size_t>((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8)];
            if (distance[at(x, y, w)] <= reach)
                ++near_print_count[bin];
        }
    }
    std::array<int, kHueBins> usual{};
    std::array<bool, kHueBins> runs_into_print{};
    for (int b = 0; b < kHueBins; ++b) {
        std::array<std::uint32_t, 256> joined{};
        std::uint32_t near_print = 0;
        for (const int k : {b + kHueBins - 1, b, b + 1}) {
            const auto sector = static_cast<std::size_t>(k % kHueBins);
            for (std::size_t v = 0; v < 256; ++v) joined[v] += greys[sector][v];
            near_print += near_print_count[sector];
        }
        std::uint32_t all = 0;
        for (const std::uint32_t count : joined) all += count;
        usual[static_cast<std::size_t>(b)] = median_of(joined);
        runs_into_print[static_cast<std::size_t>(b)] =
            near_print >= std::max<std::uint32_t>(kTouchingPixels, all / kTouchingShare);
    }

    const double ceiling = 255 - kInkFloor;
    for_row_ranges(bottom - top, as_size(w) * as_size(bottom - top) * 8, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y) {
            if (colour_rows[as_size(y)] == 0)
                continue;
            const std::uint8_t* p = lifted.row(y);
            std::uint8_t* q = out.row(y);
            for (int x = 0; x < w; ++x, p += 3, q += 3) {
                if (kind[at(x, y, w)] != kColour)
                    continue;
                const int high = std::max({p[0], p[1], p[2]});
                const int chroma = high - std::min({p[0], p[1], p[2]});
                const int luma = (p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8;
                const double grey = tone[static_cast<std::size_t>(luma)];
                std::array<double, 3> ink{double(p[0]), double(p[1]), double(p[2])};
                if (!in_picture(x, y)) {
                    const int d = distance[at(x, y, w)];
                    const double near = d <= reach ? 1.0
                                        : d >= reach + feather
                                            ? 0.0
                                            : static_cast<double>(reach + feather - d) / feather;
                    const int usual_grey = usual[static_cast<std::size_t>(hue_bin(p, high, chroma))];
                    const bool stamp = usual_grey >= kStampGrey &&
                                       runs_into_print[static_cast<std::size_t>(hue_bin(p, high, chroma))];
                    const double lightened = stamp ? 1.0 : near;
                    const double over =
                        usual_grey <= 0
                            ? 0.0
                            : near * std::clamp((kOnPaper - static_cast<double>(luma) / usual_grey) /
                                                    (kOnPaper - kOverPrint),
                                                0.0, 1.0);
                    const double scale = std::min(1.0, ceiling / chroma);
                    for (std::size_t c = 0; c < 3; ++c) {
                        const double light = 255.0 - (high - p[c]) * scale;
                        const double beside = light + (grey - light) * over;
                        ink[c] += (beside - ink[c]) * lightened;
                    }
                }
                const double weight =
                    std::min(1.0, static_cast<double>(chroma - kGreyChroma) / (kColourChroma - kGreyChroma));
                for (std::size_t c = 0; c < 3; ++c) q[c] = level_of(grey + (ink[c] - grey) * weight);
            }
        }
    });
    return out;
}

bool carries_colour(const Image& page)
{
    if (page.channels < 3)
        return false;
    const std::size_t n = static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height);
    std::size_t coloured = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = page.pixels.data() + i * static_cast<std::size_t>(page.channels);
        if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) >= kColourChroma)
            ++coloured;
    }
    // A stamp or a signature covers far more than one pixel in two thousand; noise never reaches it.
    return coloured >= std::max<std::size_t>(64, n / 2000);
}

}  // namespace tulvex::imaging
