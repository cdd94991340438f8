/*
 * Loads a signature picture, fits it into a box and shows it in a small preview window. The pop-up
 * gets its picture from the same fitting function that other views can call, and passes on that
 * function's error text.
 */
#include "signature/signature_views.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "common/constants.h"
#include "common/window_icon.h"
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

QWidget* open_signature_popup(QWidget* owner, const QString& path, QString* error)
{
    // Loaded before any widget is created, so a failure returns with no window to take down.
    const QPixmap picture = fitted_pixmap(path, kPopupImageBox, error);
    if (picture.isNull())
        return nullptr;

    auto* window = new QWidget(owner, Qt::Window);
    // Closing the window deletes it, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    apply_stable_icon(window, APP_ICON_FILE);
    window->setWindowTitle(QStringLiteral("हस्ताक्षर देखें"));
    window->setFixedSize(420, 220);

    auto* layout = new QVBoxLayout(window);
    // The 18 pixel top margin, a picture of up to 120 and the gap of 8 take 146 of the 220 pixels,
    // leaving 74 for the name.
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(0);
    auto* image = new QLabel(window);
    image->setObjectName(QStringLiteral("signature_image"));
    image->setPixmap(picture);
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* name = new QLabel(QFileInfo(path).fileName(), window);
    name->setObjectName(QStringLiteral("signature_name"));
    QFont font(QStringLiteral("Arial"), 10);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    // The stretch takes the height left over, which keeps the picture and name together at the
    // top.
    layout->addStretch(1);
    window->show();
    return window;
}

}  // namespace tulvex::signature
