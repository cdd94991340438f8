/*
 * Keeps the one settings record in memory and writes it to the settings file as actions change it.
 * Construction loads the record and only notes how that went; the boxes about it come from
 * separate calls. The inline setters change memory alone, so their callers must follow with a
 * save. A failed write is reported but does not undo the change in memory. Both apply_edited and
 * reset refresh the main window first and emit changed last, so that listeners read the new
 * values.
 */
#include "control/app_settings.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

#include "control/form_state.h"
#include "form/date_format.h"
#include "form/text.h"
#include "form/validation.h"
#include "gui/main_window.h"
#include "gui/settings_window.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/system_paths.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex {

namespace {

// Creates a folder with its parents; on failure returns the system's reason, as a detail line.
std::optional<QString> make_folder(const QString& folder)
{
    const std::filesystem::path path = platform::to_fs_path(folder);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // is_directory puts its own error into ec, so the last test supplies a reason only when the
    // system gave none.
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (!ec)
        return std::nullopt;
    // The system's message comes in the local 8-bit encoding. On Linux a refused folder reads
    // "Permission denied (code 13)".
    return QStringLiteral("%1 (code %2)").arg(QString::fromLocal8Bit(ec.message())).arg(ec.value());
}

}  // namespace

AppSettings::AppSettings(const AppServices& services, FormState& form, gui::Activity& activity,
                         QWidget* owner)
    : services_(services), form_(form), activity_(activity), owner_(owner)
{
    const AppPaths& paths = services_.paths;
    // Decided before loading, which creates the file.
    first_run_ = !QFileInfo::exists(paths.settings_file);
    settings_ = store::Settings::load(paths.cert_dir, paths.sign_dir, paths.settings_file, &load_status_,
                                      &set_aside_as_);
}

// Does not check that a file was set aside; call it only when set_aside_as() is not empty.
void AppSettings::report_set_aside(QWidget* owner)
{
    services_.dialogs->show_warning(owner != nullptr ? owner : owner_, words::settings_set_aside_title(),
                                    words::settings_set_aside(QDir::toNativeSeparators(set_aside_as_)));
}

// Stops at the first folder that fails, so one call shows at most one box.
bool AppSettings::ensure_folders()
{
    const QString folders[] = {settings_.get(store::keys::output_dir), signature_dir()};
    for (const QString& folder : folders) {
        if (const auto error = make_folder(folder)) {
            activity_.tell(words::folder_permission());
            services_.dialogs->show_error(owner_, words::folder_not_made_title(),
                                          words::folder_not_made(QDir::toNativeSeparators(folder), *error));
            return false;
        }
    }
    return true;
}

void AppSettings::report_not_saved(QWidget* owner, const platform::WriteStatus& status)
{
    activity_.tell(words::settings_not_saved_status());
    services_.dialogs->show_error(owner != nullptr ? owner : owner_, words::settings_not_saved_title(),
                                  words::settings_not_saved() + words::explain(status));
}

// The kind and its extra values are replaced only when a kind is chosen; otherwise the record
// keeps the earlier ones. Extra values that normalize to nothing are left out.
void AppSettings::save_form(const FormState& form)
{
    settings_.set(store::keys::save_to_default, form.saves_to_default());
    settings_.set(store::keys::embed_signature, form.embeds_signature());
    settings_.set(store::keys::auto_copy_residence, form.copies_residence());
    settings_.set_last_values(form.customer().normalized());
    if (form.kind_chosen()) {
        settings_.set_last_kind(form.kind());
        form::ExtraValues kept;
        const form::ExtraValues typed = form.extras();
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            const QString text = form::normalize_text(it.value());
            if (!text.isEmpty())
                kept.insert(it.key(), text);
        }
        settings_.set_last_extra(kept);
    }
    if (const platform::WriteStatus status = settings_.save(services_.paths.settings_file); !status)
        report_not_saved(owner_, status);
}

void AppSettings::save(QWidget* owner)
{
    if (const platform::WriteStatus status = settings_.save(services_.paths.settings_file); !status)
        report_not_saved(owner, status);
}

// The success line is told before a write failure is reported, so the failure's status line is the
// one that stays. The signal goes out even then, because the record in memory has changed.
void AppSettings::apply_edited(const store::Settings& edited)
{
    gui::SettingsWindow::apply(edited, settings_);
    settings_.set(store::keys::first_setup_complete, true);
    const platform::WriteStatus status = settings_.save(services_.paths.settings_file);
    ensure_folders();
    show_in_window();
    activity_.tell(words::settings_saved());
    if (!status)
        report_not_saved(nullptr, status);
    emit changed();
}

// True means the defaults are in force in memory, even when writing them failed.
bool AppSettings::reset(QWidget* owner)
{
    if (!services_.dialogs->ask_yes_no(owner != nullptr ? owner : owner_, words::reset_settings_title(),
                                       words::reset_settings_question()))
        return false;
    settings_.reset();
    save(owner);
    // The form holds its own copy of these options. Without this, the next save_form would write
    // the old ones back over the defaults.
    form_.set_options(settings_.get(store::keys::embed_signature),
                      settings_.get(store::keys::save_to_default),
                      settings_.get(store::keys::auto_copy_residence));
    show_in_window();
    activity_.tell(words::settings_were_reset());
    emit changed();
    return true;
}

QString AppSettings::date_format() const
{
    return settings_.date_format_in_force(services_.now().date());
}

// Empty when the format in force cannot be applied.
QString AppSettings::today_text() const
{
    return form::format_date(date_format(), services_.now()).value_or(QString());
}

void AppSettings::attach(gui::MainWindow* window)
{
    window_ = window;
    show_in_window();
}

// Does nothing before attach or once the window is deleted, when the QPointer is null.
void AppSettings::show_in_window()
{
    if (!window_)
        return;
    window_->set_path_text(output_path_text());
    window_->set_date_example(date_example_text());
}

QString AppSettings::output_path_text() const
{
    return words::save_path(settings_.get(store::keys::output_dir));
}

QString AppSettings::date_example_text() const
{
    return words::example(today_text());
}

void AppSettings::open_config_file() const
{
    if (QFileInfo::exists(services_.paths.settings_file))
        services_.shell->open_path(services_.paths.settings_file);
}

void AppSettings::open_config_folder() const
{
    services_.shell->open_path(services_.paths.cert_dir);
}

}  // namespace tulvex
