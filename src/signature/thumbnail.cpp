#include "signature/thumbnail.h"

#include "imaging/image.h"
#include "imaging/resample.h"

namespace tulvex::signature {

QPixmap fitted_pixmap(const QString& path, QSize box, QString* error)
{
    const imaging::Image picture = imaging::load_signature(path, error);
    if (picture.empty())
        return {};
    return QPixmap::fromImage(imaging::to_qimage(imaging::fit_lanczos(picture, box)));
}

}  // namespace tulvex::signature
