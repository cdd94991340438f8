// The generation of a declaration as the main window starts it: the form checked and the folder
// asked for on the GUI thread, then the pipeline on a worker while the window stays live, then
// the result shown.

#include "control/generation.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "common/constants.h"
#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/letter_choice.h"
#include "control/letter_maker.h"
#include "control/signature_card.h"
#include "gui/main_activity.h"
#include "gui/main_window.h"
#include "gui/preview_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/step_times.h"
#include "platform/system_paths.h"
#include "platform/temp_space.h"
#include "platform/text_relay.h"
#include "setup/generation_setup.h"
#include "setup/job_builder.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

namespace {

using Task = gui::MainTask;

// What the worker tells of its steps, as the status line says it.
QString step_text(generate::Step step, const QString& detail)
{
    switch (step) {
        case generate::Step::SignatureAdded: return words::signature_added(detail);
        case generate::Step::Rendering: return words::rendering();
    }
    return {};
}

}  // namespace

GenerationControl::GenerationControl(const AppServices& services, AppSettings& settings, FormState& form,
                                     gui::Activity& activity, const LetterChoice& letters,
                                     SignatureCard& card, LetterMaker& maker,
                                     platform::Background& background, const platform::TempSpace& temp,
                                     QWidget* owner)
    : services_(services),
      settings_(settings),
      form_(form),
      activity_(activity),
      letters_(letters),
      card_(card),
      maker_(maker),
      background_(background),
      temp_(temp),
      owner_(owner)
{
    progress_relay_ = new platform::TextRelay(
        [this](const QString& status) { activity_.progress(Task::Generating, status); }, this);
}

GenerationControl::~GenerationControl() = default;

void GenerationControl::attach(gui::MainWindow* window)
{
    window_ = window;
}

bool GenerationControl::generating() const
{
    return activity_.busy(Task::Generating) || activity_.busy(Task::ReadingSignature);
}

FormSnapshot GenerationControl::snapshot() const
{
    return take_form_snapshot(form_, letters_, card_, settings_, services_.now());
}

bool GenerationControl::told(const std::optional<JobProblem>& problem, const LetterSnapshot& snapshot)
{
    if (!problem)
        return false;
    const words::Message message = words::explain(*problem, snapshot);
    services_.dialogs->show_error(owner_, message.title, message.text);
    // Where the operator goes next: the field the message is about.
    if (window_ && problem->form)
        window_->focus_field(problem->form->field);
    else if (window_ && problem->extra)
        window_->focus_extra(problem->extra->field.key);
    return true;
}

bool GenerationControl::validate()
{
    const LetterSnapshot asked = snapshot().letter;
    return !told(check_request(asked), asked);
}

std::optional<QString> GenerationControl::output_directory()
{
    const QString output_dir = settings_.get(store::keys::output_dir);
    if (form_.saves_to_default())
        return output_dir;

    const QString start = settings_.get(store::keys::last_selected_dir);
    const QString chosen = services_.dialogs->choose_folder(owner_, words::choose_output_folder(), start);
    if (chosen.isEmpty())
        return std::nullopt;
    // Kept with the form's values, in the action's one save.
    const QString folder = QDir::toNativeSeparators(chosen);
    settings_.set(store::keys::last_selected_dir, folder);
    return folder;
}

gui::PreviewWindow* GenerationControl::show_preview(const QString& image_path, const QString& output_dir,
                                                    std::int64_t final_size, imaging::Image picture)
{
    auto* window =
        new gui::PreviewWindow(owner_, image_path, final_size, MAX_OUTPUT_SIZE_BYTES, std::move(picture));
    using gui::PreviewWindow;
    QObject::connect(window, &PreviewWindow::open_file_requested, this, [this, image_path] {
        platform::run_guarded("open_file", [&] { services_.shell->open_path(image_path); });
    });
    QObject::connect(window, &PreviewWindow::open_folder_requested, this, [this, output_dir] {
        platform::run_guarded("open_folder", [&] { services_.shell->open_path(output_dir); });
    });
    QObject::connect(window, &PreviewWindow::print_requested, this, [this, image_path, window] {
        platform::run_guarded("print_file", [&] { print(image_path, window); });
    });
    window->show();
    return window;
}

