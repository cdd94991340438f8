#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "generate/pipeline.h"
#include "setup/app_services.h"
#include "setup/job_builder.h"

class QWidget;

namespace tulvex::platform {
class Background;
class TempSpace;
class TextRelay;
}  // namespace tulvex::platform

namespace tulvex::generate {
class PageCamera;
}

namespace tulvex::gui {
class MainWindow;
class PreviewWindow;
}  // namespace tulvex::gui

namespace tulvex {

class AppSettings;
class FormState;
class LetterChoice;
class SignatureCard;

// The making of a declaration as the main window starts it: the form checked and the folder asked
// for on the GUI thread, then the pipeline on a worker while the window stays live, then the
// result shown. A second start while one runs is refused.
class GenerationControl : public QObject {
public:
    GenerationControl(const AppServices& services, AppSettings& settings, FormState& form,
                      const LetterChoice& letters, SignatureCard& card, platform::Background& background,
                      const platform::TempSpace& temp, QWidget* owner);
    ~GenerationControl() override;

    void attach(gui::MainWindow* window);

    void start();
    // A declaration is being made, or waits for the signature it will carry to be read.
    bool generating() const;
    // Shows the first problem of the form (the kind, the customer's fields, then the kind's) in an
    // error box, the keyboard then in that field; true when the form may be used.
    bool validate();

    // How declarations are photographed: a browser kept ready when the setting allows.
    generate::PageCamera& camera() { return *camera_; }
    const generate::PageCamera& camera() const { return *camera_; }
    // Whether a browser is kept ready between declarations (the service and the setting allow it).
    bool browser_kept_ready() const;
    // The letter the live letter made ahead, for the generation of its page.
    generate::LetterShelf& shelf() { return shelf_; }
    // What the form asks for now, without a folder.
    JobRequest request() const;
    // Whether the last declaration saved was the live letter's, taken without a photograph.
    bool last_made_ahead() const { return last_made_ahead_; }

    // The folder to save in, or nullopt when the operator cancelled the folder chooser.
    std::optional<QString> output_directory();
    // `picture`: the declaration fitted for the window beforehand; empty: read from the file.
    gui::PreviewWindow* show_preview(const QString& image_path, const QString& output_dir,
                                     std::int64_t final_size, imaging::Image picture = {});
    // Hands the file to the system's print action on a worker, so a slow print program never
    // holds up the window; a failure or time-out is reported when it comes back. `preview` (may
    // be null) keeps its print button off meanwhile.
    void print(const QString& image_path, gui::PreviewWindow* preview = nullptr);

private:
    // Shows `problem` (when there is one) and puts the keyboard in its field.
    bool told(const std::optional<JobProblem>& problem, const JobRequest& request);
    // The GUI part of a generation: file name, folder, signature; nullopt, with the status line's
    // reason, when it stops there.
    std::optional<generate::Job> prepare(QString& stopped_because);
    void finish(generate::Outcome& outcome, const QString& output_dir);
    // What makes a letter the same letter in the same folder.
    QString letter_key(const generate::Job& job) const;
    // Once the window is up the browser is made ready in the background, and closed again after
    // it has not been used for a while.
    void keep_camera_ready();

    const AppServices& services_;
    AppSettings& settings_;
    FormState& form_;
    const LetterChoice& letters_;
    SignatureCard& card_;
    platform::Background& background_;
    const platform::TempSpace& temp_;
    QWidget* owner_;
    QPointer<gui::MainWindow> window_;
    std::unique_ptr<generate::PageCamera> camera_;
    generate::LetterShelf shelf_;
    // The last letter saved, for whom, and where.
    QString saved_key_;
    quint64 saved_identity_ = 0;
    QString saved_path_;
    bool last_made_ahead_ = false;
    // Brings a generation's progress texts from its worker to the status line.
    platform::TextRelay* progress_relay_ = nullptr;
};

}  // namespace tulvex
