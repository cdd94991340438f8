#include "imaging/signature_clean.h"

#include <algorithm>
#include <array>
#include <exception>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "imaging/jpeg.h"
#include "imaging/resample.h"
#include "imaging/threads.h"

namespace tulvex::imaging {

namespace {

constexpr int kInkThreshold = 220;  // grey below this is ink when looking for the signature
constexpr int kPad = 12;
constexpr int kWhiteningLimit = 215;  // channels above this become paper white
constexpr double kDarkening = 0.92;
constexpr QSize kBox(300, 95);
constexpr int kQuality = 88;

std::array<std::uint8_t, 256> cleaning_table()
{
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(v > kWhiteningLimit ? 255 : static_cast<int>(v * kDarkening));
    return table;
}

// --- The paper ---------------------------------------------------------------------------------

// The paper level of one channel of the cell: the level that 90 % of the sampled pixels reach or
// stay under. Ink darkens at most a part of a cell, so this is the paper's own shade.
int cell_level(const Image& image, std::size_t channel, int x0, int y0, int x1, int y1)
{
    std::array<int, 256> histogram{};
    int count = 0;
    for (int y = y0; y < y1; y += kPaperSampleStep) {
        const std::uint8_t* row = image.row(y);
        for (int x = x0; x < x1; x += kPaperSampleStep) {
            ++histogram[row[std::size_t(x) * as_size(image.channels) + channel]];
            ++count;
        }
    }
    const int wanted = (count * kPaperPercentile + 99) / 100;
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (seen >= wanted)
            return v;
    }
    return 255;
}

}  // namespace

PaperGrid estimate_paper(const Image& image)
{
    PaperGrid grid;
    grid.cell = std::max(kPaperMinCell, std::min(image.width, image.height) / 16);
    grid.columns = (image.width + grid.cell - 1) / grid.cell;
    grid.rows = (image.height + grid.cell - 1) / grid.cell;
    grid.channels = image.channels == 1 ? 1 : 3;
    const auto cell = [&grid](int gx, int gy) {
        return static_cast<std::size_t>(gy) * as_size(grid.columns) + static_cast<std::size_t>(gx);
    };
    for (std::size_t c = 0; c < as_size(grid.channels); ++c) {
        std::vector<std::uint8_t> raw(as_size(grid.columns) * as_size(grid.rows));
        for (int gy = 0; gy < grid.rows; ++gy) {
            for (int gx = 0; gx < grid.columns; ++gx) {
                raw[cell(gx, gy)] = static_cast<std::uint8_t>(cell_level(
                    image, c, gx * grid.cell, gy * grid.cell, std::min(image.width, (gx + 1) * grid.cell),
                    std::min(image.height, (gy + 1) * grid.cell)));
            }
        }
        // A cell a thick stroke fills is not paper: take the lightest of each cell's neighbours.
        std::vector<std::uint8_t>& level = grid.level[c];
        level.resize(raw.size());
        for (int gy = 0; gy < grid.rows; ++gy) {
            for (int gx = 0; gx < grid.columns; ++gx) {
                std::uint8_t best = 0;
                for (int ny = std::max(0, gy - 1); ny <= std::min(grid.rows - 1, gy + 1); ++ny)
                    for (int nx = std::max(0, gx - 1); nx <= std::min(grid.columns - 1, gx + 1); ++nx)
                        best = std::max(best, raw[cell(nx, ny)]);
                level[cell(gx, gy)] = best;
            }
        }
    }
    grid.darkest = 255;
    for (std::size_t i = 0; i < grid.level[0].size(); ++i) {
        int grey = grid.level[0][i];
        if (grid.channels == 3)
            grey = (grid.level[0][i] * 19595 + grid.level[1][i] * 38470 + grid.level[2][i] * 7471 + 0x8000) >>
                   16;
        grid.darkest = std::min(grid.darkest, grey);
    }
    return grid;
}

