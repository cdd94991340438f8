#include "imaging/image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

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

namespace {

const QString kDamaged = QStringLiteral("the image file is damaged or cut short");

void set_error(QString* error, const QString& text)
{
    if (error != nullptr)
        *error = text;
}

QString too_large(qint64 width, qint64 height, qint64 max_pixels)
{
    return QStringLiteral("image too large: %1 x %2 pixels (at most %3 megapixels)")
        .arg(width)
        .arg(height)
        .arg(max_pixels / 1000000);
}

bool is_png(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

bool is_jpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}

// Whether the chunks of a PNG file run whole up to its end chunk. Qt's reader hands back a
// picture whose missing rows are simply blank when the file is cut short.
bool png_complete(const QByteArray& bytes)
{
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        if (length > 0x7FFFFFFFu || at + 12 + qsizetype(length) > bytes.size())
            return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0)
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// libjpeg-turbo, straight into the pixels the program works on; warnings (a file cut short,
// corrupt data) are errors, as the decoder would otherwise fill the rest with grey.
std::optional<Image> decode_jpeg(const QByteArray& bytes, qint64 max_pixels, QString* error)
{
    std::unique_ptr<void, TjDeleter> handle(tjInitDecompress());
    if (!handle) {
        set_error(error, QStringLiteral("cannot start the JPEG decoder"));
        return Image();
    }
    auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) != 0) {
        set_error(error, kDamaged + QStringLiteral(" (") +
                             QString::fromLocal8Bit(tjGetErrorStr2(handle.get())) + QChar(u')'));
        return Image();
    }
    if (qint64(width) * height > max_pixels) {
        set_error(error, too_large(width, height, max_pixels));
        return Image();
    }
    // Four-channel JPEGs are left to Qt's reader, which turns them into RGB.
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK)
        return std::nullopt;
    const bool grey = colourspace == TJCS_GRAY;
    Image out(width, height, grey ? 1 : 3);
    if (tjDecompress2(handle.get(), data, size, out.pixels.data(), width, static_cast<int>(out.stride()),
                      height, grey ? TJPF_GRAY : TJPF_RGB, TJFLAG_STOPONWARNING) != 0) {
        set_error(error, kDamaged + QStringLiteral(" (") +
                             QString::fromLocal8Bit(tjGetErrorStr2(handle.get())) + QChar(u')'));
        return Image();
    }
    return out;
}

Image read_with_qt(QImageReader& reader, QString* error, qint64 max_pixels, bool apply_orientation)
{
    reader.setAutoTransform(apply_orientation);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > max_pixels) {
        set_error(error, too_large(declared.width(), declared.height(), max_pixels));
        return {};
    }
    // A declared size beyond this is a decompression bomb, not a scan or a capture.
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    if (image.isNull()) {
        set_error(error, reader.errorString());
        return {};
    }
    return from_qimage(image);
}

Image transformed(Image image, QImageIOHandler::Transformations how)
{
    if (how == QImageIOHandler::TransformationNone)
        return image;
    QImage picture = to_qimage(image);
    // The order Qt's own readers apply: mirror and flip first, then the quarter turn.
    if (how == QImageIOHandler::TransformationRotate270) {
        picture = picture.transformed(QTransform().rotate(270));
    } else {
        picture = picture.mirrored(how & QImageIOHandler::TransformationMirror,
                                   how & QImageIOHandler::TransformationFlip);
        if (how & QImageIOHandler::TransformationRotate90)
            picture = picture.transformed(QTransform().rotate(90));
    }
    return from_qimage(picture);
}

Image load(const QString& path, QString* error, qint64 max_pixels, bool apply_orientation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        set_error(error, file.errorString());
        return {};
    }
    const QByteArray head = file.peek(16);
    if (is_jpeg(head)) {
        const QByteArray bytes = file.readAll();
        file.close();
        if (auto decoded = decode_jpeg(bytes, max_pixels, error)) {
            if (decoded->empty() || !apply_orientation)
                return std::move(*decoded);
            return transformed(std::move(*decoded), QImageReader(path).transformation());
        }
    } else if (is_png(head)) {
        const QByteArray bytes = file.readAll();
        if (!png_complete(bytes)) {
            set_error(error, kDamaged);
            return {};
        }
    }
    file.close();
    QImageReader reader(path);
    return read_with_qt(reader, error, max_pixels, apply_orientation);
}

}  // namespace

Image decode_image(const QByteArray& bytes, QString* error, qint64 max_pixels)
{
    if (is_jpeg(bytes)) {
        if (auto decoded = decode_jpeg(bytes, max_pixels, error))
            return std::move(*decoded);
    } else if (is_png(bytes) && !png_complete(bytes)) {
        set_error(error, kDamaged);
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read_with_qt(reader, error, max_pixels, false);
}

Image load_image(const QString& path, QString* error, qint64 max_pixels)
{
    return load(path, error, max_pixels, false);
}

Image load_signature(const QString& path, QString* error)
{
    return flatten_on_white(load(path, error, kMaxSignaturePixels, true));
}

Image flatten_on_white(Image image)
{
    if (image.channels != 4)
        return image;
    Image out(image.width, image.height, 3);
    const std::size_t n = std::size_t(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = image.pixels.data() + 4 * i;
        const int a = p[3];
        for (int c = 0; c < 3; ++c)
            out.pixels[3 * i + c] = static_cast<std::uint8_t>((p[c] * a + 255 * (255 - a) + 127) / 255);
    }
    return out;
}

}  // namespace tulvex::imaging
