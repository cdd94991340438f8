/*
 * Checks one letter kind by making its worst case for real. It reads the kind from its folder and,
 * if that is usable, fills a letter with the longest values and a drawn signature, then sends it
 * through the same job building and pipeline for four choices of relation. All results lie in a
 * temporary folder, while the operator's settings stay in force. Each step prints its finding to
 * `out`, and the first failure ends the check with status 1.
 */
#include "cli/check_letter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <variant>

#include "form/date_format.h"
#include "form/relation.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "platform/temp_space.h"
#include "setup/generation_setup.h"
#include "setup/job_builder.h"
#include "store/settings.h"
#include "words/explain.h"

namespace tulvex::cli {

namespace {

// A signed letter is the larger one: a stroke across the signature's box stands in for it.
bool write_stand_in_signature(const QString& file)
{
    // The stroke stays inside the picture: its middle swings between rows 50 and 150 and it is 7
    // pixels thick, so it touches rows 47 to 153 of 200. At x = 40 the sine is about 0.99, which
    // puts the middle at row 149.
    QImage signature(600, 200, QImage::Format_RGB888);
    signature.fill(Qt::white);
    for (int x = 40; x < 560; ++x)
        for (int d = -3; d <= 3; ++d)
            signature.setPixelColor(x, 100 + static_cast<int>(50 * std::sin(x / 23.0)) + d,
                                    QColor(20, 20, 90));
    return signature.save(file, "PNG");
}

}  // namespace

LetterSnapshot longest_snapshot(const letters::LetterKind& kind, form::Relation relation,
                                const store::Settings& settings, const QDateTime& now,
                                const QString& signature)
{
    // Taken with an empty customer and no extras first, because the longest values depend on the
    // date format that the snapshot settles.
    LetterSnapshot snapshot = take_snapshot({}, {}, kind, {signature, {}}, settings, now);
    snapshot.extras = letters::longest_values(kind.fields, snapshot.date_format, now);
    snapshot.customer = letters::longest_customer(snapshot.date_format, now);
    // Set after the customer is replaced as a whole, which would otherwise overwrite the relation.
    snapshot.customer.relation = form::relation_word(relation);
    return snapshot;
}

int check_letter(const QString& folder, AppServices services, std::FILE* out)
{
    // "letters/income/" as tab completion types it, or "." inside the folder: the folder's name.
    const QFileInfo where(QDir::cleanPath(QDir(folder).absolutePath()));
    // The folder's last name becomes the kind's id, so "letters/income/" is read as "income"; with
    // the trailing slash left on, fileName() would be empty.
    const letters::LetterKind kind = letters::read_kind(where.fileName(), where.absoluteFilePath());
    std::fprintf(out, "letter kind %s: %s\n", qPrintable(kind.id), qPrintable(kind.title));
    if (!kind.usable()) {
        std::fprintf(out, "FAILED: %s\n", qPrintable(words::explain(kind)));
        return 1;
    }
    std::fprintf(out, "description: ok, %d field(s)\n", static_cast<int>(kind.fields.size()));
    std::fputs("template: ok, every value known, every required value used\n", out);

    // Made in a folder of its own, recorded in a history of its own: the operator's stay untouched.
    platform::TempSpace temp(services.temp_base);
    if (!temp.valid()) {
        std::fprintf(out, "FAILED: no temporary folder: %s\n", qPrintable(temp.error()));
        return 1;
    }
    const QDir scratch(temp.path());
    // The result is not tested here: without this folder the signature below cannot be saved, and
    // the check stops there.
    scratch.mkpath(QStringLiteral("check"));
    services.fill_defaults();
    // Replaced before the pipeline's context is made from the services, so the trial letters are
    // recorded in the scratch history.
    services.paths.history_file = scratch.filePath(QStringLiteral("check/history.json"));
    const store::Settings settings =
        store::Settings::read(services.paths.cert_dir, services.paths.sign_dir, services.paths.settings_file);
    // One camera serves all four letters; it is declared before the context that holds its address
    // and so outlives it.
    generate::PageCamera camera(camera_settings(services, settings, temp.path()));
    const generate::Context context = pipeline_context(services, temp.path(), &camera);
    const QString signature_file = scratch.filePath(QStringLiteral("check/signature.png"));
    if (!write_stand_in_signature(signature_file)) {
        std::fputs("FAILED: the stand-in signature could not be written\n", out);
        return 1;
    }

    // Read once, so the four letters carry the same moment and differ only by relation.
    const QDateTime now = services.now();
    // Once in each person's grammar: a kind asks a wife for more, and a chosen relation's words
    // differ in length from the pairs of the wording for both.
    for (const form::Relation relation :
         {form::Relation::Unstated, form::Relation::Son, form::Relation::Daughter, form::Relation::Wife}) {
        const LetterSnapshot request = longest_snapshot(kind, relation, settings, now, signature_file);
        const QString who = relation == form::Relation::Unstated ? QStringLiteral("no relation chosen")
                                                                 : form::relation_word(relation);
        auto built = build_job(request, scratch.filePath(QStringLiteral("check")));
        if (const auto* problem = std::get_if<JobProblem>(&built)) {
            const words::Message message = words::explain(*problem, request);
            std::fprintf(out, "FAILED: the longest values (%s) are refused: %s: %s\n", qPrintable(who),
                         qPrintable(message.title), qPrintable(message.text));
            return 1;
        }
        const generate::Job& job = std::get<generate::Job>(built);
        const generate::Outcome outcome = generate::run(job, context, {});
        if (!outcome.made()) {
            // An outcome with neither a letter nor a failure is a run that was stopped, and gets a
            // message of its own.
            const words::Message message = outcome.failure() ? words::explain(*outcome.failure())
                                                             : words::Message{QStringLiteral("stopped"), {}};
            std::fprintf(out, "FAILED: the letter with the longest values (%s) was not made: %s: %s\n",
                         qPrintable(who), qPrintable(message.title), qPrintable(message.text));
            return 1;
        }
        const generate::Result& made = *outcome.made();
        // Fitting the limit is not enough: a letter that fits only in phase 2 is printed with that
        // phase, marked FAILED and ends the check with 1.
        const bool fitted = made.fits && made.chosen.phase == 1;
        std::fprintf(
            out,
            "longest values, signed, %s: %lld bytes (limit %lld), phase %d, %d px wide, quality %d: %s\n",
            qPrintable(who), static_cast<long long>(made.bytes), static_cast<long long>(job.limit),
            made.chosen.phase, made.chosen.width, made.chosen.quality, fitted ? "ok" : "FAILED");
        // One that does not fit is enough to say so.
        if (!fitted)
            return 1;
    }
    // Reached only when all four letters were made and fitted in phase 1.
    return 0;
}

}  // namespace tulvex::cli
