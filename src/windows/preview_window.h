#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

#include "imaging/image.h"

class QPushButton;

namespace tulvex::windows {

// The preview of a saved declaration: headline with the size in whole KB (green within `limit`,
// red above), the picture fitted into 460 x 460 (the file name when it cannot be read), the whole
// path wrapped at 500 px, and open, folder and print buttons. Not modal; several may be open.
class PreviewWindow final : public QDialog {
    Q_OBJECT
public:
    // `picture`: the declaration already fitted by fit_picture (off the GUI thread); when empty
    // the file is read and fitted here.
    PreviewWindow(QWidget* owner, const QString& image_path, std::int64_t final_size, std::int64_t limit,
                  imaging::Image picture = {});

    // The declaration as the window shows it: within 460 x 460, its proportions kept.
    static imaging::Image fit_picture(const imaging::Image& declaration);

    // The print button, held off while a print it started is still being handed over.
    void set_printing(bool printing);

signals:
    void open_file_requested();
    void open_folder_requested();
    void print_requested();

private:
    QPushButton* print_button_ = nullptr;
};

}  // namespace tulvex::windows
