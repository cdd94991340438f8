#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <concepts>

#include "gui/activity.h"
#include "platform/write_status.h"
#include "setup/app_services.h"
#include "store/settings.h"

class QWidget;

namespace tulvex::gui {
class MainWindow;
}

namespace tulvex {

class FormState;

// The settings record as the running program keeps it: loaded at start, saved after each action
// that changes it, and the folders and date style it decides. A failed write is told to the
// operator; the file then keeps what it held. A change from the settings window (saved or reset)
// is signalled once.
class AppSettings : public QObject {
    Q_OBJECT
public:
    // Loads the settings file, writing the defaults when there is none; `owner` parents the boxes.
    AppSettings(const AppServices& services, FormState& form, gui::Activity& activity, QWidget* owner);

    // There was no settings file at start.
    bool first_run() const { return first_run_; }
    // The settings window opens at start until its first save.
    bool needs_setup() const { return first_run_ || !settings_.get(store::keys::first_setup_complete); }
    // Whether the file could be written at start; told once the window is up.
    const platform::WriteStatus& load_status() const { return load_status_; }
    // Where a damaged settings file was set aside at start; empty when it was not.
    const QString& set_aside_as() const { return set_aside_as_; }
    // Tells the operator so.
    void report_set_aside(QWidget* owner);

    const store::Settings& values() const { return settings_; }
    QString get(store::Key<QString> key) const { return settings_.get(key); }
    bool get(store::Key<bool> key) const { return settings_.get(key); }
    void set(store::Key<QString> key, const QString& value) { settings_.set(key, value); }
    void set(store::Key<bool> key, std::same_as<bool> auto value) { settings_.set(key, value); }

    // Creates the output and signature folders; on failure reports it and returns false.
    bool ensure_folders();
    // Tells the operator that the settings could not be saved, and why.
    void report_not_saved(QWidget* owner, const platform::WriteStatus& status);

    // Keeps the form's options and customer, and saves: once per action, so a failure is told once.
    void save_form(const FormState& form);
    // Saves; a failure is told over `owner` (the main window when null).
    void save(QWidget* owner);
    // The values a settings window saved, the setup then complete.
    void apply_edited(const store::Settings& edited);
    // Asks, then puts every setting back to its default and saves; false when the operator said no.
    bool reset(QWidget* owner);

    // The date format in force and today's date in it.
    QString date_format() const;
    QString today_text() const;
    QString signature_dir() const { return settings_.get(store::keys::signature_dir); }

    // Shows in `window` what the settings decide there (output folder, date example), now and
    // after each change.
    void attach(gui::MainWindow* window);
    void show_in_window();
    QString output_path_text() const;
    QString date_example_text() const;

    void open_config_file() const;
    void open_config_folder() const;

signals:
    // The settings were saved from the settings window or put back to their defaults: whatever
    // follows them (the live letter, the window's width) looks again.
    void changed();

private:
    const AppServices& services_;
    FormState& form_;
    gui::Activity& activity_;  // the main window's tasks and status line
    QWidget* owner_;
    bool first_run_ = false;
    platform::WriteStatus load_status_;
    QString set_aside_as_;
    store::Settings settings_{QString(), QString()};
    QPointer<gui::MainWindow> window_;
};

}  // namespace tulvex
