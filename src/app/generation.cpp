// The generation of a declaration: from the form to the saved JPEG, its history record and its
// preview.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

#include <stdexcept>

#include "app/tulvex_app.h"
#include "common/constants.h"
#include "form/date_format.h"
#include "form/text.h"
#include "imaging/image.h"
#include "imaging/trim.h"
#include "render/browser_capture.h"
#include "render/output_naming.h"
#include "render/output_preview.h"
#include "render/page_template.h"
#include "platform/write_status.h"
#include "store/settings_store.h"
#include "store/settings_values.h"

namespace tulvex {

namespace {

// Put back on the button after each run, which shows a progress text meanwhile.
const QString kGenerateText = QStringLiteral("घोषणा-पत्र जनरेट करें");

int random_three_digits()
{
    // The upper bound is exclusive, so the result runs from 100 to 999 and has three digits
    // without padding.
    return static_cast<int>(QRandomGenerator::global()->bounded(100, 1000));
}

void remove_if_present(const QString& path)
{
    // The path is still empty when a run ended before its file names were chosen, and the file may
    // be absent when the run stopped before writing it.
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

}  // namespace

// Delivers the pending repaint requests and no other posted events. Mouse clicks and key presses
// are not handled here, so progress can be drawn in the middle of a run without starting another
// action.
void TulvexApp::repaint_now()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Gives the default folder or the one the operator picks. An empty optional means the choice was
// cancelled; a chosen folder that cannot be created throws instead, and generate_image_form shows
// that error.
std::optional<QString> TulvexApp::get_output_directory()
{
    update_runtime_settings();
    ensure_app_folders();
    const QString output_dir = store::folder_value(settings, "output_dir", services_.paths.cert_dir);
    if (save_to_default_var.get())
        return output_dir;

    const QString start = store::folder_value(settings, "last_selected_dir", output_dir);
    const QString chosen = services_.dialogs->choose_folder(
        master, QStringLiteral("घोषणा-पत्र सेव करने के लिए फ़ोल्डर चुनें"), start);
    if (chosen.isEmpty())
        return std::nullopt;
    if (!QDir().mkpath(chosen))
        throw std::runtime_error("cannot create folder " + QDir::toNativeSeparators(chosen).toStdString());
    const QString folder = QDir::toNativeSeparators(chosen);
    // Remembered after mkpath has succeeded, so a folder that could not be created is not offered
    // as the next starting point. A failed save of the settings is reported, but the folder is
    // still returned and the generation goes on.
    settings["last_selected_dir"] = folder.toStdString();
    if (const platform::WriteStatus status = store::save_settings(settings, services_.paths.settings_file); !status)
        report_settings_not_saved(master, status);
    return folder;
}

void TulvexApp::capture_screenshot_with_system_browser(const QString& html_path, const QString& output_png_path)
{
    render::CaptureOptions options;
    options.browsers = services_.browsers();
    options.timeout_ms = services_.browser_timeout_ms;
    // The event loop does not run during a generation, so without this callback the window would
    // stay undrawn while the browser works.
    options.while_waiting = [this] { repaint_now(); };
    options.profile_parent = temp_->path();
    options.log_file = QDir(services_.paths.cert_dir).filePath(QStringLiteral("browser_errors.log"));
    render::capture_page(html_path, output_png_path, options);
}

void TulvexApp::show_output_preview(const QString& image_path, const QString& output_dir, std::int64_t final_size)
{
    // The actions run when the operator presses a button, long after this call has returned, so
    // they hold copies of the paths and not references.
    render::PreviewActions actions;
    actions.open_file = [this, image_path] { services_.shell->open_path(image_path); };
    actions.open_folder = [this, output_dir] { services_.shell->open_path(output_dir); };
    actions.print = [this, image_path] { print_file(image_path); };
    QWidget* window = render::show_output_preview_window(master, image_path, final_size, max_output_size_bytes,
                                                         actions, &output_preview_image);
    apply_window_icon(window);
}

// The shell answers with an error text, and an empty one means the command was sent. The status
// line claims no more than that, since the printing itself is not observed.
void TulvexApp::print_file(const QString& image_path)
{
    const QString error = services_.shell->print_file(image_path);
    if (!error.isEmpty()) {
        services_.dialogs->show_error(master, QStringLiteral("Print failed"),
                                      QStringLiteral("प्रिंट नहीं हो पाया:\n") + error);
        return;
    }
    scan_status_var.set(QStringLiteral("प्रिंट कमांड भेजी गई"));
}

// Wraps one run: checks the inputs, locks the button, calls run_generation, then deletes the
// working files and unlocks the button. Failures that run_generation does not report itself arrive
// here as exceptions.
void TulvexApp::generate_image_form()
{
    if (!_validate_inputs())
        return;
    settings_failure_told_ = false;
    update_runtime_settings();
    if (!ensure_app_folders())
        return;

    generate_button->setEnabled(false);
    generate_button->setText(QStringLiteral("फ़ॉर्म बनाया जा रहा है..."));
    scan_status_var.set(QStringLiteral("घोषणा-पत्र तैयार किया जा रहा है..."));
    // The label and status set above would otherwise be drawn after the run, because the work
    // below holds up the event loop.
    repaint_now();

    // Declared outside the try and filled in by reference, so the cleanup below knows the files
    // even when the run throws halfway.
    QString temp_raw_file;
    QString temp_html_path;
    try {
        run_generation(temp_raw_file, temp_html_path);
    } catch (const std::exception& e) {
        services_.dialogs->show_error(master, QStringLiteral("Render error"),
                                      QStringLiteral("फ़ॉर्म जनरेट नहीं हो पाया:\n") + QString::fromUtf8(e.what()));
    } catch (...) {
        services_.dialogs->show_error(master, QStringLiteral("Render error"),
                                      QStringLiteral("फ़ॉर्म जनरेट नहीं हो पाया:\nunknown error"));
    }

    // Reached after success, a cancelled dialog and a caught error alike, so the button does not
    // stay locked.
    remove_if_present(temp_raw_file);
    remove_if_present(temp_html_path);
    if (generate_button) {
        generate_button->setEnabled(true);
        generate_button->setText(kGenerateText);
    }
}

// Goes from the typed values to a page, a screenshot, a JPEG, a history record and a preview. Each
// stage that fails or is cancelled tells the operator and returns, or throws to the caller. The
// two parameters are outputs: they receive the working file names for the caller to delete.
void TulvexApp::run_generation(QString& temp_raw_file, QString& temp_html_path)
{
    // Read once, so the date in the file name and the id of the working files come from the same
    // moment.
    const QDateTime now = services_.now();
    const QString name_clean = make_safe_filename_part(name_var.get(), QStringLiteral("Applicant"));
    const QString age_clean = make_safe_filename_part(age_var.get(), QStringLiteral("Age"));
    const QString date_clean = make_safe_filename_part(
        date_var.get(), form::format_date(QStringLiteral("%d-%m-%Y"), now).value_or(QString()));
    const int random_digits = random_three_digits();

    const auto output_dir = get_output_directory();
    if (!output_dir) {
        scan_status_var.set(QStringLiteral("सेव रद्द किया गया"));
        return;
    }
    // Three random digits allow just 900 values, so two declarations with the same name, age and
    // date can still get the same name; that is why the path also goes through
    // make_unique_output_path.
    const QString file_name = compose_output_file_name(name_clean, age_clean, date_clean, random_digits);
    QString final_output_path = make_unique_output_path(*output_dir, file_name);

    if (!temp_->valid()) {
        services_.dialogs->show_error(master, QStringLiteral("File error"),
                                      QStringLiteral("Temporary HTML फ़ाइल नहीं बन पाई:\n") + temp_->error());
        return;
    }
    // The page and the raw screenshot live in the run's private folder, never where the
    // operator's signatures are, so neither can ever be taken for one.
    const QString gen_id = QStringLiteral("%1_%2").arg(now.toMSecsSinceEpoch()).arg(random_three_digits());
    const QDir work_dir(temp_->path());
    // Both names share one id, the time in milliseconds and three random digits, as in
    // raw_decl_1700000000000_457.png. They are set before either file exists, so whatever gets
    // written later is already known to the cleanup.
    temp_raw_file = QDir::toNativeSeparators(work_dir.filePath(QStringLiteral("raw_decl_") + gen_id + QStringLiteral(".png")));
    temp_html_path =
        QDir::toNativeSeparators(work_dir.filePath(QStringLiteral("temp_decl_") + gen_id + QStringLiteral(".html")));

    // Filled by position, so the order must match the fields of RenderContext; two swapped lines
    // would still compile and print a value in the wrong place. The page gets the normalised text,
    // not the file-name versions made above. The last value stays empty for a declaration without
    // a signature.
    render::RenderContext data{form::normalize_text(name_var.get()),
                               form::normalize_text(father_or_husband_name_var.get()),
                               form::normalize_text(age_var.get()),
                               form::normalize_text(occupation_var.get()),
                               form::normalize_text(residence_var.get()),
                               form::normalize_text(place_var.get()),
                               form::normalize_text(date_var.get()),
                               std::nullopt};

    if (embed_sign_var.get()) {
        // The card's signature, never whatever is newest in the folder now.
        if (!card_) {
            services_.dialogs->show_warning(
                master, QStringLiteral("हस्ताक्षर नहीं मिला"),
                QStringLiteral("हस्ताक्षर एम्बेड चालू है, लेकिन कोई इमेज नहीं मिली। पहले स्कैन करें या फ़ाइल चुनें।"));
            scan_status_var.set(QStringLiteral("हस्ताक्षर गायब"));
            return;
        }
        // Copied out of the card, because the calls below may clear or replace the card while the
        // path is still needed.
        const QString latest_sign_path = card_->path;
        if (card_->carried_over) {
            const QString name = QFileInfo(latest_sign_path).fileName();
            if (!services_.dialogs->ask_yes_no(
                    master, QStringLiteral("पिछला हस्ताक्षर"),
                    QStringLiteral("कार्ड पर पिछली बार का हस्ताक्षर है:\n") + name +
                        QStringLiteral("\n\nक्या यह इसी ग्राहक का हस्ताक्षर है? 'Yes' पर यही हस्ताक्षर लगेगा; 'No' पर "
                                       "नया हस्ताक्षर स्कैन करें या फ़ाइल चुनें।"))) {
                // A "No" ends the run before any page or picture is written.
                clear_card_signature();
                scan_status_var.set(QStringLiteral("हस्ताक्षर गायब"));
                return;
            }
            // Confirmed for this customer; a picture that can no longer be read is reported by the
            // cleaning below.
            show_card_signature(latest_sign_path, false);
        }
        // Without usable picture data the run stops here, rather than producing a declaration that
        // lacks the signature the operator asked for.
        const auto base64_data = get_base64_image(latest_sign_path);
        if (!base64_data || base64_data->isEmpty())
            return;
        data.sign_base64 = *base64_data;
        scan_status_var.set(QStringLiteral("हस्ताक्षर शामिल: ") + QFileInfo(latest_sign_path).fileName());
    } else {
        scan_status_var.set(QStringLiteral("हस्ताक्षर एम्बेड बंद है"));
    }
    repaint_now();

    const QFileInfo template_file(services_.template_path());
    QString template_error;
    const auto page_template = render::PageTemplate::load(template_file.path(), template_file.fileName(), &template_error);
    if (!page_template) {
        services_.dialogs->show_error(master, QStringLiteral("Template missing"),
                                      QStringLiteral("फ़ॉर्म टेम्पलेट फ़ाइल नहीं मिली:\n") + TEMPLATE_FILE +
                                          QStringLiteral("\n\nDetails: ") + template_error);
        return;
    }
    // A rendering error is not caught here; it goes up to generate_image_form.
    const QString rendered_html = page_template->render(data);

    QFile page(temp_html_path);
    const QByteArray page_bytes = rendered_html.toUtf8();
    // write() may just fill a buffer, so a full disk can first show up in flush(). Without that
    // check the browser could be given a page that is cut short.
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(page_bytes) != page_bytes.size() ||
        !page.flush()) {
        services_.dialogs->show_error(
            master, QStringLiteral("File error"),
            QStringLiteral("Temporary HTML फ़ाइल नहीं बन पाई:\n") +
                platform::write_failure_text(platform::status_after_write(page, temp_->path(), page_bytes.size())));
        return;
    }
    // Closed before the capture, since the browser opens the file by its path.
    page.close();

