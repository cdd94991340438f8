#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "imaging/threads.h"

namespace tulvex::imaging {

namespace {

constexpr int kPrecisionBits = 32 - 8 - 2;
constexpr double kSupport = 3.0;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos(double x)
{
    if (-kSupport <= x && x < kSupport)
        return sinc(x) * sinc(x / kSupport);
    return 0.0;
}

// Fixed-point weights of every output position along one axis. Every window has the same length
// (ksize) and lies inside the input: where the filter reaches past an edge, the window is moved
// inwards and padded with zero weights, which add nothing to the sums. The horizontal pass walks
// only the weights that are set; the vertical pass skips zero rows.
struct Coefficients {
    int ksize = 0;
    std::vector<int> first;  // first input index of each window
    std::vector<int> lead;   // zero weights at the start of each window
    std::vector<int> count;  // weights that follow them, the rest being zero
    std::vector<std::int32_t> weights;
};

// `extent`: how much of the input the output spans, at most in_size; less where the input's last
// pixel is only partly picture (a JPEG decoded at a DCT scale rounds its size up).
Coefficients precompute(int in_size, int out_size, double extent)
{
    const double scale = extent / out_size;
    const double filterscale = std::max(scale, 1.0);
    const double support = kSupport * filterscale;
    Coefficients c;
    c.ksize = std::min(static_cast<int>(std::ceil(support)) * 2 + 1, in_size);
    c.first.resize(as_size(out_size));
    c.lead.resize(as_size(out_size));
    c.count.resize(as_size(out_size));
    c.weights.assign(as_size(out_size) * as_size(c.ksize), 0);
    std::vector<double> k(static_cast<std::size_t>(std::ceil(support)) * 2 + 1);
    const double ss = 1.0 / filterscale;
    for (int xx = 0; xx < out_size; ++xx) {
        const auto at = static_cast<std::size_t>(xx);
        const double center = (xx + 0.5) * scale;
        // Truncation toward zero after adding 0.5 is the rounding the reference uses.
        const int xmin = std::max(static_cast<int>(center - support + 0.5), 0);
        const int count = std::min(static_cast<int>(center + support + 0.5), in_size) - xmin;
        double total = 0.0;
        for (std::size_t x = 0; x < as_size(count); ++x) {
            k[x] = lanczos((static_cast<double>(x) + xmin - center + 0.5) * ss);
            total += k[x];
        }
        const int window = std::min(xmin, in_size - c.ksize);
        std::int32_t* w = &c.weights[at * as_size(c.ksize)] + (xmin - window);
        for (std::size_t x = 0; x < as_size(count); ++x) {
            const double v = total != 0.0 ? k[x] / total : k[x];
            w[x] = static_cast<std::int32_t>(v < 0 ? -0.5 + v * (1 << kPrecisionBits)
                                                   : 0.5 + v * (1 << kPrecisionBits));
        }
        c.first[at] = window;
        c.lead[at] = xmin - window;
        c.count[at] = count;
    }
    return c;
}

inline std::uint8_t clip8(std::int32_t v)
{
    if (v >= (1 << kPrecisionBits << 8))
        return 255;
    if (v <= 0)
        return 0;
    return static_cast<std::uint8_t>(v >> kPrecisionBits);
}

#if defined(__GNUC__) || defined(__clang__)
#define TULVEX_INLINE [[gnu::always_inline]] inline
#else
#define TULVEX_INLINE inline
#endif

template <int C>
TULVEX_INLINE void horizontal_rows(const Image& in, int row_offset, const Coefficients& c, Image& out,
                                   int y_begin, int y_end)
{
    for (int y = y_begin; y < y_end; ++y) {
        const std::uint8_t* src = in.row(y + row_offset);
        std::uint8_t* dst = out.row(y);
        for (int xx = 0; xx < out.width; ++xx) {
            const auto at = static_cast<std::size_t>(xx);
            const int lead = c.lead[at];
            const std::int32_t* w = &c.weights[at * as_size(c.ksize)] + lead;
            const std::uint8_t* s = src + static_cast<std::size_t>(c.first[at] + lead) * std::size_t{C};
            const int count = c.count[at];
            std::int32_t acc[std::size_t{C}];
            for (int ch = 0; ch < C; ++ch) acc[ch] = 1 << (kPrecisionBits - 1);
            for (int x = 0; x < count; ++x) {
                for (int ch = 0; ch < C; ++ch) acc[ch] += s[x * C + ch] * w[x];
            }
            for (int ch = 0; ch < C; ++ch) dst[xx * C + ch] = clip8(acc[ch]);
        }
    }
}

// Row-wise accumulation keeps the inner loop over contiguous bytes, which vectorises.
TULVEX_INLINE void vertical_rows(const Image& in, const Coefficients& c, int row_shift, Image& out,
                                 int y_begin, int y_end)
{
    const std::size_t n = out.stride();
    std::vector<std::int32_t> acc(n);
    for (int yy = y_begin; yy < y_end; ++yy) {
        std::fill(acc.begin(), acc.end(), 1 << (kPrecisionBits - 1));
        const auto at = static_cast<std::size_t>(yy);
        const std::int32_t* w = &c.weights[at * as_size(c.ksize)];
        const int first = c.first[at] - row_shift;
        for (int y = 0; y < c.ksize; ++y) {
            const std::uint8_t* src = in.row(first + y);
            const std::int32_t k = w[y];
            if (k == 0)
                continue;
            for (std::size_t i = 0; i < n; ++i) acc[i] += src[i] * k;
        }
        std::uint8_t* dst = out.row(yy);
        for (std::size_t i = 0; i < n; ++i) dst[i] = clip8(acc[i]);
    }
}

void horizontal_plain(const Image& in, int offset, const Coefficients& c, Image& out, int begin, int end)
{
    switch (in.channels) {
        case 1: horizontal_rows<1>(in, offset, c, out, begin, end); break;
        case 3: horizontal_rows<3>(in, offset, c, out, begin, end); break;
        default: horizontal_rows<4>(in, offset, c, out, begin, end); break;
    }
}

void vertical_plain(const Image& in, const Coefficients& c, int shift, Image& out, int begin, int end)
{
    vertical_rows(in, c, shift, out, begin, end);
}

// The same loops compiled for SSE4.1, whose 32-bit multiply lets the compiler vectorise them.
// Chosen at run time, so the program still runs on processors without it.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TULVEX_HAVE_SSE41_PATH 1
#include <immintrin.h>
// Three or four channels of one pixel are widened into one vector of 32-bit lanes and multiplied
// by the tap's weight at once; lane 4 of an RGB pixel (the next pixel's red) is computed and dropped.
// The sums are the scalar loop's sums, term for term.
template <int C>
[[gnu::target("sse4.1")]] void horizontal_vector_rows(const Image& in, int row_offset, const Coefficients& c,
                                                      Image& out, int y_begin, int y_end)
{
    const std::uint8_t* buffer_end = in.pixels.data() + in.pixels.size();
    const __m128i half = _mm_set1_epi32(1 << (kPrecisionBits - 1));
    for (int y = y_begin; y < y_end; ++y) {
        const std::uint8_t* src = in.row(y + row_offset);
        std::uint8_t* dst = out.row(y);
        for (int xx = 0; xx < out.width; ++xx) {
            const auto at = static_cast<std::size_t>(xx);
            const int lead = c.lead[at];
            const std::int32_t* w = &c.weights[at * as_size(c.ksize)] + lead;
            const std::uint8_t* s = src + static_cast<std::size_t>(c.first[at] + lead) * std::size_t{C};
            const int count = c.count[at];
            // A four-byte load of the last RGB pixel of the picture would read past the buffer.
            if (C == 3 && s + std::size_t(count) * 3 + 1 > buffer_end) {
                std::int32_t acc[3] = {1 << (kPrecisionBits - 1), 1 << (kPrecisionBits - 1),
                                       1 << (kPrecisionBits - 1)};
                for (int x = 0; x < count; ++x)
                    for (int ch = 0; ch < 3; ++ch) acc[ch] += s[x * 3 + ch] * w[x];
                for (int ch = 0; ch < 3; ++ch) dst[xx * 3 + ch] = clip8(acc[ch]);
                continue;
            }
            __m128i acc = half;
            for (int x = 0; x < count; ++x) {
                std::int32_t word;
                std::memcpy(&word, s + x * C, 4);
                const __m128i pixel = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(word));
                acc = _mm_add_epi32(acc, _mm_mullo_epi32(pixel, _mm_set1_epi32(w[x])));
            }
            alignas(16) std::int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
            for (int ch = 0; ch < C; ++ch) dst[xx * C + ch] = clip8(lanes[ch]);
        }
    }
}

[[gnu::target("sse4.1")]] void horizontal_sse41(const Image& in, int offset, const Coefficients& c,
                                                Image& out, int begin, int end)
{
    switch (in.channels) {
        case 1: horizontal_rows<1>(in, offset, c, out, begin, end); break;
        case 3: horizontal_vector_rows<3>(in, offset, c, out, begin, end); break;
        default: horizontal_vector_rows<4>(in, offset, c, out, begin, end); break;
    }
}

[[gnu::target("sse4.1")]] void vertical_sse41(const Image& in, const Coefficients& c, int shift, Image& out,
                                              int begin, int end)
{
    vertical_rows(in, c, shift, out, begin, end);
}

bool has_sse41()
{
    static const bool supported = __builtin_cpu_supports("sse4.1");
    return supported;
}
#endif

void horizontal(const Image& in, int offset, const Coefficients& c, Image& out, int begin, int end)
{
#ifdef TULVEX_HAVE_SSE41_PATH
    if (has_sse41())
        return horizontal_sse41(in, offset, c, out, begin, end);
#endif
    horizontal_plain(in, offset, c, out, begin, end);
}

void vertical(const Image& in, const Coefficients& c, int shift, Image& out, int begin, int end)
{
#ifdef TULVEX_HAVE_SSE41_PATH
    if (has_sse41())
        return vertical_sse41(in, c, shift, out, begin, end);
#endif
    vertical_plain(in, c, shift, out, begin, end);
}

}  // namespace

