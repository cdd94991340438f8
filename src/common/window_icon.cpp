#include "common/window_icon.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include "common/resource_path.h"

namespace tulvex {

namespace {

// Every size stored in a Windows icon file, so the title bar and the task bar each get a sharp one.
QIcon read_icon_file(const QString& path)
{
    QIcon icon;
    QImageReader reader(path, "ico");
    do {
        const QImage frame = reader.read();
        if (!frame.isNull())
            icon.addPixmap(QPixmap::fromImage(frame));
    } while (reader.jumpToNextImage());
    return icon;
}

}  // namespace

void apply_stable_icon(QWidget* window, const QString& icon_name)
{
    if (window == nullptr)
        return;
    const QString path = resource_path(icon_name);
    if (!QFileInfo(path).isFile())
        return;

    const QIcon icon = read_icon_file(path);
    if (!icon.isNull()) {
        window->setWindowIcon(icon);
        return;
    }

    // Not a readable .ico: try it as any picture, and make it the default of every later window.
    const QImage image(path);
    if (image.isNull())
        return;
    const QIcon picture_icon(QPixmap::fromImage(image));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::setWindowIcon(picture_icon);
    window->setWindowIcon(picture_icon);
}

}  // namespace tulvex
