#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tulvex::signature {

// The card's thumbnail box and the pop-up's picture box.
inline constexpr QSize kThumbnailBox(260, 75);
inline constexpr QSize kPopupImageBox(360, 120);

// The signature picture in `path` (orientation and transparency as a viewer shows them) shrunk
// with Lanczos to fit `box`, never enlarged; a null pixmap with `error` set when it cannot be read.
QPixmap fitted_pixmap(const QString& path, QSize box, QString* error);

}  // namespace tulvex::signature