Image lift_paper_to_white(const Image& image, const PaperGrid& grid)
{
    // Each pixel is divided by the paper's level at its place, interpolated between the cells'
    // centres, so shadows and tinted paper become white and the ink keeps its contrast. Paper up to
    // a tenth darker than its cell's level still becomes white: light changes within a cell, and
    // beyond the outermost cells' centres the level is only held, not followed.
    constexpr float kLift = 255.0f / 0.9f;
    Image out(image.width, image.height, grid.channels);
    const std::size_t channels = as_size(grid.channels);
    const Image source = image.channels == 4 ? to_rgb(image) : image;
    auto axis = [&](int pos, int cells, int& i0, int& i1, float& t) {
        const float f = (static_cast<float>(pos) + 0.5f) / static_cast<float>(grid.cell) - 0.5f;
        const float clamped = std::clamp(f, 0.0f, static_cast<float>(cells - 1));
        i0 = static_cast<int>(clamped);
        i1 = std::min(i0 + 1, cells - 1);
        t = clamped - static_cast<float>(i0);
    };
    std::vector<int> x0(static_cast<std::size_t>(image.width)), x1(x0.size());
    std::vector<float> tx(x0.size());
    for (int x = 0; x < image.width; ++x)
        axis(x, grid.columns, x0[static_cast<std::size_t>(x)], x1[static_cast<std::size_t>(x)],
             tx[static_cast<std::size_t>(x)]);
    const std::size_t work = out.stride() * as_size(out.height) * 8;
    for_row_ranges(image.height, work, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            int y0 = 0, y1 = 0;
            float ty = 0;
            axis(y, grid.rows, y0, y1, ty);
            const std::uint8_t* in = source.row(y);
            std::uint8_t* row = out.row(y);
            for (std::size_t c = 0; c < channels; ++c) {
                const std::vector<std::uint8_t>& level = grid.level[c];
                const std::uint8_t* top = level.data() + std::size_t(y0) * as_size(grid.columns);
                const std::uint8_t* bottom = level.data() + std::size_t(y1) * as_size(grid.columns);
                for (int x = 0; x < image.width; ++x) {
                    const auto i = static_cast<std::size_t>(x);
                    const float upper = top[x0[i]] + (top[x1[i]] - top[x0[i]]) * tx[i];
                    const float lower = bottom[x0[i]] + (bottom[x1[i]] - bottom[x0[i]]) * tx[i];
                    const float paper = std::max(1.0f, upper + (lower - upper) * ty);
                    const float lifted = in[i * channels + c] * kLift / paper;
                    row[i * channels + c] = static_cast<std::uint8_t>(std::min(255.0f, lifted + 0.5f));
                }
            }
        }
    });
    return out;
}

// --- The ink -----------------------------------------------------------------------------------

namespace {

// The first x from `x` whose grey is below `threshold`, or `width`. Most of a page is paper, so
// sixteen pixels are looked at at once where the processor allows.
int next_ink(const std::uint8_t* row, int x, int width, int threshold)
{
#ifdef __SSE2__
    const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold));
    const __m128i zero = _mm_setzero_si128();
    while (x + 16 <= width) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        // limit - pixel, saturated, is zero exactly where the pixel is not ink.
        const int paper = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(limit, pixels), zero));
        if (paper != 0xFFFF)
            return x + __builtin_ctz(static_cast<unsigned>(~paper));
        x += 16;
    }
#endif
    while (x < width && row[x] >= threshold) ++x;
    return x;
}

}  // namespace

std::vector<InkComponent> ink_components(const Image& grey, int threshold)
{
    // Runs of ink per row, joined with the touching runs of the row above (8-connectivity) by a
    // union-find over run labels.
    struct Run {
        int start;
        int end;  // inclusive
        int label;
    };
    std::vector<int> parent;
    std::vector<InkComponent> parts;
    auto find = [&parent](int label) {
        while (parent[static_cast<std::size_t>(label)] != label) {
            parent[static_cast<std::size_t>(label)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(label)])];
            label = parent[static_cast<std::size_t>(label)];
        }
        return label;
    };
    std::vector<Run> previous;
    std::vector<Run> current;
    for (int y = 0; y < grey.height; ++y) {
        const std::uint8_t* row = grey.row(y);
        current.clear();
        std::size_t p = 0;
        for (int x = 0; x < grey.width;) {
            x = next_ink(row, x, grey.width, threshold);
            if (x >= grey.width)
                break;
            const int start = x;
            while (x < grey.width && row[x] < threshold) ++x;
            Run run{start, x - 1, -1};
            while (p < previous.size() && previous[p].end < start - 1) ++p;
            for (std::size_t q = p; q < previous.size() && previous[q].start <= run.end + 1; ++q) {
                const int other = find(previous[q].label);
                if (run.label < 0) {
                    run.label = other;
                } else if (other != run.label) {
                    const int keep = std::min(run.label, other);
                    parent[static_cast<std::size_t>(std::max(run.label, other))] = keep;
                    run.label = keep;
                }
            }
            if (run.label < 0) {
                run.label = static_cast<int>(parent.size());
                parent.push_back(run.label);
                parts.push_back({0, Box{run.start, y, run.end + 1, y + 1}});
            }
            InkComponent& part = parts[static_cast<std::size_t>(run.label)];
            part.area += run.end - run.start + 1;
            part.box = Box{std::min(part.box.left, run.start), std::min(part.box.top, y),
                           std::max(part.box.right, run.end + 1), std::max(part.box.bottom, y + 1)};
            current.push_back(run);
        }
        std::swap(previous, current);
    }
    // Merge every label into its root, keeping the roots in the order they were first met.
    std::vector<InkComponent> merged;
    std::vector<int> slot(parent.size(), -1);
    for (std::size_t label = 0; label < parent.size(); ++label) {
        const int root = find(static_cast<int>(label));
        int& index = slot[static_cast<std::size_t>(root)];
        if (index < 0) {
            index = static_cast<int>(merged.size());
            merged.push_back(parts[label]);
            continue;
        }
        InkComponent& into = merged[static_cast<std::size_t>(index)];
        if (static_cast<int>(label) == root)
            continue;
        const InkComponent& part = parts[label];
        into.area += part.area;
        into.box = Box{std::min(into.box.left, part.box.left), std::min(into.box.top, part.box.top),
                       std::max(into.box.right, part.box.right), std::max(into.box.bottom, part.box.bottom)};
    }
    return merged;
}

