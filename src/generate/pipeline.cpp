/*
 * Turns one job into a saved JPEG letter: the page is composed as HTML, written to the work
 * folder, photographed by the camera, trimmed and encoded towards the byte limit, then written to
 * a new file and recorded in the history. run goes through to the end, make_letter stops at the
 * encoded JPEG and offers it to the shelf, and save_letter does the saving alone. The page's
 * identity, a digest of its bytes and the limit, lets run find on the shelf a letter made earlier.
 * Steps pass their results on through the members of Run, so their order matters; a step returns
 * nothing to go on, or the outcome that ends the run.
 */
#include "generate/pipeline.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <chrono>
#include <exception>
#include <future>
#include <stdexcept>

#include "form/date_format.h"
#include "form/relation.h"
#include "generate/letter_shelf.h"
#include "generate/output_naming.h"
#include "generate/page_camera.h"
#include "imaging/imaging_error.h"
#include "imaging/new_file.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"
#include "imaging/trim.h"
#include "platform/freed_memory.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/page_template.h"
#include "render/sealed_page.h"
#include "store/history_store.h"

namespace tulvex::generate {

namespace {

// The write status keeps its default unless the caller has one to give, as a step that was writing
// a file does.
Failure failed(Stage stage, Cause cause, const QString& detail = {}, const QString& path = {},
               const platform::WriteStatus& write = {})
{
    Failure failure = failure_of(stage, cause, detail, path);
    failure.write = write;
    return failure;
}

// Whether the last rows of a fixed-size capture hold ink: the letter went on below the window.
// The widest white gap inside the letter (above its footer) is under 50 rows, so a cut anywhere
// leaves ink within the last 64; a letter that fits ends in white paper well above them.
constexpr int kLastRows = 64;

bool cut_at_the_bottom(const imaging::Image& capture)
{
    // A capture with no ink gives no box and does not count as cut. With 3000 rows the border is
    // row 2936: a box whose bottom is 2936 passes, one at 2937 means the letter was cut.
    const auto box = imaging::non_white_box(capture);
    return box && box->bottom > capture.height - kLastRows;
}

// A run of one job: its steps, each returning the failure that ends it, and the temporary files
// it made, removed by its owner whatever happens.
class Run {
public:
    // The job, the context and the progress callback are held by reference, so they must outlive
    // the run. The customer is a normalized copy, as compose makes for the page, so the history
    // records the same form of the name and date as the letter was filled from.
    Run(const Job& job, const Context& context, const Progress& progress)
        : job_(job), context_(context), progress_(progress), customer_(job.customer.normalized())
    {
    }

    // Empty until write_page names them; guarded reads them afterwards to know what to remove.
    QString temp_html_path;
    QString temp_raw_file;

    // The declaration written and recorded.
    Outcome steps()
    {
        if (std::optional<Outcome> stop = compose_page())
            return std::move(*stop);
        // A letter made ahead of this very page is taken as it is: the same bytes it would be.
        if (context_.shelf != nullptr)
            if (std::optional<Letter> made = context_.shelf->take(page_.identity, context_.stop))
                letter_ = std::move(*made);
        // No browser was used on this path, so no tab needs replacing. The mark is set only when
        // saving succeeded, since a failed outcome has no result to carry it.
        if (letter_) {
            Outcome saved = save();
            if (Result* result = saved.made())
                result->made_ahead = true;
            return saved;
        }
        std::optional<Outcome> stop;
        // Each step fills what the next one reads: the page file, then shot_, then letter_. The
        // chain ends at the first step that returns an outcome, and the later ones do not run.
        if ((stop = write_page()) || (stop = photograph()) || (stop = make_picture()))
            return std::move(*stop);
        // The decoded capture and its shrunk copy were locals of make_picture and are gone by now,
        // so this is the point where the large buffers can be given back.
        platform::return_freed_memory();
        Outcome saved = save();
        // The browser gets its next tab ready once the file and its record are written.
        if (shot_.from_session)
            context_.camera->prepare_next_soon();
        return saved;
    }

