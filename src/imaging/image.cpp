// The program's own picture and what is done to its pixels alone: to and from Qt's pictures, to RGB
// or grey, cropping, turning as the EXIF orientation asks, and laying transparency on white.

#include "imaging/image.h"

#include <algorithm>
#include <cstring>

namespace tulvex::imaging {

Image from_qimage(const QImage& source)
{
    if (source.isNull())
        return {};
    // The usual decoder output for opaque pictures: unpack straight into RGB, without an
    // intermediate converted copy.
    if (source.format() == QImage::Format_RGB32) {
        Image out(source.width(), source.height(), 3);
        for (int y = 0; y < out.height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < out.width; ++x) {
                dst[3 * x] = static_cast<std::uint8_t>(qRed(src[x]));
                dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(src[x]));
                dst[3 * x + 2] = static_cast<std::uint8_t>(qBlue(src[x]));
            }
        }
        return out;
    }
    QImage converted;
    int channels = 3;
    if (source.format() == QImage::Format_Grayscale8 || source.format() == QImage::Format_Grayscale16 ||
        (source.format() == QImage::Format_Indexed8 && source.isGrayscale() && !source.hasAlphaChannel())) {
        converted = source.convertToFormat(QImage::Format_Grayscale8);
        channels = 1;
    } else if (source.hasAlphaChannel()) {
        converted = source.convertToFormat(QImage::Format_RGBA8888);
        channels = 4;
    } else {
        converted = source.convertToFormat(QImage::Format_RGB888);
    }
    Image out(converted.width(), converted.height(), channels);
    for (int y = 0; y < out.height; ++y) std::memcpy(out.row(y), converted.constScanLine(y), out.stride());
    return out;
}

QImage to_qimage(const Image& image)
{
    const QImage::Format format = image.channels == 1   ? QImage::Format_Grayscale8
                                  : image.channels == 4 ? QImage::Format_RGBA8888
                                                        : QImage::Format_RGB888;
    QImage out(image.width, image.height, format);
    for (int y = 0; y < image.height; ++y) std::memcpy(out.scanLine(y), image.row(y), image.stride());
    return out;
}

Image to_rgb(const Image& image)
{
    if (image.channels == 3)
        return image;
    Image out(image.width, image.height, 3);
    const std::size_t n = as_size(image.width) * as_size(image.height);
    const std::uint8_t* src = image.pixels.data();
    std::uint8_t* dst = out.pixels.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (image.channels == 1) {
            dst[3 * i] = dst[3 * i + 1] = dst[3 * i + 2] = src[i];
        } else {
            std::memcpy(dst + 3 * i, src + as_size(image.channels) * i, 3);
        }
    }
    return out;
}

Image to_grey(const Image& image)
{
    if (image.channels == 1)
        return image;
    Image out(image.width, image.height, 1);
    const std::size_t n = as_size(image.width) * as_size(image.height);
    const std::uint8_t* src = image.pixels.data();
    const std::size_t c = as_size(image.channels);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = src + i * c;
        // 0.299, 0.587, 0.114 in 16-bit fixed point, rounded.
        out.pixels[i] = static_cast<std::uint8_t>((p[0] * 19595 + p[1] * 38470 + p[2] * 7471 + 0x8000) >> 16);
    }
    return out;
}

Image crop(const Image& image, const Box& box)
{
    Image out(box.right - box.left, box.bottom - box.top, image.channels);
    const std::size_t bytes = out.stride();
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.row(y),
                    image.row(box.top + y) + static_cast<std::size_t>(box.left) * as_size(image.channels),
                    bytes);
    return out;
}

namespace {

// The quarter turn (after the mirror and the flip) for pictures of C channels, in square tiles so
// both the rows written and the columns read stay in the cache.
template <int C>
void turn_into(const Image& image, Image& out, bool mirror, bool flip)
{
    constexpr int kTile = 64;
    const int w = image.width;
    const int h = image.height;
    for (int ty = 0; ty < out.height; ty += kTile) {
        for (int tx = 0; tx < out.width; tx += kTile) {
            for (int y = ty; y < std::min(ty + kTile, out.height); ++y) {
                // The output's row y is the source's column y (mirrored or not), read bottom up.
                const std::size_t sx = std::size_t(mirror ? w - 1 - y : y) * C;
                std::uint8_t* dst = out.row(y);
                for (int x = tx; x < std::min(tx + kTile, out.width); ++x) {
                    const std::uint8_t* src = image.row(flip ? x : h - 1 - x) + sx;
                    for (int k = 0; k < C; ++k) dst[C * x + k] = src[k];
                }
            }
        }
    }
}

}  // namespace

Image oriented(Image image, QImageIOHandler::Transformations how)
{
    const bool mirror = how & QImageIOHandler::TransformationMirror;
    const bool flip = how & QImageIOHandler::TransformationFlip;
    const bool turn = how & QImageIOHandler::TransformationRotate90;
    if (!mirror && !flip && !turn)
        return image;
    // Mirror and flip first, then the quarter turn clockwise: the order of Qt's own readers.
    // One pass from the source, so the memory is the picture twice, never more.
    const int w = image.width;
    const int h = image.height;
    const std::size_t c = as_size(image.channels);
    Image out(turn ? h : w, turn ? w : h, image.channels);
    if (turn) {
        switch (image.channels) {
            case 1: turn_into<1>(image, out, mirror, flip); break;
            case 3: turn_into<3>(image, out, mirror, flip); break;
            default: turn_into<4>(image, out, mirror, flip); break;
        }
        return out;
    }
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* dst = out.row(y);
        const std::uint8_t* src = image.row(flip ? h - 1 - y : y);
        if (!mirror) {
            std::memcpy(dst, src, out.stride());
            continue;
        }
        for (std::size_t x = 0; x < as_size(w); ++x)
            std::memcpy(dst + c * x, src + c * (as_size(w) - 1 - x), c);
    }
    return out;
}

Image flatten_on_white(Image image)
{
    if (image.channels != 4)
        return image;
    Image out(image.width, image.height, 3);
    const std::size_t n = as_size(image.width) * as_size(image.height);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = image.pixels.data() + 4 * i;
        const int a = p[3];
        for (std::size_t c = 0; c < 3; ++c)
            out.pixels[3 * i + c] = static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
    }
    return out;
}

}  // namespace tulvex::imaging
