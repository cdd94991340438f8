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
#include "control/signature_card.h"
#include "generate/page_camera.h"
#include "gui/main_activity.h"
#include "gui/main_window.h"
#include "gui/preview_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/freed_memory.h"
#include "platform/shell.h"
#include "platform/step_times.h"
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
                                     const LetterChoice& letters, SignatureCard& card,
                                     platform::Background& background, const platform::TempSpace& temp,
                                     QWidget* owner)
    : services_(services),
      settings_(settings),
      form_(form),
      letters_(letters),
      card_(card),
      background_(background),
      temp_(temp),
      owner_(owner),
      camera_(
          std::make_unique<generate::PageCamera>(camera_settings(services, settings.values(), temp.path())))
{
    progress_relay_ = new platform::TextRelay(
        [this](const QString& status) { form_.activity().progress(Task::Generating, status); }, this);
    if (camera_->keep_ready())
        keep_camera_ready();
}

// The kept-ready browser is closed by its camera.
GenerationControl::~GenerationControl() = default;

void GenerationControl::keep_camera_ready()
{
    QTimer::singleShot(0, this, [this] {
        generate::PageCamera* camera = camera_.get();
        background_.start([camera](const platform::StopToken& stop) { camera->warm_up(stop); });
    });
    auto* idle = new QTimer(this);
    idle->setInterval(static_cast<int>(std::clamp<qint64>(services_.browser_idle_ms / 4, 1000, 60000)));
    connect(idle, &QTimer::timeout, this, [this] {
        generate::PageCamera* camera = camera_.get();
        const qint64 idle_ms = services_.browser_idle_ms;
        background_.start([camera, idle_ms](const platform::StopToken&) {
            // No letter is expected now: the memory kept for the next one goes back too.
            if (camera->close_if_idle(idle_ms))
                platform::return_freed_memory();
        });
    });
    idle->start();
}

void GenerationControl::attach(gui::MainWindow* window)
{
    window_ = window;
}

bool GenerationControl::generating() const
{
    return form_.activity().busy(Task::Generating) || form_.activity().busy(Task::ReadingSignature);
}

bool GenerationControl::browser_kept_ready() const
{
    return camera_->keep_ready();
}

JobRequest GenerationControl::request() const
{
    JobRequest request;
    request.customer = form_.customer();
    request.extras = form_.extras();
    request.kind = &letters_.current();
    request.signature_dir = settings_.signature_dir();
    request.date_format = settings_.date_format();
    request.now = services_.now();
    return request;
}

bool GenerationControl::told(const std::optional<JobProblem>& problem, const JobRequest& request)
{
    if (!problem)
        return false;
    const words::Message message = words::explain(*problem, request);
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
    const JobRequest asked = request();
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
    form_.activity().begin(Task::Printing, words::printing());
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
                form_.activity().end(Task::Printing,
                                     outcome.ok ? words::print_sent() : words::print_not_sent());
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
    const gui::Activity& activity = form_.activity();
    if (activity.busy(Task::Generating) || activity.busy(Task::Scanning) ||
        activity.busy(Task::ReadingSignature))
        return;
    if (!validate())
        return;
    if (!settings_.ensure_folders())
        return;

    // Blank paper is asked about from the card's decoding of the signature; a click while that is
    // still under way waits for it rather than going on without the question.
    if (form_.embeds_signature() && card_.shown() && card_.decoded(card_.shown()->path) == nullptr) {
        form_.activity().begin(Task::ReadingSignature, words::reading_signature());
        const quint64 form = form_.identity();
        const QString path = card_.shown()->path;
        card_.with_pictures(path, [this, form, path](const signature::SignaturePictures& pictures) {
            // Not if the form has become another customer's meanwhile; its status line stays.
            if (form != form_.identity()) {
                form_.activity().end(Task::ReadingSignature, form_.activity().status());
                return;
            }
            // Removed since it was chosen: no version of it will ever be read, so the click ends
            // here, and the card is emptied. (A spoilt one is read, and its failure told, by the
            // generation.)
            if (pictures.thumbnail.isNull() && !QFileInfo::exists(path)) {
                form_.activity().end(Task::ReadingSignature, words::signature_missing_status());
                card_.refresh();
                services_.dialogs->show_warning(owner_, words::signature_missing_title(),
                                                words::signature_missing());
                return;
            }
            form_.activity().end(Task::ReadingSignature, words::ready());
            start();
        });
        return;
    }

    form_.activity().begin(Task::Generating, words::preparing_declaration());
    std::optional<generate::Job> job;
    QString stopped_because;
    try {
        job = prepare(stopped_because);
    } catch (const std::exception& e) {
        stopped_because = words::render_error();
        services_.dialogs->show_error(
            owner_, words::render_error(),
            words::with_details(words::declaration_not_made(), QString::fromUtf8(e.what())));
    }
    // The same letter again, straight after it was saved (a key held down, Enter pressed twice):
    // a copy only when asked for.
    const QString key = job ? letter_key(*job) : QString();
    if (job && key == saved_key_ && form_.identity() == saved_identity_ &&
        !services_.dialogs->ask_yes_no(
            owner_, words::already_saved_title(),
            words::already_saved_question(QDir::toNativeSeparators(saved_path_)))) {
        stopped_because = words::already_saved_status();
        job.reset();
    }
    if (!job) {
        form_.activity().end(Task::Generating, stopped_because);
        return;
    }
    platform::mark_step(services_.step_times, "form to job");

    const QString output_dir = QFileInfo(job->output_path).absolutePath();
    generate::Context context = pipeline_context(services_, temp_.path(), camera_.get());
    context.times = services_.step_times;
    context.preview_fit = gui::PreviewWindow::picture_box();
    // The live letter's, when it made this very page.
    context.shelf = &shelf_;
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
        [this, output_dir, key, identity = form_.identity()](auto&& outcome) {
            platform::run_guarded("generation_outcome", [&] {
                if (outcome.result) {
                    saved_key_ = key;
                    saved_identity_ = identity;
                    saved_path_ = outcome.result->path;
                }
                finish(outcome, output_dir);
            });
        },
        [](const QString& what) {
            generate::Outcome outcome;
            outcome.failure = generate::failure_of(generate::Stage::Other, generate::Cause::Unexpected, what);
            return outcome;
        });
}