    // The letter up to its JPEG and preview, put on the shelf; nothing saved.
    LetterOutcome letter_steps()
    {
        if (std::optional<Outcome> stop = compose_page())
            return stop->unmade<Letter>();
        // The reservation needs the identity, so it can only follow compose_page, and it comes
        // before the slow steps. It is filled by put at the end; a run that stops early leaves
        // without putting anything.
        LetterShelf::Reservation reserved(context_.shelf, page_.identity);
        std::optional<Outcome> stop;
        // Abandonment is asked about on both sides of the capture, which is told of stop but not
        // of abandon. A letter no longer wanted therefore costs at most the capture already under
        // way, not the decoding and encoding after it.
        if ((stop = given_up()) || (stop = write_page()) || (stop = photograph()) || (stop = given_up()) ||
            (stop = make_picture())) {
            // The tab photographed is used up, wanted or not.
            if (shot_.from_session)
                context_.camera->prepare_next_soon();
            return stop->unmade<Letter>();
        }
        platform::return_freed_memory();
        // Fitted here, ahead of time, so that saving need not decode the JPEG again. The box it
        // was fitted to travels with it, because save may be asked for another size and must then
        // fit its own.
        if (!context_.preview_fit.isEmpty()) {
            letter_->preview = imaging::decode_fitted(letter_->jpeg, context_.preview_fit, nullptr);
            letter_->preview_fit = context_.preview_fit;
            platform::mark_step(context_.times, "preview fitted");
        }
        // This has to come before the return below, which moves the letter out of the run.
        reserved.put(*letter_);
        if (shot_.from_session)
            context_.camera->prepare_next_soon();
        return std::move(*letter_);
    }

    // A letter made by make_letter for this job, saved as one made here would be.
    Outcome save_made(Letter letter)
    {
        // Nothing is composed here, so page_ stays empty; save takes the identity from the letter
        // instead. No temporary files are named either, so there are none to remove.
        letter_ = std::move(letter);
        return save();
    }

private:
    // Kept apart from stop: this one asks whether the letter is still wanted. It is reported as a
    // stop, not as a failure.
    std::optional<Outcome> given_up() const
    {
        if (context_.abandon.stop_requested())
            return Outcome(Stopped{});
        return std::nullopt;
    }

    std::optional<Outcome> compose_page()
    {
        // A page composed beforehand is this job's; otherwise it is composed now.
        auto composed = job_.page ? std::variant<ComposedPage, Failure>(*job_.page) : compose(job_);
        if (Failure* failure = std::get_if<Failure>(&composed))
            return Outcome(std::move(*failure));
        page_ = std::get<ComposedPage>(std::move(composed));
        // Told for a page composed beforehand too, so the user sees the same steps whichever way
        // the page came.
        if (!job_.signature_file.isEmpty())
            progress_(Step::SignatureAdded, QFileInfo(job_.signature_file).fileName());
        platform::mark_step(context_.times, "template");
        return std::nullopt;
    }

