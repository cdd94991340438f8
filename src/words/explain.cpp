/*
 * Turns the faults and steps reported by forms, letter kinds, generation, printing, uploads and
 * file writes into text to show, by switching on an enumerator and filling the matching phrase
 * with the fault's own values. Overloads that return a Message give a title and a text; those that
 * return a QString give a sentence that can stand alone or be set inside a larger text. The larger
 * overloads build on the smaller: a job problem is passed on to the form or extra-field overload,
 * and failed writes share the WriteStatus one. Nothing is kept between calls, and the time used in
 * example dates comes from the caller.
 */
#include "words/explain.h"

#include <iterator>

#include <QDir>
#include <QFileInfo>

#include "common/constants.h"
#include "form/date_format.h"
#include "form/relation.h"
#include "words/words.h"

namespace tulvex::words {

namespace {

// Shows the wanted date style by writing `now` in it. When format_date gives no value, the pattern
// itself is returned, so the message still has something to show.
QString example_date(const QString& date_format, const QDateTime& now)
{
    return form::format_date(date_format, now).value_or(date_format);
}

}  // namespace

// The switch has no default label, so a compiler that checks switches over enums can point out a
// field added without a caption. The empty string after it is reached only by a value outside the
// listed ones.
QString caption(form::Field field)
{
    switch (field) {
        case form::Field::Name: return caption_name();
        case form::Field::Relation: return caption_relation();
        case form::Field::FatherOrHusbandName: return caption_relative();
        case form::Field::Age: return caption_age();
        case form::Field::Occupation: return caption_occupation();
        case form::Field::Residence: return caption_residence();
        case form::Field::Place: return caption_place();
        case form::Field::Date: return caption_date();
    }
    return {};
}

// Pairs a title with a text for one fault of the form. `date_format` and `now` are used for
// DateWrong alone, to build the example date.
Message explain(const form::FormProblem& problem, const QString& date_format, const QDateTime& now)
{
    using form::FormFault;
    switch (problem.fault) {
        case FormFault::Required: return {error(), field_required(caption(problem.field))};
        case FormFault::TooLong:
            return {too_long_title(), field_too_long(caption(problem.field), problem.limit)};
        case FormFault::NameIncomplete:
            // The relative's wording covers whatever field is not Name, so a further field that
            // can report this fault needs its own branch here.
            return {name_incomplete_title(),
                    problem.field == form::Field::Name ? name_incomplete() : relative_incomplete()};
        case FormFault::RelativeIsWoman: return {error(), relative_is_woman()};
        case FormFault::AgeMissing: return {error(), age_missing()};
        case FormFault::AgeNotNumber: return {error(), age_not_number()};
        case FormFault::AgeOutOfRange: return {error(), age_out_of_range()};
        case FormFault::DateWrong: return {date_wrong_title(), date_as(example_date(date_format, now))};
        case FormFault::RelationUnknown: return {error(), relation_unknown(form::relation_words())};
    }
    return {error(), {}};
}

// Gives the sentence about the value without the field's label; the ExtraProblem overload below
// adds that. What `problem.high` means depends on the fault: the greatest length for TooLong, the
// letter's year for AfterLetterYear, the upper end of the range for OutOfRange.
QString explain(const form::ValueProblem& problem, const form::ExtraField& field,
                const form::LetterFacts& facts)
{
    using form::ValueFault;
    switch (problem.fault) {
        case ValueFault::TooLong: return value_too_long(static_cast<int>(problem.high));
        case ValueFault::NotNumber: return value_not_number();
        case ValueFault::NotAmount: return value_not_amount();
        case ValueFault::NotYear: return value_not_year();
        case ValueFault::AfterLetterYear: return value_after_letter_year(static_cast<int>(problem.high));
        case ValueFault::NotDate: return value_not_date(example_date(facts.date_format, facts.now));
        case ValueFault::NotChoice: return value_not_choice(field.choices);
        case ValueFault::NameIncomplete: return value_name_incomplete();
        case ValueFault::WomansName: return value_mans_name();
        case ValueFault::OutOfRange:
            // Each path of this inner switch returns, so control does not run on past the outer
            // case. Amounts and other numbers have their bounds written with digit grouping, while
            // a year's bounds are passed on as plain numbers.
            switch (field.kind) {
                case form::ExtraKind::Amount:
                    return value_amount_range(form::indian_grouping(problem.low),
                                              form::indian_grouping(problem.high));
                case form::ExtraKind::Year: return value_year_range(problem.low, problem.high);
                default:
                    return value_number_range(form::indian_grouping(problem.low),
                                              form::indian_grouping(problem.high));
            }
    }
    return {};
}

// Wraps a value's sentence with the field's label and picks the title. The value part is optional:
// without it the problem is that a required field was left empty, and that must be settled before
// `problem.value` is dereferenced.
Message explain(const form::ExtraProblem& problem, const form::LetterFacts& facts)
{
    const form::ExtraField& field = problem.field;
    if (!problem.value)
        return {error(), kind_field_required(field.label)};
    // Worked out once for the cases below, which differ in title and in the phrase that joins
    // label and sentence. NameIncomplete is the exception: its text is made from the label alone.
    const QString wrong = explain(*problem.value, field, facts);
    switch (problem.value->fault) {
        case form::ValueFault::TooLong: return {too_long_title(), kind_value_with_label(field.label, wrong)};
        case form::ValueFault::NotDate: return {date_wrong_title(), kind_date_with_label(field.label, wrong)};
        case form::ValueFault::NotYear:
        case form::ValueFault::AfterLetterYear:
            return {year_wrong_title(), kind_value_with_label(field.label, wrong)};
        case form::ValueFault::NotAmount: return {error(), kind_value_with_label(field.label, wrong)};
        case form::ValueFault::NotChoice: return {error(), kind_choice_with_label(field.label, wrong)};
        case form::ValueFault::NotNumber: return {error(), kind_number_with_label(field.label, wrong)};
        case form::ValueFault::NameIncomplete:
            return {name_incomplete_title(), kind_name_incomplete(field.label)};
        case form::ValueFault::WomansName: return {error(), kind_value_with_label(field.label, wrong)};
        case form::ValueFault::OutOfRange:
            // The fault alone does not tell a year from another number, so the field's kind
            // decides: a year out of range gets the same title as the other year faults.
            if (field.kind == form::ExtraKind::Year)
                return {year_wrong_title(), kind_value_with_label(field.label, wrong)};
            return {error(), kind_number_with_label(field.label, wrong)};
    }
    return {error(), {}};
}

// Only NoRoundTrip carries a value into its sentence: `problem.written`, the date as the style
// wrote it.
QString explain(const form::DateStyleProblem& problem)
{
    switch (problem.fault) {
        case form::DateStyleFault::UnknownCode: return date_style_unknown_code();
        case form::DateStyleFault::NoDayMonthYear: return date_style_needs_day_month_year();
        case form::DateStyleFault::NoRoundTrip: return date_style_no_round_trip(problem.written);
    }
    return {};
}

// Builds the text in a fixed order: the cause, then the folder if one is known, then the system's
// details. Other overloads append the result to their own opening sentence, so it has no title.
QString explain(const platform::WriteStatus& status)
{
    QString sentence;
    switch (status.cause) {
        case platform::WriteCause::DiskFull: sentence = write_disk_full(); break;
        case platform::WriteCause::ReadOnly: sentence = write_read_only(); break;
        case platform::WriteCause::NoPermission: sentence = write_no_permission(); break;
        case platform::WriteCause::Missing: sentence = write_missing(); break;
        case platform::WriteCause::Busy: sentence = write_busy(); break;
        case platform::WriteCause::InTheWay: sentence = write_in_the_way(); break;
        case platform::WriteCause::Other: sentence = write_other(); break;
    }
    if (!status.folder.isEmpty())
        sentence += folder_line(QDir::toNativeSeparators(status.folder));
    return with_details(sentence, status.detail);
}

QString explain(const letters::Problem& problem)
{
    // The part of the kind that is wrong, in the order of KindFault.
    static constexpr QString (*const kPart[])() = {kind_folder_name, kind_unreadable, kind_too_large,
                                                   kind_description, kind_template,   kind_page};
    static_assert(std::size(kPart) == static_cast<std::size_t>(letters::KindFault::Page) + 1);
    // The fault's number is the index into the table. The assertion holds the table's length to
    // Page + 1, so with six entries Page must be 5, but it cannot see the order: moving a
    // KindFault value means moving its entry too.
    return kPart[static_cast<int>(problem.fault)]() + QStringLiteral(": ") + problem.detail;
}

// Empty when the kind has no problem, so the dereference happens only when there is one.
QString explain(const letters::LetterKind& kind)
{
    return kind.problem ? explain(*kind.problem) : QString();
}

// The cause picks title and text. `failure.detail` goes in as the details of most texts, while a
// failed write is told through the WriteStatus overload instead.
Message explain(const generate::Failure& failure)
{
    using generate::Cause;
    switch (failure.cause) {
        case Cause::SignatureUnreadable:
            return {error(), with_details(signature_unreadable(), failure.detail)};
        case Cause::TemplateMissing: {
            // The general declaration's file is named as the program ships it; a kind's by its path.
            const QFileInfo file(failure.path);
            const QString name =
                file.fileName() == TEMPLATE_FILE ? file.fileName() : QDir::toNativeSeparators(failure.path);
            // with_details gets an empty sentence here, and trimming removes any white space at
            // the ends of its result, so the gap before the details is just the blank line added
            // by hand.
            return {template_missing(), template_not_found(name) + QStringLiteral("\n\n") +
                                            with_details(QString(), failure.detail).trimmed()};
        }
        case Cause::TemplateRefused:
            return {kind_unusable_title(),
                    template_changed_refused() +
                        (failure.kind_problem
                             ? QStringLiteral("\n\n") +
                                   with_details(QString(), explain(*failure.kind_problem)).trimmed()
                             : QString())};
        case Cause::ValueHidden: {
            // The field's name is looked for in four places, the first hit winning: the label the
            // failure carries, the caption of a customer field with the same key, the relative's
            // caption, and last the bare key. The isEmpty() test inside the loop keeps a later
            // entry from replacing a name already found.
            QString field = failure.field_label;
            for (const form::CustomerField& known : form::kCustomerFields)
                if (field.isEmpty() && failure.field == QLatin1String(known.key))
                    field = caption(known.field);
            if (field.isEmpty() && failure.field == form::kRelativeKey)
                field = caption(form::Field::FatherOrHusbandName);
            // An unknown key is shown as it is, so that the message still names what was hidden.
            if (field.isEmpty())
                field = failure.field;
            return {value_hidden_title(), with_details(value_hidden(field), failure.detail)};
        }
        case Cause::Unsealable: return {render_failed_title(), with_details(unsealable(), failure.detail)};
        case Cause::NoTemporaryFolder:
            return {file_error(), with_details(page_not_written() + no_temporary_folder(), failure.detail)};
        case Cause::PageNotWritten: return {file_error(), page_not_written() + explain(failure.write)};
        case Cause::NoBrowser: return {render_failed_title(), no_browser()};
        case Cause::BrowserFailed: {
            // Output of white space alone counts as none: the operator is told the browser said
            // nothing, instead of being shown an empty details part.
            if (failure.detail.trimmed().isEmpty())
                return {render_failed_title(), browser_failed() + browser_said_nothing()};
            QString text = with_details(browser_failed_with_advice(), failure.detail);
            if (!failure.path.isEmpty())
                text += whole_output_in(failure.path);
            return {render_failed_title(), text};
        }
        case Cause::PageRefused: return {render_failed_title(), with_details(page_refused(), failure.detail)};
        case Cause::PictureUnreadable:
            // The write status decides which reason is shown: if it is ok, the trouble was not a
            // write and the detail speaks for itself; otherwise the failed write is explained.
            return {jpeg_save_failed(),
                    picture_unreadable() + (failure.write.ok ? failure.detail : explain(failure.write))};
        case Cause::LetterCut: return {letter_cut_title(), letter_cut()};
        case Cause::PictureUnusable:
            return {render_failed_title(), with_details(picture_unusable(), failure.detail)};
        case Cause::NotEncoded: return {jpeg_save_failed(), with_details(not_encoded(), failure.detail)};
        case Cause::FileNotWritten: return {jpeg_save_failed(), file_not_written() + explain(failure.write)};
        // Leaves the switch for the general message below, which also serves a cause outside the
        // listed ones.
        case Cause::Unexpected: break;
    }
    return {render_error(), with_details(declaration_not_made(), failure.detail)};
}

// A one-sentence status for the same failure that explain() tells in full. It goes by the stage
// reached and not by the cause, so different causes within one stage read alike.
QString status_of(const generate::Failure& failure)
{
    switch (failure.stage) {
        case generate::Stage::Signature: return not_made_because(not_made_signature());
        case generate::Stage::Template: return not_made_because(not_made_template());
        case generate::Stage::Page: return not_made_because(not_made_page());
        case generate::Stage::Capture: return not_made_because(not_made_browser());
        case generate::Stage::Picture: return not_made_because(not_made_image());
        case generate::Stage::File: return not_made_because(not_made_file());
        case generate::Stage::Other: break;
    }
    return render_error();
}

// An outcome without a fault gives an empty string, so a caller can take empty text as nothing to
// report.
QString explain(const platform::PrintOutcome& outcome)
{
    using Fault = platform::PrintOutcome::Fault;
    switch (outcome.fault) {
        case Fault::NoFile: return print_file_gone(outcome.path);
        case Fault::NotStarted: return with_details(print_program_not_started(outcome.path), outcome.detail);
        case Fault::TimedOut: return with_details(print_timed_out(), outcome.detail);
        case Fault::Refused: return with_details(print_refused(outcome.code), outcome.detail);
        case Fault::SystemRefused: return with_details(print_system_refused(), outcome.detail);
        case Fault::None: break;
    }
    return {};
}

// The problem says what is wrong and the request supplies the rest: the kind, the customer, the
// date style and the time. Using the request's own `now` keeps example dates tied to the moment of
// the request. `problem.form` must be set for a Form fault and `problem.extra` for an Extra fault,
// since both are dereferenced unchecked.
Message explain(const JobProblem& problem, const LetterSnapshot& request)
{
    switch (problem.fault) {
        case JobFault::KindUnusable:
            // A request may have no kind, hence the null test before its title is read; the text
            // is then empty and the title stands alone.
            return {kind_unusable_title(), request.kind != nullptr
                                               ? kind_unusable(request.kind->title, explain(*request.kind))
                                               : QString()};
        case JobFault::Form: return explain(*problem.form, request.date_format, request.now);
        case JobFault::Extra:
            return explain(*problem.extra,
                           form::letter_facts(request.customer, request.date_format, request.now));
        case JobFault::SignatureNotFile:
            return {error_box(), signature_not_a_file(QDir::toNativeSeparators(problem.path))};
        case JobFault::OutputIsSignatureFolder:
            return {file_error(), output_is_signature_folder(QDir::toNativeSeparators(problem.path))};
        case JobFault::OutputTakesNoFiles:
            return {file_error(), output_takes_no_files() + explain(problem.write)};
    }
    return {error_box(), {}};
}

// Collects the text first and returns at the end, so that the page number can be put before
// whichever sentence the cause chose.
Message explain(const uploads::Failure& failure)
{
    using uploads::Cause;
    QString text;
    switch (failure.cause) {
        case Cause::Unreadable: text = with_details(upload_unreadable(), failure.detail); break;
        case Cause::NotPicture: text = upload_not_a_picture(); break;
        case Cause::PdfGiven: text = upload_pdf_given(); break;
        case Cause::Damaged: text = with_details(upload_damaged(), failure.detail); break;
        // The limit is given in millions of pixels.
        case Cause::TooLarge: text = upload_too_large(imaging::kMaxSignaturePixels / 1000000); break;
        case Cause::TooSmall: text = with_details(upload_too_small(), failure.detail); break;
        case Cause::NoInk: text = upload_no_ink(); break;
        case Cause::OverLimit:
            // Only a photograph has a valid size in its bounds, so that tells the two wordings
            // apart without knowing the purpose. Bytes become whole KB by integer division,
            // rounding down: 51200 gives 50, and 20000 gives 19.
            text = failure.bounds.size.isValid() ? upload_photo_out_of_bounds(failure.bounds.min_bytes / 1024,
                                                                              failure.bounds.max_bytes / 1024)
                                                 : upload_over_limit(failure.bounds.max_bytes / 1024);
            break;
        case Cause::NoPages: text = upload_no_pages(); break;
        case Cause::OutputIsSignatureFolder:
            text = upload_output_is_signature_folder(QDir::toNativeSeparators(failure.path));
            break;
        case Cause::OutputTakesNoFiles:
        case Cause::FileNotWritten: text = upload_not_written() + explain(failure.write); break;
        case Cause::Stopped: text = upload_stopped(); break;
    }
    // Tests whether a page is given, not whether its number is nonzero, so page 0 is still named,
    // as page 1. A failure of the whole request has no page and gets no prefix.
    if (failure.page)
        text = upload_page(static_cast<qsizetype>(*failure.page) + 1) + text;
    return {upload_not_made(), text};
}

QString explain(uploads::Purpose purpose)
{
    switch (purpose) {
        case uploads::Purpose::Document: return upload_document();
        case uploads::Purpose::Photo: return upload_photo();
        case uploads::Purpose::Signature: return upload_signature();
    }
    return {};
}

// A key that names no known purpose is returned unchanged, so a record with an unfamiliar word
// still has a title.
QString upload_title(const QString& upload_key)
{
    const std::optional<uploads::Purpose> purpose = uploads::purpose_of(upload_key);
    return purpose ? explain(*purpose) : upload_key;
}

// `page` counts from 0 and `pages` is a total, so only the first is raised by one: page 0 of 3 is
// told as 1 of 3, and page 2 as 3 of 3.
QString explain(uploads::Step step, std::size_t page, std::size_t pages)
{
    const auto number = static_cast<qsizetype>(page) + 1;
    const auto all = static_cast<qsizetype>(pages);
    switch (step) {
        case uploads::Step::Reading: return upload_step_reading(number, all);
        case uploads::Step::Preparing: return upload_step_preparing(number, all);
        case uploads::Step::Encoding: return upload_step_encoding(number, all);
        case uploads::Step::Writing: return upload_step_writing(number, all);
    }
    return {};
}

}  // namespace tulvex::words
