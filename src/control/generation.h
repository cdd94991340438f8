#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "control/form_snapshot.h"
#include "generate/pipeline.h"
#include "gui/activity.h"
#include "setup/app_services.h"
#include "setup/job_builder.h"

class QWidget;

namespace tulvex::platform {
class Background;
class TempSpace;
class TextRelay;
}  // namespace tulvex::platform

namespace tulvex::gui {
class MainWindow;
class PreviewWindow;
}  // namespace tulvex::gui

namespace tulvex {

class AppSettings;
class FormState;
class LetterChoice;
class LetterMaker;
class SignatureCard;

// The making of a declaration as the main window starts it: once the card's signature is read, the
// form's snapshot checked and the click's questions asked on the GUI thread (the folder, the
// signature, a letter just saved), then the pipeline on a worker while the window stays live, then
// the result shown. A second start while one runs is refused.
class GenerationControl : public QObject {
public:
    GenerationControl(const AppServices& services, AppSettings& settings, FormState& form,
                      gui::Activity& activity, const LetterChoice& letters, SignatureCard& card,
                      LetterMaker& maker, platform::Background& background, const platform::TempSpace& temp,
                      QWidget* owner);
    ~GenerationControl() override;

    void attach(gui::MainWindow* window);

    void start();
    // A declaration is being made, or waits for the signature it will carry to be read.
    bool generating() const;
    // Shows the first problem of the form (the kind, the customer's fields, then the kind's) in an
    // error box, the keyboard then in that field; true when the form may be used.
    bool validate();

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
    // A letter saved from this window: a click for the same letter to the same folder asks first.
    struct Saved {
        generate::LetterIdentity identity;
        QString folder;
        QString path;
    };

    FormSnapshot snapshot() const;
    // Shows `problem` (when there is one) and puts the keyboard in its field.
    bool told(const std::optional<JobProblem>& problem, const LetterSnapshot& snapshot);
    // The click once the card's signature is read: the form's snapshot checked, the questions, the
    // pipeline.
    void generate();
    // The click's questions on top of a checked snapshot (the folder, the signature, a letter just
    // saved); the job, or nullopt with the status line's reason.
    std::optional<generate::Job> prepare(const FormSnapshot& taken, QString& stopped_because);
    bool signature_agreed(const FormSnapshot& taken, QString& stopped_because);
    // The letter's page composed now, so a repeat of a letter just saved is known before it is made.
    bool repeat_agreed(generate::Job& job, QString& stopped_because);
    void finish(generate::Outcome& outcome, const QString& output_dir);

    const AppServices& services_;
    AppSettings& settings_;
    FormState& form_;
    gui::Activity& activity_;  // the main window's tasks and status line
    const LetterChoice& letters_;
    SignatureCard& card_;
    LetterMaker& maker_;
    platform::Background& background_;
    const platform::TempSpace& temp_;
    QWidget* owner_;
    QPointer<gui::MainWindow> window_;
    // The letters saved last, newest first.
    std::deque<Saved> saved_;
    bool last_made_ahead_ = false;
    // Brings a generation's progress texts from its worker to the status line.
    platform::TextRelay* progress_relay_ = nullptr;
};

}  // namespace tulvex