    std::optional<Outcome> write_page()
    {
        // Checked before any path is built: an empty QDir means the current directory, and the
        // page with the customer's details would be written there.
        if (context_.work_dir.isEmpty())
            return failed(Stage::Page, Cause::NoTemporaryFolder);
        // Named per generation; both live in the run's private folder, never among the signatures.
        const QString gen_id = QStringLiteral("%1_%2")
                                   .arg(context_.now().toMSecsSinceEpoch())
                                   .arg(QRandomGenerator::global()->bounded(100, 1000));
        const QDir work_dir(context_.work_dir);
        // The number after the time is 100 to 999, as the upper bound is excluded, giving names
        // such as raw_decl_1700000000000_417.png. Both paths are set before anything is opened, so
        // a file left half written by a failure below is still removed.
        temp_raw_file = QDir::toNativeSeparators(
            work_dir.filePath(QStringLiteral("raw_decl_") + gen_id + QStringLiteral(".png")));
        temp_html_path = QDir::toNativeSeparators(
            work_dir.filePath(QStringLiteral("temp_decl_") + gen_id + QStringLiteral(".html")));
        QFile page(temp_html_path);
        const QByteArray& html = page_.html;
        // QFile buffers, so a full disk may show only at the flush; a write that took every byte
        // is not yet proof. The status is taken while the file is still open and holds its error.
        if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(html) != html.size() ||
            !page.flush())
            return failed(Stage::Page, Cause::PageNotWritten, {}, {},
                          platform::status_after_write(page, context_.work_dir, html.size()));
        // Closed before the capture, where a browser may read the page by its path.
        page.close();
        platform::mark_step(context_.times, "page written");
        return std::nullopt;
    }

    std::optional<Outcome> photograph()
    {
        progress_(Step::Rendering, {});
        try {
            // The program's own kinds may still be photographed where no browser can seal a page.
            shot_ = context_.camera->capture(render::LetterPage{page_.html, page_.shown}, temp_html_path,
                                             temp_raw_file, !job_.kind.from_operator, context_.stop,
                                             context_.times);
        } catch (const render::CaptureError& e) {
            // A stop wins over whatever the capture reported: a browser ended by the stop may look
            // like a failure, and the user should not be shown an error for it.
            if (context_.stop.stop_requested() || e.kind() == render::CaptureError::Kind::Stopped)
                return Outcome(Stopped{});
            switch (e.kind()) {
                case render::CaptureError::Kind::NoBrowser: return failed(Stage::Capture, Cause::NoBrowser);
                case render::CaptureError::Kind::PageRefused:
                    return failed(Stage::Capture, Cause::PageRefused, e.detail());
                case render::CaptureError::Kind::ValueHidden: {
                    // Found by the camera but counted to the page stage, since it concerns what
                    // was filled in. The field's key and label go along so the message can name
                    // it.
                    Failure hidden = failed(Stage::Page, Cause::ValueHidden, e.detail());
                    hidden.field = e.field();
                    hidden.field_label = field_label(e.field());
                    return Outcome(std::move(hidden));
                }
                case render::CaptureError::Kind::Unsealable:
                    return failed(Stage::Capture, Cause::Unsealable, e.detail());
                case render::CaptureError::Kind::Failed:
                // Stopped has already returned above and is listed to keep the switch complete;
                // Failed goes on to the general browser failure with its log file.
                case render::CaptureError::Kind::Stopped: break;
            }
            return failed(Stage::Capture, Cause::BrowserFailed, e.detail(), e.log_file());
        }
        return std::nullopt;
    }

    // A kind's own field's label for its key (an amount's words are its amount's); empty for the
    // customer's fields, which the operator's words name.
    QString field_label(const QString& key) const
    {
        for (const form::ExtraField& field : job_.kind.fields)
            if (key == field.key || key == field.key + form::kWordsSuffix)
                return field.label;
        return {};
    }

