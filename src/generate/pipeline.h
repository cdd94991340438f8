#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "common/constants.h"
#include "form/customer.h"
#include "form/extra_fields.h"
#include "imaging/image.h"
#include "imaging/ladder.h"
#include "letters/letter_kind.h"
#include "platform/stop_token.h"
#include "platform/write_status.h"
#include "render/browser_session.h"

namespace tulvex::platform {
class StepTimes;
}

namespace tulvex::generate {

class PageCamera;

// One declaration to make: the customer and the values of the letter kind's fields as the letter
// writes them (setup's letter_job makes them so), the signature file (empty for none), where the
// JPEG goes (the next free name of the same rule if that name is taken by then) and the size
// ceiling.
struct Job {
    form::Customer customer;  // the letter, the file's name and the history record name it so
    letters::LetterKind kind;
    form::ExtraValues extras;
    QString signature_file;
    // The cleaned signature already made from this version of signature_file; empty: made here.
    QString signature_letter;
    QString output_path;
    std::int64_t limit = MAX_OUTPUT_SIZE_BYTES;
};

// The step that failed.
enum class Stage { Signature, Template, Page, Capture, Picture, File, Other };

// Why it failed; the operator's words for it are the application's.
enum class Cause {
    SignatureUnreadable,  // `detail`: the reader's words
    TemplateMissing,      // `path`: the template; `detail`: why it cannot be read
    TemplateRefused,      // `kind_problem`: why the template as it is now on disk cannot be used
    NoTemporaryFolder,
    PageNotWritten,     // `write`
    NoBrowser,          // no browser is installed
    BrowserFailed,      // `detail`: what the browsers said, short; `path`: where all of it went
    PageRefused,        // `detail`: what the kept-ready browser saw the page do
    ValueHidden,        // `field` (its key), `field_label` (a kind's field's label): the page does not
                        // show that typed value as typed; `detail`: how, as the browser laid it out
    Unsealable,         // an operator's kind, and no browser here can seal its page; `detail`
    PictureUnreadable,  // `detail`; `write` when the disk is full
    PictureUnusable,    // `detail`: the browser's picture has next to no pixels to make a letter of
    NotEncoded,         // `detail`: the JPEG encoder gave up
    LetterCut,          // the letter went on below the photograph
    FileNotWritten,     // `write`: why the declaration could not be written
    Unexpected,         // `detail`
};

struct Failure {
    Stage stage = Stage::Other;
    Cause cause = Cause::Unexpected;
    QString detail;
    QString path;
    platform::WriteStatus write;
    std::optional<letters::Problem> kind_problem;
    QString field;
    QString field_label;
};

// A failure of `cause` at `stage`, with what said so and the file it is about.
Failure failure_of(Stage stage, Cause cause, const QString& detail = {}, const QString& path = {});

// A declaration made.
struct Result {
    QString path;  // where it was written
    std::int64_t bytes = 0;
    imaging::Attempt chosen;  // the size ladder's decision
    int encodings = 0;
    bool fits = true;
    bool from_session = false;      // captured by the kept-ready browser
    bool made_ahead = false;        // the letter made ahead for this page, taken from the shelf
    platform::WriteStatus history;  // how recording it in the history went
    // The file's picture fitted within Context::preview_fit; empty when none was asked for.
    imaging::Image preview;
};

struct Outcome {
    std::optional<Result> result;
    std::optional<Failure> failure;
    bool stopped = false;  // abandoned because the program is closing: nothing was written
};

// A letter made and not yet saved: its JPEG under the ceiling, what the size ladder chose, and
// the picture fitted for a preview (Context::preview_fit), all from one photograph of its page.
struct Letter {
    QByteArray jpeg;
    imaging::Attempt chosen;
    int encodings = 0;
    bool from_session = false;
    imaging::Image preview;
    QSize preview_fit;  // what `preview` was fitted within
    // Where each typed value is drawn, in the JPEG's own pixels (none when the page could not be
    // laid out over DevTools): a view can show the part of the letter a field is in.
    std::vector<render::ValueBox> values;
};

// The letter made for a page ahead of a click, by the live letter, for the generation of that
// very page to take instead of photographing it again: the page's bytes are the key, so anything
// that shapes the page (a field, the kind, the relation, the signature) makes it another page.
// Holds one page at a time. Any thread.
class LetterShelf {
public:
    // The letter of one page being made (an earlier page's goes): from the reservation on, a generation of
    // that page waits for it. Whatever way its maker leaves (a failure, a stop, a throw), the reservation is
    // given up when it goes unless the letter was put. On no shelf it does nothing.
    class Reservation {
    public:
        Reservation(LetterShelf* shelf, QByteArray page);
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        // It is made; kept unless another page was begun meanwhile.
        void put(Letter letter);

