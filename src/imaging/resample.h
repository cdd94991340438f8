#pragma once

#include <QSize>

#include "imaging/image.h"

namespace tulvex::imaging {

// Lanczos (a = 3) resize of an 8-bit picture, separable, horizontal pass first. When shrinking,
// the filter widens by the scale factor (antialiasing). Weights are 22-bit fixed-point integers
// and each pass rounds to 8 bits, which keeps the result within one level of the common image
// libraries' Lanczos filter.
Image resize_lanczos(const Image& image, int width, int height);

// The same where only the first `extent_width` x `extent_height` of the input (fractions of its
// last column and row included) is picture.
Image resize_lanczos(const Image& image, int width, int height, double extent_width, double extent_height);

// The largest size within `box` with the picture's proportions, rounded to the whole size whose
// proportions come closest; `size` itself when it already fits (never enlarged).
QSize fit_within(QSize size, QSize box);

// Shrinks the picture to fit within `box` (never enlarging).
Image fit_lanczos(const Image& image, QSize box);

}  // namespace tulvex::imaging
