// A stand-in for a Chromium-family browser on Windows, for the whole-program check under Wine.
// It serves `page.png` from its own folder as the page's picture, both ways the program asks:
//   --screenshot=FILE               the one-shot capture: the picture is copied to FILE;
//   --remote-debugging-pipe         the kept-ready browser: DevTools messages, NUL-terminated
//                                   JSON, read on descriptor 3 and answered on descriptor 4.
// Each start appends one line to `calls.log` beside it: the mode, and whether it was asked to
// start hidden (the program must never flash a browser window at the operator).

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::wstring own_folder()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string read_all(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
    }
    return out;
}

// The value of a top-level "key":"text" or "key":number in a message the program sent; its
// messages are flat enough at the top level for this.
std::string field(const std::string& message, const std::string& key)
{
    const std::string marker = "\"" + key + "\":";
    const size_t at = message.find(marker);
    if (at == std::string::npos)
        return {};
    size_t start = at + marker.size();
    if (message[start] == '"') {
        const size_t end = message.find('"', start + 1);
        return message.substr(start + 1, end - start - 1);
    }
    size_t end = start;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
    return message.substr(start, end - start);
}

bool send(const std::string& message)
{
    const std::string framed = message + std::string(1, '\0');
    return _write(4, framed.data(), static_cast<unsigned>(framed.size())) == static_cast<int>(framed.size());
}

int serve_pipe(const std::string& picture)
{
    _setmode(3, _O_BINARY);
    _setmode(4, _O_BINARY);
    std::string message;
    char c = 0;
    while (_read(3, &c, 1) == 1) {
        if (c != '\0') {
            message += c;
            continue;
        }
        const std::string id = field(message, "id");
        const std::string method = field(message, "method");
        const std::string session = field(message, "sessionId");
        const std::string tail = session.empty() ? "}" : ",\"sessionId\":\"" + session + "\"}";
        std::string result = "{}";
        if (method == "Browser.getVersion")
            result = "{\"product\":\"StandIn/1.0\"}";
        else if (method == "Target.createTarget")
            result = "{\"targetId\":\"T1\"}";
        else if (method == "Target.attachToTarget")
            result = "{\"sessionId\":\"S1\"}";
        else if (method == "Page.navigate")
            result = "{\"frameId\":\"F1\",\"loaderId\":\"L1\"}";
        else if (method == "Page.getLayoutMetrics")
            result = "{\"cssContentSize\":{\"x\":0,\"y\":0,\"width\":800,\"height\":1050}}";
        else if (method == "Page.captureScreenshot")
            result = "{\"data\":\"" + base64(picture) + "\"}";
        if (!send("{\"id\":" + id + ",\"result\":" + result + tail))
            return 1;
        if (method == "Page.navigate" &&
            !send("{\"method\":\"Page.loadEventFired\",\"params\":{\"timestamp\":1}" + tail))
            return 1;
        if (method == "Browser.close")
            return 0;
        message.clear();
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring folder = own_folder();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const bool hidden = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;

    std::wstring screenshot;
    bool pipe = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument.rfind(L"--screenshot=", 0) == 0)
            screenshot = argument.substr(13);
        else if (argument == L"--remote-debugging-pipe")
            pipe = true;
    }
    {
        std::ofstream log(std::filesystem::path(folder + L"calls.log"), std::ios::app);
        log << (pipe                 ? "pipe"
                : screenshot.empty() ? "other"
                                     : "screenshot")
            << (hidden ? " hidden" : " shown") << "\n";
    }
    const std::string picture = read_all(folder + L"page.png");
    if (pipe)
        return serve_pipe(picture);
    if (screenshot.empty() || picture.empty())
        return 2;
    std::ofstream out(std::filesystem::path(screenshot), std::ios::binary);
    out << picture;
    return out ? 0 : 1;
}
