// Micro-benchmarks of the image stage's steps on synthetic pictures of the sizes a generation sees.

#include <benchmark/benchmark.h>

#include <random>

#include "imaging/image.h"
#include "imaging/jpeg.h"
#include "imaging/ladder.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "imaging/trim.h"

using namespace tulvex::imaging;

namespace {

// White RGB page with dark one-pixel-wide columns in bands 12 rows high, one band every 28 rows.
// At 800x1050 the bands start at rows 60 to 508 and span columns 50 to 749; everything below row
// 519 stays white.
Image page_like(int w, int h)
{
    Image image(w, h, 3);
    std::fill(image.pixels.begin(), image.pixels.end(), 255);
    // The fixed seed gives the same picture on every run, so timings stay comparable.
    std::mt19937 random(1);
    // Text-like strokes in the upper half.
    for (int y = 60; y < h / 2; y += 28)
        for (int x = 50; x < w - 50; ++x)
            if (random() % 3 == 0)
                for (int dy = 0; dy < 12; ++dy)
                    std::fill_n(image.row(y + dy) + x * 3, 3, static_cast<std::uint8_t>(random() % 90));
    return image;
}

// Fills the picture with 6x6 squares of random colour, red and green at 0 or 255, so sharp edges
// cover it and JPEG compresses it poorly.
Image blocks(int w, int h)
{
    Image image(w, h, 3);
    std::mt19937 random(2);
    for (int by = 0; by < h; by += 6)
        for (int bx = 0; bx < w; bx += 6) {
            const std::uint8_t c[3] = {static_cast<std::uint8_t>(random() % 2 * 255),
                                       static_cast<std::uint8_t>(random() % 2 * 255),
                                       static_cast<std::uint8_t>(random() % 256)};
            // Clips the squares at the border: 1039 rows leave a last row of squares only one
            // pixel high.
            for (int y = by; y < std::min(by + 6, h); ++y)
                for (int x = bx; x < std::min(bx + 6, w); ++x) std::copy(c, c + 3, image.row(y) + x * 3);
        }
    return image;
}

void BM_TrimAndShrinkCapture(benchmark::State& state)
{
    // Built before the timed loop, so drawing the page is not measured.
    const Image capture = page_like(800, 1050);
    for (auto _ : state) benchmark::DoNotOptimize(trim_and_shrink(capture));
}
BENCHMARK(BM_TrimAndShrinkCapture)->Unit(benchmark::kMillisecond);

void BM_EncodeProgressiveQ88(benchmark::State& state)
{
    const Image page = page_like(792, 1039);
    for (auto _ : state) benchmark::DoNotOptimize(encode_jpeg(page, {88, true, true}));
}
BENCHMARK(BM_EncodeProgressiveQ88)->Unit(benchmark::kMillisecond);

// The preview of a letter: the written JPEG decoded whole and fitted, against decode_fitted.
void BM_PreviewWholeDecode(benchmark::State& state)
{
    const QByteArray jpeg = encode_jpeg(page_like(792, 1039), {88, true, true});
    for (auto _ : state) benchmark::DoNotOptimize(fit_lanczos(decode_image(jpeg, nullptr), QSize(460, 460)));
}
BENCHMARK(BM_PreviewWholeDecode)->Unit(benchmark::kMillisecond);

void BM_PreviewScaledDecode(benchmark::State& state)
{
    // Same JPEG and target box as BM_PreviewWholeDecode, so the two times compare directly.
    const QByteArray jpeg = encode_jpeg(page_like(792, 1039), {88, true, true});
    for (auto _ : state) benchmark::DoNotOptimize(decode_fitted(jpeg, QSize(460, 460), nullptr));
}
BENCHMARK(BM_PreviewScaledDecode)->Unit(benchmark::kMillisecond);

// Times the search for an encoding within 97280 bytes (95 * 1024); the benchmark's argument is the
// thread count.
void BM_LadderWorstCase(benchmark::State& state)
{
    const Image page = blocks(792, 1039);
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_under_limit(page, 97280, static_cast<int>(state.range(0))));
}
// Iterations(2) fixes the loop count instead of letting the library pick it.
BENCHMARK(BM_LadderWorstCase)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CleanA4Signature(benchmark::State& state)
{
    // One channel, so column offsets below are not multiplied by 3.
    Image scan(2480, 3508, 1);
    std::fill(scan.pixels.begin(), scan.pixels.end(), 235);
    for (int y = 3200; y < 3300; ++y) std::fill_n(scan.row(y) + 2000, 300, 20);
    for (auto _ : state) benchmark::DoNotOptimize(clean_signature(scan));
}
BENCHMARK(BM_CleanA4Signature)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
