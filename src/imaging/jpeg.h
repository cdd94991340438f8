#pragma once

#include <QByteArray>

#include "imaging/image.h"

namespace tulvex::imaging {

struct JpegOptions {
    int quality = 75;         // IJG 1-100 scale
    bool progressive = false;
    bool optimize = true;     // optimised Huffman tables
};

// Encodes an RGB (or grey) picture as a JFIF JPEG with 4:2:0 chroma, the accurate integer DCT and
// no other metadata. Throws std::runtime_error with libjpeg's message on failure.
QByteArray encode_jpeg(const Image& image, const JpegOptions& options);

}  // namespace tulvex::imaging
