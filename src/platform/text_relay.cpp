#include "platform/text_relay.h"

#include <QCoreApplication>
#include <QEvent>

namespace tulvex::platform {

TextRelay::TextRelay(std::function<void(const QString&)> receive, QObject* parent)
    : QObject(parent), receive_(std::move(receive)), wake_up_(new QEvent(QEvent::User))
{
}

TextRelay::~TextRelay()
{
    delete wake_up_;
}

void TextRelay::post(const QString& text)
{
    QEvent* wake = nullptr;
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(text);
        // One wake-up serves everything queued before it is handled.
        std::swap(wake, wake_up_);
    }
    if (wake != nullptr)
        QCoreApplication::postEvent(this, wake);
}

bool TextRelay::event(QEvent* event)
{
    // Whatever the event, the queue is emptied, and the next wake-up made here.
    std::deque<QString> texts;
    {
        const std::lock_guard lock(mutex_);
        texts.swap(pending_);
        if (wake_up_ == nullptr)
            wake_up_ = new QEvent(QEvent::User);
    }
    for (const QString& text : texts) receive_(text);
    return QObject::event(event);
}

}  // namespace tulvex::platform
