#include "generate/pipeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <exception>
#include <future>
#include <stdexcept>

#include "common/titles.h"
#include "form/date_format.h"
#include "form/relation.h"
#include "generate/page_camera.h"
#include "imaging/new_file.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"
#include "imaging/trim.h"
#include "platform/step_times.h"
#include "render/browser_capture.h"
#include "render/output_naming.h"
#include "render/sealed_page.h"
#include "store/history_store.h"

namespace tulvex::generate {

namespace {

Outcome failed(Stage stage, const QString& title, const QString& text)
{
    Outcome outcome;
    outcome.failure = Failure{stage, title, text};
    return outcome;
}

// Whether the last rows of a fixed-size capture hold ink: the letter went on below the window.
// The widest white gap inside the letter (above its footer) is under 50 rows, so a cut anywhere
// leaves ink within the last 64; a letter that fits ends in white paper well above them.
constexpr int kLastRows = 64;

bool cut_at_the_bottom(const imaging::Image& capture)
{
    const auto box = imaging::non_white_box(capture);
    return box && box->bottom > capture.height - kLastRows;
}

Outcome run_steps(const Job& job, const Context& context, const Progress& progress, QString& temp_html_path,
                  QString& temp_raw_file)
{
    platform::StepTimes* times = context.times;
    const form::Customer customer = job.customer.normalized();
    render::RenderContext data{
        customer, std::nullopt,
        form::letter_values(job.extra_fields, job.extras,
                            form::relation_from(customer.relation).value_or(form::Relation::Unstated))};
    if (!job.signature_file.isEmpty()) {
        QString error;
        const auto uri = job.signature_letter.isEmpty()
                             ? imaging::signature_data_uri(job.signature_file, &error)
                             : std::optional<QString>(job.signature_letter);
        if (!uri || uri->isEmpty())
            return failed(Stage::Signature, QStringLiteral("त्रुटि"),
                          platform::with_details(QStringLiteral("हस्ताक्षर को प्रोसेस करने में त्रुटि।"), error));
        data.sign_base64 = *uri;
        platform::mark_step(times, "signature");
        progress(QStringLiteral("हस्ताक्षर शामिल: ") + QFileInfo(job.signature_file).fileName());
    }

    const QString template_path = job.kind_template.isEmpty() ? context.template_path : job.kind_template;
    const QFileInfo template_file(template_path);
    QString template_error;
    const auto page_template =
        render::PageTemplate::load(template_file.path(), template_file.fileName(), &template_error);
    if (!page_template)
        return failed(
            Stage::Template, titles::template_missing(),
            QStringLiteral("घोषणा-पत्र की टेम्पलेट फ़ाइल नहीं मिली:\n") +
                (job.kind_template.isEmpty() ? TEMPLATE_FILE : QDir::toNativeSeparators(template_path)) +
                QStringLiteral("\n\nविवरण (Details): ") + template_error);
    // Whatever the template says, the page written is a document only.
    const QString rendered_html = render::sealed_page(page_template->render(data));
    platform::mark_step(times, "template");

    if (context.work_dir.isEmpty())
        return failed(
            Stage::Page, titles::file_error(),
            QStringLiteral(
                "Temporary HTML फ़ाइल नहीं बन पाई:\nअस्थायी फ़ोल्डर नहीं बन पाया (no temporary folder)।"));
    // Named per generation; both live in the run's private folder, never among the signatures.
    const QString gen_id = QStringLiteral("%1_%2")
                               .arg(context.now().toMSecsSinceEpoch())
                               .arg(QRandomGenerator::global()->bounded(100, 1000));
    const QDir work_dir(context.work_dir);
    temp_raw_file = QDir::toNativeSeparators(
        work_dir.filePath(QStringLiteral("raw_decl_") + gen_id + QStringLiteral(".png")));
    temp_html_path = QDir::toNativeSeparators(
        work_dir.filePath(QStringLiteral("temp_decl_") + gen_id + QStringLiteral(".html")));
    QFile page(temp_html_path);
    const QByteArray page_bytes = rendered_html.toUtf8();
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        page.write(page_bytes) != page_bytes.size() || !page.flush()) {
        return failed(Stage::Page, titles::file_error(),
                      QStringLiteral("Temporary HTML फ़ाइल नहीं बन पाई:\n") +
                          platform::write_failure_text(
                              platform::status_after_write(page, context.work_dir, page_bytes.size())));
    }
    page.close();
    platform::mark_step(times, "page written");

