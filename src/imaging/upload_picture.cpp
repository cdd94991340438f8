/*
 * Makes files that fit an upload's byte limits from pictures. photo_picture crops and resizes a
 * photograph, and encode_photo lowers the JPEG quality until it fits, then fills up a file that is
 * too small. signature_file and pages_pdf also try the best version first: the one then steps down
 * in quality, the other searches for a scale common to all pages, drawing the whole PDF anew
 * through pdf_at for each try.
 */
#include "imaging/upload_picture.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "imaging/document.h"
#include "imaging/jpeg.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"

namespace tulvex::imaging {

Box centred_box(QSize size, QSize aspect)
{
    if (size.isEmpty() || aspect.isEmpty())
        return {};
    // Width over height of the aspect, compared without rounding.
    const qint64 wide = qint64(size.width()) * aspect.height();
    // The products are 64-bit so that they cannot overflow. The side that is too long is cut,
    // rounded to the nearest pixel: for 4000 x 3000 and an aspect of 300 x 400 the width becomes
    // 2250 and the box runs from 875 to 3125.
    const qint64 tall = qint64(size.height()) * aspect.width();
    int w = size.width();
    int h = size.height();
    if (wide > tall)
        w = static_cast<int>(std::max<qint64>(
            1, (qint64(size.height()) * aspect.width() + aspect.height() / 2) / aspect.height()));
    else
        h = static_cast<int>(std::max<qint64>(
            1, (qint64(size.width()) * aspect.height() + aspect.width() / 2) / aspect.width()));
    const int left = (size.width() - w) / 2;
    const int top = (size.height() - h) / 2;
    return Box{left, top, left + w, top + h};
}

Image photo_picture(const Image& photo, QSize size, std::optional<Box> crop_box)
{
    if (photo.empty() || size.isEmpty())
        return {};
    Box box = crop_box.value_or(centred_box(QSize(photo.width, photo.height), size));
    // Each edge is clamped on its own, so a box wholly outside the picture, or one with its edges
    // swapped, ends with a width or height of zero or less and fails the half-size test below. For
    // a size of 300 x 400 the part must be at least 150 x 200.
    box = Box{std::clamp(box.left, 0, photo.width), std::clamp(box.top, 0, photo.height),
              std::clamp(box.right, 0, photo.width), std::clamp(box.bottom, 0, photo.height)};
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    if (w * 2 < size.width() || h * 2 < size.height())
        return {};
    const Image part = crop(photo, box);
    return to_rgb(resize_lanczos(part, size.width(), size.height()));
}

namespace {

// Bytes of JPEG comment segments inserted after the start-of-image marker, `total` bytes in all.
QByteArray padded(const QByteArray& jpeg, qint64 total)
{
    QByteArray out = jpeg.left(2);
    constexpr qint64 kLongest = 65535 + 2;  // a segment's length counts its own two bytes
    while (total > 0) {
        // A segment is at least the marker and its length; a remainder of one byte is put in the
        // segment before it.
        qint64 segment = std::min(total, kLongest);
        // A rest of 1 to 3 bytes could not hold another segment, so this one gives up four: a
        // total of 65539 is split into 65533 and 6 rather than 65537 and 2.
        if (total - segment > 0 && total - segment < 4)
            segment -= 4;
        segment = std::max<qint64>(segment, 4);
        // The length leaves out the two marker bytes and is written high byte first.
        const qint64 length = segment - 2;
        out.append('\xFF');
        out.append('\xFE');
        out.append(static_cast<char>((length >> 8) & 0xFF));
        out.append(static_cast<char>(length & 0xFF));
        out.append(QByteArray(static_cast<qsizetype>(length - 2), ' '));
        total -= segment;
    }
    out.append(jpeg.mid(2));
    return out;
}

}  // namespace

std::optional<PhotoFile> encode_photo(const Image& picture, std::int64_t min_bytes, std::int64_t max_bytes)
{
    constexpr int kQualities[] = {100, 97, 94, 91, 88, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40};
    const Image rgb = to_rgb(picture);
    for (const int quality : kQualities) {
        const auto jpeg = encode_jpeg_within(rgb, {quality, false, true, quality >= 90}, max_bytes);
        if (!jpeg)
            continue;
        PhotoFile file;
        file.quality = quality;
        file.jpeg = *jpeg;
        if (file.jpeg.size() < min_bytes) {
            // Portals refuse a photograph under their minimum; this one is as good as it gets.
            file.padding = min_bytes - file.jpeg.size();
            // A comment segment takes at least four bytes, so a file of 19,998 bytes with a
            // minimum of 20,000 ends at 20,002. That can pass a maximum close by, hence the second
            // size test.
            if (file.padding < 4)
                file.padding = 4;
            file.jpeg = padded(file.jpeg, file.padding);
            if (file.jpeg.size() > max_bytes)
                return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

std::variant<SignatureFile, SignatureFault> signature_file(const Image& picture, std::int64_t limit)
{
    CleanedSignature cleaned = clean_signature(picture);
    if (!cleaned.ink)
        return SignatureFault::NoInk;
    SignatureFile file;
    file.picture = std::move(cleaned.picture);
    // The cleaned signature already carries its JPEG at quality 88, so nothing is encoded again if
    // that fits; the loop below encodes the same picture at 80, 70 and so on down to 30.
    if (cleaned.jpeg.size() <= limit) {
        file.jpeg = std::move(cleaned.jpeg);
        file.quality = 88;
        return file;
    }
    for (int quality = 80; quality >= 30; quality -= 10) {
        if (auto jpeg = encode_jpeg_within(file.picture, {quality, false, true}, limit)) {
            file.jpeg = std::move(*jpeg);
            file.quality = quality;
            return file;
        }
    }
    return SignatureFault::CannotFit;
}

namespace {

// Print lighter than this is paper in a PDF's page; colour of less chroma is grey print.
constexpr int kPdfInk = 170;
constexpr int kPdfColourChroma = 40;

// A page as the PDF holds it: grey print made black or white, colour kept in a few shades per
// channel. Qt's writer keeps such a picture without loss in far fewer bytes than as its JPEG.
QImage posterized(const Image& page)
{
    const Image rgb = to_rgb(page);
    QImage out(rgb.width, rgb.height, QImage::Format_RGB888);
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* in = rgb.row(y);
        auto* line = out.scanLine(y);
        for (int x = 0; x < rgb.width; ++x) {
            const std::uint8_t* p = in + 3 * static_cast<std::size_t>(x);
            std::uint8_t* q = line + 3 * static_cast<std::size_t>(x);
            const int chroma = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            if (chroma < kPdfColourChroma) {
                // The weights add up to 256, so the shift by 8 keeps grey within 0 to 255. A pale
                // cream of 250, 235, 225 has a chroma of 25 and a grey of 238, and becomes white.
                const int grey = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
                q[0] = q[1] = q[2] = grey < kPdfInk ? 0 : 255;
                continue;
            }
            // Rounds to the nearest multiple of 51, which gives six shades from 0 to 255: 200, 30,
            // 40 becomes 204, 51, 51.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((p[c] + 25) / 51 * 51);
        }
    }
    return out;
}

// The PDF of the pages at `scale` of their size.
QByteArray pdf_at(const std::vector<Image>& pages, double scale, QSize* largest)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tulvex"));
    writer.setResolution(150);
    *largest = QSize();
    QPainter painter;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Image& page = pages[i];
        const bool landscape = page.width > page.height;
        const QPageLayout layout(QPageSize(QPageSize::A4),
                                 landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
        // The layout has to be in place before begin, which opens the first page; for later pages
        // it is set before newPage, which starts a page with it.
        if (i == 0) {
            writer.setPageLayout(layout);
            // An empty result stands for failure, and pages_pdf treats it like a file over the
            // limit.
            if (!painter.begin(&writer))
                return {};
            painter.setRenderHint(QPainter::LosslessImageRendering);
        } else {
            writer.setPageLayout(layout);
            writer.newPage();
        }
        const int w = std::max(1, static_cast<int>(std::lround(page.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(page.height * scale)));
        // Resized first and posterized last, because resampling would bring back in-between shades
        // along the edges of the print.
        const QImage picture =
            posterized(w == page.width && h == page.height ? page : resize_lanczos(page, w, h));
        if (qint64(w) * h > qint64(largest->width()) * largest->height())
            *largest = QSize(w, h);
        const QRect area = painter.viewport();
        const QSize fitted = QSize(w, h).scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.left() + (area.width() - fitted.width()) / 2,
                           area.top() + (area.height() - fitted.height()) / 2, fitted.width(),
                           fitted.height());
        painter.drawImage(target, picture);
    }
    painter.end();
    return bytes;
}

}  // namespace

std::optional<PdfFile> pages_pdf(const std::vector<Image>& pages, std::int64_t limit)
{
    if (pages.empty())
        return std::nullopt;
    double lowest = 0;
    for (const Image& page : pages) {
        const int shorter = std::min(page.width, page.height);
        // One scale serves all pages, so the page that can shrink least decides: shorter sides of
        // 1600 and 2400 allow 0.5 and 0.33, and 0.5 is used. A page of 800 or less on its shorter
        // side holds every page at full size.
        lowest = std::max(lowest, std::min(1.0, static_cast<double>(kPdfLegibleShortSide) / shorter));
    }
    PdfFile file;
    QByteArray bytes = pdf_at(pages, 1.0, &file.largest);
    if (!bytes.isEmpty() && bytes.size() <= limit) {
        file.bytes = std::move(bytes);
        return file;
    }
    QSize largest;
    bytes = pdf_at(pages, lowest, &largest);
    if (bytes.isEmpty() || bytes.size() > limit)
        return std::nullopt;
    file.bytes = std::move(bytes);
    file.largest = largest;
    // The largest scale that fits, to within a hundredth of the pictures' size.
    double low = lowest;
    double high = 1.0;
    // At low the PDF fits and file holds it; at high it does not. Each round halves the gap, so
    // from 0.5 it takes six drawings. largest is kept apart from file because a try that fails
    // overwrites it too.
    while (high - low > 0.01) {
        const double middle = (low + high) / 2;
        bytes = pdf_at(pages, middle, &largest);
        if (!bytes.isEmpty() && bytes.size() <= limit) {
            low = middle;
            file.bytes = std::move(bytes);
            file.largest = largest;
        } else {
            high = middle;
        }
    }
    return file;
}

}  // namespace tulvex::imaging
