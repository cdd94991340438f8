// A browser for the tests: speaks the DevTools protocol on descriptors 3 and 4 when started with
// --remote-debugging-pipe, and writes the picture for --screenshot=PATH otherwise. Its picture is
// the PNG file named by STAND_IN_PNG, or a letter-sized page of grey lines of its own when none is
// named (the windows' tests, which need a letter but not its words). STAND_IN_FAULT makes it
// misbehave in one way:
//   wrong-type       a tab's id that is a number
//   method-number    an event whose method is a number, before its first answer
//   deep-error       an error answer nested 100,000 levels deep
//   endless          one message that never ends
//   huge-payload     a screenshot of 133 MB in base64
//   huge-dimensions  a screenshot whose header says 30000 x 30000 pixels
//   event-flood      16 events of 8 MB each before the screenshot (STAND_IN_EVENT_MB sets the size)
//   silence          reads everything and never answers
//   dies             ends itself when asked for the screenshot
//   setsid-child     starts a helper in a session of its own that sleeps (on both paths)
//   elsewhere        a tab that tells of another address than the one it was sent to
//   renderer-crash   a tab whose renderer crashes as it is sent to its page
// As a browser does, it asks for the page of an address it is sent to (Fetch.requestPaused) and
// shows what it is answered; the layout it tells of (DOMSnapshot, DOM.getNodeForLocation) puts
// each value element of that page on a line of its own, drawn plainly.
// Every process it makes appends its pid to the file named by STAND_IN_PIDS.

#include <signal.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

std::string fault()
{
    const char* value = std::getenv("STAND_IN_FAULT");
    return value != nullptr ? value : "";
}

void note_pid()
{
    if (const char* file = std::getenv("STAND_IN_PIDS")) {
        std::ofstream out(file, std::ios::app);
        out << ::getpid() << '\n';
    }
}

