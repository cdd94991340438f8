#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <optional>

#include "imaging/image.h"

namespace tulvex::gui {

// The part of a picture a photograph is cut from: a rectangle of the portal's proportions over the
// picture, moved by dragging it (or by a click where it should be), scaled by dragging its corner
// or by the mouse wheel, and by the keyboard: the arrows move it (with Shift, further), + and -
// scale it, Home makes it the largest centred one again. It never leaves the picture, and is never
// smaller than half the photograph's size, which is as far as a photograph may be enlarged.
class CropView final : public QWidget {
    Q_OBJECT
public:
    explicit CropView(QWidget* parent);

    // `shown`: the picture at a screen's size; `picture`: the size of the picture the crop is in;
    // `photo`: the photograph's size, whose proportions the crop keeps; `crop` in the picture's
    // pixels, none for the largest centred one.
    void set_picture(const QImage& shown, QSize picture, QSize photo, std::optional<imaging::Box> crop);
    void clear();

    // In the picture's pixels.
    imaging::Box crop() const;

    QSize sizeHint() const override { return {380, 430}; }

signals:
    // The operator moved or scaled the crop.
    void crop_changed(const tulvex::imaging::Box& crop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Corner };

    // Where the picture lies in the widget, and the scale from the picture's pixels to it.
    QRectF picture_area() const;
    double scale() const;
    QRectF on_screen(const QRectF& in_picture) const;
    QPointF in_picture(const QPointF& on_widget) const;
    // The crop's width within its bounds.
    double smallest_width() const;
    double largest_width() const;
    // Makes `wanted` (its proportions kept) the crop, kept within bounds and the picture; tells.
    void place(QRectF wanted);
    void scale_by(double factor);
    void make_shown();

    QImage shown_;
    QPixmap scaled_;  // shown_ at the size it is drawn
    QSize picture_;
    QSize photo_;
    QRectF crop_;  // in the picture's pixels
    Drag drag_ = Drag::None;
    QPointF grab_;    // where the drag began, in the picture's pixels
    QRectF at_grab_;  // the crop then
};

}  // namespace tulvex::gui
