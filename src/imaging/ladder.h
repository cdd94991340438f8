#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imaging/image.h"

namespace tulvex::imaging {

// One encoding the size ladder may try.
struct Attempt {
    int phase = 1;  // 1: full size and smaller, high qualities; 2: small widths; 3: last resort
    int width = 0;
    int height = 0;
    int quality = 0;
};

// Every attempt in the order the ladder tries them, for a W x H picture.
std::vector<Attempt> ladder_plan(int width, int height);

struct LadderResult {
    Attempt chosen;
    QByteArray jpeg;
    int attempts = 0;  // encodings made (with several threads, ones past the answer may be among them)
    bool fits = false;
};

// Finds the first attempt of the plan whose progressive JPEG is at most `limit` bytes, or the
// last resort when none is. `threads` encodings run at once; the answer is the same for any
// number, because an attempt is only chosen once every earlier attempt is known not to fit.
// `encoder` makes one attempt's file from the picture at that size and the quality, or nullopt once
// it is known to exceed `max_bytes`; by default the progressive, optimised JPEG encoder, which
// stops writing at the limit. It must be safe to call from several threads.
using LadderEncoder =
    std::function<std::optional<QByteArray>(const Image& picture, int quality, std::int64_t max_bytes)>;
LadderResult encode_under_limit(const Image& image, std::int64_t limit, int threads = 1,
                                const LadderEncoder& encoder = {});

// The same search over any plan, in the picture's own channels (grey stays grey), with no last
// resort: `fits` false and no bytes when no attempt of the plan is within `limit`.
LadderResult encode_first_fitting(const Image& image, const std::vector<Attempt>& plan, std::int64_t limit,
                                  int threads = 1, const LadderEncoder& encoder = {});

}  // namespace tulvex::imaging
