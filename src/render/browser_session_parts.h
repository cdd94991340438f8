#pragma once

#include <QDeadlineTimer>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "render/browser_session.h"

// What the files of BrowserSession share, private to src/render: the browser's life
// (browser_session.cpp), the conversation over the pipe (browser_session_messages.cpp), the sealed
// tabs (browser_session_tabs.cpp) and the capture (browser_session_capture.cpp).
namespace tulvex::render {

struct BrowserSession::Deadline {
    QDeadlineTimer timer;
    std::function<bool()> should_stop;
};

namespace detail {

using Json = nlohmann::json;

inline std::string params_text(const Json& params)
{
    return params.dump();
}

// The viewport of a capture: 800 pixels wide, scale 1, as the one-shot's window.
inline std::string viewport_params(int height)
{
    return params_text(
        {{"width", kCaptureWidth}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// A tab's viewport while it waits for its next letter: as small as a page can be drawn.
inline std::string resting_viewport_params()
{
    return params_text({{"width", 1}, {"height", 1}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

}  // namespace detail

}  // namespace tulvex::render
