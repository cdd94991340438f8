#pragma once

// Pictures the upload tests and the shrink bench make for themselves: a printed Hindi page with a
// table and a colour stamp, photographed by a phone on a table, and ordinary phone photos.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <cstdint>

namespace tulvex::testing {

// Where the officer's violet stamp is pressed: by default half over the left end of the signature,
// its ring just touching the officer's name.
struct StampPress {
    QPoint shift;               // from the usual place, in the page's pixels
    double turn_degrees = -14;  // pressed a little askew
};

// The printed page: A4 at 300 dpi (2480 x 3508), white, black print, a violet round stamp and a
// blue signature. `words` receives every word printed on it, as printed.
QImage printed_page(QStringList* words = nullptr, const StampPress& stamp = {});

struct PhotoLook {
    int width = 2560;
    int height = 3600;
    double tilt_degrees = 1.0;  // the paper a little turned on the table
    bool sideways = false;      // the page taken a quarter turn round (no EXIF orientation)
    double falloff = 0.30;      // how much darker the far corner is than the near one
    double noise = 5.0;         // the sensor noise's standard deviation, in levels
    std::uint32_t seed = 7;
};

// The page as a phone photographs it on a wooden table: a border of table around the paper, the
// paper a little turned and in perspective, light falling off towards one corner, warm light, sensor
// noise; a JPEG of a few MB.
QByteArray photographed(const QImage& page, const PhotoLook& look = {});

// A phone photo of a person against a wall: `width` x `height` pixels, noise as a sensor gives it;
// `exif_turn` stores the pixels a quarter turn round with the EXIF orientation that turns them back.
QByteArray phone_photo(int width, int height, bool exif_turn = false, std::uint32_t seed = 3);

// Words as the OCR comparison counts them: letters and digits (with their marks) only, in NFC;
// pieces of fewer than two letters dropped.
QStringList comparable_words(const QString& text);

}  // namespace tulvex::testing
