#include "imaging/image.h"

#include <QImageReader>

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
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.row(y), converted.constScanLine(y), out.stride());
    return out;
}

QImage to_qimage(const Image& image)
{
    const QImage::Format format = image.channels == 1   ? QImage::Format_Grayscale8
                                  : image.channels == 4 ? QImage::Format_RGBA8888
                                                        : QImage::Format_RGB888;
    QImage out(image.width, image.height, format);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.row(y), image.stride());
    return out;
}

Image to_rgb(const Image& image)
{
    if (image.channels == 3)
        return image;
    Image out(image.width, image.height, 3);
    const std::size_t n = std::size_t(image.width) * image.height;
    const std::uint8_t* src = image.pixels.data();
    std::uint8_t* dst = out.pixels.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (image.channels == 1) {
            dst[3 * i] = dst[3 * i + 1] = dst[3 * i + 2] = src[i];
        } else {
            std::memcpy(dst + 3 * i, src + std::size_t(image.channels) * i, 3);
        }
    }
    return out;
}

Image to_grey(const Image& image)
{
    if (image.channels == 1)
        return image;
    Image out(image.width, image.height, 1);
    const std::size_t n = std::size_t(image.width) * image.height;
    const std::uint8_t* src = image.pixels.data();
    const int c = image.channels;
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
        std::memcpy(out.row(y), image.row(box.top + y) + std::size_t(box.left) * image.channels, bytes);
    return out;
}

Image load_image(const QString& path, QString* error, qint64 max_pixels)
{
    QImageReader reader(path);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > max_pixels) {
        if (error != nullptr)
            *error = QStringLiteral("image too large: %1 x %2 pixels (at most %3 megapixels)")
                         .arg(declared.width())
                         .arg(declared.height())
                         .arg(max_pixels / 1000000);
        return {};
    }
    // A declared size beyond this is a decompression bomb, not a scan or a capture.
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error != nullptr)
            *error = reader.errorString();
        return {};
    }
    return from_qimage(image);
}

}  // namespace tulvex::imaging