    // The photograph decoded, trimmed and shrunk, and its JPEG under the ceiling.
    std::optional<Outcome> make_picture()
    {
        QString error;
        const imaging::Image raw_img = imaging::decode_image(shot_.png, &error, imaging::kMaxCapturePixels);
        if (raw_img.empty()) {
            // A browser that ran out of disk leaves a short screenshot: say so.
            const platform::WriteStatus write =
                platform::disk_nearly_full(context_.work_dir)
                    ? platform::WriteStatus::failure(error, platform::WriteCause::DiskFull)
                    : platform::WriteStatus{};
            return failed(Stage::Picture, Cause::PictureUnreadable, error, {}, write);
        }
        platform::mark_step(context_.times, "decoded");
        // The compressed picture is not needed once decoded, so its memory is freed before the
        // large work below. The other members of shot_ are still read later.
        shot_.png.clear();
        // A sealed capture is measured to the page's full height and says itself whether it is
        // whole, so ink near its bottom is no sign of a cut. The command-line capture has a fixed
        // window and always reports whole, so there the last rows decide.
        if (!shot_.whole || (!shot_.sealed && cut_at_the_bottom(raw_img)))
            return failed(Stage::Picture, Cause::LetterCut);
        try {
            return shrink_and_encode(raw_img);
        } catch (const imaging::ImagingError& e) {
            // A capture too small to be a letter points at the browser's picture; any other
            // imaging fault is put down to the encoding.
            return failed(Stage::Picture,
                          e.fault() == imaging::ImagingError::Fault::CaptureTooSmall ? Cause::PictureUnusable
                                                                                     : Cause::NotEncoded,
                          QString::fromUtf8(e.what()));
        }
    }

    std::optional<Outcome> shrink_and_encode(const imaging::Image& raw_img)
    {
        const imaging::Image resized_img = imaging::trim_and_shrink(raw_img);
        const int raw_width = std::max(1, raw_img.width);
        platform::mark_step(context_.times, "trimmed and shrunk");
        // The last point at which a stop or an abandonment is noticed before the encodings, which
        // may take several attempts.
        if (context_.stop.stop_requested() || context_.abandon.stop_requested())
            return Outcome(Stopped{});
        imaging::LadderResult ladder = imaging::encode_under_limit(resized_img, job_.limit, context_.threads);
        platform::mark_step(context_.times, "size ladder");
        Letter letter;
        letter.jpeg = std::move(ladder.jpeg);
        letter.chosen = ladder.chosen;
        letter.encodings = ladder.attempts;
        letter.from_session = shot_.from_session;
        letter.identity = page_.identity;
        // Trimming only cuts below the letter, so one scale takes the capture's pixels to the JPEG's.
        const double scale = static_cast<double>(letter.chosen.width) / raw_width;
        for (render::ValueBox box : shot_.values) {
            box.x *= scale;
            box.y *= scale;
            box.width *= scale;
            box.height *= scale;
            letter.values.push_back(std::move(box));
        }
        letter_ = std::move(letter);
        return std::nullopt;
    }

    // Needs letter_ to be set, from the shelf, by make_picture or by save_made; it is read here
    // without a check. The file is written first and the history after it, so a letter that could
    // not be written leaves no record.
    Outcome save()
    {
        Result result;
        result.path = job_.output_path;
        // The preview is fitted on another core while the file and its record are written (unless
        // the letter came with it); what was written decodes to what the file holds.
        const bool fitted = !context_.preview_fit.isEmpty() && letter_->preview_fit == context_.preview_fit &&
                            !letter_->preview.empty();
        // Stays without a task when no preview is wanted or the letter brought a fitting one;
        // valid tells the cases apart below. The task has its own JPEG value and box, so it does
        // not depend on letter_.
        std::future<imaging::Image> preview;
        if (!context_.preview_fit.isEmpty() && !fitted)
            preview = imaging::start_beside([jpeg = letter_->jpeg, box = context_.preview_fit] {
                return imaging::decode_fitted(jpeg, box, nullptr);
            });
        platform::WriteStatus written;
        // result.path goes in as the wanted path and comes back as the one really used, which may
        // carry a suffix. The history entry below must therefore use it and not job_.output_path.
        const auto bytes = write_jpeg_file(letter_->jpeg, result.path, &written, context_.times);
        if (!bytes) {
            if (preview.valid())
                preview.wait();
            return failed(Stage::File, Cause::FileNotWritten, {}, job_.output_path, written);
        }
        result.bytes = *bytes;
        result.chosen = letter_->chosen;
        result.encodings = letter_->encodings;
        // Measured on the written file, since the encoder's result may still be over the limit:
        // such a letter is saved all the same and marked as not fitting. Exactly the limit fits;
        // one byte more does not.
        result.fits = result.bytes <= job_.limit;
        result.from_session = letter_->from_session;
        result.identity = letter_->identity;
        // Read once, so that the time in the record and the date given to the history belong to
        // the same day even when the saving runs over midnight.
        const QDateTime now = context_.now();
        const QString created_at =
            form::format_date(QStringLiteral("%d-%m-%Y %H:%M"), now).value_or(QString());
        // The general declaration's records stay as they always were, without a kind.
        const QString kind = job_.kind.id == letters::kGeneralKind ? QString() : job_.kind.id;
        // What the append reports is kept in the result and does not undo the saving: the file
        // exists whether or not it could be recorded.
        result.history =
            store::append_history_entry(store::make_history_entry(created_at, customer_.name, customer_.date,
                                                                  result.path, result.bytes, kind),
                                        context_.history_file, now.date());
        platform::mark_step(context_.times, "history");
        if (fitted) {
            result.preview = letter_->preview;
        } else if (preview.valid()) {
            result.preview = preview.get();
            platform::mark_step(context_.times, "preview fitted");
        }
        return result;
    }