// A white page of the letter's width with lines of "text" in its upper part, as a capture looks.
std::string own_page()
{
    QImage page(800, 1050, QImage::Format_RGB888);
    page.fill(Qt::white);
    for (int line = 0; line < 24; ++line)
        for (int y = 60 + line * 28; y < 72 + line * 28; ++y)
            for (int x = 60; x < (line % 5 == 4 ? 420 : 740); ++x)
                page.setPixelColor(x, y, QColor(40, 40, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return buffer.data().toStdString();
}

std::string picture()
{
    const char* file = std::getenv("STAND_IN_PNG");
    if (file == nullptr || *file == '\0')
        return own_page();
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64(const std::string& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            value |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(value >> 18) & 63];
        out += kAlphabet[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
    }
    return out;
}

std::string unbase64(const std::string& text)
{
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const std::size_t at = kAlphabet.find(c);
        if (at == std::string::npos)
            continue;
        value = (value << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// The page's escaping undone in one pass, so "&amp;lt;" reads "&lt;" as the browser reads it.
std::string unescape(const std::string& text)
{
    const std::pair<const char*, const char*> references[] = {
        {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""}, {"&#39;", "'"},
        {"&apos;", "'"}, {"&#45;", "-"}, {"&amp;", "&"}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : references)
            if (text.compare(at, std::strlen(from), from) == 0) {
                out += to;
                at += std::strlen(from);
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

// The page's value elements, each laid out plainly on a line of its own.
struct Value {
    std::string key;
    std::string text;
};

std::vector<Value> values_of(const std::string& page)
{
    static const std::regex element("<tulvex-value data-field=\"([^\"]*)\">([^<]*)</tulvex-value>");
    std::vector<Value> out;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), element); it != std::sregex_iterator();
         ++it)
        out.push_back({unescape((*it)[1]), unescape((*it)[2])});
    return out;
}

constexpr double kLineHeight = 30;
constexpr long long kFirstBackend = 100;

Json snapshot_of(const std::vector<Value>& values)
{
    Json strings = Json::array({"#document", "TULVEX-VALUE", "data-field", "17px", "rgb(0, 0, 0)", "visible",
                                "none", "normal", "#text"});
    const auto string_index = [&strings](const std::string& text) {
        strings.push_back(text);
        return static_cast<long long>(strings.size() - 1);
    };
    const Json style = Json::array({3, 4, 4, 5, 6, 6, 6, 7});
    Json parents = Json::array({-1}), types = Json::array({9}), names = Json::array({0}),
         node_values = Json::array({-1}), backends = Json::array({1}),
         attributes = Json::array({Json::array()});
    Json layout_nodes = Json::array(), styles = Json::array(), bounds = Json::array(), texts = Json::array(),
         opacities = Json::array(), backgrounds = Json::array();
    Json box_layouts = Json::array(), box_bounds = Json::array(), starts = Json::array(),
         lengths = Json::array();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double y = 60 + kLineHeight * static_cast<double>(i);
        const long long element = static_cast<long long>(parents.size());
        parents.push_back(0);
        types.push_back(1);
        names.push_back(1);
        node_values.push_back(-1);
        backends.push_back(kFirstBackend + 2 * static_cast<long long>(i));
        attributes.push_back(Json::array({2, string_index(values[i].key)}));
        const long long text = string_index(values[i].text);
        parents.push_back(element);
        types.push_back(3);
        names.push_back(8);
        node_values.push_back(text);
        backends.push_back(kFirstBackend + 2 * static_cast<long long>(i) + 1);
        attributes.push_back(Json::array());
        const Json line = Json::array({60, y, 400, 22});
        for (const long long node : {element, element + 1}) {
            layout_nodes.push_back(node);
            styles.push_back(style);
            bounds.push_back(line);
            texts.push_back(node == element ? -1 : text);
            opacities.push_back(1);
            backgrounds.push_back(-1);
        }
        box_layouts.push_back(static_cast<long long>(layout_nodes.size() - 1));
        box_bounds.push_back(line);
        starts.push_back(0);
        lengths.push_back(values[i].text.size());
    }
    const Json nodes = {{"parentIndex", parents},   {"nodeType", types},         {"nodeName", names},
                        {"nodeValue", node_values}, {"backendNodeId", backends}, {"attributes", attributes}};
    const Json layout = {{"nodeIndex", layout_nodes},
                         {"styles", styles},
                         {"bounds", bounds},
                         {"text", texts},
                         {"textColorOpacities", opacities},
                         {"blendedBackgroundColors", backgrounds}};
    const Json boxes = {
        {"layoutIndex", box_layouts}, {"bounds", box_bounds}, {"start", starts}, {"length", lengths}};
    return {{"documents", Json::array({{{"nodes", nodes}, {"layout", layout}, {"textBoxes", boxes}}})},
            {"strings", strings}};
}

void start_setsid_helper()
{
    if (::fork() == 0) {
        ::setsid();
        note_pid();
        for (int fd = 0; fd < 64; ++fd) ::close(fd);
        for (;;) ::pause();
    }
}

bool send_raw(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(4, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool send(const Json& message)
{
    return send_raw(message.dump() + std::string(1, '\0'));
}

Json answer(const Json& request, Json result)
{
    Json out = {{"id", request.at("id")}, {"result", std::move(result)}};
    if (request.contains("sessionId"))
        out["sessionId"] = request["sessionId"];
    return out;
}

int one_shot(const std::string& target)
{
    if (fault() == "setsid-child")
        start_setsid_helper();
    std::ofstream out(target, std::ios::binary);
    out << picture();
    return out ? 0 : 1;
}

int session()
{
    const std::string how = fault();
    if (how == "setsid-child")
        start_setsid_helper();
    std::string pending;
    char chunk[65536];
    bool first = true;
    std::string asked;     // the address the tab was sent to
    std::string shown;     // the address it tells of
    std::string page;      // what it was answered there
    Json navigation;       // the navigation waiting for its page
    bool crashed = false;  // the tab answers nothing more
    for (;;) {
        const ssize_t n = ::read(3, chunk, sizeof chunk);
        if (n <= 0)
            return 0;
        pending.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\0')) != std::string::npos;) {
            const Json request = Json::parse(pending.substr(0, end));
            pending.erase(0, end + 1);
            const std::string method = request.value("method", "");
            if (how == "silence")
                continue;
            if (first) {
                first = false;
                if (how == "method-number" && !send({{"method", 5}, {"params", Json::object()}}))
                    return 0;
                if (how == "deep-error") {
                    constexpr int kDepth = 100000;
                    send_raw("{\"id\":" + request.at("id").dump() + ",\"error\":" + std::string(kDepth, '[') +
                             std::string(kDepth, ']') + "}" + std::string(1, '\0'));
                    continue;
                }
                if (how == "endless") {
                    const std::string block(1 << 20, 'x');
                    while (send_raw(block)) {
                    }
                    return 0;
                }
            }
            if (method == "Browser.close")
                return 0;
            if (crashed && request.contains("sessionId"))
                continue;
            if (method == "Target.createTarget") {
                send(
                    answer(request, how == "wrong-type" ? Json{{"targetId", 42}} : Json{{"targetId", "T1"}}));
            } else if (method == "Target.attachToTarget") {
                send(answer(request, {{"sessionId", "S1"}}));
            } else if (method == "Page.navigate") {
                asked = request.at("params").value("url", "");
                shown = how == "elsewhere" ? "file:///etc/passwd" : asked;
                navigation = request;
                // The page is asked for as a browser asks: the tab waits for the answer.
                send({{"method", "Fetch.requestPaused"},
                      {"sessionId", "S1"},
                      {"params", {{"requestId", "R1"}, {"request", {{"url", asked}}}}}});
            } else if (method == "Fetch.fulfillRequest" || method == "Fetch.failRequest") {
                send(answer(request, Json::object()));
                if (navigation.is_null())
                    continue;
                page =
                    method == "Fetch.fulfillRequest" ? unbase64(request.at("params").value("body", "")) : "";
                Json navigated = {{"frameId", "F1"}};
                if (method == "Fetch.failRequest")
                    navigated["errorText"] = "net::ERR_BLOCKED_BY_CLIENT";
                send(answer(navigation, navigated));
                navigation = Json();
                if (how == "renderer-crash") {
                    crashed = true;
                    send({{"method", "Inspector.targetCrashed"},
                          {"sessionId", "S1"},
                          {"params", Json::object()}});
                    continue;
                }
                send({{"method", "Page.loadEventFired"}, {"sessionId", "S1"}, {"params", Json::object()}});
            } else if (method == "Page.setDocumentContent") {
                page = request.at("params").value("html", "");
                send(answer(request, Json::object()));
                send({{"method", "Page.loadEventFired"}, {"sessionId", "S1"}, {"params", Json::object()}});
            } else if (method == "DOMSnapshot.captureSnapshot") {
                send(answer(request, snapshot_of(values_of(page))));
            } else if (method == "DOM.getNodeForLocation") {
                const double y = request.at("params").value("y", 0.0);
                const std::vector<Value> values = values_of(page);
                long long hit = 1;
                for (std::size_t i = 0; i < values.size(); ++i)
                    if (y >= 60 + kLineHeight * static_cast<double>(i) &&
                        y < 60 + kLineHeight * static_cast<double>(i) + 22)
                        hit = kFirstBackend + 2 * static_cast<long long>(i);
                send(answer(request, {{"backendNodeId", hit}}));
            } else if (method == "Target.getTargetInfo") {
                send(answer(request, {{"targetInfo", {{"targetId", "T1"}, {"url", shown}}}}));
            } else if (method == "Page.getLayoutMetrics") {
                send(answer(request, {{"cssContentSize", {{"width", 800}, {"height", 1050}}}}));
            } else if (method == "Page.captureScreenshot") {
                if (how == "dies")
                    return 3;
                if (how == "event-flood") {
                    const char* event_mb = std::getenv("STAND_IN_EVENT_MB");
                    const std::string filler(std::size_t(event_mb != nullptr ? std::atoi(event_mb) : 8) << 20,
                                             'e');
                    for (int i = 0; i < 16; ++i)
                        send({{"method", "Page.flood"},
                              {"sessionId", "S1"},
                              {"params", {{"filler", filler}}}});
                }
                std::string data;
                if (how == "huge-payload") {
                    data = base64(picture().substr(0, 24)) + std::string(133 << 20, 'A');
                } else if (how == "huge-dimensions") {
                    std::string header = picture().substr(0, 24);
                    for (int at : {16, 20}) {  // 30000 = 0x7530
                        header[at] = 0;
                        header[at + 1] = 0;
                        header[at + 2] = 0x75;
                        header[at + 3] = 0x30;
                    }
                    data = base64(header + picture().substr(24));
                } else {
                    data = base64(picture());
                }
                send(answer(request, {{"data", std::move(data)}}));
            } else {
                send(answer(request, Json::object()));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    note_pid();
    ::signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--remote-debugging-pipe") == 0)
            return session();
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return one_shot(argv[i] + 13);
    }
    return 2;
}
