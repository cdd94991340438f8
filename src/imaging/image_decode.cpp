// Pictures read from a file or from bytes: a JPEG by libjpeg-turbo at the DCT scale that is enough,
// anything else by Qt's readers. A file cut short, damaged, too large or no picture at all is
// refused with why, before it is decoded where that can be told.

#include "imaging/image.h"

#include "imaging/resample.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace tulvex::imaging {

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

// The start-of-scan markers in a JPEG, counted up to one past `limit` without decoding: between
// markers only the entropy-coded data is skipped, where a 0xFF is followed by a stuffed zero or a
// restart marker.
int count_jpeg_scans(const QByteArray& bytes, int limit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (p[at] != 0xFF)
            break;
        const unsigned char marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9)
            break;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            break;
        at += 2 + ((qsizetype(p[at + 2]) << 8) | p[at + 3]);
        if (marker != 0xDA)
            continue;
        if (++scans > limit)
            return scans;
        while (at + 1 < size &&
               !(p[at] == 0xFF && p[at + 1] != 0 && !(p[at + 1] >= 0xD0 && p[at + 1] <= 0xD7)))
            ++at;
    }
    return scans;
}

// The largest of libjpeg-turbo's scales (1/1 down to 1/8) at which the picture keeps within
// `max_pixels`; nullopt when even 1/8 does not.
std::optional<tjscalingfactor> scale_within(int width, int height, qint64 max_pixels)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::optional<tjscalingfactor> best;
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom)
            continue;
        if (qint64(TJSCALED(width, f)) * TJSCALED(height, f) > max_pixels)
            continue;
        if (!best || qint64(f.num) * best->denom > qint64(best->num) * f.denom)
            best = f;
    }
    return best;
}

// The smallest of libjpeg-turbo's scales (1/8 up to 1/1) at which the picture still covers
// `target`; 1/1 when none smaller does.
tjscalingfactor scale_covering(int width, int height, QSize target)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom || TJSCALED(width, f) < target.width() || TJSCALED(height, f) < target.height())
            continue;
        if (qint64(f.num) * best.denom < qint64(best.num) * f.denom)
            best = f;
    }
    return best;
}

struct TjDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

void set_fault(ReadFault* fault, ReadFault why)
{
    if (fault != nullptr)
        *fault = why;
}

// libjpeg-turbo, straight into the pixels the program works on; warnings (a file cut short,
// corrupt data) are errors, as the decoder would otherwise fill the rest with grey. With `cover`,
// the picture is decoded at the smallest DCT scale that still covers it, either way round.
std::optional<Image> decode_jpeg(const QByteArray& bytes, qint64 max_pixels, QString* error,
                                 ReadFault* fault = nullptr, QSize cover = {})
{
    const auto failed = [fault](ReadFault why) {
        set_fault(fault, why);
        return Image();
    };
    std::unique_ptr<void, TjDeleter> handle(tjInitDecompress());
    if (!handle) {
        set_error(error, QStringLiteral("cannot start the JPEG decoder"));
        return failed(ReadFault::Damaged);
    }
    auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) != 0) {
        set_error(error, kDamaged + QStringLiteral(" (") +
                             QString::fromLocal8Bit(tjGetErrorStr2(handle.get())) + QChar(u')'));
        return failed(ReadFault::Damaged);
    }
    // Each scan of a progressive file is a pass over the whole picture: hundreds of them are no
    // photograph but a way to make a small file cost minutes.
    if (count_jpeg_scans(bytes, kMaxJpegScans) > kMaxJpegScans) {
        set_error(error, kDamaged + QStringLiteral(" (more than %1 scans)").arg(kMaxJpegScans));
        return failed(ReadFault::Damaged);
    }
    // Four-channel JPEGs are left to Qt's reader, which turns them into RGB.
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) {
        if (qint64(width) * height > max_pixels) {
            set_error(error, too_large(width, height, max_pixels));
            return failed(ReadFault::TooLarge);
        }
        return std::nullopt;
    }
    // A larger picture (a scan at 1200 dpi) is decoded smaller straight from its DCT.
    const auto scale = scale_within(width, height, max_pixels);
    if (!scale) {
        set_error(error, too_large(width, height, max_pixels));
        return failed(ReadFault::TooLarge);
    }
    tjscalingfactor factor = *scale;
    if (cover.isValid()) {
        const bool turned = (width < height) != (cover.width() < cover.height());
        const tjscalingfactor enough = scale_covering(width, height, turned ? cover.transposed() : cover);
        if (qint64(enough.num) * factor.denom < qint64(factor.num) * enough.denom)
            factor = enough;
    }
    width = TJSCALED(width, factor);
    height = TJSCALED(height, factor);
    const bool grey = colourspace == TJCS_GRAY;
    Image out(width, height, grey ? 1 : 3);
    if (tjDecompress2(handle.get(), data, size, out.pixels.data(), width, static_cast<int>(out.stride()),
                      height, grey ? TJPF_GRAY : TJPF_RGB, TJFLAG_STOPONWARNING) != 0) {
        set_error(error, kDamaged + QStringLiteral(" (") +
                             QString::fromLocal8Bit(tjGetErrorStr2(handle.get())) + QChar(u')'));
        return failed(ReadFault::Damaged);
    }
    return out;
}

