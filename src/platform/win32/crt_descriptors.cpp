/*
 * Builds the descriptor table a child inherits and moves bytes through the parent's pipe ends.
 * Both transfers block the calling thread: read_pipe polls until data, closure or its deadline,
 * while write_pipe loops until all bytes are taken or a write fails.
 */
#include "platform/win32/crt_descriptors.h"

#include <algorithm>
#include <cstring>

namespace tulvex::platform::win32 {

namespace {
// The C runtime's descriptor flags (FOPEN, FPIPE).
constexpr BYTE kOpen = 0x01;
constexpr BYTE kPipe = 0x08;
}  // namespace

std::vector<BYTE> crt_descriptor_block(HANDLE fd3, HANDLE fd4)
{
    // int count, then one flag byte per descriptor, then one HANDLE per descriptor, unpadded.
    constexpr int count = 5;
    const BYTE flags[count] = {0, 0, 0, kOpen | kPipe, kOpen | kPipe};
    const HANDLE handles[count] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, fd3,
                                   fd4};
    // With 8-byte handles this is 4 + 5 + 40 = 49 bytes. The handles then start at offset 9, which
    // is unaligned, hence memcpy rather than typed writes.
    std::vector<BYTE> block(sizeof(int) + count + count * sizeof(HANDLE));
    std::memcpy(block.data(), &count, sizeof(int));
    std::memcpy(block.data() + sizeof(int), flags, count);
    std::memcpy(block.data() + sizeof(int) + count, handles, count * sizeof(HANDLE));
    return block;
}

PipeRead read_pipe(HANDLE pipe, std::string& out, DWORD timeout_ms)
{
    // Anonymous pipes know no overlapped reads: look, and sleep briefly while nothing is there.
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return PipeRead::Closed;
        if (available > 0) {
            // Earlier content of the string is kept: it grows by the bytes seen, then shrinks to
            // those really read, or back to its old size on failure.
            const std::size_t at = out.size();
            out.resize(at + available);
            DWORD read = 0;
            if (!ReadFile(pipe, out.data() + at, available, &read, nullptr)) {
                out.resize(at);
                return PipeRead::Closed;
            }
            out.resize(at + read);
            return PipeRead::Data;
        }
        // Checked after the peek, so a timeout of 0 still takes data already waiting.
        if (GetTickCount64() >= deadline)
            return PipeRead::TimedOut;
        Sleep(2);
    }
}

bool write_pipe(HANDLE pipe, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        // Pieces of at most 1 MiB keep the length within a DWORD.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(pipe, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace tulvex::platform::win32
