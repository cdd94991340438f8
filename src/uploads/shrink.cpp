/*
 * Turns the pages of a request into size-limited files, JPEGs or one PDF of documents, and gathers
 * what was written and what failed in one Outcome. shrink() hands the request to a Shrinker, which
 * checks the output folder and then takes each page through reading, preparing, encoding and
 * writing, with stop checks in between. The byte bounds are worked out once, before any page is
 * read, and travel with the failures of the run. read_page() and preview() share the same reading
 * and size rules but write nothing. Failures are returned as values, so one bad page leaves the
 * others to go on unless they share a PDF.
 */
#include "uploads/shrink.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "form/date_format.h"
#include "form/validation.h"
#include "generate/output_naming.h"
#include "imaging/document.h"
#include "imaging/new_file.h"
#include "imaging/resample.h"
#include "imaging/upload_picture.h"
#include "platform/system_paths.h"
#include "store/history_store.h"

namespace tulvex::uploads {

namespace {

// The shorter side below which a picture is no page and no signature: a thumbnail, a stray icon.
constexpr int kSmallestPage = 200;
constexpr int kSmallestSignature = 20;
// How many names are tried when files of the name keep appearing meanwhile.
constexpr int kNameTries = 100;

// `page` is the zero-based index in the request, or nullopt when the failure belongs to no single
// page. The `write` member is left as it is; callers that have a WriteStatus fill it in
// afterwards.
Failure failure(Cause cause, std::optional<std::size_t> page, const Bounds& bounds, const QString& path = {},
                const QString& detail = {})
{
    Failure f;
    f.cause = cause;
    f.page = page;
    f.bounds = bounds;
    f.path = path;
    f.detail = detail;
    return f;
}

// None shares the end with Damaged: the callers come here because the picture is empty, so a
// reader that named no fault still yields a usable cause.
Cause cause_of(imaging::ReadFault fault)
{
    switch (fault) {
        case imaging::ReadFault::Unreadable: return Cause::Unreadable;
        case imaging::ReadFault::NotPicture: return Cause::NotPicture;
        case imaging::ReadFault::Pdf: return Cause::PdfGiven;
        case imaging::ReadFault::TooLarge: return Cause::TooLarge;
        case imaging::ReadFault::Damaged:
        case imaging::ReadFault::None: break;
    }
    return Cause::Damaged;
}

// How large a picture is decoded for its purpose: a document at about the size it is prepared at,
// a photograph (without a crop of the full picture) at a few times its saved size.
QSize cover_for(Purpose purpose, const store::UploadPreset& preset, bool cropped)
{
    switch (purpose) {
        case Purpose::Document:
            // Integer arithmetic from left to right: a tenth is added to the longest side, then
            // seven tenths of that make the other side. A longest side of 1000 would give 1100 by
            // 770.
            return QSize(imaging::kDocumentLongest * 11 / 10, imaging::kDocumentLongest * 11 / 10 * 7 / 10);
        case Purpose::Photo:
            // With the default preset of 200 by 230 an uncropped photograph asks for 600 by 690. A
            // cropped one names no size, since the crop may keep a small part of the picture and
            // the saved photograph has to be filled from that part.
            return cropped ? QSize() : QSize(preset.photo_width * 3, preset.photo_height * 3);
        case Purpose::Signature: break;
    }
    return {};
}

// A picture too small for its purpose: a thumbnail or a stray icon as a page, a speck as a signature.
std::optional<Failure> too_small(const imaging::Image& picture, Purpose purpose,
                                 std::optional<std::size_t> page, const Bounds& bounds, const QString& path)
{
    // The limits themselves pass: a document of 1000 by 200 goes on, one of 1000 by 199 is
    // refused. Photographs are not judged here; for them photo_picture() giving back an empty
    // picture is what counts as too small.
    const int shorter = std::min(picture.width, picture.height);
    if ((purpose == Purpose::Document && shorter < kSmallestPage) ||
        (purpose == Purpose::Signature && shorter < kSmallestSignature))
        return failure(Cause::TooSmall, page, bounds, path,
                       QStringLiteral("%1 x %2 pixels").arg(picture.width).arg(picture.height));
    return std::nullopt;
}

// Gives the picture of one page, ready for its purpose. A picture already held in the page is used
// as it is and the file is not read; the path then serves just to name the page in a failure.
std::variant<imaging::Image, Failure> read_for(const Page& page, Purpose purpose,
                                               const store::UploadPreset& preset, std::size_t index,
                                               const Bounds& bounds)
{
    imaging::Image picture = page.picture;
    if (picture.empty()) {
        // Filled in by read_picture() and looked at when the picture comes back empty.
        imaging::ReadFault fault = imaging::ReadFault::None;
        QString detail;
        picture = imaging::read_picture(page.file, cover_for(purpose, preset, page.crop.has_value()), &fault,
                                        &detail, imaging::kMaxSignaturePixels);
        if (picture.empty())
            return failure(cause_of(fault), index, bounds, page.file, detail);
    }
    // Held pictures pass through this check too, so it stands after both ways of getting one.
    if (auto small = too_small(picture, purpose, index, bounds, page.file))
        return *small;
    return picture;
}

// One encoded file before it is written.
struct Made {
    QByteArray bytes;
    int width = 0;
    int height = 0;
    // Zero-based indexes of the request's pages that went into this file: one for a JPEG, all of
    // them for the PDF.
    std::vector<std::size_t> pages;
    QString extension = QStringLiteral("jpeg");
    int number = 0;  // the page's number in the name; 0: none
};

// One run over one request. It keeps references to the request, the progress callback and the stop
// token, so these must outlive it, and outcome_ gathers results without being cleared, so an
// object serves a single run().
class Shrinker {
public:
    Shrinker(const Request& request, const Progress& progress, const platform::StopToken& stop)
        : request_(request), progress_(progress), stop_(stop), bounds_(bounds_of(request))
    {
    }