Image read_with_qt(QImageReader& reader, QString* error, qint64 max_pixels, bool apply_orientation,
                   ReadFault* fault = nullptr)
{
    reader.setAutoTransform(apply_orientation);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > max_pixels) {
        set_error(error, too_large(declared.width(), declared.height(), max_pixels));
        set_fault(fault, ReadFault::TooLarge);
        return {};
    }
    // A declared size beyond this is a decompression bomb, not a scan or a capture.
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    if (image.isNull()) {
        set_error(error, reader.errorString());
        set_fault(fault, reader.error() == QImageReader::UnsupportedFormatError ? ReadFault::NotPicture
                                                                                : ReadFault::Damaged);
        return {};
    }
    return from_qimage(image);
}

Image load(const QString& path, QString* error, qint64 max_pixels, bool apply_orientation,
           ReadFault* fault = nullptr, QSize cover = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        set_error(error, file.errorString());
        set_fault(fault, ReadFault::Unreadable);
        return {};
    }
    const QByteArray head = file.peek(16);
    if (is_jpeg(head)) {
        const QByteArray bytes = file.readAll();
        file.close();
        if (auto decoded = decode_jpeg(bytes, max_pixels, error, fault, cover)) {
            if (decoded->empty() || !apply_orientation)
                return std::move(*decoded);
            return oriented(std::move(*decoded), QImageReader(path).transformation());
        }
    } else if (is_png(head)) {
        const QByteArray bytes = file.readAll();
        if (!png_complete(bytes)) {
            set_error(error, kDamaged);
            set_fault(fault, ReadFault::Damaged);
            return {};
        }
    } else if (head.startsWith("%PDF-")) {
        set_error(error, QStringLiteral("a PDF document, not a picture"));
        set_fault(fault, ReadFault::Pdf);
        return {};
    }
    file.close();
    QImageReader reader(path);
    if (reader.format().isEmpty()) {
        set_error(error, QStringLiteral("not a picture in any known format"));
        set_fault(fault, ReadFault::NotPicture);
        return {};
    }
    return read_with_qt(reader, error, max_pixels, apply_orientation, fault);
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

Image decode_fitted(const QByteArray& bytes, QSize box, QString* error)
{
    qint64 max_pixels = kMaxCapturePixels;
    QSize target;
    QSize scaled;
    QSizeF extent;
    if (is_jpeg(bytes)) {
        std::unique_ptr<void, TjDeleter> handle(tjInitDecompress());
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        if (handle &&
            tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                &colourspace) == 0 &&
            width > 0 && height > 0 && colourspace != TJCS_CMYK && colourspace != TJCS_YCCK) {
            target = fit_within(QSize(width, height), box);
            const tjscalingfactor f = scale_covering(width, height, target);
            scaled = QSize(TJSCALED(width, f), TJSCALED(height, f));
            extent = QSizeF(double(width) * f.num / f.denom, double(height) * f.num / f.denom);
            // decode_jpeg takes the largest scale within max_pixels: this one.
            max_pixels = std::min(max_pixels, qint64(scaled.width()) * scaled.height());
        }
    }
    const Image decoded = decode_image(bytes, error, max_pixels);
    if (decoded.empty())
        return decoded;
    if (!scaled.isValid() || QSize(decoded.width, decoded.height) != scaled)
        return fit_lanczos(decoded, box);
    // The whole picture's fitted size, from the part of the scaled one that is picture: its last
    // column and row may hold only a fraction of a pixel.
    return resize_lanczos(decoded, target.width(), target.height(), extent.width(), extent.height());
}

Image load_image(const QString& path, QString* error, qint64 max_pixels)
{
    return load(path, error, max_pixels, false);
}

Image read_picture(const QString& path, QSize cover, ReadFault* fault, QString* detail, qint64 max_pixels)
{
    ReadFault why = ReadFault::None;
    Image picture = flatten_on_white(load(path, detail, max_pixels, true, &why, cover));
    if (picture.empty() && why == ReadFault::None)
        why = ReadFault::Damaged;
    set_fault(fault, why);
    return picture;
}

Image load_signature(const QString& path, QString* error)
{
    return flatten_on_white(load(path, error, kMaxSignaturePixels, true));
}

}  // namespace tulvex::imaging
