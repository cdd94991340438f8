#pragma once

#include <QDialog>
#include <QString>

namespace tulvex::platform {
class Shell;
}

namespace tulvex::gui {

// Opens a web address in the default browser, or else through the desktop's default handler
// for it; false when neither took it. Shows nothing in any case.
bool open_url_safely(platform::Shell& shell, const QString& url);

// Whether a fact value is drawn in link colour: a web address, or one naming the brand.
bool is_link_value(const QString& value);

// The About window: the program, the vendor's portals and contact details (set at build time).
// A tool window above its owner; Esc or the button closes it.
class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    AboutWindow(QWidget* owner, platform::Shell& shell);
};

}  // namespace tulvex::gui