    const Job& job_;
    const Context& context_;
    const Progress& progress_;
    const form::Customer customer_;
    ComposedPage page_;
    // Until a capture succeeds from_session is false, so a run that ends earlier does not ask for
    // a new tab.
    PageCamera::Shot shot_;
    std::optional<Letter> letter_;
};

// Runs the given steps on a fresh Run and turns an exception that escapes them into the caller's
// kind of failure, so one template serves both Outcome and LetterOutcome.
template <class Result, class Steps>
Result guarded(const Job& job, const Context& context, const Progress& progress, Steps steps,
               Result (*failure)(const QString&))
{
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing. It is a named local because Run keeps a reference to it.
    const Progress told = progress ? progress : [](Step, const QString&) {};
    Run run(job, context, told);
    // Declared after run and so destroyed before it, while the paths can still be read. It works
    // on success, failure and exception alike.
    const auto remove_temporary = qScopeGuard([&] {
        for (const QString& path : {run.temp_raw_file, run.temp_html_path}) {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    });
    try {
        return steps(run);
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    } catch (...) {
        return failure(QStringLiteral("unknown error"));
    }
}

}  // namespace

// Builds the page without touching the browser or writing a file, so it can be done ahead and
// handed over in job.page. The signature is settled first, then the template, then the filling;
// the first problem found is the one returned.
std::variant<ComposedPage, Failure> compose(const Job& job)
{
    const form::Customer customer = job.customer.normalized();
    render::RenderContext data{
        customer, std::nullopt,
        form::letter_values(job.kind.fields, job.extras,
                            form::relation_from(customer.relation).value_or(form::Relation::Unstated))};
    if (!job.signature_file.isEmpty()) {
        QString error;
        // A signature already encoded by the caller is used as it is and the file is not read. An
        // empty result is refused like an unreadable file, or the letter would go out without the
        // signature that was asked for.
        const auto uri = job.signature_letter.isEmpty()
                             ? imaging::signature_data_uri(job.signature_file, &error)
                             : std::optional<QString>(job.signature_letter);
        if (!uri || uri->isEmpty())
            return failed(Stage::Signature, Cause::SignatureUnreadable, error, job.signature_file);
        data.sign_base64 = *uri;
    }
    // The very bytes that were checked: a template changed on disk since is checked again first.
    const letters::CheckedTemplate checked = letters::checked_template(job.kind);
    if (checked.problem) {
        // A template that cannot be read is reported as missing. One that was read but broke a
        // rule is refused, and the problem itself goes along so the message can say which.
        if (checked.problem->fault == letters::KindFault::Unreadable)
            return failed(Stage::Template, Cause::TemplateMissing, checked.problem->detail,
                          job.kind.template_path);
        Failure refused =
            failed(Stage::Template, Cause::TemplateRefused, checked.problem->detail, job.kind.template_path);
        refused.kind_problem = checked.problem;
        return refused;
    }
    QString template_error;
    const auto page_template = render::PageTemplate::parse(checked.bytes, &template_error);
    if (!page_template)
        return failed(Stage::Template, Cause::TemplateMissing, template_error, job.kind.template_path);
    render::FilledPage filled = page_template->fill(data);
    ComposedPage page;
    // Whatever the template says, the page written is a document only.
    page.html = render::sealed_page(filled.html).toUtf8();
    page.shown = std::move(filled.shown);
    // The digest covers the sealed bytes, after filling, so a change in a value, the signature or
    // the template gives another identity. The limit is added because it shapes the JPEG: the same
    // page at 200000 and at 300000 bytes must not share a letter on the shelf.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(page.html);
    digest.addData(QByteArray::number(static_cast<qlonglong>(job.limit)));
    page.identity = digest.result();
    return page;
}

Failure failure_of(Stage stage, Cause cause, const QString& detail, const QString& path)
{
    Failure failure;
    failure.stage = stage;
    failure.cause = cause;
    failure.detail = detail;
    failure.path = path;
    return failure;
}

// Writes to a free name and never replaces a file. output_path is changed only on success, when it
// becomes the name used; on failure it keeps the requested one and status, when given, gets the
// reason.
std::optional<std::int64_t> write_jpeg_file(const QByteArray& jpeg, QString& output_path,
                                            platform::WriteStatus* status, platform::StepTimes* times)
{
    const QFileInfo requested(output_path);
    QString path = output_path;
    // Trying the write and looking at the answer, instead of checking for the name beforehand,
    // also covers a file that appears between the choice of a name and its creation.
    for (;;) {
        platform::WriteStatus failure;
        switch (imaging::write_new_file(path, jpeg, &failure)) {
            case imaging::NewFileResult::Written:
                platform::mark_step(times, "file written");
                output_path = path;
                return QFileInfo(path).size();
            case imaging::NewFileResult::Exists:
                // Built from the requested name, not from the last one tried, so suffixes do not
                // pile up: a taken a.jpeg leads to a_1.jpeg and then a_2.jpeg, not a_1_1.jpeg. The
                // break leaves the switch only, and the loop tries again.
                path = make_unique_output_path(requested.absolutePath(), requested.fileName());
                break;
            case imaging::NewFileResult::Failed:
                if (status != nullptr)
                    *status = failure;
                return std::nullopt;
        }
    }
}

std::optional<std::int64_t> save_jpeg_under_limit(const imaging::Image& image, QString& output_path,
                                                  std::int64_t limit, int threads,
                                                  imaging::LadderResult* ladder)
{
    imaging::LadderResult result = imaging::encode_under_limit(image, limit, threads);
    const auto bytes = write_jpeg_file(result.jpeg, output_path, nullptr);
    // Handed over after the write, which still needs the JPEG inside it, and also when the write
    // failed, so the caller can see what was encoded.
    if (ladder != nullptr)
        *ladder = std::move(result);
    return bytes;
}

Outcome run(const Job& job, const Context& context, const Progress& progress)
{
    return guarded(
        job, context, progress, [](Run& run) { return run.steps(); }, &Outcome::unexpected);
}

LetterOutcome make_letter(const Job& job, const Context& context, const Progress& progress)
{
    return guarded(
        job, context, progress, [](Run& run) { return run.letter_steps(); }, &LetterOutcome::unexpected);
}

Outcome save_letter(const Job& job, Letter letter, const Context& context)
{
    // No progress is told here. The lambda may move from the caller's letter because guarded calls
    // it once, before this function returns.
    return guarded(
        job, context, {}, [&letter](Run& run) { return run.save_made(std::move(letter)); },
        &Outcome::unexpected);
}

}  // namespace tulvex::generate
