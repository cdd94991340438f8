// The browser's DevTools pipe as any byte stream, delivered in slices of any size: every message
// handed out is exactly the bytes between two NULs, none longer than the limit, and reading the
// fields never throws, however deep, long or ill-typed the message.

#include <QByteArray>

#include <cstdlib>

#include "render/devtools_message.h"

using tulvex::render::devtools::FrameReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype slice = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    constexpr qsizetype kLimit = 4096;
    FrameReader reader(kLimit);
    QByteArray handed_out;
    bool too_long = false;
    for (qsizetype at = 0; at < input.size() && !too_long; at += slice) {
        reader.append(input.mid(at, slice));
        for (;;) {
            QByteArray frame;
            const FrameReader::Next next = reader.next(&frame);
            if (next == FrameReader::Next::TooLong) {
                too_long = true;
                break;
            }
            if (next == FrameReader::Next::NeedMore)
                break;
            if (frame.contains('\0') || frame.size() > kLimit)
                std::abort();
            handed_out += frame + '\0';
            QString error;
            const auto message = tulvex::render::devtools::parse_message(frame, &error);
            if (!message && error.isEmpty())
                std::abort();
            if (message) {
                if (tulvex::render::devtools::nesting_depth(frame) > tulvex::render::devtools::kMaxDepth)
                    std::abort();
                if (message->data)
                    tulvex::render::devtools::png_size_from_base64(*message->data);
            }
        }
    }
    // What was handed out is the input's start, message by message, and nothing was lost.
    if (!input.startsWith(handed_out))
        std::abort();
    if (!too_long && reader.buffered() != input.size() - handed_out.size())
        std::abort();
    return 0;
}
