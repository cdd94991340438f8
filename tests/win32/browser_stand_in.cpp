// A stand-in for a Chromium-family browser on Windows, for the whole-program check under Wine.
// It serves `page.png` from its own folder as the page's picture, both ways the program asks:
//   --screenshot=FILE               the one-shot capture: the picture is copied to FILE;
//   --remote-debugging-pipe         the kept-ready browser: DevTools messages, NUL-terminated
//                                   JSON, read on descriptor 3 and answered on descriptor 4.
// As a browser does, a tab sent to an address asks the program for its page (Fetch.requestPaused)
// and shows what it is answered; the layout it tells of (DOMSnapshot.captureSnapshot,
// DOM.getNodeForLocation) draws each value element of that page plainly, on lines of its own as
// wide as its text. A method it does not know is answered as a browser answers one.
// Each start appends one line to `calls.log` beside it: the mode, and whether it was asked to
// start hidden (the program must never flash a browser window at the operator).

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

// Gives the running program's folder with its closing separator, so that wmain can append a bare
// file name: C:\x\browser.exe gives C:\x\. A path without a separator would give an empty string,
// since npos + 1 wraps to 0.
std::wstring own_folder()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// A file that is missing or cannot be opened reads as an empty string, not as an error; wmain
// relies on that to refuse a capture when there is no picture.
std::string read_all(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs up to three bytes into 24 bits and writes them as four letters of six bits each, with =
// for a byte that is not there. "Ma" is 0x4D 0x61, so v is 0x4D6100, the sextets are 19, 22 and 4,
// and the result is "TWE=".
std::string base64(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The casts to unsigned char matter: where char is signed, a byte above 0x7F would
        // otherwise be widened with ones and spoil the bits of its neighbours.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

// Collects six bits a letter and writes out a byte as soon as eight are there; `bits` counts those
// not yet written. "TWE=" gives M after the second letter and a after the third, and the two bits
// left over are dropped. Older bits run off the top of `v`, which is harmless, as only the low
// ones are read.
std::string unbase64(const std::string& text)
{
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (const char c : text) {
        // strchr also finds the NUL that ends the alphabet, so a NUL in the text has to be ruled
        // out first or it would count as a letter of value 64. Other characters outside the
        // alphabet, = and line breaks among them, are skipped.
        const char* at = c != '\0' ? std::strchr(kBase64, c) : nullptr;
        if (at == nullptr)
            continue;
        v = (v << 6) | static_cast<unsigned>(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

// The character references the program writes values with, read back in one pass.
std::string unescape(const std::string& text)
{
    // What has been replaced is not scanned again, so "&amp;lt;" comes back as the text "&lt;" and
    // not as "<". Replacing one reference after another over the whole text would lose that.
    static const std::pair<const char*, char> kReferences[] = {
        {"&lt;", '<'},    {"&gt;", '>'},  {"&quot;", '"'}, {"&#39;", '\''},
        {"&apos;", '\''}, {"&#45;", '-'}, {"&amp;", '&'}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [reference, character] : kReferences)
            if (text.compare(i, std::strlen(reference), reference) == 0) {
                out += character;
                i += std::strlen(reference);
                replaced = true;
                break;
            }
        // An & that begins none of the listed references is kept as it stands.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Counts the UTF-8 bytes that do not continue a character (those not of the form 10xxxxxx). A
// Devanagari letter of three bytes counts once, and a vowel sign or virama counts as one of its
// own.
size_t code_points(const std::string& text)
{
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The page as laid out here: each value element on lines of its own down the letter's left margin,
// as wide as its letters, wrapped at the margin.
constexpr double kLeft = 60;
constexpr double kTop = 60;
constexpr double kLineWidth = 680;
// The step is larger than the line's height, so 8 units between two lines belong to no value, and
// a point there hits the document.
constexpr double kLineStep = 30;
constexpr double kLineHeight = 22;
constexpr double kLetterWidth = 9;
// Values take backend numbers from here up, clear of the document's own, which is 1.
constexpr long long kFirstBackend = 100;

// The right and bottom edges are outside: a line at x 60 with width 90 holds 60 but not 150.
struct Line {
    double x, y, width, height;
    bool holds(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// One value element found in the page, its key and text already unescaped. `lines` has at least
// one entry when it comes from laid_out, and snapshot_of depends on that.
struct Value {
    std::string key;
    std::string text;
    std::vector<Line> lines;
    long long element = 0;  // its backend node; its text's is the next
};

// Finds the value elements by plain text search, not by parsing HTML: the opening tag must be
// written exactly so, with data-field its only attribute, and markup inside a value would stay in
// its text. The result depends on the page alone, so a snapshot and a later hit test agree on
// places and node numbers without anything being stored between them.
std::vector<Value> laid_out(const std::string& page)
{
    static const std::string kOpen = "<tulvex-value data-field=\"";
    static const std::string kClose = "</tulvex-value>";
    std::vector<Value> out;
    double y = kTop;
    for (size_t at = page.find(kOpen); at != std::string::npos; at = page.find(kOpen, at)) {
        const size_t key_end = page.find("\">", at + kOpen.size());
        // A missing end of the opening tag is passed on as npos, so the one check below covers
        // both that and a missing closing tag. The search ends there, and the values found so far
        // are kept.
        const size_t end = key_end == std::string::npos ? key_end : page.find(kClose, key_end);
        if (end == std::string::npos)
            break;
        Value value;
        value.key = unescape(page.substr(at + kOpen.size(), key_end - at - kOpen.size()));
        value.text = unescape(page.substr(key_end + 2, end - key_end - 2));
        // Two numbers a value, for the element and its text: 100 and 101 for the first, 102 and
        // 103 for the second.
        value.element = kFirstBackend + 2 * static_cast<long long>(out.size());
        // A text of 100 letters is 900 wide, so it gets a line of 680 at y 60 and one of 220 at y
        // 90, and the next value starts at 120. An empty text still gets one line, 1 wide, so that
        // no value is without a line.
        for (double left = std::max<double>(1, kLetterWidth * static_cast<double>(code_points(value.text)));
             left > 0; left -= kLineWidth, y += kLineStep)
            value.lines.push_back({kLeft, y, std::min(left, kLineWidth), kLineHeight});
        out.push_back(std::move(value));
        at = end + kClose.size();
    }
    return out;
}

// Plain black text of a letter's size, in the order the program asked its computed styles.
Json computed_style(const Json& asked, Json& strings)
{
    // A property that is not listed here is answered with an empty string, so the row still has
    // one entry for each name asked.
    static const std::map<std::string, std::string> kPlain = {
        {"font-size", "17px"},     {"color", "rgb(0, 0, 0)"},    {"-webkit-text-fill-color", "rgb(0, 0, 0)"},
        {"visibility", "visible"}, {"filter", "none"},           {"mask-image", "none"},
        {"clip-path", "none"},     {"mix-blend-mode", "normal"}, {"opacity", "1"}};
    Json row = Json::array();
    for (const Json& name : asked) {
        const auto plain = name.is_string() ? kPlain.find(name.get<std::string>()) : kPlain.end();
        strings.push_back(plain != kPlain.end() ? plain->second : std::string());
        // The row holds positions in the shared string table, not the strings themselves; the
        // position is that of the string just added.
        row.push_back(strings.size() - 1);
    }
    return row;
}

// Builds the snapshot in DevTools' form: parallel arrays with one entry per node, layout box or
// text box, and texts given as positions in one string table. Arrays of the same group must grow
// together, or later entries would describe the wrong node.
Json snapshot_of(const std::vector<Value>& values, const Json& params)
{
    // The first five strings are referred to below by bare position: 0, 1 and 3 as node names, 2
    // as the attribute's name, 4 as the background. New strings may only go after them.
    Json strings = Json::array({"#document", "TULVEX-VALUE", "data-field", "#text", "rgb(255, 255, 255)"});
    const auto string_index = [&strings](const std::string& text) {
        strings.push_back(text);
        return strings.size() - 1;
    };
    // One row of styles is made once and shared by all the layout boxes, since every value looks
    // the same.
    const Json style = computed_style(params.value("computedStyles", Json::array()), strings);
    // Each node array starts with the document as entry 0: no parent, node type 9, backend number
    // 1.
    Json parents = Json::array({-1}), types = Json::array({9}), names = Json::array({0}),
         node_values = Json::array({-1}), backends = Json::array({1}),
         attributes = Json::array({Json::array()});
    Json layout_nodes = Json::array(), styles = Json::array(), bounds = Json::array(), texts = Json::array(),
         opacities = Json::array(), backgrounds = Json::array();
    Json box_layouts = Json::array(), box_bounds = Json::array(), starts = Json::array(),
         lengths = Json::array();
    for (const Value& value : values) {
        // Taken before anything is pushed, so it is the position the element is about to get; its
        // text node is the next. The first value has nodes 1 and 2, the second 3 and 4.
        const size_t element = parents.size();
        const size_t text = string_index(value.text);
        parents.push_back(0);
        types.push_back(1);
        names.push_back(1);
        node_values.push_back(-1);
        backends.push_back(value.element);
        // Attributes are a flat list of name and value positions; 2 is "data-field".
        attributes.push_back(Json::array({2, string_index(value.key)}));
        parents.push_back(element);
        types.push_back(3);
        names.push_back(3);
        node_values.push_back(text);
        backends.push_back(value.element + 1);
        attributes.push_back(Json::array());
        const Line& last = value.lines.back();
        // The box round all the value's lines: full width once it wraps, else the width of its
        // only line. Two lines at y 60 and 90 give a height of 90 + 22 - 60 = 52.
        const Json whole =
            Json::array({kLeft, value.lines.front().y, value.lines.size() > 1 ? kLineWidth : last.width,
                         last.y + last.height - value.lines.front().y});
        // The element and its text node get a layout entry each with the same box, but only the
        // text node's names a text; -1 stands for none.
        for (const size_t node : {element, element + 1}) {
            layout_nodes.push_back(node);
            styles.push_back(style);
            bounds.push_back(whole);
            texts.push_back(node == element ? -1 : static_cast<long long>(text));
            opacities.push_back(1);
            backgrounds.push_back(4);
        }
        for (const Line& line : value.lines) {
            // The entry added last is the text node's, so the line boxes hang on the text and not
            // on the element. This loop has to follow the one above.
            box_layouts.push_back(layout_nodes.size() - 1);
            box_bounds.push_back(Json::array({line.x, line.y, line.width, line.height}));
            starts.push_back(0);
            lengths.push_back(code_points(value.text));
        }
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

// Writes one message and the NUL that ends it. _write may take only part of the bytes, hence the
// loop. The JSON itself cannot hold a raw NUL, as dump() escapes control characters. False means
// that the pipe is gone, and handle passes that on to end the program.
bool send(const Json& message)
{
    const std::string framed = message.dump() + std::string(1, '\0');
    size_t done = 0;
    while (done < framed.size()) {
        const int n = _write(4, framed.data() + done, static_cast<unsigned>(framed.size() - done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The id lets the program match the answer to its call, and a sessionId is given back so that it
// reaches the right tab. at("id") would throw without an id; serve_pipe has turned such messages
// away before.
Json answer(const Json& request, Json result)
{
    Json out = {{"id", request.at("id")}, {"result", std::move(result)}};
    if (request.contains("sessionId"))
        out["sessionId"] = request["sessionId"];
    return out;
}

Json failure(const Json& request, int code, const std::string& why)
{
    Json out = {{"id", request.at("id")}, {"error", {{"code", code}, {"message", why}}}};
    if (request.contains("sessionId"))
        out["sessionId"] = request["sessionId"];
    return out;
}

// Events carry no id, as nobody asked for them. The session is left out for those that concern the
// browser and not one tab.
Json event(const std::string& method, Json params, const std::string& session = {})
{
    Json out = {{"method", method}, {"params", std::move(params)}};
    if (!session.empty())
        out["sessionId"] = session;
    return out;
}

// One tab: where it was sent, the navigation waiting for its page, and the page it shows.
struct Tab {
    std::string target;
    std::string url = "about:blank";
    // The whole Page.navigate request, kept so that it can be answered later under its own id and
    // session; null while none is waiting.
    Json navigation;
    std::string page;
};

// Answers one request at a time, sending its replies and events before handle returns. A session
// leads to a target through sessions_, and the target to its tab through tabs_, so more than one
// session may drive the same tab.
class Browser {
public:
    explicit Browser(std::string picture) : picture_(std::move(picture)) {}

    // Whether to read on: false once the browser is to close or its pipe is gone.
    bool handle(const Json& request)
    {
        const std::string method = request.value("method", "");
        const std::string session = request.value("sessionId", "");
        const Json params = request.value("params", Json::object());
        Tab* tab = session.empty() ? nullptr : tab_of_session(session);
        // A session that was never opened, or whose tab has been closed, gets an error, and
        // reading goes on.
        if (!session.empty() && tab == nullptr)
            return send(failure(request, -32001, "Session with given id not found."));
        // Answered before the reading stops, so the program still gets its reply.
        if (method == "Browser.close") {
            send(answer(request, Json::object()));
            return false;
        }
        if (method == "Browser.getVersion")
            return send(answer(request, {{"protocolVersion", "1.3"}, {"product", "StandIn/1.0"}}));
        if (method == "Target.createTarget") {
            // One counter numbers targets, sessions, paused requests and loaders, so no number
            // comes twice: a first tab that is attached to and sent somewhere gives T1, S2, R3 and
            // L4.
            const std::string target = "T" + std::to_string(++made_);
            tabs_[target].target = target;
            return send(answer(request, {{"targetId", target}}));
        }
        if (method == "Target.attachToTarget") {
            const std::string target = params.value("targetId", "");
            if (tabs_.count(target) == 0)
                return send(failure(request, -32602, "No target with given id found"));
            const std::string attached = "S" + std::to_string(++made_);
            sessions_[attached] = target;
            return send(answer(request, {{"sessionId", attached}}));
        }
        if (method == "Target.getTargetInfo") {
            const auto found = tabs_.find(params.value("targetId", ""));
            if (found == tabs_.end())
                return send(failure(request, -32602, "No target with given id found"));
            return send(answer(request, {{"targetInfo",
                                          {{"targetId", found->first},
                                           {"type", "page"},
                                           {"url", found->second.url},
                                           {"attached", true}}}}));
        }
        if (method == "Target.closeTarget")
            return close(request, params.value("targetId", ""));
        if (tab != nullptr && method == "Page.navigate") {
            // The page is asked for as a browser asks: the navigation is answered once it came.
            tab->url = params.value("url", "");
            tab->navigation = request;
            return send(event("Fetch.requestPaused",
                              {{"requestId", "R" + std::to_string(++made_)},
                               {"request", {{"url", tab->url}, {"method", "GET"}}},
                               {"frameId", "F-" + tab->target},
                               {"resourceType", "Document"}},
                              session));
        }
        if (tab != nullptr && (method == "Fetch.fulfillRequest" || method == "Fetch.failRequest")) {
            // The order is that of a browser: first this call's own answer, then the waiting
            // navigation's, then the load event. With no navigation waiting, the tab's page stays
            // as it was.
            if (!send(answer(request, Json::object())) || tab->navigation.is_null())
                return true;
            const bool fulfilled = method == "Fetch.fulfillRequest";
            // The body comes in base64, unlike the html of Page.setDocumentContent. A refused
            // request leaves the tab with an empty page.
            tab->page = fulfilled ? unbase64(params.value("body", "")) : std::string();
            Json navigated = {{"frameId", "F-" + tab->target}, {"loaderId", "L" + std::to_string(++made_)}};
            // A failed navigation is still a result, not a protocol error; only errorText tells
            // them apart.
            if (!fulfilled)
                navigated["errorText"] = "net::ERR_BLOCKED_BY_CLIENT";
            const bool sent = send(answer(tab->navigation, navigated));
            // Cleared so that a second fulfil or fail does not answer the same navigation again.
            tab->navigation = Json();
            return sent && send(event("Page.loadEventFired", {{"timestamp", 1}}, session));
        }
        if (tab != nullptr && method == "Page.setDocumentContent") {
            tab->page = params.value("html", "");
            return send(answer(request, Json::object())) &&
                   send(event("Page.loadEventFired", {{"timestamp", 1}}, session));
        }
        if (tab != nullptr && method == "DOMSnapshot.captureSnapshot")
            return send(answer(request, snapshot_of(laid_out(tab->page), params)));
        if (tab != nullptr && method == "DOM.getNodeForLocation") {
            const double x = params.value("x", 0.0);
            const double y = params.value("y", 0.0);
            // 1 is the document, the answer when the point lies on no line: (65, 70) hits the
            // first value, (65, 85) falls in the gap below its first line. Lines do not overlap,
            // so at most one matches.
            long long hit = 1;
            for (const Value& value : laid_out(tab->page))
                for (const Line& line : value.lines)
                    if (line.holds(x, y))
                        hit = value.element;
            return send(answer(request, {{"backendNodeId", hit}, {"frameId", "F-" + tab->target}}));
        }
        if (tab != nullptr && method == "Page.getLayoutMetrics")
            return send(answer(request,
                               {{"cssContentSize", {{"x", 0}, {"y", 0}, {"width", 800}, {"height", 1050}}}}));
        // The same picture whatever the tab shows and whatever area or format was asked.
        if (tab != nullptr && method == "Page.captureScreenshot")
            return send(answer(request, {{"data", base64(picture_)}}));
        if (plain(method, tab != nullptr))
            return send(answer(request, Json::object()));
        return send(failure(request, -32601, "'" + method + "' wasn't found"));
    }

private:
    // The calls that only switch something on or set something, answered with nothing: the
    // browser's own, and the tab's.
    static bool plain(const std::string& method, bool in_tab)
    {
        static const char* const kBrowser[] = {"Target.setDiscoverTargets", "Browser.setDownloadBehavior"};
        static const char* const kTab[] = {"Page.enable", "Inspector.enable", "DOM.enable", "Fetch.enable",
                                           "Page.handleJavaScriptDialog"};
        // rfind from position 0 matches only at the start, so this takes in the whole Emulation
        // domain, but only within a tab.
        if (in_tab && method.rfind("Emulation.", 0) == 0)
            return true;
        // The two lists are kept apart by session: Fetch.enable sent without one is answered as an
        // unknown method.
        for (const char* known : kBrowser)
            if (!in_tab && method == known)
                return true;
        for (const char* known : kTab)
            if (in_tab && method == known)
                return true;
        return false;
    }

    // The pointer leads into tabs_ and holds until that tab is closed; a std::map does not move
    // its entries when others are added.
    Tab* tab_of_session(const std::string& session)
    {
        const auto found = sessions_.find(session);
        if (found == sessions_.end())
            return nullptr;
        const auto tab = tabs_.find(found->second);
        return tab == tabs_.end() ? nullptr : &tab->second;
    }

    // A closed tab's sessions end with it, and are told of as a browser tells of them.
    bool close(const Json& request, const std::string& target)
    {
        // The tab goes first, then the call is answered, then each of its sessions is reported
        // detached, and the target's end comes last.
        if (tabs_.erase(target) == 0)
            return send(failure(request, -32602, "No target with given id found"));
        if (!send(answer(request, {{"success", true}})))
            return false;
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (it->second != target) {
                ++it;
                continue;
            }
            // Sent before the entry is erased, because the event takes the session's name from it.
            if (!send(event("Target.detachedFromTarget", {{"sessionId", it->first}, {"targetId", target}})))
                return false;
            it = sessions_.erase(it);
        }
        return send(event("Target.targetDestroyed", {{"targetId", target}}));
    }

    std::string picture_;
    std::map<std::string, Tab> tabs_;
    std::map<std::string, std::string> sessions_;  // to the target each drives
    long long made_ = 0;
};

// Reads requests until the pipe ends or handle says to stop, both of which give 0. A message that
// is not a JSON object with an id gives 4, so a broken exchange can be told from an ordinary end.
int serve_pipe(const std::string& picture)
{
    // In text mode the Windows runtime would change line ends and take a 0x1A byte for the end of
    // the input.
    _setmode(3, _O_BINARY);
    _setmode(4, _O_BINARY);
    Browser browser(picture);
    // Holds what was read but not yet handled, since a read may end in the middle of a message or
    // bring several at once.
    std::string pending;
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const int n = _read(3, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n <= 0)
            return 0;
        pending.append(chunk.data(), static_cast<size_t>(n));
        size_t start = 0;
        // Handles each message that is complete. With A, NUL, B, NUL, C pending, A and B are
        // handled and C waits for the next read.
        for (size_t end; (end = pending.find('\0', start)) != std::string::npos; start = end + 1) {
            // The last argument turns exceptions off: text that is not JSON gives a discarded
            // value, which is checked below.
            const Json request =
                Json::parse(pending.begin() + static_cast<std::ptrdiff_t>(start),
                            pending.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
            if (request.is_discarded() || !request.is_object() || !request.contains("id"))
                return 4;
            if (!browser.handle(request))
                return 0;
        }
        pending.erase(0, start);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring folder = own_folder();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    // wShowWindow means something only when the flag is set; without it the start counts as shown.
    const bool hidden = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;

    std::wstring screenshot;
    bool pipe = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        // 13 is the length of "--screenshot=". Arguments other than these two are ignored, as a
        // browser is started with many more.
        if (argument.rfind(L"--screenshot=", 0) == 0)
            screenshot = argument.substr(13);
        else if (argument == L"--remote-debugging-pipe")
            pipe = true;
    }
    {
        // The block closes the log before the pipe is served, so the line is in the file while the
        // browser is still running. Opening it to append keeps the lines of earlier starts.
        std::ofstream log(std::filesystem::path(folder + L"calls.log"), std::ios::app);
        log << (pipe                 ? "pipe"
                : screenshot.empty() ? "other"
                                     : "screenshot")
            << (hidden ? " hidden" : " shown") << "\n";
    }
    const std::string picture = read_all(folder + L"page.png");
    // The pipe wins if both ways are asked for, here as in the log.
    if (pipe)
        return serve_pipe(picture);
    // Nothing to capture to, or no picture to give: no file is made, and the exit code says so.
    if (screenshot.empty() || picture.empty())
        return 2;
    std::ofstream out(std::filesystem::path(screenshot), std::ios::binary);
    out << picture;
    return out ? 0 : 1;
}
