#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

#include "platform/stop_token.h"
#include "setup/app_services.h"

class QWidget;

namespace tulvex::platform {
class Background;
class TempSpace;
}  // namespace tulvex::platform

namespace tulvex::gui {
class DocumentsWindow;
struct SavedLook;
}  // namespace tulvex::gui

namespace tulvex {

class AppSettings;
class FormState;
class GenerationControl;

// The documents window's program: pictures read from files or scanned through the scanner settings,
// each page shown as it will be saved, and the files made for the customer in the form
// (uploads::shrink), each shown in a preview. Everything slow runs on the application's
// Background; a result goes to the window it was asked for, and is dropped when that window has
// closed, except a save's, whose files are shown and told wherever the window is.
class DocumentsControl : public QObject {
public:
    DocumentsControl(const AppServices& services, AppSettings& settings, FormState& form,
                     GenerationControl& generation, platform::Background& background,
                     const platform::TempSpace& temp, QWidget* owner);

    // Opens the window, or brings the open one to the front.
    gui::DocumentsWindow* open();

private:
    void add_files(gui::DocumentsWindow* window);
    void read(gui::DocumentsWindow* window, const QString& file);
    void scan(gui::DocumentsWindow* window);
    void look(gui::DocumentsWindow* window, const gui::SavedLook& wanted);
    void save(gui::DocumentsWindow* window);
    // The customer's name as the letter writes it, which the files are named for.
    QString customer_name() const;

    const AppServices& services_;
    AppSettings& settings_;
    FormState& form_;
    GenerationControl& generation_;
    platform::Background& background_;
    const platform::TempSpace& temp_;
    QWidget* owner_;
    QPointer<gui::DocumentsWindow> window_;
    // The running scan's own stop, set by cancel or by its window closing.
    std::shared_ptr<std::atomic<bool>> scan_cancel_;
    // The running save's, set by its stop button.
    platform::StopToken save_stop_;
    int scans_ = 0;  // names the scanned pages
};

}  // namespace tulvex
