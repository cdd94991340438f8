/*
 * Lays out the preview dialog from top to bottom in its constructor: headline, the picture or a
 * line of text standing in for it, the path, and a row of three buttons. A picture handed in is
 * used as it comes; otherwise the constructor reads and fits the file itself. Clicks on the
 * buttons leave the window as its signals, and set_printing() later switches the print button off
 * and on.
 */
#include "gui/preview_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "gui/wrapping_label.h"
#include "imaging/image.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

// The width the path wraps at.
constexpr int kPathWidth = 500;

// The minimum width is `chars` widths of the digit zero in `font` plus 12 px: for 16 characters
// and a zero 7 px wide, 16 * 7 + 12 = 124 px. A longer text can still widen the button.
QPushButton* action_button(QWidget* parent, const QString& text, int chars, const QFont& font,
                           const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    button->setProperty("role", QStringLiteral("preview_action"));
    button->setAutoDefault(false);
    button->setFont(font);
    button->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QChar(u'0')) * chars + 12);
    return button;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* owner, const QString& image_path, std::int64_t final_size,
                             std::int64_t limit, imaging::Image picture, const PreviewText& text)
    : QDialog(owner)
{
    QWidget* content = set_up_window(
        this, "preview_window", text.title.isEmpty() ? words::preview_title() : text.title, QSize(540, 640));

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);

    QLabel* headline = make_label(
        this, text.headline.isEmpty() ? words::preview_headline().arg(final_size / 1024) : text.headline,
        arial(12, true), "headline");
    // Compared in bytes, while the headline divides down to whole KB: with a limit of 51200, a
    // file of 51300 bytes counts as 50 KB and still does not fit. A file exactly at the limit
    // fits.
    headline->setProperty("fits", final_size <= limit);
    column->addWidget(headline, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    // Reading and fitting here hold up the calling thread. A file that cannot be opened leaves
    // `picture` empty, which leads to the text line below.
    if (picture.empty()) {
        QFile file(image_path);
        if (file.open(QIODevice::ReadOnly))
            picture = imaging::decode_fitted(file.readAll(), picture_box(), nullptr);
    }
    if (!picture.empty()) {
        QLabel* image = make_label(this, QString(), font(), "picture");
        image->setAccessibleName(text.what.isEmpty() ? words::declaration() : text.what);
        image->setPixmap(QPixmap::fromImage(imaging::to_qimage(picture)));
        column->addSpacing(8);
        column->addWidget(image, 0, Qt::AlignHCenter);
        column->addSpacing(8);
    } else {
        QLabel* name = make_label(this, text.note.isEmpty() ? QFileInfo(image_path).fileName() : text.note,
                                  arial(10), "picture_name");
        column->addSpacing(20);
        column->addWidget(name, 0, Qt::AlignHCenter);
        column->addSpacing(20);
    }

    auto* path = new WrappingLabel(QDir::toNativeSeparators(image_path), this);
    path->setObjectName(QStringLiteral("preview_path"));
    path->setFont(arial(8));
    path->setAlignment(Qt::AlignHCenter);
    path->setFixedWidth(kPathWidth);
    column->addWidget(path, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    QPushButton* open_file = action_button(this, words::preview_open_file(), 16, font(), "open_file_button");
    QPushButton* open_folder =
        action_button(this, words::preview_open_folder(), 16, font(), "open_folder_button");
    print_button_ = action_button(this, words::preview_print(), 14, arial(9, true), "print_button");
    row->addWidget(open_file);
    row->addWidget(open_folder);
    row->addWidget(print_button_);
    connect(open_file, &QPushButton::clicked, this, &PreviewWindow::open_file_requested);
    connect(open_folder, &QPushButton::clicked, this, &PreviewWindow::open_folder_requested);
    connect(print_button_, &QPushButton::clicked, this, &PreviewWindow::print_requested);
    column->addSpacing(8);
    column->addLayout(row);
    column->setAlignment(row, Qt::AlignHCenter);
    column->addStretch(1);
    open_file->setFocus(Qt::OtherFocusReason);
}

// Touches the print button alone, so the file and its folder can still be opened meanwhile.
void PreviewWindow::set_printing(bool printing)
{
    print_button_->setEnabled(!printing);
}

}  // namespace tulvex::gui
