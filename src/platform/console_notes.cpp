#include "platform/console_notes.h"

#include <QString>

#include <atomic>

namespace tulvex::platform {

namespace {

std::atomic<QtMessageHandler> earlier{nullptr};

void filtered(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && is_font_fallback_note(message))
        return;
    if (const QtMessageHandler next = earlier.load())
        next(type, context, message);
}

}  // namespace

bool is_font_fallback_note(const QString& message)
{
    // Qt indents it by two spaces.
    return message.trimmed().startsWith(QLatin1String("OpenType support missing for "));
}

void drop_font_fallback_notes()
{
    const QtMessageHandler before = qInstallMessageHandler(filtered);
    // Installed twice, the filter must not call itself.
    if (before != filtered)
        earlier.store(before);
}

}  // namespace tulvex::platform
