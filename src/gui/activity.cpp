/*
 * Keeps the running tasks as bits of one byte and decides whose words the status line shows; words
 * held back by a more important task are dropped, not kept for later.
 */
#include "gui/activity.h"

namespace tulvex::gui {

Activity::Activity(QString status, QObject* parent) : QObject(parent), status_(std::move(status)) {}

void Activity::show(const QString& status)
{
    status_ = status;
    emit changed();
}

void Activity::begin(int task, const QString& status)
{
    running_ |= bit(task);
    if (outranked(task))
        emit changed();
    else
        show(status);
}

void Activity::progress(int task, const QString& status)
{
    if (busy(task) && !outranked(task))
        show(status);
}

void Activity::end(int task, const QString& outcome)
{
    if (!busy(task))
        return;
    // Cleared before `changed` goes out, so whoever listens already sees the task as ended.
    running_ &= static_cast<std::uint8_t>(~bit(task));
    if (outranked(task))
        emit changed();
    else
        show(outcome);
}

void Activity::tell(const QString& status)
{
    if (idle())
        show(status);
}

}  // namespace tulvex::gui