Image resize_lanczos(const Image& image, int width, int height)
{
    return resize_lanczos(image, width, height, image.width, image.height);
}

Image resize_lanczos(const Image& image, int width, int height, double extent_width, double extent_height)
{
    if (image.empty() || width <= 0 || height <= 0)
        return {};
    const bool need_horizontal = width != image.width || extent_width != image.width;
    const bool need_vertical = height != image.height || extent_height != image.height;
    if (!need_horizontal && !need_vertical)
        return image;

    const Coefficients horiz = precompute(image.width, width, extent_width);
    const Coefficients vert = precompute(image.height, height, extent_height);

    // Only the rows the vertical pass reads go through the horizontal pass.
    const int first_row = vert.first.front();
    const int last_row = vert.first.back() + vert.ksize;

    const Image* source = &image;
    Image temp;
    int row_shift = 0;
    if (need_horizontal) {
        temp = Image(width, need_vertical ? last_row - first_row : image.height, image.channels);
        const int offset = need_vertical ? first_row : 0;
        const std::size_t work = temp.stride() * as_size(temp.height) * as_size(horiz.ksize);
        for_row_ranges(temp.height, work,
                       [&](int begin, int end) { horizontal(image, offset, horiz, temp, begin, end); });
        if (!need_vertical)
            return temp;
        source = &temp;
        row_shift = first_row;
    }
    Image out(width, height, image.channels);
    const std::size_t work = out.stride() * as_size(out.height) * as_size(vert.ksize);
    for_row_ranges(out.height, work,
                   [&](int begin, int end) { vertical(*source, vert, row_shift, out, begin, end); });
    return out;
}

QSize fit_within(QSize size, QSize box)
{
    const int w = size.width();
    const int h = size.height();
    int x = box.width();
    int y = box.height();
    if (x >= w && y >= h)
        return size;
    const double aspect = static_cast<double>(w) / h;
    // Of the two whole numbers around the exact value, the one whose proportions come closer.
    auto round_aspect = [](double number, auto distance) {
        const int lo = static_cast<int>(std::floor(number));
        const int hi = static_cast<int>(std::ceil(number));
        return std::max(distance(hi) < distance(lo) ? hi : lo, 1);
    };
    if (static_cast<double>(x) / y >= aspect) {
        x = round_aspect(y * aspect, [&](int n) { return std::abs(aspect - static_cast<double>(n) / y); });
    } else {
        y = round_aspect(x / aspect,
                         [&](int n) { return n == 0 ? 0.0 : std::abs(aspect - static_cast<double>(x) / n); });
    }
    return {x, y};
}

Image fit_lanczos(const Image& image, QSize box)
{
    const QSize target = fit_within(QSize(image.width, image.height), box);
    if (target == QSize(image.width, image.height))
        return image;
    return resize_lanczos(image, target.width(), target.height());
}

}  // namespace tulvex::imaging