    // The checks come before any page is read, and each of them ends the run with its one failure
    // and nothing written. Past them, folder_ is set for write().
    Outcome run()
    {
        if (request_.pages.empty()) {
            outcome_.failures.push_back(failure(Cause::NoPages, std::nullopt, bounds_));
            return outcome_;
        }
        // Made absolute first, so a relative output folder is compared, probed and reported as the
        // place it really stands for.
        const QString folder = QDir::toNativeSeparators(QFileInfo(request_.output_dir).absoluteFilePath());
        // An empty signature folder means there is none to protect, and the comparison is skipped.
        if (!request_.signature_dir.isEmpty() && platform::is_same_folder(folder, request_.signature_dir)) {
            outcome_.failures.push_back(
                failure(Cause::OutputIsSignatureFolder, std::nullopt, bounds_, folder));
            return outcome_;
        }
        if (const platform::WriteStatus takes = platform::folder_takes_files(folder); !takes) {
            Failure f = failure(Cause::OutputTakesNoFiles, std::nullopt, bounds_, folder, takes.detail);
            f.write = takes;
            outcome_.failures.push_back(f);
            return outcome_;
        }
        folder_ = folder;
        if (request_.purpose == Purpose::Document && request_.one_pdf)
            one_pdf();
        else
            each_page();
        return outcome_;
    }

private:
    // Records the Stopped failure itself, so a caller must return at once when this gives true;
    // asking again would record it twice. Files written before the stop stay in the outcome.
    bool stopped()
    {
        if (!stop_.stop_requested())
            return false;
        outcome_.failures.push_back(failure(Cause::Stopped, std::nullopt, bounds_));
        return true;
    }

    // Runs the callback directly, on the thread that called shrink(), so a slow callback holds up
    // the work. An empty callback is allowed.
    void tell(Step step, std::size_t page)
    {
        if (progress_)
            progress_(step, page, request_.pages.size());
    }

    void each_page()
    {
        // A document is numbered even when it is alone, giving 1, while a single photograph or
        // signature gets 0, meaning no number in its name.
        const bool numbered = request_.pages.size() > 1 || request_.purpose == Purpose::Document;
        for (std::size_t i = 0; i < request_.pages.size(); ++i) {
            if (stopped())
                return;
            tell(Step::Reading, i);
            auto read = read_for(request_.pages[i], request_.purpose, request_.preset, i, bounds_);
            if (auto* wrong = std::get_if<Failure>(&read)) {
                outcome_.failures.push_back(*wrong);
                // A failed page is recorded and the loop goes on to the next one.
                continue;
            }
            if (stopped())
                return;
            auto made = make(std::get<imaging::Image>(read), i);
            if (auto* wrong = std::get_if<Failure>(&made)) {
                outcome_.failures.push_back(*wrong);
                continue;
            }
            Made& file = std::get<Made>(made);
            // The number follows the page's place in the request, not the count of files made: if
            // the second of three pages fails, the files carry 1 and 3.
            file.number = numbered ? static_cast<int>(i) + 1 : 0;
            if (stopped())
                return;
            tell(Step::Writing, i);
            write(file, i);
        }
    }

