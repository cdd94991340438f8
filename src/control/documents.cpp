// The documents window's program: reading, scanning, the page as saved, and the save.

#include "control/documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <optional>
#include <variant>
#include <vector>

#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/scanning.h"
#include "form/customer.h"
#include "form/names.h"
#include "gui/documents_window.h"
#include "gui/preview_window.h"
#include "imaging/resample.h"
#include "imaging/threads.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/temp_space.h"
#include "platform/text_relay.h"
#include "scanner/scan_run.h"
#include "uploads/shrink.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

namespace {

using Task = gui::DocumentsTask;

// The side a page's picture is shown within while it is cropped and listed.
constexpr int kShownSide = 1000;
// How far each further preview of one save opens from the one before.
constexpr int kPreviewStep = 28;

// The switch has no default, so a compiler can warn when a use is added; a value outside the
// enumeration counts as a document.
uploads::Purpose purpose_of(gui::UploadUse use)
{
    switch (use) {
        case gui::UploadUse::Document: return uploads::Purpose::Document;
        case gui::UploadUse::Photo: return uploads::Purpose::Photo;
        case gui::UploadUse::Signature: return uploads::Purpose::Signature;
    }
    return uploads::Purpose::Document;
}

// A picture read on a worker: what is saved from it and what is shown of it, or why there is none.
struct ReadPicture {
    // Shared, so handing the result from the worker to the window copies a pointer and not the
    // pixels. Null when failure is set.
    std::shared_ptr<const imaging::Image> picture;
    QImage shown;
    std::optional<uploads::Failure> failure;
};

// Runs on a worker and touches no window. A file that cannot be read is an ordinary result with
// failure set, not an exception.
ReadPicture read_picture(const QString& file)
{
    ReadPicture read;
    auto got = uploads::read_page(file);
    if (auto* failure = std::get_if<uploads::Failure>(&got)) {
        read.failure = *failure;
        return read;
    }
    auto picture = std::make_shared<const imaging::Image>(std::move(std::get<imaging::Image>(got)));
    // Made while picture still owns the image: the move on the next line leaves it null.
    read.shown = imaging::to_qimage(imaging::fit_lanczos(*picture, QSize(kShownSide, kShownSide)));
    read.picture = std::move(picture);
    return read;
}

// Turns an exception's text into the same kind of failure a bad file gives, so the handler in
// read() has one error path for both.
ReadPicture thrown(const QString& what)
{
    ReadPicture read;
    read.failure = uploads::Failure{};
    read.failure->cause = uploads::Cause::Damaged;
    read.failure->detail = what;
    return read;
}

// The page is filled in only when the outcome is a success, so check the outcome first: an
// untouched page has neither a picture nor a failure.
struct ScannedPage {
    scanner::ScanOutcome outcome;
    ReadPicture page;
};

// Why a page's scan gave no page, in the operator's words.
QString page_scan_failure(const scanner::ScanOutcome& outcome)
{
    using Fault = scanner::ScanOutcome::Fault;
    // Stopped and None are listed only to keep the switch complete; scan() deals with a stopped or
    // successful run before it asks for this text.
    switch (outcome.fault) {
        case Fault::NotStarted: return words::with_details(words::scanner_not_started(), outcome.detail);
        case Fault::TimedOut: return words::scanner_no_answer();
        case Fault::NoNewFile:
        case Fault::Unusable: return words::page_scan_no_file();
        case Fault::Failed:
        case Fault::None:
        case Fault::Stopped: break;
    }
    return words::with_details(words::scanner_failed(), outcome.detail);
}

// One of the two is filled: the picture when the page could be made, otherwise the problem in
// words.
struct Look {
    QImage picture;
    QString problem;
};

// The files a save made, with each JPEG's picture fitted for its preview (none for a PDF); what
// the work threw, when it did.
struct Saved {
    // The previews run parallel to outcome.written, one entry for each file in the same order. A
    // PDF, or a file that could not be opened again, gets an empty image to keep the indexes
    // matched. When thrown is set, the outcome is empty.
    uploads::Outcome outcome;
    std::vector<imaging::Image> previews;
    QString thrown;
};

}  // namespace

DocumentsControl::DocumentsControl(const AppServices& services, AppSettings& settings, FormState& form,
                                   GenerationControl& generation, platform::Background& background,
                                   const platform::TempSpace& temp, QWidget* owner)
    : services_(services),
      settings_(settings),
      form_(form),
      generation_(generation),
      background_(background),
      temp_(temp),
      owner_(owner)
{
}

