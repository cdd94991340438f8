#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QString>

#include <cstdint>
#include <vector>

namespace tulvex::imaging {

// A picture's sizes are ints, as Qt's are; as a count of bytes a negative one is none at all, not
// the near 2^64 a bare conversion makes of it.
constexpr std::size_t as_size(int n)
{
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// An 8-bit picture with interleaved channels: 1 (grey), 3 (RGB) or 4 (RGBA).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c)
        : width(w), height(h), channels(c), pixels(as_size(w) * as_size(h) * as_size(c))
    {
    }

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t stride() const { return as_size(width) * as_size(channels); }
    std::uint8_t* row(int y) { return pixels.data() + std::size_t(y) * stride(); }
    const std::uint8_t* row(int y) const { return pixels.data() + std::size_t(y) * stride(); }
};

// Left, top, right, bottom; right and bottom exclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Box&) const = default;
};

// Keeps the picture's kind: grey stays grey, a picture with alpha keeps it, anything else is RGB.
Image from_qimage(const QImage& image);
QImage to_qimage(const Image& image);

// Alpha dropped, not blended; grey repeated into the three channels.
Image to_rgb(const Image& image);
// Grey levels with the BT.601 weights in the integer form the common image libraries use.
Image to_grey(const Image& image);

Image crop(const Image& image, const Box& box);

// Largest pictures read for each use, in pixels. A signature photo of a 108-megapixel phone is
// refused; an A4 page at 600 dpi (35 megapixels) is not. A capture is 800 pixels wide.
inline constexpr qint64 kMaxSignaturePixels = 64LL * 1000 * 1000;
inline constexpr qint64 kMaxCapturePixels = 32LL * 1000 * 1000;

// A progressive JPEG with more scans than this is refused as damaged, before it is decoded.
inline constexpr int kMaxJpegScans = 100;

// The picture as an EXIF orientation asks for it to be shown.
Image oriented(Image image, QImageIOHandler::Transformations how);

// Reads an image file of any format Qt can decode; JPEG files are decoded by libjpeg-turbo straight
// into grey (grey files) or RGB. A JPEG whose header declares more than `max_pixels` is decoded at
// the largest DCT scale (1/2 to 1/8) that fits; another picture beyond it is refused before
// anything is decoded, and a JPEG or PNG file that is cut short or damaged is an error,
// never a picture with a grey or missing part. On failure `error` says why.
Image load_image(const QString& path, QString* error, qint64 max_pixels = kMaxSignaturePixels);

// The same for a picture held in memory (a browser's screenshot).
Image decode_image(const QByteArray& bytes, QString* error, qint64 max_pixels = kMaxCapturePixels);

// The picture in `bytes` shrunk to fit within `box` (never enlarged), at the size fit_lanczos gives
// it. A JPEG is decoded at the smallest DCT scale that still covers that size, so a preview of a
// letter decodes about a quarter of its pixels.
Image decode_fitted(const QByteArray& bytes, QSize box, QString* error);

// Why a file could not be read as a picture.
enum class ReadFault {
    None,
    Unreadable,  // the file cannot be opened (missing, a folder, no permission)
    NotPicture,  // no known picture format (text, an office document, empty)
    Pdf,         // a PDF document
    Damaged,     // a picture cut short or damaged
    TooLarge,    // more pixels than `max_pixels`, even at the smallest DCT scale
};

// A picture given for an upload: the EXIF orientation applied, transparency laid on white, so grey
// or RGB. A JPEG is decoded at the smallest DCT scale whose picture still covers `cover` (either way
// round; an invalid size: the full size), within `max_pixels`. Empty on failure, with `fault` and
// the English `detail` saying why.
Image read_picture(const QString& path, QSize cover, ReadFault* fault, QString* detail,
                   qint64 max_pixels = kMaxSignaturePixels);

// A signature picture as the program uses it everywhere (cleaning, thumbnail, pop-up): the EXIF
// orientation applied, and any transparency laid on white, so grey or RGB.
Image load_signature(const QString& path, QString* error);

// The picture laid on white by its alpha channel (RGBA to RGB); other pictures unchanged.
Image flatten_on_white(Image image);

}  // namespace tulvex::imaging
