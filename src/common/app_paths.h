#pragma once

#include <QString>

namespace tulvex {

// The working folder and the files in it. Everything follows the user's home folder, so tests
// that point HOME (USERPROFILE on Windows) at a temporary folder never touch the real desktop.
struct AppPaths {
    QString cert_dir;       // home/Desktop/certificates
    QString sign_dir;       // cert_dir/sign
    QString settings_file;  // cert_dir/settings.json
    QString history_file;   // cert_dir/history.json

    // Paths in the platform's own notation (backslashes on Windows), as they are stored in
    // settings.json and shown to the user.
    static AppPaths for_home(const QString& home);
};

// The process's paths, worked out from the home folder at first use and fixed from then on.
const AppPaths& app_paths();

}  // namespace tulvex