    private:
        LetterShelf* shelf_;
        QByteArray page_;
    };

    // The letter of `page`: at once when made, once made when it is being made; nullopt when it is
    // neither, or when stopped first.
    std::optional<Letter> take(const QByteArray& page, const platform::StopToken& stop);
    // Nothing kept (another customer's form).
    void clear();
    // A letter is being made for a page now (for tests).
    bool making() const;

private:
    void begin(const QByteArray& page);
    void put(const QByteArray& page, Letter letter);
    void abandon(const QByteArray& page);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QByteArray page_;
    std::optional<Letter> letter_;
    bool making_ = false;
};

// What a generation needs besides its job.
struct Context {
    QString work_dir;  // the run's private temporary folder
    QString history_file;
    std::function<QDateTime()> now;
    PageCamera* camera = nullptr;
    platform::StopToken stop;
    int threads = 2;  // for the size ladder
    // A preview's box: the written JPEG decoded and fitted within it (Result::preview) while the
    // picture is still in memory, before the browser gets its next tab ready. Empty: none.
    QSize preview_fit;
    // Benchmarks: where each step's time is marked; none by default.
    platform::StepTimes* times = nullptr;
    // Letters made ahead for their pages: `run` takes the one for its page, `make_letter` puts its
    // own there. None by default.
    LetterShelf* shelf = nullptr;
    // Set when the letter `make_letter` is making is no longer wanted (the form was typed on):
    // the steps still to come are skipped, and it ends as stopped. The browser's capture under way
    // is let finish, as cutting it short would end the kept-ready browser.
    platform::StopToken abandon;
};

// What a generation is doing, as it goes: the signature it added (`detail`, the file's name) and
// the browser's photograph. Called on the pipeline's thread.
enum class Step { SignatureAdded, Rendering };
using Progress = std::function<void(Step step, const QString& detail)>;

// Makes one declaration, blocking and without any window: the cleaned signature, the page of the
// job's kind, its photograph, the trimmed and shrunk picture, the JPEG under the ceiling written
// once, and its history record. Its temporary files are removed whatever happens. Never throws.
Outcome run(const Job& job, const Context& context, const Progress& progress);

// What making a letter without saving it gave: the letter and its page, or why there is none.
struct LetterOutcome {
    std::optional<Letter> letter;
    std::optional<Failure> failure;
    bool stopped = false;
    QByteArray page;  // the sealed page photographed
};

// Makes the job's letter as `run` does, up to the JPEG under the ceiling and its preview picture,
// and writes nothing but temporary files (removed): no declaration, no history record. The letter
// is also put on the context's shelf for the generation of the same page. Never throws.
LetterOutcome make_letter(const Job& job, const Context& context, const Progress& progress);

// Saves `letter`, made by make_letter for `job`, as run saves a letter it made itself: the file
// (the next free name of the rule if that one is taken by then) and its history record. Never
// throws.
Outcome save_letter(const Job& job, Letter letter, const Context& context);

// Writes `jpeg` to a new file at `output_path` (the next free name of the same rule if that one is
// taken meanwhile) and returns the file's size; on failure, nullopt with why in `status`.
// `times`, when given, gets the writing marked.
std::optional<std::int64_t> write_jpeg_file(const QByteArray& jpeg, QString& output_path,
                                            platform::WriteStatus* status,
                                            platform::StepTimes* times = nullptr);

// The best JPEG of `image` within `limit`, written as write_jpeg_file does.
std::optional<std::int64_t> save_jpeg_under_limit(const imaging::Image& image, QString& output_path,
                                                  std::int64_t limit, int threads,
                                                  imaging::LadderResult* ladder = nullptr);

}  // namespace tulvex::generate
