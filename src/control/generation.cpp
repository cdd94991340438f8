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

#include "common/constants.h"
#include "common/titles.h"
#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/letter_choice.h"
#include "control/signature_card.h"
#include "form/validation.h"
#include "generate/page_camera.h"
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
#include "platform/write_status.h"
#include "setup/generation_setup.h"

namespace tulvex {

namespace {

using Task = WindowActivity::Task;

const QString kNotMade = QStringLiteral("घोषणा-पत्र नहीं बना: ");

// The status line after a failed generation: the step that failed, short; the box says the rest.
QString failure_status(const generate::Failure& failure)
{
    switch (failure.stage) {
        case generate::Stage::Signature: return kNotMade + QStringLiteral("हस्ताक्षर की समस्या (Signature)");
        case generate::Stage::Template: return kNotMade + QStringLiteral("टेम्पलेट नहीं मिला (Template)");
        case generate::Stage::Page: return kNotMade + QStringLiteral("पेज फ़ाइल नहीं बनी (Page)");
        case generate::Stage::Capture: return kNotMade + QStringLiteral("ब्राउज़र रेंडर नहीं कर पाया (Browser)");
        case generate::Stage::Picture: return kNotMade + QStringLiteral("इमेज नहीं बन पाई (Image)");
        case generate::Stage::Other: break;
    }
    return titles::render_error();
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
    return form_.activity().busy(Task::Generating);
}

bool GenerationControl::validate()
{
    // Only the general declaration can be current and broken: an operator's edit of its page.
    if (const letters::LetterKind& kind = letters_.current(); !kind.usable()) {
        services_.dialogs->show_error(owner_, QStringLiteral("पत्र उपयोग नहीं हो सकता (Letter kind)"),
                                      QStringLiteral("यह पत्र (letter kind) उपयोग नहीं हो सकता: ") +
                                          kind.title + QStringLiteral("\n\nविवरण (Details): ") +
                                          kind.problem);
        return false;
    }
    const auto problem = form::validate_form(form_.customer(), settings_.date_format(), services_.now());
    if (problem) {
        services_.dialogs->show_error(owner_, problem->title, problem->text);
        // Where the operator goes next: the field the message is about.
        if (window_)
            window_->focus_field(problem->field);
        return false;
    }
    const auto extra =
        form::validate_extras(letters_.current().fields, form_.extras(),
                              form::letter_facts(form_.customer(), settings_.date_format(), services_.now()));
    if (!extra)
        return true;
    services_.dialogs->show_error(owner_, extra->title, extra->text);
    if (window_)
        window_->focus_extra(extra->key);
    return false;
}

std::optional<QString> GenerationControl::output_directory()
{
    settings_.save_form(form_);
    settings_.ensure_folders();
    const QString output_dir = settings_.get(store::keys::output_dir);
    if (form_.saves_to_default())
        return output_dir;

    const QString start = settings_.get(store::keys::last_selected_dir);
    const QString chosen =
        services_.dialogs->choose_folder(owner_, QStringLiteral("घोषणा-पत्र सेव करने के लिए फ़ोल्डर चुनें"), start);
    if (chosen.isEmpty())
        return std::nullopt;
    const QString folder = QDir::toNativeSeparators(chosen);
    settings_.set(store::keys::last_selected_dir, folder);
    settings_.save(owner_);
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
                if (outcome.ok) {
                    form_.set_status(QStringLiteral("प्रिंट कमांड भेजी गई"));
                    return;
                }
                if (outcome.timed_out) {
                    services_.dialogs->show_error(
                        owner_, titles::print_failed(),
                        platform::with_details(
                            QStringLiteral(
                                "प्रिंट नहीं हो पाया: प्रिंट प्रोग्राम ने समय पर उत्तर नहीं दिया (timeout)।\n"
                                "प्रिंटर चालू और जुड़ा है, यह जाँचें, फिर दोबारा प्रिंट करें।"),
                            outcome.error));
                    return;
                }
                services_.dialogs->show_error(owner_, titles::print_failed(),
                                              QStringLiteral("प्रिंट नहीं हो पाया:\n") + outcome.error);
            });
        },
        [](const QString& what) {
            return platform::PrintOutcome{false, false, what};
        });
}