// Empty when the form names nobody, which save() takes as a reason to refuse. Otherwise the name
// goes through the same preparation as the letter's, so the files and the letter agree on it.
QString DocumentsControl::customer_name() const
{
    const form::Customer typed = form_.customer();
    // An honorific alone names nobody, as the form's checks say.
    if (!form::names_someone(typed.name))
        return {};
    return form::letter_customer(typed, settings_.date_format()).name.trimmed();
}

// At most one visible documents window: a second call raises the first and returns it. A new
// window takes its upload presets from the settings as they stand now.
gui::DocumentsWindow* DocumentsControl::open()
{
    // A window closed a moment ago is only waiting to be deleted.
    if (window_ && window_->isVisible()) {
        window_->raise();
        window_->activateWindow();
        return window_;
    }
    auto* window = new gui::DocumentsWindow(owner_, settings_.values().upload_presets());
    window_ = window;
    // The edited signal reports later changes only, so the name already typed has to be set once
    // by hand.
    window->set_customer(customer_name());
    // The files are named for whoever the form is for when they are saved: the window says so.
    connect(&form_, &FormState::edited, window, [this, window] { window->set_customer(customer_name()); });
    using gui::DocumentsWindow;
    // Each request from the window runs inside run_guarded under its own action name. The window
    // is the connection's sender, so the captured pointer is live whenever one of these slots
    // runs.
    connect(window, &DocumentsWindow::add_requested, this,
            [this, window] { platform::run_guarded("add_upload_pictures", [&] { add_files(window); }); });
    connect(window, &DocumentsWindow::scan_requested, this,
            [this, window] { platform::run_guarded("scan_upload_page", [&] { scan(window); }); });
    connect(window, &DocumentsWindow::save_requested, this,
            [this, window] { platform::run_guarded("save_uploads", [&] { save(window); }); });
    connect(window, &DocumentsWindow::look_wanted, this, [this, window](const gui::SavedLook& wanted) {
        platform::run_guarded("upload_page_as_saved", [&] { look(window, wanted); });
    });
    // A scan for a window that is gone is ended: nobody waits for its page.
    connect(window, &QObject::destroyed, this, [cancel = &scan_cancel_] {
        // The flag is captured by address because each scan replaces it: a copy taken here, before
        // the first scan, would stay null. With this object as the context, the connection ends
        // before the address could go stale.
        if (*cancel)
            (*cancel)->store(true);
    });
    window->show();
    return window;
}

// The dialog starts in the folder that contains the certificate folder. Each chosen file gets a
// background read of its own, and an empty choice starts none.
void DocumentsControl::add_files(gui::DocumentsWindow* window)
{
    const QString start = QFileInfo(services_.paths.cert_dir).path();
    const QStringList files = services_.dialogs->choose_open_files(window, words::choose_pictures_title(),
                                                                   start, words::picture_file_filters());
    for (const QString& file : files) read(window, QDir::toNativeSeparators(file));
}

void DocumentsControl::read(gui::DocumentsWindow* window, const QString& file)
{
    // The page is listed before its picture exists. The id ties the later result to its row, so
    // several reads may finish in any order.
    const quint64 id = window->add_page(QFileInfo(file).fileName(), file);
    // A phone's photo takes a second to decode: never on the GUI thread.
    background_.run(
        window, [file](const platform::StopToken&) { return read_picture(file); },
        [this, window, id, file](const ReadPicture& read) {
            platform::run_guarded("upload_picture_read", [&] {
                if (!read.failure) {
                    window->page_read(id, read.picture, read.shown);
                    return;
                }
                // Told only while the page is still wanted.
                if (window->drop_page(id)) {
                    // drop_page returning false means the operator has already removed the page,
                    // and then its failure is not worth a box.
                    const words::Message message = words::explain(*read.failure);
                    services_.dialogs->show_error(window, message.title,
                                                  message.text + words::file_line(file));
                }
            });
        },
        thrown);
}

