#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace tulvex::signature {

inline constexpr QSize kThumbnailBox(260, 75);
inline constexpr QSize kPopupImageBox(360, 120);

// The picture in `path` shrunk with Lanczos to fit `box` (never enlarged); a null pixmap with
// `error` set when it cannot be read.
QPixmap fitted_pixmap(const QString& path, QSize box, QString* error);

// The pop-up preview: a 420 x 220 window owned by `owner`, the picture fitted into 360 x 120 and
// the file name below. Returns the shown window, or nullptr with `error` set (no window stays).
QWidget* open_signature_popup(QWidget* owner, const QString& path, QString* error);

}  // namespace tulvex::signature
