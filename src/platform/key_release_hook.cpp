/*
 * Runs a callback on key releases in a widget through an event filter, which sees an event before
 * the widget does. The filter is created as the widget's child, so it lives until the widget is
 * destroyed.
 */
#include "platform/key_release_hook.h"

#include <QEvent>
#include <QWidget>

namespace tulvex::platform {

namespace {
class KeyReleaseHook final : public QObject {
public:
    KeyReleaseHook(QWidget* widget, std::function<void()> action)
        : QObject(widget), action_(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && action_)
            action_();
        // The base class returns false, which lets the event go on.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};
}  // namespace

void on_key_release(QWidget* widget, std::function<void()> action)
{
    new KeyReleaseHook(widget, std::move(action));
}

}  // namespace tulvex::platform
