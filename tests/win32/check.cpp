/*
 * Turns the values of the Win32 checks into printable text and records each failure. CHECK_EQ
 * sends both sides through a shown overload and passes the joined message to fail, which prints it
 * to stderr and raises the counter behind failures(). The test runner reads that counter before
 * and after a case to decide whether it passed.
 */
#include "check.h"

#include <cstdio>
#include <cstring>

namespace win32_test {

std::string utf8(const std::wstring& text)
{
    // WideCharToMultiByte treats a length of zero as an error, so empty text returns early.
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string shown(const std::wstring& text)
{
    return "\"" + utf8(text) + "\"";
}
std::string shown(const std::vector<std::wstring>& list)
{
    std::string out = "[";
    for (const std::wstring& item : list) out += (out.size() > 1 ? ", " : "") + shown(item);
    return out + "]";
}
std::string shown(unsigned long value)
{
    return std::to_string(value);
}
std::string shown(const std::string& text)
{
    std::string out = "\"";
    // fail prints through %s, which stops at the first NUL; spelling it as \0 keeps the rest of a
    // pipe message visible.
    for (const char c : text) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

int& failures()
{
    static int count = 0;
    return count;
}

void fail(const char* file, int line, const std::string& what)
{
    const char* name = std::strrchr(file, '/');
    std::fprintf(stderr, "%s:%d: FAIL: %s\n", name != nullptr ? name + 1 : file, line, what.c_str());
    ++failures();
}

std::wstring from_utf16(const char16_t* text)
{
    std::wstring out;
    for (; *text != u'\0'; ++text) out += static_cast<wchar_t>(*text);
    return out;
}

std::wstring own_path()
{
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}

std::wstring temp_folder()
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    buffer.resize(GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data()));
    return buffer;
}

}  // namespace win32_test
