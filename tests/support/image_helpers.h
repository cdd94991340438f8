#pragma once

// Small pictures for the imaging tests.

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdint>

#include "imaging/image.h"
#include "imaging/trim.h"

namespace tulvex::testing {

// A picture of `w` x `h` with every channel of every pixel at `value`.
inline imaging::Image filled(int w, int h, int channels, std::uint8_t value)
{
    imaging::Image image(w, h, channels);
    std::fill(image.pixels.begin(), image.pixels.end(), value);
    return image;
}

// Every channel inside `box` set to `value`.
inline void paint(imaging::Image& image, const imaging::Box& box, std::uint8_t value)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            for (int c = 0; c < image.channels; ++c) image.row(y)[x * image.channels + c] = value;
}

inline imaging::Image decode(const QByteArray& jpeg)
{
    return imaging::from_qimage(QImage::fromData(jpeg, "JPEG"));
}

}  // namespace tulvex::testing
