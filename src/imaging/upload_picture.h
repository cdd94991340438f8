#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "imaging/image.h"

// The applicant's photograph and signature as portals take them, and several document pages as one
// PDF.
namespace tulvex::imaging {

// --- The photograph ----------------------------------------------------------------------------------

// The largest box of `aspect`'s proportions centred in a picture of `size`.
Box centred_box(QSize size, QSize aspect);

// The photograph as it will be saved: `crop` of the (upright) picture, or the centred box of the
// size's proportions, resized to exactly `size`; a crop is kept within the picture. Empty when the
// part cropped is less than half of `size` either way: enlarged so far it would only be a blur.
Image photo_picture(const Image& photo, QSize size, std::optional<Box> crop = std::nullopt);

struct PhotoFile {
    QByteArray jpeg;
    int quality = 0;
    qint64 padding = 0;  // bytes of the comment segment that brings a small file up to the minimum
};

// The photograph's JPEG between `min_bytes` and `max_bytes`: the best quality (4:4:4 at the top) that
// is at most the maximum; a file that is smaller than the minimum even at the best quality is
// brought up to it by a comment segment, the picture unchanged. nullopt when even the lowest
// quality is larger than the maximum.
std::optional<PhotoFile> encode_photo(const Image& picture, std::int64_t min_bytes, std::int64_t max_bytes);

// --- The signature ------------------------------------------------------------------------------------

struct SignatureFile {
    Image picture;
    QByteArray jpeg;
    int quality = 0;
};
enum class SignatureFault { NoInk, CannotFit };

// The signature cleaned as the letter's is (cropped to its ink, paper white, ink dark, fitted into
// 300 x 95) and encoded at the letter's quality, or lower until it is at most `limit` bytes.
std::variant<SignatureFile, SignatureFault> signature_file(const Image& picture, std::int64_t limit);

// --- Several pages as one PDF ----------------------------------------------------------------------------

struct PdfFile {
    QByteArray bytes;
    QSize largest;  // the largest page's picture as embedded, in pixels
};

// The shorter side no page of a PDF goes below: an A4 page at about a screen's 96 dots per inch,
// where body text is as large as a screen shows it. Its print is black on white (see pages_pdf),
// without the ringing that makes a JPEG need more pixels.
inline constexpr int kPdfLegibleShortSide = 800;

// One PDF of `pages`, each an A4 page turned to its picture's shape, made by Qt's PDF writer, at
// most `limit` bytes. Qt's writer would keep a picture only as its own JPEG at quality 94, several
// times a JPEG page's bytes; so each page is embedded without loss, its grey print made black or
// white and its colour kept in a few shades per channel, which packs tightly. The pictures are as
// large as the limit allows, none with its shorter side below kPdfLegibleShortSide (or its own, if
// smaller); nullopt when even that is over the limit.
std::optional<PdfFile> pages_pdf(const std::vector<Image>& pages, std::int64_t limit);

}  // namespace tulvex::imaging
