#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "imaging/image.h"

namespace tulvex::imaging {

// The paper's level over the picture: a grid of cells, each holding per channel the level that
// 90 % of the cell's sampled pixels (every 4th of every 4th row) reach or stay under, then the
// lightest of the cell and its neighbours.
inline constexpr int kPaperSampleStep = 4;
inline constexpr int kPaperPercentile = 90;
inline constexpr int kPaperMinCell = 32;  // cells are a sixteenth of the shorter side, at least this

struct PaperGrid {
    int cell = 0;  // pixels per side
    int columns = 0;
    int rows = 0;
    int channels = 1;  // 1 for a grey picture, 3 otherwise
    std::array<std::vector<std::uint8_t>, 3> level;
    int darkest = 255;  // the darkest cell, as grey
};

PaperGrid estimate_paper(const Image& image);

// The picture divided by nine tenths of the paper's level at each pixel (interpolated between cell
// centres), so the paper becomes white and the ink keeps its contrast against it.
Image lift_paper_to_white(const Image& image, const PaperGrid& grid);

// A connected (8-neighbour) area of ink: grey below the threshold.
struct InkComponent {
    int area = 0;
    Box box;
};

// Every ink component, in the order their first pixel is met (top to bottom, left to right).
std::vector<InkComponent> ink_components(const Image& grey, int threshold);

// Components smaller than this (and than 1/1000 of the largest) are specks, never signature.
inline constexpr int kMinSpeckArea = 4;

// The signature's extent among the components: the largest that is not a thin mark along a whole
// side of the picture (a page edge), with every component that is not a speck and lies within
// its reach (its height, or a quarter of its width if more) of what is gathered so far, or is at
// least a tenth of its size wherever it is. nullopt when there is no ink.
std::optional<Box> signature_box(const std::vector<InkComponent>& parts, int width, int height);

// A signature made ready for the page: transparency laid on white; paper darker than the ink level
// (a photo, tinted paper, a shadow) lifted to white; cropped to the signature's ink (specks and page
// edges ignored) with a margin; paper whitened, ink darkened; fitted into 300 x 95 and encoded as
// JPEG quality 88. A clean scan (white paper, no stray marks) comes out exactly as cropping to all
// of its ink would make it.
struct CleanedSignature {
    Image picture;  // before encoding
    QByteArray jpeg;
    bool ink = false;  // any signature found at all; false for blank paper
};

CleanedSignature clean_signature(const Image& picture);
// "data:image/jpeg;base64,..." of a cleaned signature.
QString data_uri_of(const CleanedSignature& cleaned);

// "data:image/jpeg;base64,..." of the cleaned signature in `path` (read with load_signature);
// nullopt with `error` set when the file cannot be read as a picture or cannot be encoded.
std::optional<QString> signature_data_uri(const QString& path, QString* error);
// The same of a picture already read.
std::optional<QString> signature_data_uri(const Image& picture, QString* error);

}  // namespace tulvex::imaging
