/*
 * Stacks a picture over its file's name, both centred, inside the scrolling body that
 * set_up_window returns for the dialog.
 */
#include "gui/signature_window.h"
#include "gui/widget_kit.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "words/words.h"

namespace tulvex::gui {

SignatureWindow::SignatureWindow(QWidget* owner, const QPixmap& picture, const QString& path) : QDialog(owner)
{
    QWidget* content =
        set_up_window(this, "signature_window", words::signature_window_title(), QSize(420, 220));

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(0);
    // Both labels start as children of the window; adding them to the layout moves them under
    // `content`, so they scroll with it.
    QLabel* image = make_label(this, QString(), font(), "signature_image");
    image->setAccessibleName(words::signature());
    // Shown at the size it comes in: fitting it is the caller's part.
    image->setPixmap(picture);
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    QLabel* name = make_label(this, QFileInfo(path).fileName(), arial(10), "signature_name");
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

}  // namespace tulvex::gui