std::optional<Box> signature_box(const std::vector<InkComponent>& parts, int width, int height)
{
    // A scanner lid's shadow or a page edge: a thin mark along a whole side of the picture.
    auto page_edge = [width, height](const InkComponent& part) {
        const Box& b = part.box;
        const int w = b.right - b.left;
        const int h = b.bottom - b.top;
        const bool along_top_or_bottom =
            (b.top == 0 || b.bottom == height) && w * 4 >= width && h <= std::max(2, height / 33);
        const bool along_left_or_right =
            (b.left == 0 || b.right == width) && h * 4 >= height && w <= std::max(2, width / 33);
        return along_top_or_bottom || along_left_or_right;
    };
    const InkComponent* main = nullptr;
    for (const InkComponent& part : parts) {
        if (!page_edge(part) && (main == nullptr || part.area > main->area))
            main = &part;
    }
    if (main == nullptr)
        return std::nullopt;

    // Specks (dust, scanner noise) are far smaller than the signature's strokes and never count;
    // the signature's own parts (a dot, a short stroke, a second word) lie near it or are large.
    const int min_area = std::max(kMinSpeckArea, main->area / 1000);
    const int reach = std::max(main->box.bottom - main->box.top, (main->box.right - main->box.left) / 4);
    Box cluster = main->box;
    std::vector<const InkComponent*> candidates;
    for (const InkComponent& part : parts) {
        if (&part != main && part.area >= min_area && !page_edge(part))
            candidates.push_back(&part);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = candidates.begin(); it != candidates.end();) {
            const Box& b = (*it)->box;
            const int dx = std::max({0, b.left - cluster.right, cluster.left - b.right});
            const int dy = std::max({0, b.top - cluster.bottom, cluster.top - b.bottom});
            if (std::max(dx, dy) <= reach || (*it)->area * 10 >= main->area) {
                cluster = Box{std::min(cluster.left, b.left), std::min(cluster.top, b.top),
                              std::max(cluster.right, b.right), std::max(cluster.bottom, b.bottom)};
                it = candidates.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    return cluster;
}

CleanedSignature clean_signature(const Image& input)
{
    // Pictures of a whole page are large: nothing is copied that need not be.
    Image flattened;
    const Image* picture = &input;
    if (input.channels == 4) {
        flattened = flatten_on_white(input);
        picture = &flattened;
    }
    Image grey_copy;
    const Image* grey = picture;
    if (picture->channels != 1) {
        grey_copy = to_grey(*picture);
        grey = &grey_copy;
    }
    // White paper keeps the picture as it is, so a clean scan is cleaned exactly as it always was;
    // darker paper (a photo, tinted paper, a shadow) is first lifted to white.
    Image lifted;
    if (estimate_paper(*grey).darkest < kInkThreshold) {
        lifted = lift_paper_to_white(*picture, estimate_paper(*picture));
        picture = &lifted;
        grey_copy = lifted.channels == 1 ? Image() : to_grey(lifted);
        grey = lifted.channels == 1 ? &lifted : &grey_copy;
    }
    const auto box = signature_box(ink_components(*grey, kInkThreshold), picture->width, picture->height);
    // The crop is made in the picture's own channels, so only the signature itself is converted.
    Image cleaned = box ? crop(*picture, Box{std::max(box->left - kPad, 0), std::max(box->top - kPad, 0),
                                             std::min(box->right + kPad, picture->width),
                                             std::min(box->bottom + kPad, picture->height)})
                        : *picture;
    // A grey picture's three RGB channels would be equal at every step (cleaning and resampling
    // work per channel), so it is cleaned and shrunk as grey and widened to RGB at the end.
    if (cleaned.channels != 1)
        cleaned = to_rgb(cleaned);
    static const std::array<std::uint8_t, 256> table = cleaning_table();
    for (auto& v : cleaned.pixels) v = table[v];
    CleanedSignature result;
    result.ink = box.has_value();
    result.picture = to_rgb(fit_lanczos(cleaned, kBox));
    result.jpeg = encode_jpeg(result.picture, {kQuality, false, true});
    return result;
}

QString data_uri_of(const CleanedSignature& cleaned)
{
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(cleaned.jpeg.toBase64());
}

std::optional<QString> signature_data_uri(const QString& path, QString* error)
{
    QString load_error;
    const Image picture = load_signature(path, &load_error);
    if (picture.empty()) {
        if (error != nullptr)
            *error = load_error;
        return std::nullopt;
    }
    return signature_data_uri(picture, error);
}

std::optional<QString> signature_data_uri(const Image& picture, QString* error)
{
    try {
        return data_uri_of(clean_signature(picture));
    } catch (const std::exception& e) {
        if (error != nullptr)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}  // namespace tulvex::imaging