void GenerationControl::print(const QString& image_path, gui::PreviewWindow* preview)
{
    const QPointer<gui::PreviewWindow> window(preview);
    if (window)
        window->set_printing(true);
    activity_.begin(Task::Printing, words::printing());
    platform::Shell* shell = services_.shell;
    // The outcome belongs to the main window: it is told even when the preview has closed.
    background_.run(
        this,
        [shell, image_path](const platform::StopToken& stop) {
            return shell->print_file(image_path, stop.as_function());
        },
        [this, window](const platform::PrintOutcome& outcome) {
            platform::run_guarded("print_outcome", [&] {
                if (window)
                    window->set_printing(false);
                activity_.end(Task::Printing, outcome.ok ? words::print_sent() : words::print_not_sent());
                if (!outcome.ok)
                    services_.dialogs->show_error(owner_, words::print_failed(), words::explain(outcome));
            });
        },
        [](const QString& what) {
            platform::PrintOutcome outcome;
            outcome.fault = platform::PrintOutcome::Fault::SystemRefused;
            outcome.detail = what;
            return outcome;
        });
}

void GenerationControl::start()
{
    // A second run while one is under way is refused, not queued; a scan under way may be this
    // customer's signature, and a signature being read may be about to replace the card's.
    const gui::Activity& activity = activity_;
    if (activity.busy(Task::Generating) || activity.busy(Task::Scanning) ||
        activity.busy(Task::ReadingSignature))
        return;
    // Blank paper is asked about from the card's decoding of the signature; a click while that is
    // still under way waits for it rather than going on without the question.
    const FormSnapshot taken = snapshot();
    if (taken.signature != FormSnapshot::Signature::Reading) {
        generate();
        return;
    }
    activity_.begin(Task::ReadingSignature, words::reading_signature());
    const quint64 form = form_.identity();
    const QString path = taken.signature_file;
    card_.with_pictures(path, [this, form, path](const signature::SignaturePictures& pictures) {
        // Not if the form has become another customer's meanwhile; its status line stays.
        if (form != form_.identity()) {
            activity_.end(Task::ReadingSignature, activity_.status());
            return;
        }
        // Removed since it was chosen: no version of it will ever be read, so the click ends here,
        // and the card is emptied. (A spoilt one is read, and its failure told, by the generation.)
        if (pictures.thumbnail.isNull() && !QFileInfo::exists(path)) {
            activity_.end(Task::ReadingSignature, words::signature_missing_status());
            card_.refresh();
            services_.dialogs->show_warning(owner_, words::signature_missing_title(),
                                            words::signature_missing());
            return;
        }
        activity_.end(Task::ReadingSignature, words::ready());
        generate();
    });
}

void GenerationControl::generate()
{
    const FormSnapshot taken = snapshot();
    if (told(check_request(taken.letter), taken.letter))
        return;
    if (!settings_.ensure_folders())
        return;

    activity_.begin(Task::Generating, words::preparing_declaration());
    std::optional<generate::Job> job;
    QString stopped_because;
    try {
        job = prepare(taken, stopped_because);
    } catch (const std::exception& e) {
        job.reset();
        stopped_because = words::render_error();
        services_.dialogs->show_error(
            owner_, words::render_error(),
            words::with_details(words::declaration_not_made(), QString::fromUtf8(e.what())));
    }
    if (!job) {
        activity_.end(Task::Generating, stopped_because);
        return;
    }
    platform::mark_step(services_.step_times, "form to job");

    const QString output_dir = QFileInfo(job->output_path).absolutePath();
    generate::Context context = maker_.context();
    context.times = services_.step_times;
    // Progress comes from the worker; it is shown on the GUI thread, and dropped with the
    // application (the relay outlives all background work).
    platform::TextRelay* relay = progress_relay_;
    const generate::Progress progress = [relay](generate::Step step, const QString& detail) {
        relay->post(step_text(step, detail));
    };
    background_.run(
        this,
        [job = std::move(*job), context, progress](const platform::StopToken& stop) mutable {
            context.stop = stop;
            return generate::run(job, context, progress);
        },
        [this, output_dir](generate::Outcome outcome) {
            platform::run_guarded("generation_outcome", [&] {
                if (const generate::Result* result = outcome.made()) {
                    saved_.push_front({result->identity, output_dir, result->path});
                    // Enough to know a customer's letters again while the operator switches kinds.
                    if (saved_.size() > 16)
                        saved_.pop_back();
                }
                finish(outcome, output_dir);
            });
        },
        &generate::Outcome::unexpected);
}

