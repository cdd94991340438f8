#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tulvex::render {

struct PreviewActions {
    std::function<void()> open_file;
    std::function<void()> open_folder;
    std::function<void()> print;
};

// The 540 x 640 preview of a saved declaration, owned by `owner` and shown at once: headline with
// the size in whole KB (green within `limit`, red above), the picture fitted into 460 x 460 (the
// file name when it cannot be read), the path, and the open, folder and print buttons. `picture`
// receives the shown picture (null when none).
QWidget* show_output_preview_window(QWidget* owner, const QString& image_path, std::int64_t final_size,
                                    std::int64_t limit, const PreviewActions& actions, QPixmap* picture);

}  // namespace tulvex::render
