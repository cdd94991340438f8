#include "platform/text_relay.h"

#include <QCoreApplication>
#include <QEvent>

namespace tulvex::platform {

TextRelay::TextRelay(std::function<void(const QString&)> receive, QObject* parent)
    : QObject(parent), receive_(std::move(receive))
{
}

void TextRelay::post(const QString& text)
{
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        wake = pending_.empty();
        pending_.push_back(text);
    }
    // One wake-up serves everything queued before it is handled.
    if (wake)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

bool TextRelay::event(QEvent* event)
{
    // Whatever the event, the queue is emptied; the event itself is not looked at, as its memory
    // came from another thread.
    std::deque<QString> texts;
    {
        const std::lock_guard lock(mutex_);
        texts.swap(pending_);
    }
    for (const QString& text : texts) receive_(text);
    return QObject::event(event);
}

}  // namespace tulvex::platform
