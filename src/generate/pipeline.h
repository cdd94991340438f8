#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "common/constants.h"
#include "form/customer.h"
#include "form/extra_fields.h"
#include "generate/outcome.h"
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

class LetterShelf;
class PageCamera;

// What tells one letter from another: a digest of its sealed page and its size ceiling. Whatever
// form, file or path it came from, a letter of the same page under the same ceiling is the same
// letter: the live letter's for the click, and a repeat of one just saved.
using LetterIdentity = QByteArray;

// A job's page as the browser is given it.
struct ComposedPage {
    QByteArray html;                        // sealed: a document only
    std::vector<render::ShownValue> shown;  // the typed values in it, to be seen drawn as typed
    LetterIdentity identity;
};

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
    // Composed beforehand (the click does, to know the letter before it is made); else by the run.
    std::optional<ComposedPage> page;
};

// The job's page: the signature cleaned (unless the job carries it cleaned), the kind's template
// checked as it is on disk now, and filled. Any thread.
std::variant<ComposedPage, Failure> compose(const Job& job);

// A declaration made.
struct Result {
    QString path;  // where it was written
    std::int64_t bytes = 0;
    imaging::Attempt chosen;  // the size ladder's decision
    int encodings = 0;
    bool fits = true;
    bool from_session = false;      // captured by the kept-ready browser
    bool made_ahead = false;        // the letter made ahead for this page, taken from the shelf
    LetterIdentity identity;        // of the page it was made of
    platform::WriteStatus history;  // how recording it in the history went
    // The file's picture fitted within Context::preview_fit; empty when none was asked for.
    imaging::Image preview;
};

using Outcome = Ending<Result>;

// A letter made and not yet saved: its JPEG under the ceiling, what the size ladder chose, and
// the picture fitted for a preview (Context::preview_fit), all from one photograph of its page.
struct Letter {
    QByteArray jpeg;
    imaging::Attempt chosen;
    int encodings = 0;
    bool from_session = false;
    imaging::Image preview;
    QSize preview_fit;        // what `preview` was fitted within
    LetterIdentity identity;  // of the page it was made of
    // Where each typed value is drawn, in the JPEG's own pixels (none when the page could not be
    // laid out over DevTools): a view can show the part of the letter a field is in.
    std::vector<render::ValueBox> values;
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

// What making a letter without saving it gave: the letter, or why there is none.
using LetterOutcome = Ending<Letter>;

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