    // Reads and prepares every page before encoding, because the byte limit applies to the PDF as
    // a whole. A failure carries a page index while pages are read, and none from the encoding on.
    void one_pdf()
    {
        std::vector<imaging::Image> pages;
        for (std::size_t i = 0; i < request_.pages.size(); ++i) {
            if (stopped())
                return;
            tell(Step::Reading, i);
            auto read = read_for(request_.pages[i], request_.purpose, request_.preset, i, bounds_);
            if (auto* wrong = std::get_if<Failure>(&read)) {
                outcome_.failures.push_back(*wrong);
                // Goes on reading after a failure, so that one run reports every bad page,
                // although no PDF will be made.
                continue;
            }
            tell(Step::Preparing, i);
            // The prepared pictures of all pages are in memory together until the PDF is made; the
            // pictures as read are dropped page by page.
            pages.push_back(imaging::prepare_document(std::get<imaging::Image>(read)).picture);
        }
        // One PDF of some of the pages would pass for all of them.
        if (!outcome_.failures.empty() || stopped())
            return;
        // From here on the steps concern the whole PDF, and page 0 is passed because the callback
        // takes an index.
        tell(Step::Encoding, 0);
        const auto pdf = imaging::pages_pdf(pages, bounds_.max_bytes);
        if (!pdf || pdf->bytes.size() > bounds_.max_bytes) {
            outcome_.failures.push_back(failure(Cause::OverLimit, std::nullopt, bounds_));
            return;
        }
        Made file;
        file.bytes = pdf->bytes;
        file.width = pdf->largest.width();
        file.height = pdf->largest.height();
        file.extension = QStringLiteral("pdf");
        // Any failed page has ended the method above, so `pages` holds the whole request in order
        // and its indexes are the request's own.
        for (std::size_t i = 0; i < pages.size(); ++i) file.pages.push_back(i);
        if (stopped())
            return;
        tell(Step::Writing, 0);
        write(file, std::nullopt);
    }

    // Prepares and encodes one picture by the request's purpose, without touching the disk. The
    // number is left at 0 for each_page() to set, and the extension keeps its default. A result
    // outside the bounds on either side is given back as OverLimit.
    std::variant<Made, Failure> make(const imaging::Image& picture, std::size_t i)
    {
        Made file;
        file.pages = {i};
        const QString source = request_.pages[i].file;
        switch (request_.purpose) {
            case Purpose::Document: {
                tell(Step::Preparing, i);
                const imaging::DocumentPage page = imaging::prepare_document(picture);
                tell(Step::Encoding, i);
                const auto encoded =
                    imaging::encode_document(page.picture, bounds_.max_bytes, request_.threads);
                if (!encoded)
                    return failure(Cause::OverLimit, i, bounds_, source);
                file.bytes = encoded->jpeg;
                file.width = encoded->chosen.width;
                file.height = encoded->chosen.height;
                break;
            }
            case Purpose::Photo: {
                tell(Step::Preparing, i);
                const QSize size(request_.preset.photo_width, request_.preset.photo_height);
                const imaging::Image photo = imaging::photo_picture(picture, size, request_.pages[i].crop);
                if (photo.empty())
                    return failure(Cause::TooSmall, i, bounds_, source,
                                   QStringLiteral("%1 x %2 pixels").arg(picture.width).arg(picture.height));
                tell(Step::Encoding, i);
                const auto encoded = imaging::encode_photo(photo, bounds_.min_bytes, bounds_.max_bytes);
                if (!encoded)
                    return failure(Cause::OverLimit, i, bounds_, source);
                file.bytes = encoded->jpeg;
                // The preset's size is recorded, as that is the size photo_picture() was asked
                // for.
                file.width = size.width();
                file.height = size.height();
                break;
            }
            case Purpose::Signature: {
                tell(Step::Preparing, i);
                const auto cleaned = imaging::signature_file(picture, bounds_.max_bytes);
                // The variant holds either a fault or the finished file, so the fault must be
                // ruled out before std::get below, which would throw otherwise.
                if (const auto* fault = std::get_if<imaging::SignatureFault>(&cleaned))
                    return failure(*fault == imaging::SignatureFault::NoInk ? Cause::NoInk : Cause::OverLimit,
                                   i, bounds_, source);
                const auto& signature = std::get<imaging::SignatureFile>(cleaned);
                file.bytes = signature.jpeg;
                file.width = signature.picture.width;
                file.height = signature.picture.height;
                break;
            }
        }
        // The bounds hold for every file, whatever made it.
        if (file.bytes.size() > bounds_.max_bytes || file.bytes.size() < bounds_.min_bytes)
            return failure(Cause::OverLimit, i, bounds_, source);
        return file;
    }

