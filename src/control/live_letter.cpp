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
    // Another customer's form shows nothing of the one before, not even for the pause.
    if (form_.identity() != shown_for_) {
        shown_for_ = form_.identity();
        generation_.shelf().clear();
        view_->show_nothing();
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
    JobRequest request = generation_.request();
    if (const auto problem = check_request(request)) {
        view_->show_problem(words::explain(*problem, request).text);
        return;
    }
    generate::Job job = letter_job(request);
    if (form_.embeds_signature()) {
        if (!card_.shown()) {
            view_->show_problem(card_.damaged_file().isEmpty() ? words::signature_missing()
                                                               : words::signature_damaged());
            return;
        }
        const signature::SignaturePictures* pictures = card_.decoded(card_.shown()->path);
        // Made once the card has read it: the card says so when it has.
        if (pictures == nullptr)
            return;
        job.signature_file = card_.shown()->path;
        job.signature_letter = pictures->letter;
    }
    generate::Context context = pipeline_context(services_, temp_.path(), &generation_.camera());
    context.shelf = &generation_.shelf();
    context.preview_fit = gui::PreviewWindow::picture_box();
    const std::uint64_t state = state_;
    const quint64 identity = form_.identity();
    making_ = true;
    view_->show_making();
    background_.run(
        this,
        [job = std::move(job), context](const platform::StopToken& stop) mutable {
            context.stop = stop;
            Made made{generate::make_letter(job, context, {}), {}};
            if (made.outcome.letter)
                made.shown = imaging::to_qimage(imaging::decode_fitted(
                    made.outcome.letter->jpeg, gui::LetterView::picture_box(), nullptr));
            return made;
        },
        [this, state, identity](const Made& made) {
            platform::run_guarded("live_letter_made", [&] {
                making_ = false;
                // Typed on meanwhile, or another customer: the newer form is made next.
                if (!enabled()) {
                    ++dropped_;
                    generation_.shelf().clear();
                    return;
                }
                if (state != state_ || identity != form_.identity() || !view_) {
                    ++dropped_;
                    if (state != state_)
                        make();
                    return;
                }
                ++made_;
                if (made.outcome.letter)
                    view_->show_letter(made.shown, made.outcome.letter->jpeg);
                else if (made.outcome.failure)
                    view_->show_problem(words::status_of(*made.outcome.failure));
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
