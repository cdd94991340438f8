#include "gui/root_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>

namespace tulvex::gui {

namespace {

// A plain top-level widget is told as a "filler"; the program's main window is a window (a
// frame), named by its title.
QAccessibleInterface* root_window_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(RootWindow::staticMetaObject.className()) && object != nullptr)
        return new QAccessibleWidget(static_cast<RootWindow*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

RootWindow::RootWindow(QWidget* parent) : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(root_window_accessible), true);
    Q_UNUSED(accessible);
}

void RootWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

}  // namespace tulvex::gui
