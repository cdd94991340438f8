/*
 * Emits closed() once the base class has accepted the close event.
 */
#include "windows/root_window.h"

#include <QCloseEvent>

namespace tulvex::windows {

void RootWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

}  // namespace tulvex::windows