void GenerationControl::start()
{
    // A second run while one is under way is refused, not queued; a scan under way may be this
    // customer's signature.
    if (form_.activity().busy(Task::Generating) || form_.activity().busy(Task::Scanning))
        return;
    if (!validate())
        return;
    settings_.begin_action();
    settings_.save_form(form_);
    if (!settings_.ensure_folders())
        return;

    // Blank paper is asked about from the card's decoding of the signature; a click while that is
    // still under way waits for it rather than going on without the question.
    if (form_.embeds_signature() && card_.shown() && card_.decoded(card_.shown()->path) == nullptr) {
        form_.activity().begin(Task::Generating, QStringLiteral("हस्ताक्षर पढ़ा जा रहा है..."));
        const quint64 form = form_.identity();
        card_.with_pictures(card_.shown()->path, [this, form](const signature::SignaturePictures&) {
            // Not if the form has become another customer's meanwhile; its status line stays.
            const bool same_form = form == form_.identity();
            form_.activity().end(Task::Generating,
                                 same_form ? QStringLiteral("तैयार (Ready)") : form_.status());
            if (same_form)
                start();
        });
        return;
    }

    form_.activity().begin(Task::Generating, QStringLiteral("घोषणा-पत्र तैयार किया जा रहा है..."));
    QString stopped_because;
    std::optional<generate::Job> job;
    try {
        job = prepare(stopped_because);
    } catch (const std::exception& e) {
        stopped_because = titles::render_error();
        services_.dialogs->show_error(
            owner_, titles::render_error(),
            platform::with_details(QStringLiteral("घोषणा-पत्र नहीं बन पाया।"), QString::fromUtf8(e.what())));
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
    // Progress comes from the worker; it is shown on the GUI thread, and dropped with the
    // application (the relay outlives all background work).
    platform::TextRelay* relay = progress_relay_;
    const generate::Progress progress = [relay](const QString& status) { relay->post(status); };
    background_.run(
        this,
        [job = *job, context, progress](const platform::StopToken& stop) mutable {
            context.stop = stop;
            return generate::run(job, context, progress);
        },
        [this, output_dir](auto&& outcome) {
            platform::run_guarded("generation_outcome", [&] { finish(outcome, output_dir); });
        },
        [](const QString& what) {
            generate::Outcome outcome;
            outcome.failure =
                generate::Failure{generate::Stage::Other, titles::render_error(),
                                  platform::with_details(QStringLiteral("घोषणा-पत्र नहीं बन पाया।"), what)};
            return outcome;
        });
}

std::optional<generate::Job> GenerationControl::prepare(QString& stopped_because)
{
    const auto output_dir = output_directory();
    if (!output_dir) {
        stopped_because = QStringLiteral("सेव रद्द किया गया");
        return std::nullopt;
    }
    // Told before the browser runs, in the words of the cause, not after the picture is made.
    if (const platform::WriteStatus takes = platform::folder_takes_files(*output_dir); !takes) {
        services_.dialogs->show_error(
            owner_, titles::file_error(),
            QStringLiteral("घोषणा-पत्र इस फ़ोल्डर में सेव नहीं हो सकता:\n") + platform::write_failure_text(takes));
        stopped_because = kNotMade + QStringLiteral("फ़ोल्डर में सेव नहीं हो सकता (Folder)");
        return std::nullopt;
    }
    generate::Job job = job_for(form_.customer(), *output_dir, services_.now(), letters_.current().id);
    apply_kind(job, letters_.current(), form_.extras());

    if (!temp_.valid()) {
        services_.dialogs->show_error(owner_, titles::file_error(),
                                      QStringLiteral("Temporary HTML फ़ाइल नहीं बन पाई:\n") + temp_.error());
        stopped_because = kNotMade + QStringLiteral("अस्थायी फ़ोल्डर की समस्या (Temp folder)");
        return std::nullopt;
    }

    if (!form_.embeds_signature()) {
        form_.activity().progress(Task::Generating, QStringLiteral("हस्ताक्षर जोड़ना बंद है"));
        return job;
    }
    // The card's signature, never whatever is newest in the folder now.
    if (!card_.shown() && !card_.damaged_file().isEmpty()) {
        services_.dialogs->show_warning(
            owner_, QStringLiteral("हस्ताक्षर फ़ाइल खराब है (Damaged file)"),
            QStringLiteral("हस्ताक्षर जोड़ना चालू है, लेकिन हस्ताक्षर की फ़ाइल पढ़ी नहीं जा सकी (खराब या अधूरी है):\n") +
                QDir::toNativeSeparators(card_.damaged_file()) +
                QStringLiteral("\n\nनया हस्ताक्षर स्कैन करें या दूसरी फ़ाइल चुनें।"));
        stopped_because = QStringLiteral("हस्ताक्षर फ़ाइल खराब है");
        return std::nullopt;
    }
    if (!card_.shown()) {
        services_.dialogs->show_warning(
            owner_, QStringLiteral("हस्ताक्षर नहीं मिला"),
            QStringLiteral("हस्ताक्षर जोड़ना चालू है, लेकिन कोई इमेज नहीं मिली। पहले स्कैन करें या फ़ाइल चुनें।"));
        stopped_because = QStringLiteral("हस्ताक्षर गायब");
        return std::nullopt;
    }
    job.signature_file = card_.shown()->path;
    if (card_.shown()->carried_over) {
        if (!services_.dialogs->ask_yes_no(
                owner_, QStringLiteral("पिछला हस्ताक्षर"),
                QStringLiteral("पिछली बार का हस्ताक्षर लगा है:\n") + QFileInfo(job.signature_file).fileName() +
                    QStringLiteral("\n\nक्या यह इसी आवेदक का हस्ताक्षर है? 'हाँ' पर यही हस्ताक्षर लगेगा; 'नहीं' पर "
                                   "नया हस्ताक्षर स्कैन करें या फ़ाइल चुनें।"))) {
            card_.clear();
            stopped_because = QStringLiteral("हस्ताक्षर गायब");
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
        if (!known->ink &&
            !services_.dialogs->ask_yes_no(
                owner_, QStringLiteral("हस्ताक्षर में लिखावट नहीं (No ink)"),
                QStringLiteral("हस्ताक्षर में कोई लिखावट नहीं मिली:\n") +
                    QFileInfo(job.signature_file).fileName() +
                    QStringLiteral(
                        "\n\nक्या फिर भी घोषणा-पत्र बनाएँ? 'हाँ' पर हस्ताक्षर की जगह खाली दिखेगी; 'नहीं' पर "
                        "नया हस्ताक्षर स्कैन करें या फ़ाइल चुनें।"))) {
            stopped_because = QStringLiteral("हस्ताक्षर में लिखावट नहीं मिली");
            return std::nullopt;
        }
    }
    return job;
}

void GenerationControl::finish(generate::Outcome& outcome, const QString& output_dir)
{
    if (outcome.stopped) {
        form_.activity().end(Task::Generating, QStringLiteral("रद्द किया गया (Stopped)"));
        return;
    }
    if (outcome.failure) {
        form_.activity().end(Task::Generating, failure_status(*outcome.failure));
        services_.dialogs->show_error(owner_, outcome.failure->title, outcome.failure->text);
        return;
    }
    generate::Result& result = *outcome.result;
    form_.activity().end(Task::Generating, QStringLiteral("सेव हुआ: %1 KB").arg(result.bytes / 1024));
    if (!result.history) {
        services_.dialogs->show_warning(
            owner_, QStringLiteral("इतिहास सेव नहीं हुआ"),
            QStringLiteral("घोषणा-पत्र सेव हो गया, लेकिन इतिहास (history.json) में दर्ज नहीं हो पाया:\n") +
                platform::write_failure_text(result.history));
    }
    show_preview(result.path, output_dir, result.bytes, std::move(result.preview));
    platform::mark_step(services_.step_times, "preview shown");
}

}  // namespace tulvex
