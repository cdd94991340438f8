#pragma once

#include <QString>

namespace tulvex::platform {

// Hands files, folders and web addresses to the desktop's default programs.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or folder with its default program; false when the desktop refused.
    virtual bool open_path(const QString& path) = 0;
    // Hands a file to the desktop's print action without waiting for the printer; returns the
    // system's error text, empty on success.
    virtual QString print_file(const QString& path) = 0;
    // Opens a web address in the default browser.
    virtual bool open_url(const QString& url) = 0;
};

// Production implementation: ShellExecuteW on Windows; QDesktopServices and `lp` elsewhere.
class DesktopShell final : public Shell {
public:
    bool open_path(const QString& path) override;
    QString print_file(const QString& path) override;
    bool open_url(const QString& url) override;
};

}  // namespace tulvex::platform
