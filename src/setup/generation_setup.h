#pragma once

// How a generation is put together, the same for the window and for `--generate`: the camera and
// the pipeline's context from the application's services, the job from a customer as typed.

#include <QDateTime>
#include <QString>

#include "form/customer.h"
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

// The job for `customer` as typed, saved in `output_dir` under a new name made of the name, age
// and date (today's in the default style when the date is empty), the letter kind's id unless it
// is the general declaration, and three random digits.
generate::Job job_for(const form::Customer& customer, const QString& output_dir, const QDateTime& now,
                      const QString& kind = {});

// Where the letter kinds are read from: the shipped template and kinds, and the working folder's
// own "letters".
letters::KindFolders kind_folders(const AppServices& services);

// Makes `job` a letter of `kind` with the values typed for its fields.
void apply_kind(generate::Job& job, const letters::LetterKind& kind, const form::ExtraValues& extras);

}  // namespace tulvex
