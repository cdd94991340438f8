/*
 * Emits closed() once QWidget's own close handling leaves the event accepted.
 */
#include "app/root_window.h"

#include <QCloseEvent>

namespace tulvex {

void RootWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

}  // namespace tulvex
