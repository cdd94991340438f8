#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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

// Fixed-point weights of every output position along one axis.
struct Coefficients {
    int ksize = 0;
    std::vector<int> first;  // first input index per output position
    std::vector<int> count;  // number of inputs used
    std::vector<std::int32_t> weights;
};

Coefficients precompute(int in_size, int out_size)
{
    const double scale = static_cast<double>(in_size) / out_size;
    const double filterscale = std::max(scale, 1.0);
    const double support = kSupport * filterscale;
    Coefficients c;
    c.ksize = static_cast<int>(std::ceil(support)) * 2 + 1;
    c.first.resize(out_size);
    c.count.resize(out_size);
    c.weights.assign(std::size_t(out_size) * c.ksize, 0);
    std::vector<double> k(c.ksize);
    const double ss = 1.0 / filterscale;
    for (int xx = 0; xx < out_size; ++xx) {
        const double center = (xx + 0.5) * scale;
        // Truncation toward zero after adding 0.5 is the rounding the reference uses.
        const int xmin = std::max(static_cast<int>(center - support + 0.5), 0);
        const int xmax = std::min(static_cast<int>(center + support + 0.5), in_size) - xmin;
        double total = 0.0;
        for (int x = 0; x < xmax; ++x) {
            k[x] = lanczos((x + xmin - center + 0.5) * ss);
            total += k[x];
        }
        std::int32_t* w = &c.weights[std::size_t(xx) * c.ksize];
        for (int x = 0; x < xmax; ++x) {
            const double v = total != 0.0 ? k[x] / total : k[x];
            w[x] = static_cast<std::int32_t>(v < 0 ? -0.5 + v * (1 << kPrecisionBits)
                                                   : 0.5 + v * (1 << kPrecisionBits));
        }
        c.first[xx] = xmin;
        c.count[xx] = xmax;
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

template <int C>
void horizontal(const Image& in, int row_offset, const Coefficients& c, Image& out)
{
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* src = in.row(y + row_offset);
        std::uint8_t* dst = out.row(y);
        for (int xx = 0; xx < out.width; ++xx) {
            const std::int32_t* w = &c.weights[std::size_t(xx) * c.ksize];
            const std::uint8_t* s = src + std::size_t(c.first[xx]) * C;
            std::int32_t acc[C];
            for (int ch = 0; ch < C; ++ch)
                acc[ch] = 1 << (kPrecisionBits - 1);
            for (int x = 0; x < c.count[xx]; ++x) {
                for (int ch = 0; ch < C; ++ch)
                    acc[ch] += s[x * C + ch] * w[x];
            }
            for (int ch = 0; ch < C; ++ch)
                dst[xx * C + ch] = clip8(acc[ch]);
        }
    }
}

// Row-wise accumulation keeps the inner loop over contiguous bytes, which vectorises.
void vertical(const Image& in, const Coefficients& c, int row_shift, Image& out)
{
    const std::size_t n = out.stride();
    std::vector<std::int32_t> acc(n);
    for (int yy = 0; yy < out.height; ++yy) {
        std::fill(acc.begin(), acc.end(), 1 << (kPrecisionBits - 1));
        const std::int32_t* w = &c.weights[std::size_t(yy) * c.ksize];
        const int first = c.first[yy] - row_shift;
        for (int y = 0; y < c.count[yy]; ++y) {
            const std::uint8_t* src = in.row(first + y);
            const std::int32_t k = w[y];
            for (std::size_t i = 0; i < n; ++i)
                acc[i] += src[i] * k;
        }
        std::uint8_t* dst = out.row(yy);
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = clip8(acc[i]);
    }
}

}  // namespace

Image resize_lanczos(const Image& image, int width, int height)
{
    if (image.empty() || width <= 0 || height <= 0)
        return {};
    const bool need_horizontal = width != image.width;
    const bool need_vertical = height != image.height;
    if (!need_horizontal && !need_vertical)
        return image;

    const Coefficients horiz = precompute(image.width, width);
    const Coefficients vert = precompute(image.height, height);

    // Only the rows the vertical pass reads go through the horizontal pass.
    const int first_row = vert.first.front();
    const int last_row = vert.first.back() + vert.count.back();

    const Image* source = &image;
    Image temp;
    int row_shift = 0;
    if (need_horizontal) {
        temp = Image(width, need_vertical ? last_row - first_row : image.height, image.channels);
        const int offset = need_vertical ? first_row : 0;
        switch (image.channels) {
        case 1: horizontal<1>(image, offset, horiz, temp); break;
        case 3: horizontal<3>(image, offset, horiz, temp); break;
        default: horizontal<4>(image, offset, horiz, temp); break;
        }
        if (!need_vertical)
            return temp;
        source = &temp;
        row_shift = first_row;
    }
    Image out(width, height, image.channels);
    vertical(*source, vert, row_shift, out);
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
        y = round_aspect(x / aspect, [&](int n) {
            return n == 0 ? 0.0 : std::abs(aspect - static_cast<double>(x) / n);
        });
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
