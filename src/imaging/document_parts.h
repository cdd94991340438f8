#pragma once

// What the document's steps, each in a document_*.cpp file of this folder, share with the page's
// preparation in document.cpp. Private to src/imaging: nothing outside it includes this.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace tulvex::imaging::document_parts {

// The offset of pixel (x, y) in a picture of one byte a pixel, `width` wide; inline, as the
// steps' pixel loops index with it.
inline std::size_t at(int x, int y, int width)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The picture in grey, each side shrunk by a whole factor (the mean of each block), so its longer
// side is at most `longest`.
Image survey_grey(const Image& image, int longest, int* factor);

// The mask shrunk by `by` pixels (4-neighbour steps): the paper's rim is its shadow.
void erode(std::vector<std::uint8_t>& mask, int width, int height, int by);

// The picture given `turns` quarter turns clockwise (0, 1 or 3) and then turned by `degrees`
// (clockwise) about its centre, in one pass: sampled bilinearly, white where nothing of it falls.
Image turned_and_levelled(const Image& image, int turns, double degrees);

}  // namespace tulvex::imaging::document_parts