// Starts a scan or, when one is running, cancels it. A cancel only sets the flag: the task stays
// busy until the worker returns, so a new scan cannot begin while the old one still holds the
// scanner.
void DocumentsControl::scan(gui::DocumentsWindow* window)
{
    gui::Activity& activity = window->activity();
    if (activity.busy(Task::Scanning)) {
        if (scan_cancel_)
            scan_cancel_->store(true);
        activity.progress(Task::Scanning, words::scan_cancelling());
        return;
    }
    if (!settings_.ensure_folders())
        return;
    scanner::ScanJob job = scan_job_of(settings_, services_);
    if (job.scanner_exe.isEmpty() || !QFileInfo::exists(job.scanner_exe)) {
        services_.dialogs->show_error(window, words::no_scanner_found_title(),
                                      words::scanner_program_not_at(job.scanner_exe));
        return;
    }
    // Either a device or a profile is enough to scan with; only when both are empty is the
    // operator sent to the settings.
    if (job.device.isEmpty() && job.profile.isEmpty()) {
        services_.dialogs->show_error(window, words::choose_scanner_title(),
                                      words::choose_scanner_in_settings());
        return;
    }
    // A document's page is never a signature: it goes to the run's private folder, never among
    // the signatures, and is removed once read.
    if (!temp_.valid()) {
        services_.dialogs->show_error(window, words::scan_failed_title(), words::no_temporary_folder());
        return;
    }
    // Taken after the checks, so a refused scan uses no number, while a cancelled or failed one
    // does. The number keeps the temporary files apart, as in page_scan_1.jpg and page_scan_2.jpg,
    // and also names the page in the window.
    const int number = ++scans_;
    const QString file =
        QDir::toNativeSeparators(QDir(temp_.path()).filePath(QStringLiteral("page_scan_%1.jpg").arg(number)));
    // A new flag for each scan, shared with the worker. Reusing the old one would let an earlier
    // cancel stop this scan at once.
    scan_cancel_ = std::make_shared<std::atomic<bool>>(false);
    activity.begin(Task::Scanning, words::scanning_page());
    background_.run(
        window,
        [job, file, cancel = scan_cancel_](const platform::StopToken& stop) mutable {
            // Two things can end the scan: the background's own stop, and the flag set by a second
            // press or by the window going away. The scan polls both through this one function.
            job.should_stop = [closing = stop.as_function(), cancel] { return closing() || cancel->load(); };
            ScannedPage scanned;
            scanned.outcome = scanner::run_page_scan(job, file);
            if (scanned.outcome.success())
                scanned.page = read_picture(file);
            // Runs after success and failure alike, so a half-written page does not stay behind.
            // The picture is already in memory by now.
            QFile::remove(file);
            return scanned;
        },
        [this, window, number](const ScannedPage& scanned) {
            platform::run_guarded("upload_page_scanned", [&] {
                gui::Activity& shown = window->activity();
                // Tested before the general failure, because a stopped scan is no success either
                // and would otherwise raise an error box for something the operator asked for.
                if (scanned.outcome.fault == scanner::ScanOutcome::Fault::Stopped) {
                    shown.end(Task::Scanning, words::scan_cancelled());
                } else if (!scanned.outcome.success()) {
                    shown.end(Task::Scanning, words::scan_failed_status());
                    services_.dialogs->show_error(window, words::scan_failed_title(),
                                                  page_scan_failure(scanned.outcome));
                } else if (scanned.page.failure) {
                    shown.end(Task::Scanning, words::scan_failed_status());
                    const words::Message message = words::explain(*scanned.page.failure);
                    services_.dialogs->show_error(window, message.title, message.text);
                } else {
                    shown.end(Task::Scanning, QString());
                    // Unlike a chosen file, a scanned page is listed only once it has been read,
                    // so a failed scan leaves no row to remove. Its path is empty because the file
                    // is gone.
                    const quint64 id = window->add_page(words::scanned_page(number), QString());
                    window->page_read(id, scanned.page.picture, scanned.page.shown);
                }
            });
        },
        [](const QString& what) {
            // An exception is reported as a failed scan with its text as the detail, so the
            // handler above still runs and ends the Scanning task.
            return ScannedPage{{scanner::ScanOutcome::Fault::Failed, {}, what}, {}};
        });
}

// Makes the page as a save would, on a worker, and hands it back to the window. The request's
// picture must not be null, as the worker dereferences it.
void DocumentsControl::look(gui::DocumentsWindow* window, const gui::SavedLook& wanted)
{
    background_.run(
        window,
        [wanted](const platform::StopToken&) {
            auto made = uploads::preview(*wanted.picture, purpose_of(wanted.use), wanted.preset, wanted.box,
                                         wanted.crop);
            if (const auto* failure = std::get_if<uploads::Failure>(&made))
                return Look{{}, words::explain(*failure).text};
            return Look{imaging::to_qimage(std::get<imaging::Image>(made)), {}};
        },
        [window, ticket = wanted.ticket](const Look& made) {
            // The ticket goes back with the answer so that the window can match it to its request:
            // the operator may have changed the crop or preset while this one was being made.
            platform::run_guarded("upload_page_shown",
                                  [&] { window->show_saved_look(ticket, made.picture, made.problem); });
        },
        [](const QString& what) {
            return Look{{}, words::with_details(words::upload_failed(), what)};
        });
}

