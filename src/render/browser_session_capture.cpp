// A letter photographed in a prepared tab: the page put in, its height measured, every typed value
// checked to be drawn as typed, the screenshot taken and checked, and the tab checked to show the
// letter still; a page's own failure told apart from the browser's.

#include "render/browser_session.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>

#include "platform/piped_child.h"
#include "platform/step_times.h"
#include "render/browser_session_parts.h"
#include "render/page_snapshot.h"

namespace tulvex::render {

using detail::Json;
using detail::params_text;
using detail::viewport_params;

namespace {

// After a capture's time ran out: whether the browser itself still answers, which makes the page
// the cause.
constexpr int kStillAnswersMs = 2000;
// How much of another address a failure quotes.
constexpr std::size_t kShownAddress = 200;

}  // namespace

std::optional<SessionShot> BrowserSession::capture(const LetterPage& page, int timeout_ms,
                                                   const std::function<bool()>& should_stop, QString* error,
                                                   platform::StepTimes* times)
{
    const Deadline deadline{QDeadlineTimer(timeout_ms), should_stop};
    timed_out_ = false;
    hidden_key_.clear();
    hidden_why_.clear();
    std::optional<SessionShot> shot = photograph(page, deadline, error, times);
    watched_session_.clear();
    watched_target_.clear();
    serving_.reset();
    // A page that never got done while its browser kept answering is the page's doing.
    if (!shot && timed_out_ && !(should_stop && should_stop()) && still_answers(kStillAnswersMs))
        fail(error, QStringLiteral("the page did not finish in time, though the browser answered"),
             SessionFailure::Page);
    return shot;
}

bool BrowserSession::still_answers(int ms)
{
    if (!child_ || !child_->running())
        return false;
    broken_ = false;
    QString ignored;
    const bool answered =
        call("Browser.getVersion", "{}", {}, Deadline{QDeadlineTimer(ms), {}}, &ignored).has_value();
    broken_ = true;
    return answered;
}

bool BrowserSession::values_shown(const LetterPage& page, const Tab& tab, int height,
                                  const Deadline& deadline, QString* error, std::vector<ValueBox>* drawn)
{
    const Json asked = Json{{"computedStyles", Json::array()},
                            {"includeTextColorOpacities", true},
                            {"includeBlendedBackgroundColors", true}};
    Json params = asked;
    for (const QString& style : snapshot::asked_styles())
        params["computedStyles"].push_back(style.toStdString());
    const auto answer =
        call("DOMSnapshot.captureSnapshot", params.dump(), tab.session, deadline, error, true);
    if (!answer)
        return false;
    QString why;
    const auto laid = snapshot::read(answer->raw, &why);
    if (!laid)
        return fail(error, why);
    const auto hidden_as = [&](const QString& key, const QString& reason) {
        hidden_key_ = key;
        hidden_why_ = reason;
        return fail(error, QStringLiteral("the page does not show %1 as typed: %2").arg(key, reason),
                    SessionFailure::ValueHidden);
    };
    if (const auto hidden = snapshot::hidden_value(*laid, page.shown, kCaptureWidth, height))
        return hidden_as(hidden->key, hidden->why);
    // What is drawn on top at each line of a value must be that value: nothing over it, nothing
    // clipping it away.
    for (const snapshot::Probe& probe : snapshot::probes(*laid)) {
        const auto hit = call("DOM.getNodeForLocation",
                              params_text({{"x", static_cast<int>(probe.x)},
                                           {"y", static_cast<int>(probe.y)},
                                           {"includeUserAgentShadowDOM", false},
                                           {"ignorePointerEventsNone", true}}),
                              tab.session, deadline, error);
        if (!hit)
            return false;
        if (hit->backend_node != probe.element && hit->backend_node != probe.text_node)
            return hidden_as(probe.key, QStringLiteral("something else is drawn over it at %1, %2")
                                            .arg(static_cast<int>(probe.x))
                                            .arg(static_cast<int>(probe.y)));
    }
    for (const snapshot::Laid& value : laid->values)
        for (const snapshot::Box& box : value.boxes)
            drawn->push_back({value.key, box.x, box.y, box.width, box.height});
    return true;
}

std::optional<SessionShot> BrowserSession::photograph(const LetterPage& page, const Deadline& deadline,
                                                      QString* error, platform::StepTimes* times)
{
    if (!next_tab(deadline, false, error))
        return std::nullopt;
    Tab tab = *spare_;
    spare_.reset();
    watched_session_ = tab.session;
    watched_target_ = tab.target;
    // A tab that drew a letter before is set back to the first viewport; what it showed goes with
    // the navigation, and what is drawn is then checked to be this letter's. One whose renderer died
    // while it waited (told by then or told now) is replaced by a new tab.
    if (tab.letters > 0 &&
        (died_meanwhile(tab) || !call("Emulation.setDeviceMetricsOverride", viewport_params(kCaptureHeight),
                                      tab.session, deadline, error))) {
        if (broken_ && failure_ != SessionFailure::Crashed)
            return std::nullopt;
        broken_ = false;
        watched_session_.clear();
        watched_target_.clear();
        QString ignored;
        call("Target.closeTarget", params_text({{"targetId", tab.target}}), {}, deadline, &ignored);
        broken_ = false;
        if (!open_tab(deadline, error))
            return std::nullopt;
        tab = *spare_;
        spare_.reset();
        watched_session_ = tab.session;
        watched_target_ = tab.target;
    }
    platform::mark_step(times, "tab ready");
    while (take_event("Page.loadEventFired", tab.session)) {
    }
    if (tab.letters == 0) {
        // A tab's first letter is navigated to: the address of its own, answered by the session.
        tab.url = QString(kLetterOrigin + QStringLiteral("/letter-%1.html").arg(++letters_)).toStdString();
        serving_ = Serving{tab.session, tab.url, page.html.toBase64().toStdString(), false};
        const auto navigated =
            call("Page.navigate", params_text({{"url", tab.url}}), tab.session, deadline, error);
        if (!navigated)
            return std::nullopt;
        // The letter's own address, answered by the session: one that fails to load lost its renderer.
        if (!navigated->navigation_error.empty()) {
            fail(error, QString::fromStdString(navigated->navigation_error), SessionFailure::Crashed);
            return std::nullopt;
        }
        tab.frame = navigated->frame_id;
    } else {
        // The next letters of the tab replace its document's content whole, in the same document
        // of that address and its policy: a navigation would leave each letter's picture with the
        // compositor until the tab closed.
        std::string params = Json{{"frameId", tab.frame}}.dump();
        params.pop_back();
        params += ",\"html\":" + Json(page.html.toStdString()).dump() + "}";
        if (!call("Page.setDocumentContent", params, tab.session, deadline, error))
            return std::nullopt;
    }
    if (!wait_for_event("Page.loadEventFired", tab.session, deadline, error))
        return std::nullopt;
    ++tab.letters;
    used_ = tab;
    if (serving_ && !serving_->served) {
        fail(error, QStringLiteral("the tab showed something else than the letter's page"),
             SessionFailure::Page);
        return std::nullopt;
    }
    serving_.reset();
    platform::mark_step(times, "page loaded");

    // The whole letter: as high as its content, never less than the one-shot's window.
    const auto metrics = call("Page.getLayoutMetrics", "{}", tab.session, deadline, error);
    if (!metrics)
        return std::nullopt;
    const double content_height = metrics->content_height.value_or(kCaptureHeight);
    SessionShot shot;
    shot.cut = content_height > kCaptureMaxHeight;
    shot.height =
        shot.cut ? kCaptureMaxHeight : std::max(kCaptureHeight, static_cast<int>(std::ceil(content_height)));
    if (shot.height != kCaptureHeight && !call("Emulation.setDeviceMetricsOverride",
                                               viewport_params(shot.height), tab.session, deadline, error))
        return std::nullopt;
    platform::mark_step(times, "layout measured");
    if (!values_shown(page, tab, shot.height, deadline, error, &shot.values))
        return std::nullopt;
    platform::mark_step(times, "values checked");
    auto picture =
        call("Page.captureScreenshot", params_text({{"format", "png"}, {"optimizeForSpeed", true}}),
             tab.session, deadline, error);
    if (!picture)
        return std::nullopt;
    if (!picture->data) {
        fail(error, QStringLiteral("no screenshot came back"));
        return std::nullopt;
    }
    const std::string& data = *picture->data;
    // Refused before it is decoded: a picture larger than the page that was asked for.
    const auto size = devtools::png_size_from_base64(data);
    if (!size) {
        fail(error, QStringLiteral("the screenshot is not a PNG picture"));
        return std::nullopt;
    }
    if (size->width != kCaptureWidth || size->height > kCaptureMaxHeight || size->height < 1) {
        fail(error, QStringLiteral("the letter is too long to photograph (%1 x %2 pixels)")
                        .arg(size->width)
                        .arg(size->height));
        return std::nullopt;
    }
    shot.png =
        QByteArray::fromBase64(QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())));
    picture.reset();
    // The picture is the page written only if the tab still shows it now, after the picture.
    const auto shown =
        call("Target.getTargetInfo", params_text({{"targetId", tab.target}}), {}, deadline, error);
    if (!shown)
        return std::nullopt;
    if (shown->target_url != tab.url) {
        fail(error,
             QStringLiteral("the page went to another address: %1")
                 .arg(QString::fromStdString(shown->target_url.substr(0, kShownAddress))),
             SessionFailure::Page);
        return std::nullopt;
    }
    platform::mark_step(times, "captured");
    if (shot.png.isEmpty()) {
        fail(error, QStringLiteral("the screenshot was empty"));
        return std::nullopt;
    }
    return shot;
}

}  // namespace tulvex::render