    progress(QStringLiteral("ब्राउज़र द्वारा घोषणा-पत्र रेंडर हो रहा है..."));
    PageCamera::Shot shot;
    try {
        shot = context.camera->capture(temp_html_path, temp_raw_file, context.stop, times);
    } catch (const render::PageRefused& e) {
        return failed(Stage::Capture, QStringLiteral("रेंडरिंग विफल"),
                      platform::with_details(
                          QStringLiteral("पत्र का पेज नहीं बन पाया: पेज ने ब्राउज़र में वह किया जो पत्र में नहीं चलता "
                                         "(दूसरे पते पर जाना, संदेश खोलना) या समय पर पूरा नहीं हुआ। दोबारा जनरेट करें; "
                                         "फिर भी न बने तो पत्र का यह प्रकार (letter kind) ठीक करवाएँ।"),
                          QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        if (context.stop.stop_requested()) {
            Outcome outcome;
            outcome.stopped = true;
            return outcome;
        }
        return failed(Stage::Capture, QStringLiteral("रेंडरिंग विफल"), QString::fromUtf8(e.what()));
    }

    try {
        QString error;
        const imaging::Image raw_img = imaging::decode_image(shot.png, &error, imaging::kMaxCapturePixels);
        if (raw_img.empty()) {
            // A browser that ran out of disk leaves a short screenshot: say so.
            if (platform::disk_nearly_full(context.work_dir))
                error = platform::write_failure_text(
                    platform::WriteStatus::failure(error, platform::WriteCause::DiskFull));
            throw std::runtime_error(error.toStdString());
        }
        platform::mark_step(times, "decoded");
        if (!shot.whole || (!shot.from_session && cut_at_the_bottom(raw_img))) {
            return failed(
                Stage::Picture, QStringLiteral("घोषणा-पत्र अधूरा"),
                QStringLiteral("घोषणा-पत्र का निचला हिस्सा (स्थान, दिनांक, हस्ताक्षर) पेज में नहीं आ पाया, "
                               "क्योंकि भरा गया विवरण बहुत लंबा है। कृपया विवरण छोटा करके फिर से जनरेट करें।"));
        }
        const imaging::Image resized_img = imaging::trim_and_shrink(raw_img);
        platform::mark_step(times, "trimmed and shrunk");
        if (context.stop.stop_requested()) {
            Outcome outcome;
            outcome.stopped = true;
            return outcome;
        }
        Result result;
        result.path = job.output_path;
        const imaging::LadderResult ladder =
            imaging::encode_under_limit(resized_img, job.limit, context.threads);
        platform::mark_step(times, "size ladder");
        // The preview is fitted on another core while the file and its record are written; what
        // was written decodes to what the file holds.
        std::future<imaging::Image> preview;
        if (!context.preview_fit.isEmpty())
            preview = imaging::start_beside([&ladder, box = context.preview_fit] {
                return imaging::decode_fitted(ladder.jpeg, box, nullptr);
            });
        result.bytes = write_jpeg_file(ladder.jpeg, result.path, times);
        result.chosen = ladder.chosen;
        result.encodings = ladder.attempts;
        result.fits = result.bytes <= job.limit;
        result.from_session = shot.from_session;
        const QDateTime now = context.now();
        const QString created_at =
            form::format_date(QStringLiteral("%d-%m-%Y %H:%M"), now).value_or(QString());
        result.history =
            store::append_history_entry(store::make_history_entry(created_at, customer.name, customer.date,
                                                                  result.path, result.bytes, job.kind),
                                        context.history_file, now.date());
        platform::mark_step(times, "history");
        if (preview.valid()) {
            result.preview = preview.get();
            platform::mark_step(times, "preview fitted");
        }
        if (shot.from_session)
            context.camera->prepare_next_soon();
        Outcome outcome;
        outcome.result = result;
        return outcome;
    } catch (const std::exception& e) {
        return failed(Stage::Picture, titles::jpeg_save_failed(),
                      QStringLiteral("इमेज कंप्रेशन विफल रहा:\n") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

std::int64_t write_jpeg_file(const QByteArray& jpeg, QString& output_path, platform::StepTimes* times)
{
    const QFileInfo requested(output_path);
    QString path = output_path;
    for (;;) {
        QString error;
        switch (imaging::write_new_file(path, jpeg, &error)) {
            case imaging::NewFileResult::Written:
                platform::mark_step(times, "file written");
                output_path = path;
                return QFileInfo(path).size();
            case imaging::NewFileResult::Exists:
                path = make_unique_output_path(requested.absolutePath(), requested.fileName());
                break;
            case imaging::NewFileResult::Failed: throw std::runtime_error(error.toStdString());
        }
    }
}

std::int64_t save_jpeg_under_limit(const imaging::Image& image, QString& output_path, std::int64_t limit,
                                   int threads, imaging::LadderResult* ladder)
{
    imaging::LadderResult result = imaging::encode_under_limit(image, limit, threads);
    const std::int64_t bytes = write_jpeg_file(result.jpeg, output_path);
    if (ladder != nullptr)
        *ladder = std::move(result);
    return bytes;
}

Outcome run(const Job& job, const Context& context, const Progress& progress)
{
    QString temp_html_path;
    QString temp_raw_file;
    const auto remove_temporary = qScopeGuard([&] {
        for (const QString& path : {temp_raw_file, temp_html_path}) {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    });
    try {
        return run_steps(
            job, context, progress ? progress : [](const QString&) {}, temp_html_path, temp_raw_file);
    } catch (const std::exception& e) {
        return failed(
            Stage::Other, titles::render_error(),
            platform::with_details(QStringLiteral("घोषणा-पत्र नहीं बन पाया।"), QString::fromUtf8(e.what())));
    } catch (...) {
        return failed(Stage::Other, titles::render_error(),
                      QStringLiteral("घोषणा-पत्र नहीं बन पाया: कारण पता नहीं चला (unknown error)।"));
    }
}

}  // namespace tulvex::generate
