/*
 * Translates the application's services and settings into the values a generation takes: the
 * camera's settings, the pipeline's context and the letter kinds' folders. Camera and pipeline get
 * the same temporary folder only if the caller passes it to both functions.
 */
#include "setup/generation_setup.h"

#include <QDir>

#include "common/constants.h"
#include "imaging/threads.h"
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
    // The function is handed over uncalled, so the list of browsers is not fixed here.
    camera.browsers = services.browsers;
    camera.timeout_ms = services.browser_timeout_ms;
    camera.first_answer_ms = services.browser_first_answer_ms;
    camera.profile_parent = temp_folder;
    camera.log_file = browser_log_file(services.paths);
    // Both must agree; when the service's switch is off, the setting is not even read.
    camera.keep_ready = services.kept_ready_browser && settings.get(store::keys::keep_browser_ready);
    return camera;
}

generate::Context pipeline_context(const AppServices& services, const QString& temp_folder,
                                   generate::PageCamera* camera)
{
    generate::Context context;
    context.work_dir = temp_folder;
    context.history_file = services.paths.history_file;
    context.now = services.now;
    // The pointer is passed on as given, so the camera must outlive the use of this context.
    context.camera = camera;
    context.threads = imaging::ladder_threads();
    return context;
}

letters::KindFolders kind_folders(const AppServices& services, const QString& general_title)
{
    letters::KindFolders folders;
    folders.general_title = general_title;
    // Calling an empty std::function throws, so services whose defaults were not filled give an
    // empty path instead.
    folders.general_template = services.template_path ? services.template_path() : QString();
    folders.shipped = services.letters_path ? services.letters_path() : QString();
    folders.operator_kinds = QDir(services.paths.cert_dir).filePath(letters::kOperatorFolder);
    return folders;
}

}  // namespace tulvex
