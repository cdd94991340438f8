#include "control/live_letter.h"

#include <QImage>

#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/letter_choice.h"
#include "control/signature_card.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "gui/letter_view.h"
#include "gui/main_activity.h"
#include "gui/preview_window.h"
#include "imaging/image.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/temp_space.h"
#include "setup/generation_setup.h"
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
                       const LetterChoice& letters, SignatureCard& card, GenerationControl& generation,
                       platform::Background& background, const platform::TempSpace& temp)
    : services_(services),
      settings_(settings),
      form_(form),
      letters_(letters),
      card_(card),
      generation_(generation),
      background_(background),
      temp_(temp)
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

bool LiveLetter::enabled() const
{
    return settings_.get(store::keys::live_letter) && generation_.camera().keep_ready();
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
            generation_.shelf().clear();
            view_->show_nothing();
            shown_for_ = 0;
        }
    }
    if (!on)
        return;
    ++state_;
    // The one being made is of the form before: what is left of it is given up; not while a click
    // may be waiting for that very page (a carried-over signature confirmed changes no page).
    if (!generation_.generating())
        abandon_.request_stop();
    // Another customer's form shows nothing of the one before, not even for the pause.
    if (form_.identity() != shown_for_) {
        shown_for_ = form_.identity();
        generation_.shelf().clear();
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
    const gui::Activity& activity = form_.activity();
    if (activity.busy(gui::MainTask::Generating) || activity.busy(gui::MainTask::ReadingSignature)) {
        pause_.start();
        return;
    }
    // A form not yet typed in is no mistake of the operator's.
    if (form_.awaits_customer()) {
        view_->show_nothing();
        return;
    }
    JobRequest request = generation_.request();
    if (const auto problem = check_request(request)) {
        view_->show_problem(words::explain(*problem, request).text);
        return;
    }
    generate::Job job = letter_job(request);
    QString remark;
    if (form_.embeds_signature()) {
        if (card_.shown()) {
            const signature::SignaturePictures* pictures = card_.decoded(card_.shown()->path);
            // Made once the card has read this version of the file: it says so when it has.
            if (pictures == nullptr) {
                if (!card_.pictures_pending())
                    card_.refresh();
                return;
            }
            job.signature_file = card_.shown()->path;
            job.signature_letter = pictures->letter;
        } else {
            // The signature is scanned last: the letter is shown without it meanwhile; the click
            // still asks for it.
            remark = card_.damaged_file().isEmpty() ? words::letter_signature_to_come()
                                                    : words::signature_damaged();
        }
    }
    generate::Context context = pipeline_context(services_, temp_.path(), &generation_.camera());
    context.shelf = &generation_.shelf();
    context.preview_fit = gui::PreviewWindow::picture_box();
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
            if (made.outcome.letter)
                made.shown = imaging::to_qimage(
                    imaging::decode_fitted(made.outcome.letter->jpeg, QSize(1 << 14, 1 << 14), nullptr));
            return made;
        },
        [this, state, identity, remark](const Made& made) {
            platform::run_guarded("live_letter_made", [&] {
                making_ = false;
                if (!enabled()) {
                    ++dropped_;
                    generation_.shelf().clear();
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
                if (made.outcome.letter) {
                    std::vector<gui::ValueSpot> spots;
                    for (const render::ValueBox& box : made.outcome.letter->values)
                        spots.push_back({box.key, QRectF(box.x, box.y, box.width, box.height)});
                    view_->show_letter(made.shown, made.outcome.letter->jpeg, std::move(spots), remark);
                } else if (made.outcome.failure) {
                    view_->show_problem(words::status_of(*made.outcome.failure));
                }
            });
        },
        [](const QString& what) {
            Made made;
            made.outcome.failure =
                generate::failure_of(generate::Stage::Other, generate::Cause::Unexpected, what);
            return made;
        });
}

}  // namespace tulvex