std::optional<generate::Job> GenerationControl::prepare(const FormSnapshot& taken, QString& stopped_because)
{
    const auto output_dir = output_directory();
    // The action's one save: the form's values and options, and the folder chosen, kept even
    // when the operator cancels the folder chooser.
    settings_.save_form(form_);
    if (!output_dir) {
        stopped_because = words::save_cancelled();
        return std::nullopt;
    }
    auto placed = placed_job(taken.letter, *output_dir);
    if (auto* problem = std::get_if<JobProblem>(&placed)) {
        told(*problem, taken.letter);
        // Told before the browser runs, in the words of the cause, not after the picture is made.
        const bool folder = problem->fault == JobFault::OutputTakesNoFiles ||
                            problem->fault == JobFault::OutputIsSignatureFolder;
        stopped_because = folder ? words::not_made_because(words::not_made_folder()) : words::error();
        return std::nullopt;
    }
    generate::Job job = std::move(std::get<generate::Job>(placed));

    if (!temp_.valid()) {
        const words::Message message = words::explain(
            generate::failure_of(generate::Stage::Page, generate::Cause::NoTemporaryFolder, temp_.error()));
        services_.dialogs->show_error(owner_, message.title, message.text);
        stopped_because = words::not_made_because(words::not_made_temp());
        return std::nullopt;
    }
    if (!signature_agreed(taken, stopped_because) || !repeat_agreed(job, stopped_because))
        return std::nullopt;
    return job;
}

bool GenerationControl::signature_agreed(const FormSnapshot& taken, QString& stopped_because)
{
    using Signature = FormSnapshot::Signature;
    switch (taken.signature) {
        case Signature::Off: activity_.progress(Task::Generating, words::signature_off()); return true;
        case Signature::Damaged:
            // The card's signature, never whatever is newest in the folder now.
            services_.dialogs->show_warning(
                owner_, words::signature_damaged_title(),
                words::signature_file_damaged(QDir::toNativeSeparators(taken.signature_file)));
            stopped_because = words::signature_damaged();
            return false;
        case Signature::Missing:
        case Signature::Reading:
            services_.dialogs->show_warning(owner_, words::signature_missing_title(),
                                            words::signature_missing());
            stopped_because = words::signature_missing_status();
            return false;
        case Signature::Ready: break;
    }
    if (taken.carried_over) {
        if (!services_.dialogs->ask_yes_no(
                owner_, words::previous_signature_title(),
                words::previous_signature_question(QFileInfo(taken.signature_file).fileName()))) {
            card_.clear();
            stopped_because = words::signature_missing_status();
            return false;
        }
        // Confirmed for this customer; a picture that can no longer be read is reported by the
        // cleaning.
        card_.show(taken.signature_file, false);
    }
    // Blank paper (a scan without the signature on it) would leave the signature place empty.
    if (!taken.ink &&
        !services_.dialogs->ask_yes_no(owner_, words::no_ink_title(),
                                       words::no_ink_question(QFileInfo(taken.signature_file).fileName()))) {
        stopped_because = words::no_ink_status();
        return false;
    }
    return true;
}

bool GenerationControl::repeat_agreed(generate::Job& job, QString& stopped_because)
{
    // A signature the card could not clean is cleaned, and its failure told, by the generation.
    if (!job.signature_file.isEmpty() && job.signature_letter.isEmpty())
        return true;
    auto composed = generate::compose(job);
    // A page that cannot be composed fails in the generation, in its words.
    if (!std::holds_alternative<generate::ComposedPage>(composed))
        return true;
    job.page = std::get<generate::ComposedPage>(std::move(composed));
    // The same letter again to the same folder (a key held down, Enter pressed twice, the form
    // put back as it was): a copy only when asked for.
    const QString folder = QFileInfo(job.output_path).absolutePath();
    const auto same = std::find_if(saved_.begin(), saved_.end(), [&](const Saved& saved) {
        return saved.identity == job.page->identity && platform::is_same_folder(saved.folder, folder);
    });
    if (same != saved_.end() &&
        !services_.dialogs->ask_yes_no(owner_, words::already_saved_title(),
                                       words::already_saved_question(QDir::toNativeSeparators(same->path)))) {
        stopped_because = words::already_saved_status();
        return false;
    }
    return true;
}

void GenerationControl::finish(generate::Outcome& outcome, const QString& output_dir)
{
    if (outcome.stopped()) {
        activity_.end(Task::Generating, words::generation_stopped());
        return;
    }
    if (const generate::Failure* failure = outcome.failure()) {
        activity_.end(Task::Generating, words::status_of(*failure));
        const words::Message message = words::explain(*failure);
        services_.dialogs->show_error(owner_, message.title, message.text);
        return;
    }
    generate::Result& result = *outcome.made();
    last_made_ahead_ = result.made_ahead;
    activity_.end(Task::Generating, words::saved_kb(result.bytes));
    if (!result.history)
        services_.dialogs->show_warning(owner_, words::history_not_saved_title(),
                                        words::history_not_saved() + words::explain(result.history));
    show_preview(result.path, output_dir, result.bytes, std::move(result.preview));
    platform::mark_step(services_.step_times, "preview shown");
}

}  // namespace tulvex
