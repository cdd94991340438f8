/*
 * Cuts surplus white paper from below a capture's content and shrinks the result slightly.
 * trim_and_shrink takes only the bottom edge of the box that non_white_box finds; width and top
 * stay as they were. An all-white capture has no box, so it is resized uncut.
 */
#include "imaging/trim.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/imaging_error.h"
#include "imaging/resample.h"

namespace tulvex::imaging {

namespace {
constexpr int kBottomPadding = 50;
constexpr double kShrink = 0.99;
}  // namespace

std::optional<Box> non_white_box(const Image& image)
{
    const int c = image.channels;
    const int colour_channels = c == 4 ? 3 : c;
    auto white = [&](const std::uint8_t* p) {
        for (int k = 0; k < colour_channels; ++k) {
            if (p[k] != 255)
                return false;
        }
        return true;
    };
    // Most rows of a capture are blank paper: a whole-row comparison settles them.
    const std::vector<std::uint8_t> blank(image.stride(), 255);
    // Starts inside out, so the first row with content replaces every edge; found keeps this state
    // from being returned.
    Box box{image.width, image.height, 0, 0};
    bool found = false;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.row(y);
        if (c != 4 && std::memcmp(row, blank.data(), blank.size()) == 0)
            continue;
        int first = 0;
        while (first < image.width && white(row + std::size_t(first) * as_size(c))) ++first;
        if (first == image.width)
            continue;
        // Needs no lower bound: the pixel at first is known not to be white, so the scan stops
        // there at the latest.
        int last = image.width - 1;
        while (white(row + std::size_t(last) * as_size(c))) --last;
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
        // Content ending at row 700 of 1000 gives 750 rows; ending at 970 it gives 1020, capped to
        // 1000, and nothing is cropped.
        const int new_bottom = std::min(box->bottom + kBottomPadding, capture.height);
        if (new_bottom < capture.height) {
            trimmed = crop(capture, Box{0, 0, capture.width, new_bottom});
            source = &trimmed;
        }
    }
    // Both sizes round down: 750 rows become 742, and a side of 1 becomes 0 and is refused.
    const int width = static_cast<int>(source->width * kShrink);
    const int height = static_cast<int>(source->height * kShrink);
    if (width < 1 || height < 1) {
        throw ImagingError(ImagingError::Fault::CaptureTooSmall,
                           "the capture is too small to use (" + std::to_string(capture.width) + " x " +
                               std::to_string(capture.height) + " pixels)");
    }
    return resize_lanczos(*source, width, height);
}

}  // namespace tulvex::imaging
