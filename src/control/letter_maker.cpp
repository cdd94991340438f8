/*
 * Creates the page camera once from the settings and lends it, with the letter shelf, to each
 * pipeline context. If the camera is to be kept ready, a background task warms it up and a
 * repeating timer starts further tasks that close it after disuse.
 */
#include "control/letter_maker.h"

#include <QTimer>

#include <algorithm>

#include "control/app_settings.h"
#include "gui/preview_window.h"
#include "platform/background.h"
#include "platform/freed_memory.h"
#include "platform/temp_space.h"
#include "setup/generation_setup.h"

namespace tulvex {

LetterMaker::LetterMaker(const AppServices& services, const AppSettings& settings,
                         platform::Background& background, const platform::TempSpace& temp)
    : services_(services),
      background_(background),
      temp_(temp),
      camera_(
          std::make_unique<generate::PageCamera>(camera_settings(services, settings.values(), temp.path())))
{
    if (camera_->keep_ready())
        keep_camera_ready();
}

LetterMaker::~LetterMaker() = default;

void LetterMaker::keep_camera_ready()
{
    // The zero delay queues the warm-up for the event loop, so the constructor returns first.
    QTimer::singleShot(0, this, [this] {
        generate::PageCamera* camera = camera_.get();
        background_.start([camera](const platform::StopToken& stop) { camera->warm_up(stop); });
    });
    auto* idle = new QTimer(this);
    // Checks at a quarter of the idle limit, held between one second and one minute: 120000 ms
    // gives 30000, 2000 ms gives 1000 rather than 500. The lower bound also keeps a zero limit
    // from firing constantly.
    idle->setInterval(static_cast<int>(std::clamp<qint64>(services_.browser_idle_ms / 4, 1000, 60000)));
    connect(idle, &QTimer::timeout, this, [this] {
        generate::PageCamera* camera = camera_.get();
        const qint64 idle_ms = services_.browser_idle_ms;
        background_.start([camera, idle_ms](const platform::StopToken&) {
            // No letter is expected now: the memory kept for the next one goes back too.
            if (camera->close_if_idle(idle_ms))
                platform::return_freed_memory();
        });
    });
    idle->start();
}

generate::Context LetterMaker::context()
{
    // The context borrows the camera and shelf by pointer, so this object must outlive its use.
    generate::Context context = pipeline_context(services_, temp_.path(), camera_.get());
    context.shelf = &shelf_;
    context.preview_fit = gui::PreviewWindow::picture_box();
    return context;
}

}  // namespace tulvex
