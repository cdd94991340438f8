#include "control/live_letter.h"

#include <QImage>

#include "control/app_settings.h"
#include "control/form_snapshot.h"
#include "control/form_state.h"
#include "control/letter_choice.h"
#include "control/letter_maker.h"
#include "control/signature_card.h"
#include "generate/pipeline.h"
#include "gui/letter_view.h"
#include "gui/main_activity.h"
#include "imaging/image.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "setup/job_builder.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

namespace {

// What a worker hands back: the letter and its picture for the view, or why there is none.
struct Made {
    generate::LetterOutcome outcome;
    QImage shown;
};

}  // namespace

LiveLetter::LiveLetter(const AppServices& services, const AppSettings& settings, FormState& form,
                       const gui::Activity& activity, const LetterChoice& letters, SignatureCard& card,
                       LetterMaker& maker, platform::Background& background)
    : services_(services),
      settings_(settings),
      form_(form),
      activity_(activity),
      letters_(letters),
      card_(card),
      maker_(maker),
      background_(background)
{
    pause_.setSingleShot(true);
    // The pause is felt: it ends when it says, not up to a twentieth later.
    pause_.setTimerType(Qt::PreciseTimer);
    pause_.setInterval(services_.live_letter_pause_ms);
    connect(&pause_, &QTimer::timeout, this,
            [this] { platform::run_guarded("make_live_letter", [this] { make(); }); });
    connect(&form_, &FormState::edited, this, &LiveLetter::changed);
    connect(&card_, &SignatureCard::changed, this, &LiveLetter::changed);
}

bool LiveLetter::generating() const
{
    const gui::Activity& activity = activity_;
    return activity.busy(gui::MainTask::Generating) || activity.busy(gui::MainTask::ReadingSignature);
}

bool LiveLetter::enabled() const
{
    return settings_.get(store::keys::live_letter) && maker_.keeps_browser_ready();
}

void LiveLetter::attach(gui::LetterView* view)
{
    view_ = view;
    changed();
}

void LiveLetter::changed()
{
    if (!view_)
        return;
    const bool on = enabled();
    if (view_->isHidden() == on) {
        view_->setVisible(on);
        // Turned off, it keeps nothing a later click could take for the form's letter.
        if (!on) {
            pause_.stop();
            maker_.shelf().clear();
            view_->show_nothing();
            shown_for_ = 0;
        }
    }
    if (!on)
        return;
    ++state_;
    // The one being made is of the form before: what is left of it is given up; not while a click
    // may be waiting for that very page (a carried-over signature confirmed changes no page).
    if (!generating())
        abandon_.request_stop();
    // Another customer's form shows nothing of the one before, not even for the pause.
    if (form_.identity() != shown_for_) {
        shown_for_ = form_.identity();
        maker_.shelf().clear();
        view_->show_nothing();
    } else {
        view_->mark_older();
    }
    pause_.start();
}

void LiveLetter::make()
{
    if (!enabled() || !view_)
        return;
    // One at a time: the one being made sees the newer state when it comes, and makes it.
    if (making_)
        return;
    // The camera is the generation's while it makes a declaration; tried again after a pause.
    if (generating()) {
        pause_.start();
        return;
    }
    // A form not yet typed in is no mistake of the operator's.
    if (form_.awaits_customer()) {
        view_->show_nothing();
        return;
    }
    const FormSnapshot taken = take_form_snapshot(form_, letters_, card_, settings_, services_.now());
    if (const auto problem = check_request(taken.letter)) {
        view_->show_problem(words::explain(*problem, taken.letter).text);
        return;
    }
    QString remark;
    switch (taken.signature) {
        case FormSnapshot::Signature::Off:
        case FormSnapshot::Signature::Ready: break;
        case FormSnapshot::Signature::Reading:
            // Made once the card has read this version of the file: it says so when it has.
            if (!card_.pictures_pending())
                card_.refresh();
            return;
        case FormSnapshot::Signature::Missing:
        case FormSnapshot::Signature::Damaged:
            // The signature is scanned last: the letter is shown without it meanwhile; the click
            // still asks for it.
            remark = taken.signature == FormSnapshot::Signature::Missing ? words::letter_signature_to_come()
                                                                         : words::signature_damaged();
            break;
    }
    generate::Job job = letter_job(taken.letter);
    generate::Context context = maker_.context();
    abandon_ = platform::StopToken();
    context.abandon = abandon_;
    const std::uint64_t state = state_;
    const quint64 identity = form_.identity();
    making_ = true;
    background_.run(
        this,
        [job = std::move(job), context](const platform::StopToken& stop) mutable {
            context.stop = stop;
            Made made{generate::make_letter(job, context, {}), {}};
            // The whole picture: the view shows the part being typed in at a readable size.
            if (const generate::Letter* letter = made.outcome.made())
                made.shown = imaging::to_qimage(
                    imaging::decode_fitted(letter->jpeg, QSize(1 << 14, 1 << 14), nullptr));
            return made;
        },
        [this, state, identity, remark](const Made& made) {
            platform::run_guarded("live_letter_made", [&] {
                making_ = false;
                if (!enabled()) {
                    ++dropped_;
                    maker_.shelf().clear();
                    return;
                }
                // Typed on meanwhile, or another customer: the newer form is made at the next
                // pause, or now when that pause has already come.
                if (state != state_ || identity != form_.identity() || !view_) {
                    ++dropped_;
                    if (state != state_ && !pause_.isActive())
                        make();
                    return;
                }
                ++made_;
                if (const generate::Letter* letter = made.outcome.made()) {
                    std::vector<gui::ValueSpot> spots;
                    for (const render::ValueBox& box : letter->values)
                        spots.push_back({box.key, QRectF(box.x, box.y, box.width, box.height)});
                    view_->show_letter(made.shown, letter->jpeg, std::move(spots), remark);
                } else if (const generate::Failure* failure = made.outcome.failure()) {
                    view_->show_problem(words::status_of(*failure));
                }
            });
        },
        [](const QString& what) {
            return Made{generate::LetterOutcome::unexpected(what), {}};
        });
}

}  // namespace tulvex