    // Names the file, writes it and then adds it to the history. `page` is used for a failure
    // only; the pages recorded as written come from `file`.
    void write(Made& file, std::optional<std::size_t> page)
    {
        const QString date = form::format_date(form::kDefaultDateFormat, request_.now).value_or(QString());
        const QString name = compose_upload_file_name(
            make_safe_filename_part(request_.customer_name, QStringLiteral("Applicant")),
            purpose_key(request_.purpose), file.number, date, file.extension);
        QString path;
        platform::WriteStatus status;
        // Starts as Exists so that the loop runs at least once.
        imaging::NewFileResult result = imaging::NewFileResult::Exists;
        for (int attempt = 0; attempt < kNameTries && result == imaging::NewFileResult::Exists; ++attempt) {
            // The name is looked for anew on each try: another program may create the file between
            // finding a free name and writing it, and write_new_file() then answers Exists instead
            // of replacing it. Any other result ends the loop.
            path = make_unique_output_path(folder_, name);
            result = imaging::write_new_file(path, file.bytes, &status);
        }
        // Also reached with Exists when all the tries are used up, so that case is reported as a
        // file not written, with the last path tried.
        if (result != imaging::NewFileResult::Written) {
            Failure f = failure(Cause::FileNotWritten, page, bounds_, path, status.detail);
            f.write = status;
            outcome_.failures.push_back(f);
            return;
        }
        Written written;
        written.path = path;
        written.bytes = file.bytes.size();
        written.width = file.width;
        written.height = file.height;
        written.pages = file.pages;
        const QString created_at =
            form::format_date(QStringLiteral("%d-%m-%Y %H:%M"), request_.now).value_or(QString());
        // Comes after the file is on disk, so the history holds no entry for a file that failed.
        // The result is kept with the written file; it adds no failure and the file stays.
        written.history = store::append_history_entry(
            store::make_upload_entry(created_at, request_.customer_name, date, path, written.bytes,
                                     purpose_key(request_.purpose)),
            request_.history_file, request_.now.date());
        outcome_.written.push_back(written);
    }