    scan_status_var.set(QStringLiteral("ब्राउज़र द्वारा फ़ॉर्म रेंडर हो रहा है..."));
    repaint_now();
    // Has its own try so that a browser failure is shown under its own title instead of the
    // caller's general one.
    try {
        capture_screenshot_with_system_browser(temp_html_path, temp_raw_file);
    } catch (const std::exception& e) {
        services_.dialogs->show_error(master, QStringLiteral("रेंडरिंग विफल"), QString::fromUtf8(e.what()));
        return;
    }

    try {
        QString error;
        const imaging::Image raw_img = imaging::load_image(temp_raw_file, &error, imaging::kMaxCapturePixels);
        if (raw_img.empty()) {
            // A browser that ran out of disk leaves a short screenshot: say so, not that the
            // picture is unreadable.
            if (platform::disk_nearly_full(temp_->path()))
                error = platform::write_failure_text(platform::WriteStatus::failure(error, true));
            // Thrown to reach the catch below, so an unreadable screenshot and a failed save share
            // one dialog.
            throw std::runtime_error(error.toStdString());
        }
        const imaging::Image resized_img = imaging::trim_and_shrink(raw_img);
        const std::int64_t final_size = save_jpeg_under_limit(resized_img, final_output_path);
        // Whole kilobytes, rounded down: 51199 bytes show as 49 KB.
        scan_status_var.set(QStringLiteral("सेव हुआ: %1 KB").arg(final_size / 1024));
        // Recorded after the JPEG is saved, so the history does not name a file that failed to be
        // written. A failed record is just a warning: the declaration is already on disk, and its
        // preview still opens.
        if (const platform::WriteStatus recorded = add_history_record(final_output_path, final_size); !recorded) {
            services_.dialogs->show_warning(
                master, QStringLiteral("हिस्ट्री सेव नहीं हुई"),
                QStringLiteral("घोषणा-पत्र सेव हो गया, लेकिन हिस्ट्री (history.json) में दर्ज नहीं हो पाया:\n") +
                    platform::write_failure_text(recorded));
        }
        show_output_preview(final_output_path, *output_dir, final_size);
    } catch (const std::exception& e) {
        services_.dialogs->show_error(master, QStringLiteral("JPEG save failed"),
                                      QStringLiteral("इमेज कंप्रेशन विफल रहा:\n") + QString::fromUtf8(e.what()));
    }
}

}  // namespace tulvex
