#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

#include "imaging/image.h"

namespace tulvex::imaging {

struct JpegOptions {
    int quality = 75;  // IJG 1-100 scale
    bool progressive = false;
    bool optimize = true;      // optimised Huffman tables
    bool full_chroma = false;  // 4:4:4 instead of 4:2:0, for small pictures kept at their best
};

// Encodes an RGB (or grey) picture as a JFIF JPEG with 4:2:0 chroma (unless full_chroma), the accurate
// integer DCT and no other metadata. Throws std::runtime_error with libjpeg's message on failure.
QByteArray encode_jpeg(const Image& image, const JpegOptions& options);

// The same encoding, given up as soon as more than `max_bytes` have been written: nullopt then
// means the file would be larger than `max_bytes`. Otherwise the bytes are exactly those of
// encode_jpeg.
std::optional<QByteArray> encode_jpeg_within(const Image& image, const JpegOptions& options,
                                             std::int64_t max_bytes);

}  // namespace tulvex::imaging