    const Request& request_;
    const Progress& progress_;
    const platform::StopToken& stop_;
    const Bounds bounds_;
    QString folder_;
    Outcome outcome_;
};

}  // namespace

// These words go into file names and history entries as well as through purpose_of(), so changing
// one affects names, stored entries and lookups alike.
QString purpose_key(Purpose purpose)
{
    switch (purpose) {
        case Purpose::Document: return QStringLiteral("document");
        case Purpose::Photo: return QStringLiteral("photo");
        case Purpose::Signature: return QStringLiteral("signature");
    }
    return {};
}

// Compares against purpose_key(), so the two cannot drift apart, but a new Purpose must be added
// to this list too. The match is exact: "photo" is found, while "Photo" gives nullopt.
std::optional<Purpose> purpose_of(const QString& key)
{
    for (const Purpose purpose : {Purpose::Document, Purpose::Photo, Purpose::Signature})
        if (purpose_key(purpose) == key)
            return purpose;
    return std::nullopt;
}

// The empty text at the end is reached just for a value outside the enumeration; a new Cause needs
// its own line here.
QString cause_key(Cause cause)
{
    switch (cause) {
        case Cause::Unreadable: return QStringLiteral("unreadable");
        case Cause::NotPicture: return QStringLiteral("not_a_picture");
        case Cause::PdfGiven: return QStringLiteral("pdf_given");
        case Cause::Damaged: return QStringLiteral("damaged");
        case Cause::TooLarge: return QStringLiteral("too_large");
        case Cause::TooSmall: return QStringLiteral("too_small");
        case Cause::NoInk: return QStringLiteral("no_ink");
        case Cause::OverLimit: return QStringLiteral("over_limit");
        case Cause::NoPages: return QStringLiteral("no_pages");
        case Cause::OutputIsSignatureFolder: return QStringLiteral("output_is_signature_folder");
        case Cause::OutputTakesNoFiles: return QStringLiteral("output_takes_no_files");
        case Cause::FileNotWritten: return QStringLiteral("file_not_written");
        case Cause::Stopped: return QStringLiteral("stopped");
    }
    return {};
}

// Widened to qint64 before multiplying, so the product is not worked out in int. With the default
// preset a document may have 95 * 1024 = 97280 bytes, and a photograph must lie between 20480 and
// 51200.
Bounds bounds_of(const Request& request)
{
    Bounds bounds;
    const store::UploadPreset& preset = request.preset;
    switch (request.purpose) {
        case Purpose::Document: bounds.max_bytes = qint64(preset.document_kb) * 1024; break;
        case Purpose::Signature: bounds.max_bytes = qint64(preset.signature_kb) * 1024; break;
        case Purpose::Photo:
            bounds.max_bytes = qint64(preset.photo_max_kb) * 1024;
            bounds.min_bytes = qint64(preset.photo_min_kb) * 1024;
            bounds.size = QSize(preset.photo_width, preset.photo_height);
            break;
    }
    if (request.limit_bytes)
        bounds.max_bytes = *request.limit_bytes;
    // A limit given in the request replaces the preset's maximum and may fall below the
    // photograph's minimum. With a limit of 10000 the minimum drops from 20480 to 10000, so the
    // two never cross.
    bounds.min_bytes = std::min(bounds.min_bytes, bounds.max_bytes);
    return bounds;
}

// Returns when the whole request is done or stopped.
Outcome shrink(const Request& request, const Progress& progress, const platform::StopToken& stop)
{
    return Shrinker(request, progress, stop).run();
}

// Decodes at document size whatever the picture is later used for, and does not judge whether it
// is too small; preview() and read_for() do that with the picture they are given.
std::variant<imaging::Image, Failure> read_page(const QString& file)
{
    imaging::ReadFault fault = imaging::ReadFault::None;
    QString detail;
    imaging::Image picture = imaging::read_picture(file, cover_for(Purpose::Document, {}, false), &fault,
                                                   &detail, imaging::kMaxSignaturePixels);
    if (picture.empty())
        return failure(cause_of(fault), std::nullopt, {}, file, detail);
    return picture;
}

// Shows what a purpose makes of a picture, with no file written. For documents and photographs
// nothing is encoded, so a preview can succeed where the real run ends over the limit.
std::variant<imaging::Image, Failure> preview(const imaging::Image& picture, Purpose purpose,
                                              const store::UploadPreset& preset, QSize box,
                                              std::optional<imaging::Box> crop)
{
    if (auto small = too_small(picture, purpose, std::nullopt, {}, {}))
        return *small;
    switch (purpose) {
        case Purpose::Document: {
            // Prepared at the box's longer side, then within the box whichever way the page lies.
            imaging::Image page =
                imaging::prepare_document(picture, std::max(box.width(), box.height())).picture;
            // In a box of 300 by 400 a page is prepared at 400 on its longer side: upright at 280
            // by 400 it fits, lying at 400 by 280 it is too wide and is scaled once more.
            if (page.width > box.width() || page.height > box.height())
                page = imaging::fit_lanczos(page, box);
            return page;
        }
        case Purpose::Photo: {
            imaging::Image photo =
                imaging::photo_picture(picture, QSize(preset.photo_width, preset.photo_height), crop);
            if (photo.empty())
                return failure(Cause::TooSmall, std::nullopt, {}, {},
                               QStringLiteral("%1 x %2 pixels").arg(picture.width).arg(picture.height));
            // Returned at the preset's size; the box is not applied to photographs.
            return photo;
        }
        case Purpose::Signature: {
            // Goes through the same call as the real run, so missing ink or a signature that
            // cannot meet the limit shows up here already. The limit is the preset's, as no
            // request is at hand to replace it.
            auto cleaned = imaging::signature_file(picture, qint64(preset.signature_kb) * 1024);
            if (const auto* fault = std::get_if<imaging::SignatureFault>(&cleaned))
                return failure(*fault == imaging::SignatureFault::NoInk ? Cause::NoInk : Cause::OverLimit,
                               std::nullopt, {});
            return imaging::fit_lanczos(std::get<imaging::SignatureFile>(cleaned).picture, box);
        }
    }
    // Every Purpose returns inside the switch; this covers a value outside the enumeration.
    return failure(Cause::Damaged, std::nullopt, {});
}

}  // namespace tulvex::uploads
