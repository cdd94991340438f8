#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

#include "imaging/image.h"

class QPushButton;

namespace tulvex::gui {

// What a preview of another file than a declaration (an upload) says instead of a declaration's
// words; an empty text keeps the declaration's.
struct PreviewText {
    QString title;
    QString headline;  // whole, the size in it
    QString what;      // what the picture is, for a screen reader
    QString note;      // in the picture's place where there is none to show (a PDF)
};

// The preview of a saved declaration: headline with the size in whole KB (green within `limit`,
// red above), the picture fitted into 460 x 460 (the file name when it cannot be read), the whole
// path wrapped at 500 px, and open, folder and print buttons. Not modal; several may be open. An
// upload's file is shown alike, in its own words.
class PreviewWindow final : public QDialog {
    Q_OBJECT
public:
    // `picture`: the declaration already fitted within picture_box() (off the GUI thread); when
    // empty the file is read and fitted here.
    PreviewWindow(QWidget* owner, const QString& image_path, std::int64_t final_size, std::int64_t limit,
                  imaging::Image picture = {}, const PreviewText& text = {});

    // The box the declaration is fitted within, its proportions kept.
    static QSize picture_box() { return {460, 460}; }

    // The print button, held off while a print it started is still being handed over.
    void set_printing(bool printing);

signals:
    void open_file_requested();
    void open_folder_requested();
    void print_requested();

private:
    QPushButton* print_button_ = nullptr;
};

}  // namespace tulvex::gui
