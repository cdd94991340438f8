#include "setup/generation_setup.h"

#include <QDir>
#include <QRandomGenerator>

#include "common/constants.h"
#include "form/date_format.h"
#include "form/validation.h"
#include "imaging/threads.h"
#include "render/output_naming.h"
#include "store/settings.h"

namespace tulvex {

QString browser_log_file(const AppPaths& paths)
{
    return QDir(paths.cert_dir).filePath(QStringLiteral("browser_errors.log"));
}

generate::PageCamera::Settings camera_settings(const AppServices& services, const store::Settings& settings,
                                               const QString& temp_folder)
{
    generate::PageCamera::Settings camera;
    camera.browsers = services.browsers;
    camera.timeout_ms = services.browser_timeout_ms;
    camera.profile_parent = temp_folder;
    camera.log_file = browser_log_file(services.paths);
    camera.keep_ready = services.kept_ready_browser && settings.get(store::keys::keep_browser_ready);
    return camera;
}

generate::Context pipeline_context(const AppServices& services, const QString& temp_folder,
                                   generate::PageCamera* camera)
{
    generate::Context context;
    context.template_path = services.template_path();
    context.work_dir = temp_folder;
    context.history_file = services.paths.history_file;
    context.now = services.now;
    context.camera = camera;
    context.threads = imaging::available_cores(4);
    return context;
}

generate::Job job_for(const form::Customer& customer, const QString& output_dir, const QDateTime& now,
                      const QString& kind)
{
    const QString file_name = compose_output_file_name(
        make_safe_filename_part(customer.name, QStringLiteral("Applicant")),
        make_safe_filename_part(customer.age, QStringLiteral("Age")),
        make_safe_filename_part(customer.date,
                                form::format_date(form::kDefaultDateFormat, now).value_or(QString())),
        static_cast<int>(QRandomGenerator::global()->bounded(100, 1000)),
        kind == letters::kGeneralKind ? QString() : kind);
    generate::Job job;
    job.customer = customer;
    job.output_path = make_unique_output_path(output_dir, file_name);
    return job;
}

letters::KindFolders kind_folders(const AppServices& services)
{
    letters::KindFolders folders;
    folders.general_template = services.template_path ? services.template_path() : QString();
    folders.shipped = services.letters_path ? services.letters_path() : QString();
    folders.operator_kinds = QDir(services.paths.cert_dir).filePath(letters::kOperatorFolder);
    return folders;
}

void apply_kind(generate::Job& job, const letters::LetterKind& kind, const form::ExtraValues& extras)
{
    const bool built_in_general = kind.id == letters::kGeneralKind && !kind.from_operator;
    // The general declaration's records and template stay those of the program before kinds.
    job.kind = kind.id == letters::kGeneralKind ? QString() : kind.id;
    job.kind_template = built_in_general ? QString() : kind.template_path;
    job.extra_fields = kind.fields;
    job.extras = form::normalized_extras(kind.fields, extras);
}

}  // namespace tulvex