std::optional<generate::Job> GenerationControl::prepare(QString& stopped_because)
{
    const auto output_dir = output_directory();
    // The action's one save: the form's values and options, and the folder chosen, kept even
    // when the operator cancels the folder chooser.
    settings_.save_form(form_);
    if (!output_dir) {
        stopped_because = words::save_cancelled();
        return std::nullopt;
    }
    JobRequest asked = request();
    asked.output_dir = *output_dir;
    auto built = build_job(asked);
    if (auto* problem = std::get_if<JobProblem>(&built)) {
        told(*problem, asked);
        // Told before the browser runs, in the words of the cause, not after the picture is made.
        const bool folder = problem->fault == JobFault::OutputTakesNoFiles ||
                            problem->fault == JobFault::OutputIsSignatureFolder;
        stopped_because = folder ? words::not_made_because(words::not_made_folder()) : words::error();
        return std::nullopt;
    }
    generate::Job job = std::move(std::get<generate::Job>(built));

    if (!temp_.valid()) {
        const words::Message message = words::explain(
            generate::failure_of(generate::Stage::Page, generate::Cause::NoTemporaryFolder, temp_.error()));
        services_.dialogs->show_error(owner_, message.title, message.text);
        stopped_because = words::not_made_because(words::not_made_temp());
        return std::nullopt;
    }

    if (!form_.embeds_signature()) {
        form_.activity().progress(Task::Generating, words::signature_off());
        return job;
    }
    // The card's signature, never whatever is newest in the folder now.
    if (!card_.shown() && !card_.damaged_file().isEmpty()) {
        services_.dialogs->show_warning(
            owner_, words::signature_damaged_title(),
            words::signature_file_damaged(QDir::toNativeSeparators(card_.damaged_file())));
        stopped_because = words::signature_damaged();
        return std::nullopt;
    }
    if (!card_.shown()) {
        services_.dialogs->show_warning(owner_, words::signature_missing_title(), words::signature_missing());
        stopped_because = words::signature_missing_status();
        return std::nullopt;
    }
    job.signature_file = card_.shown()->path;
    if (card_.shown()->carried_over) {
        if (!services_.dialogs->ask_yes_no(
                owner_, words::previous_signature_title(),
                words::previous_signature_question(QFileInfo(job.signature_file).fileName()))) {
            card_.clear();
            stopped_because = words::signature_missing_status();
            return std::nullopt;
        }
        // Confirmed for this customer; a picture that can no longer be read is reported by the
        // cleaning.
        card_.show(job.signature_file, false);
    }
    // The card's decoding of this very version of the file has made the cleaned signature too.
    if (const signature::SignaturePictures* known = card_.decoded(job.signature_file)) {
        job.signature_letter = known->letter;
        // Blank paper (a scan without the signature on it) would leave the signature place empty.
        if (!known->ink && !services_.dialogs->ask_yes_no(
                               owner_, words::no_ink_title(),
                               words::no_ink_question(QFileInfo(job.signature_file).fileName()))) {
            stopped_because = words::no_ink_status();
            return std::nullopt;
        }
    }
    return job;
}

QString GenerationControl::letter_key(const generate::Job& job) const
{
    QStringList parts;
    const form::Customer customer = job.customer.normalized();
    for (const form::CustomerField& field : form::kCustomerFields) parts << customer.*field.member;
    parts << job.kind.id;
    for (auto it = job.extras.begin(); it != job.extras.end(); ++it) parts << it.key() << it.value();
    const QFileInfo signature(job.signature_file);
    parts << job.signature_file << QString::number(signature.size())
          << QString::number(signature.lastModified().toMSecsSinceEpoch());
    parts << QFileInfo(job.output_path).absolutePath() << QString::number(job.limit);
    return parts.join(QChar(0x1F));
}

void GenerationControl::finish(generate::Outcome& outcome, const QString& output_dir)
{
    if (outcome.stopped) {
        form_.activity().end(Task::Generating, words::generation_stopped());
        return;
    }
    if (outcome.failure) {
        form_.activity().end(Task::Generating, words::status_of(*outcome.failure));
        const words::Message message = words::explain(*outcome.failure);
        services_.dialogs->show_error(owner_, message.title, message.text);
        return;
    }
    generate::Result& result = *outcome.result;
    last_made_ahead_ = result.made_ahead;
    form_.activity().end(Task::Generating, words::saved_kb(result.bytes));
    if (!result.history)
        services_.dialogs->show_warning(owner_, words::history_not_saved_title(),
                                        words::history_not_saved() + words::explain(result.history));
    show_preview(result.path, output_dir, result.bytes, std::move(result.preview));
    platform::mark_step(services_.step_times, "preview shown");
}

}  // namespace tulvex
