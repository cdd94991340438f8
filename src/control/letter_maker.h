#pragma once

#include <QObject>

#include <memory>

#include "generate/letter_shelf.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "setup/app_services.h"

namespace tulvex::platform {
class Background;
class TempSpace;
}  // namespace tulvex::platform

namespace tulvex {

class AppSettings;

// What the live letter and the click make their letters with: the camera (a browser kept ready when
// the setting allows, closed after it has not been used for a while) and the shelf the live letter
// puts its letter on for the click. Each asks it for the pipeline's context on the GUI thread.
class LetterMaker : public QObject {
public:
    LetterMaker(const AppServices& services, const AppSettings& settings, platform::Background& background,
                const platform::TempSpace& temp);
    ~LetterMaker() override;  // closes the kept-ready browser

    generate::PageCamera& camera() { return *camera_; }
    const generate::PageCamera& camera() const { return *camera_; }
    generate::LetterShelf& shelf() { return shelf_; }
    // Whether a browser is kept ready between letters (the service and the setting allow it).
    bool keeps_browser_ready() const { return camera_->keep_ready(); }

    // The pipeline's context for one letter, its preview fitted for the preview window; the worker
    // sets its stop token.
    generate::Context context();

private:
    // Once the window is up the browser is made ready in the background, and closed again after
    // it has not been used for a while.
    void keep_camera_ready();

    const AppServices& services_;
    platform::Background& background_;
    const platform::TempSpace& temp_;
    std::unique_ptr<generate::PageCamera> camera_;
    generate::LetterShelf shelf_;
};

}  // namespace tulvex
