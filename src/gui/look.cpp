#include "gui/look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include "common/constants.h"
#include "common/resource_path.h"

namespace tulvex::gui {

namespace {

// A tool tip longer than this is cut: a hand-edited file can make any text long.
constexpr qsizetype kLongestTip = 2000;

// Shows every tool tip of the application as plain text: a widget's own and an item view's (the
// letter selector's list, the history table). Qt guesses from the text whether a tip is markup;
// outside text (a kind's title, a file name) must never be taken for it. Wider tips wrap.
class PlainToolTips final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        QRect area;
        auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
        if (view != nullptr && view->viewport() == widget) {
            const QModelIndex index = view->indexAt(help->pos());
            text = index.data(Qt::ToolTipRole).toString();
            area = view->visualRect(index);
        } else {
            text = widget->toolTip();
            area = widget->rect();
        }
        // Nothing to say here: Qt passes the question on to the parent, as it always does.
        if (text.isEmpty())
            return false;
        if (text.size() > kLongestTip)
            text = text.left(kLongestTip) + QStringLiteral("…");
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), widget,
                           area);
        return true;
    }
};

}  // namespace

void apply_look()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr || application->property("tulvex_look").toBool())
        return;
    application->setProperty("tulvex_look", true);
    application->installEventFilter(new PlainToolTips(application));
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

}  // namespace tulvex::gui
