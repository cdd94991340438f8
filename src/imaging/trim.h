#pragma once

#include <optional>

#include "imaging/image.h"

namespace tulvex::imaging {

// Bounding box of the pixels that are not pure white in their colour channels (alpha ignored);
// nullopt for an all-white picture.
std::optional<Box> non_white_box(const Image& image);

// The capture as the declaration uses it: the white band below the lowest content row cut to at
// most 50 rows (full width and top kept), then scaled to 99% with Lanczos, in its own channels.
// Throws std::runtime_error for a capture that would shrink to nothing (1 pixel wide or high).
Image trim_and_shrink(const Image& capture);

}  // namespace tulvex::imaging
