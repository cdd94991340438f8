#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

#include "letters/problem.h"
#include "platform/write_status.h"

// How a generation ends: what it made, or the one failure that ended it, or a stop.
namespace tulvex::generate {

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

// Abandoned (the program is closing, or the letter is no longer wanted): nothing was written.
struct Stopped {};

// What was made, or why not: always exactly one of the three.
template <typename Made>
class Ending {
public:
    Ending(Made made) : value_(std::move(made)) {}
    Ending(Failure failure) : value_(std::move(failure)) {}
    Ending(Stopped stopped) : value_(stopped) {}

    // What something threw, as the failure it ends in: the one place an exception becomes one.
    static Ending unexpected(const QString& what)
    {
        return Ending(failure_of(Stage::Other, Cause::Unexpected, what));
    }

    const Made* made() const { return std::get_if<Made>(&value_); }
    Made* made() { return std::get_if<Made>(&value_); }
    const Failure* failure() const { return std::get_if<Failure>(&value_); }
    Failure* failure() { return std::get_if<Failure>(&value_); }
    bool stopped() const { return std::holds_alternative<Stopped>(value_); }

    // The same end for another kind of making, when it did not make anything.
    template <typename Other>
    Ending<Other> unmade() const
    {
        if (const Failure* failed = failure())
            return Ending<Other>(*failed);
        return Ending<Other>(Stopped{});
    }

private:
    std::variant<Made, Failure, Stopped> value_;
};

}  // namespace tulvex::generate
