#include "windows/look.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "common/constants.h"
#include "common/resource_path.h"

namespace tulvex::windows {

void apply_look()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr || application->property("tulvex_look").toBool())
        return;
    application->setProperty("tulvex_look", true);
    QFile sheet(QStringLiteral(":/tulvex/tulvex.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        application->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    apply_stable_icon(APP_ICON_FILE);
}

void apply_stable_icon(const QString& icon_name)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QString path = resource_path(icon_name);
    if (!QFileInfo(path).isFile())
        return;
    // QIcon takes every size stored in a Windows icon file, so the title bar and the task bar each
    // get a sharp one.
    QIcon icon(path);
    if (icon.availableSizes().isEmpty()) {
        // Not a readable .ico: any picture will do.
        const QImage image(path);
        if (image.isNull())
            return;
        icon = QIcon(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

void set_style_state(QWidget* widget, const char* property, const QVariant& value)
{
    if (widget == nullptr || widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace tulvex::windows