// Starts a save or, when one is running, asks it to stop. All checks and questions come first on
// the GUI thread; the worker then makes the files, and the last handler shows them and reports
// what failed.
void DocumentsControl::save(gui::DocumentsWindow* window)
{
    gui::Activity& activity = window->activity();
    if (activity.busy(Task::Saving)) {
        save_stop_.request_stop();
        activity.progress(Task::Saving, words::uploads_stopping());
        return;
    }
    // The page list is not settled yet. A page still being read is listed without a picture, and
    // the worker below dereferences the picture of each page.
    if (activity.busy(Task::Scanning) || activity.busy(Task::Reading))
        return;
    const std::vector<gui::UploadPage> pages = window->pages();
    if (pages.empty())
        return;
    // Taken once for the whole save, so edits to the form while it runs do not change the files'
    // name.
    const QString name = customer_name();
    if (name.isEmpty()) {
        services_.dialogs->show_error(window, words::name_missing_title(), words::name_missing());
        return;
    }
    if (!settings_.ensure_folders())
        return;
    QString folder = settings_.get(store::keys::output_dir);
    if (!form_.saves_to_default()) {
        // Asked on each save when the form does not use the default folder, starting from the last
        // choice. Closing the dialog ends the save before any setting has changed.
        const QString chosen = services_.dialogs->choose_folder(
            window, words::choose_upload_folder(), settings_.get(store::keys::last_selected_dir));
        if (chosen.isEmpty()) {
            activity.tell(words::save_cancelled());
            return;
        }
        folder = QDir::toNativeSeparators(chosen);
        // Changes the record in memory only; save_form just below writes it together with the
        // form's options, so a failed write is told once.
        settings_.set(store::keys::last_selected_dir, folder);
    }
    // The action's one save of the settings, as a generation's.
    settings_.save_form(form_);

    uploads::Request request;
    request.purpose = purpose_of(window->use());
    request.preset = window->preset();
    request.one_pdf = window->one_pdf();
    request.customer_name = name;
    request.output_dir = folder;
    request.signature_dir = settings_.signature_dir();
    request.history_file = services_.paths.history_file;
    request.now = services_.now();
    request.threads = imaging::ladder_threads();
    // Worked out here and kept for the preview texts, since the request itself moves on to the
    // worker.
    const uploads::Bounds bounds = uploads::bounds_of(request);

    // A fresh token, because one stopped by an earlier save would end this one at once. The worker
    // gets a copy, and a second press reaches it through save_stop_.
    save_stop_ = platform::StopToken();
    activity.begin(Task::Saving, words::upload_step_reading(1, static_cast<qsizetype>(pages.size())));
    const QPointer<gui::DocumentsWindow> saving_for(window);
    // Carries progress texts from the worker to the status line. The window may close during the
    // save, hence the guarded pointer; the relay belongs to this object and so outlives the
    // window.
    auto* relay = new platform::TextRelay(
        [saving_for](const QString& text) {
            if (saving_for)
                saving_for->activity().progress(Task::Saving, text);
        },
        this);
    // The files' outcome belongs to the program, not the window: it is shown even if the window
    // has closed meanwhile.
    background_.run(
        this,
        [pages, request, relay, own_stop = save_stop_](const platform::StopToken& closing) mutable {
            // The pictures are copied here, not on the GUI thread: a page is megabytes.
            for (const gui::UploadPage& page : pages) {
                uploads::Page given;
                given.file = page.file;
                given.picture = *page.picture;
                given.crop = page.crop;
                request.pages.push_back(std::move(given));
            }
            const uploads::Progress progress = [&](uploads::Step step, std::size_t page, std::size_t all) {
                // The shrinking watches a single token, so the program's closing is passed on to
                // it here. It is noticed each time a step is reported.
                if (closing.stop_requested())
                    own_stop.request_stop();
                relay->post(words::explain(step, page, all));
            };
            Saved saved;
            saved.outcome = uploads::shrink(request, progress, own_stop);
            // The previews are decoded from the files just written, not from the pictures in
            // memory, so the operator sees what the JPEG compression really left.
            for (const uploads::Written& written : saved.outcome.written) {
                QFile file(written.path);
                const bool picture =
                    !written.path.endsWith(QStringLiteral(".pdf")) && file.open(QIODevice::ReadOnly);
                saved.previews.push_back(
                    picture
                        ? imaging::decode_fitted(file.readAll(), gui::PreviewWindow::picture_box(), nullptr)
                        : imaging::Image{});
            }
            return saved;
        },
        [this, relay, saving_for, purpose = request.purpose, bounds](const Saved& saved) {
            // Comes first and outside the guarded block, so the relay is released even when
            // showing the results goes wrong.
            relay->deleteLater();
            platform::run_guarded("uploads_saved", [&] {
                QWidget* owner = saving_for ? static_cast<QWidget*>(saving_for.data()) : owner_;
                const uploads::Outcome& outcome = saved.outcome;
                const QString what = words::explain(purpose);
                QPoint first;
                for (std::size_t i = 0; i < outcome.written.size(); ++i) {
                    const uploads::Written& written = outcome.written[i];
                    gui::PreviewText text;
                    text.title = words::upload_preview_title();
                    text.what = what;
                    // Sizes are shown in whole kilobytes, rounded down: 51199 bytes reads as 49. A
                    // photo has a lower limit to show as well as an upper one.
                    text.headline =
                        purpose == uploads::Purpose::Photo
                            ? words::photo_ready(written.bytes / 1024, bounds.min_bytes / 1024,
                                                 bounds.max_bytes / 1024)
                            : words::upload_ready(what, written.bytes / 1024, bounds.max_bytes / 1024);
                    if (written.path.endsWith(QStringLiteral(".pdf")))
                        text.note = words::pdf_note(static_cast<qsizetype>(written.pages.size()));
                    // Parented to the main window, so the previews stay open when the documents
                    // window closes.
                    auto* preview = new gui::PreviewWindow(owner_, written.path, written.bytes,
                                                           bounds.max_bytes, saved.previews[i], text);
                    // The slots below run long after the saved result is gone, so they capture
                    // their own copies of these strings.
                    const QString path = written.path;
                    const QString shown_folder = QFileInfo(path).absolutePath();
                    using gui::PreviewWindow;
                    connect(preview, &PreviewWindow::open_file_requested, this, [this, path] {
                        platform::run_guarded("open_upload", [&] { services_.shell->open_path(path); });
                    });
                    connect(preview, &PreviewWindow::open_folder_requested, this, [this, shown_folder] {
                        platform::run_guarded("open_upload_folder",
                                              [&] { services_.shell->open_path(shown_folder); });
                    });
                    connect(preview, &PreviewWindow::print_requested, this, [this, path, preview] {
                        platform::run_guarded("print_upload", [&] { generation_.print(path, preview); });
                    });
                    // Shown before its position is read, since the window system places it then.
                    // With a step of 28, the third preview (i = 2) lies 56 pixels right of and
                    // below the first.
                    preview->show();
                    // Several previews lie like cards, each a step from the one before.
                    if (i == 0)
                        first = preview->pos();
                    else
                        preview->move(first + QPoint(kPreviewStep, kPreviewStep) * static_cast<int>(i));
                }
                bool stopped = false;
                QStringList told;
                if (!saved.thrown.isEmpty())
                    told << words::with_details(words::upload_failed(), saved.thrown);
                // Files and failures can come together, since some pages may be saved before
                // another fails. A stop is the operator's own wish, so it changes the status line
                // and adds no text to the error box.
                for (const uploads::Failure& failure : outcome.failures) {
                    if (failure.cause == uploads::Cause::Stopped)
                        stopped = true;
                    else
                        told << words::explain(failure).text;
                }
                if (saving_for) {
                    // A stop outranks the count: with two files written before it, the line still
                    // says stopped, and the two previews show what was made.
                    const QString status =
                        stopped ? words::upload_stopped()
                        : outcome.written.empty()
                            ? words::upload_not_made()
                            : words::uploads_saved(static_cast<qsizetype>(outcome.written.size()));
                    saving_for->activity().end(Task::Saving, status);
                }
                // The files are saved whether or not the history could be written, so this is a
                // warning. It is given for the first such file only: three files that miss the
                // history raise one box, not three.
                for (const uploads::Written& written : outcome.written) {
                    if (!written.history) {
                        services_.dialogs->show_warning(
                            owner, words::history_not_saved_title(),
                            words::upload_history_not_saved() + words::explain(written.history));
                        break;
                    }
                }
                // All failures go into one box, a blank line between them, so that many bad pages
                // do not mean many boxes.
                if (!told.isEmpty())
                    services_.dialogs->show_error(owner, words::upload_not_made(),
                                                  told.join(QStringLiteral("\n\n")));
            });
        },
        [](const QString& what) {
            // Nothing written and no failures, only the text: the handler above still releases the
            // relay, ends the Saving task and shows the error.
            Saved saved;
            saved.thrown = what;
            return saved;
        });
}

}  // namespace tulvex
