// The session's tabs, each sealed before a letter is drawn in it: script off in the engine, every
// request the page makes intercepted, the letter's own address answered with its page and the
// content policy, anything else refused; and a tab kept for its share of letters.

#include "render/browser_session.h"

#include "render/browser_session_parts.h"
#include "render/sealed_page.h"

namespace tulvex::render {

using detail::Json;
using detail::params_text;
using detail::viewport_params;

bool BrowserSession::prepare_tab(int timeout_ms, const std::function<bool()>& should_stop, QString* error)
{
    return next_tab(Deadline{QDeadlineTimer(timeout_ms), should_stop}, true, error);
}

bool BrowserSession::next_tab(const Deadline& deadline, bool wait, QString* error)
{
    // The last capture's tab draws the next letter too until it has drawn its share; then it is
    // closed here rather than right after its picture, so its renderer does not wind down while
    // the program works on that picture.
    if (used_) {
        Tab tab = *used_;
        used_.reset();
        if (tab.letters < kLettersPerTab && !died_meanwhile(tab) && !spare_) {
            // While it waits, the tab is one pixel large: the tiles of its last letter and the
            // compositor's frame of them (some 6 MB) are let go. Its next letter sets the
            // viewport back before its page is put in.
            if (wait && !call("Emulation.setDeviceMetricsOverride", detail::resting_viewport_params(),
                              tab.session, deadline, error))
                return false;
            spare_ = tab;
        } else if (!call("Target.closeTarget", params_text({{"targetId", tab.target}}), {}, deadline,
                         error)) {
            return false;
        }
    }
    if (spare_)
        return true;
    return open_tab(deadline, error);
}

bool BrowserSession::open_tab(const Deadline& deadline, QString* error)
{
    const auto target =
        call("Target.createTarget", params_text({{"url", "about:blank"}}), {}, deadline, error);
    if (!target)
        return false;
    if (target->target_id.empty())
        return fail(error, QStringLiteral("no tab was opened"));
    // From here on, the new tab's end ends every wait for it.
    watched_target_ = target->target_id;
    const auto attached =
        call("Target.attachToTarget", params_text({{"targetId", target->target_id}, {"flatten", true}}), {},
             deadline, error);
    if (!attached)
        return false;
    if (attached->attached_session.empty())
        return fail(error, QStringLiteral("the tab could not be driven"));
    const std::string session = attached->attached_session;
    watched_session_ = session;
    // Script off in the engine, whatever the page holds; every request the page makes comes to
    // answer_request; the viewport the one-shot capture has (--window-size=800,1050), scroll bars
    // hidden. The Inspector tells of a crashed renderer, the DOM is asked what is drawn where.
    if (!call("Page.enable", "{}", session, deadline, error) ||
        !call("Inspector.enable", "{}", session, deadline, error) ||
        !call("Emulation.setScriptExecutionDisabled", R"({"value":true})", session, deadline, error) ||
        !call("Fetch.enable", R"({"patterns":[{"urlPattern":"*","requestStage":"Request"}]})", session,
              deadline, error) ||
        !call("DOM.enable", "{}", session, deadline, error) ||
        !call("Emulation.setDeviceMetricsOverride", viewport_params(kCaptureHeight), session, deadline,
              error))
        return false;
    spare_ = Tab{target->target_id, session, 0, {}, {}};
    watched_session_.clear();
    watched_target_.clear();
    return true;
}

void BrowserSession::answer_request(const devtools::Message& paused)
{
    if (paused.request_id.empty())
        return;
    // The letter's address, once, for the tab it was asked of; anything else, ever, is refused.
    if (serving_ && !serving_->served && paused.session == serving_->session &&
        paused.request_url == serving_->url) {
        serving_->served = true;
        const Json headers = Json::array({
            {{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}},
            {{"name", "Content-Security-Policy"}, {"value", kPagePolicy.toStdString()}},
            {{"name", "Cache-Control"}, {"value", "no-store"}},
        });
        std::string params =
            Json{{"requestId", paused.request_id}, {"responseCode", 200}, {"responseHeaders", headers}}
                .dump();
        params.pop_back();
        params += ",\"body\":\"" + serving_->body + "\"}";
        send("Fetch.fulfillRequest", params, paused.session);
        return;
    }
    ++refused_requests_;
    send("Fetch.failRequest",
         params_text({{"requestId", paused.request_id}, {"errorReason", "BlockedByClient"}}), paused.session);
}

}  // namespace tulvex::render
