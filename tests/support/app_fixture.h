#pragma once

// The fixture the GUI tests share: a TulvexApp on a temporary home folder, with recording fakes
// for the dialogs and the desktop shell. A test class derives from it and calls these from its
// own init(), start() and cleanup().

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "common/app_paths.h"
#include "control/app_settings.h"
#include "control/form_state.h"
#include "control/generation.h"
#include "control/scanning.h"
#include "control/signature_card.h"
#include "generate/page_camera.h"
#include "platform/background.h"
#include "platform/temp_space.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/form_entries.h"

namespace tulvex::testing {

// Whether this run is the browser tier's: the cases that start Debian's real Chromium run only
// there (the same binary runs them, by name, under its own CTest entry).
bool in_browser_tier();

// At the start of such a case.
#define TULVEX_STARTS_REAL_BROWSER()                                            \
    do {                                                                        \
        if (!tulvex::testing::in_browser_tier())                                \
            QSKIP("starts Debian's Chromium: the browser tier runs this case"); \
    } while (false)

class AppFixture : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> home_;
    AppPaths paths_;
    FakeDialogs dialogs_;
    FakeShell shell_;
    std::unique_ptr<QWidget> master_;
    std::unique_ptr<TulvexApp> app_;

    // A new temporary home folder, and fakes with nothing recorded or queued; false when the
    // folder could not be made.
    bool fresh_home();
    // Services wired to the fakes and the home folder; a test changes what it needs.
    AppServices base_services();
    // The application on a new master window.
    void create_app(AppServices services);
    // Shows the master window and waits until it is on the screen and active; false when it is
    // not within the time.
    bool show_active();
    // Every other top-level window closed, then the application and its master ended.
    void close_app();
    // A copy of `program` at `relative_path` in the home folder; its path, or empty on failure.
    QString install_in_home(const QString& program, const QString& relative_path);
    // Starts a generation and lets the event loop run until it has ended and its result is shown;
    // false when it has not ended within the time.
    bool generate_and_wait(int timeout_ms = 120000);
    // Lets the event loop run until the signature pictures being decoded are shown; false when
    // they are not within the time.
    bool signature_pictures_shown(int timeout_ms = 180000);

    // The entries of the main window's form (see form_entries.h).
    void set_field(form::Field field, const QString& text) const
    {
        testing::set_field(master_.get(), field, text);
    }
    QString field_text(form::Field field) const { return testing::field_text(master_.get(), field); }

    // Ticks or clears the main window's check box named `name`, as a click would.
    void set_checked(const char* name, bool on) const;

    // The main window's widget named `name`, or null.
    template <class W>
    W* named(const char* name) const
    {
        return master_->findChild<W*>(QString::fromLatin1(name));
    }
};

// The shown top-level window named `object_name` (the last one, when several are), or null.
QWidget* shown_window(const QString& object_name);

// The first widget of type W below `root` whose text is `text`, or null.
template <class W>
W* child_with_text(QWidget* root, const QString& text)
{
    for (W* widget : root->findChildren<W*>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

}  // namespace tulvex::testing
