#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tulvex::platform {

// Calls `action` after every key release in `widget` (as it arrives, any key), leaving the event
// to the widget. The hook is owned by the widget.
void on_key_release(QWidget* widget, std::function<void()> action);

}  // namespace tulvex::platform
