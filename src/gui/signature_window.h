#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

namespace tulvex::gui {

// A signature (or a test scan) shown larger: the picture fitted into 360 x 120 with the file
// name below, in a 420 x 220 window. Not modal, no buttons; Esc or the window's close button
// closes it.
class SignatureWindow final : public QDialog {
    Q_OBJECT
public:
    SignatureWindow(QWidget* owner, const QPixmap& picture, const QString& path);
};

}  // namespace tulvex::gui
