#include "imaging/trim.h"

#include <algorithm>

#include "imaging/resample.h"

namespace tulvex::imaging {

namespace {
constexpr int kBottomPadding = 50;
constexpr double kShrink = 0.99;
}  // namespace

std::optional<Box> non_white_box(const Image& image)
{
    const int colour_channels = image.channels == 4 ? 3 : image.channels;
    Box box{image.width, image.height, 0, 0};
    bool found = false;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.row(y);
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = row + std::size_t(x) * image.channels;
            bool white = true;
            for (int c = 0; c < colour_channels; ++c)
                white = white && p[c] == 255;
            if (!white) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        found = true;
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    if (!found)
        return std::nullopt;
    return box;
}

Image trim_and_shrink(const Image& capture)
{
    const Image* source = &capture;
    Image trimmed;
    if (const auto box = non_white_box(capture)) {
        const int new_bottom = std::min(box->bottom + kBottomPadding, capture.height);
        if (new_bottom < capture.height) {
            trimmed = crop(capture, Box{0, 0, capture.width, new_bottom});
            source = &trimmed;
        }
    }
    const int width = static_cast<int>(source->width * kShrink);
    const int height = static_cast<int>(source->height * kShrink);
    return resize_lanczos(*source, width, height);
}

}  // namespace tulvex::imaging
