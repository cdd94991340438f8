#include "imaging/signature_clean.h"

#include <algorithm>
#include <array>
#include <exception>

#include "imaging/jpeg.h"
#include "imaging/resample.h"

namespace tulvex::imaging {

namespace {

constexpr int kInkThreshold = 220;  // grey below this is ink when looking for the signature
constexpr int kPad = 12;
constexpr int kWhiteningLimit = 215;  // channels above this become paper white
constexpr double kDarkening = 0.92;
constexpr QSize kBox(300, 95);
constexpr int kQuality = 88;

std::optional<Box> ink_box(const Image& grey)
{
    Box box{grey.width, grey.height, 0, 0};
    bool found = false;
    for (int y = 0; y < grey.height; ++y) {
        const std::uint8_t* row = grey.row(y);
        int first = -1;
        int last = -1;
        for (int x = 0; x < grey.width; ++x) {
            if (row[x] < kInkThreshold) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        found = true;
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    if (!found)
        return std::nullopt;
    return box;
}

std::array<std::uint8_t, 256> cleaning_table()
{
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(v > kWhiteningLimit ? 255 : static_cast<int>(v * kDarkening));
    return table;
}

}  // namespace

CleanedSignature clean_signature(const Image& picture)
{
    // The ink is found on the grey levels, and the crop made in the picture's own channels, so
    // only the signature itself is ever converted.
    const auto box = picture.channels == 1 ? ink_box(picture) : ink_box(to_grey(picture));
    Image cleaned = box ? crop(picture, Box{std::max(box->left - kPad, 0), std::max(box->top - kPad, 0),
                                            std::min(box->right + kPad, picture.width),
                                            std::min(box->bottom + kPad, picture.height)})
                        : picture;
    // A grey picture's three RGB channels would be equal at every step (cleaning and resampling
    // work per channel), so it is cleaned and shrunk as grey and widened to RGB at the end.
    if (cleaned.channels != 1)
        cleaned = to_rgb(cleaned);
    static const std::array<std::uint8_t, 256> table = cleaning_table();
    for (auto& v : cleaned.pixels)
        v = table[v];
    CleanedSignature result;
    result.picture = to_rgb(fit_lanczos(cleaned, kBox));
    result.jpeg = encode_jpeg(result.picture, {kQuality, false, true});
    return result;
}

std::optional<QString> signature_data_uri(const QString& path, QString* error)
{
    QString load_error;
    const Image picture = load_image(path, &load_error);
    if (picture.empty()) {
        if (error != nullptr)
            *error = load_error;
        return std::nullopt;
    }
    try {
        const CleanedSignature cleaned = clean_signature(picture);
        return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(cleaned.jpeg.toBase64());
    } catch (const std::exception& e) {
        if (error != nullptr)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}  // namespace tulvex::imaging
