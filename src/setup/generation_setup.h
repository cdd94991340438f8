#pragma once

// How a generation is put together, the same for the window and for `--generate`: the camera and
// the pipeline's context from the application's services (the job comes from job_builder.h).

#include <QDateTime>
#include <QString>

#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "setup/app_services.h"

namespace tulvex {

namespace store {
class Settings;
}

// Where what a failing browser said is kept for support, beside the settings.
QString browser_log_file(const AppPaths& paths);

// The camera the services and the settings ask for, its browser profiles under `temp_folder`.
generate::PageCamera::Settings camera_settings(const AppServices& services, const store::Settings& settings,
                                               const QString& temp_folder);

// The pipeline's context for `camera`, its files under `temp_folder`; the stop token is the
// worker's to set.
generate::Context pipeline_context(const AppServices& services, const QString& temp_folder,
                                   generate::PageCamera* camera);

// Where the letter kinds are read from: the shipped template and kinds, and the working folder's
// own "letters"; the general declaration is called `general_title`.
letters::KindFolders kind_folders(const AppServices& services, const QString& general_title);

}  // namespace tulvex
