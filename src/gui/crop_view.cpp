/*
 * Shows a picture with a crop frame over it that keeps the photograph's proportions and is moved
 * or resized by mouse, wheel and keys. The crop is held in the picture's own pixels, so resizing
 * the widget leaves it alone; on_screen() and in_picture() convert between the two for drawing and
 * for the pointer. Moves and scalings go through place(), which applies the limits, while dragging
 * the corner applies its own because the top left must stay put. Both emit crop_changed only when
 * the crop differs, and set_picture() emits nothing.
 */
#include "gui/crop_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "words/words.h"

namespace tulvex::gui {

namespace {

// Free space around the picture on every side, in the widget's pixels.
constexpr double kMargin = 4.0;
// How near the corner a press takes hold of it, in the widget's pixels.
constexpr double kCornerReach = 10.0;
// A key's and a wheel notch's scale, and the arrows' step as a part of the crop's width.
constexpr double kKeyScale = 1.05;
constexpr double kWheelScale = 1.10;
constexpr double kStepPart = 0.05;
constexpr double kShiftSteps = 5.0;

}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    // Focus by Tab as well as by click, since the crop can be worked from the keyboard alone.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(words::crop_area());
    setAccessibleDescription(words::crop_hint());
    setMinimumSize(200, 200);
    // Moves must arrive with no button held too, for the cursor to change over the corner.
    setMouseTracking(true);
}

// `shown` is the image drawn, `picture` the size the crop is measured in, and `photo` gives the
// proportions and the smallest crop. Without a crop the largest one is centred: a 1000x800 picture
// and a 300x400 photo give 600x800 at left 200, top 0.
void CropView::set_picture(const QImage& shown, QSize picture, QSize photo, std::optional<imaging::Box> crop)
{
    shown_ = shown;
    picture_ = picture;
    photo_ = photo;
    // A drag under way holds positions in the previous picture, which mean nothing in the new one.
    drag_ = Drag::None;
    make_shown();
    if (picture_.isEmpty() || photo_.isEmpty()) {
        crop_ = {};
        update();
        return;
    }
    const QRectF given =
        crop ? QRectF(crop->left, crop->top, crop->right - crop->left, crop->bottom - crop->top) : QRectF();
    // Kept within its bounds, quietly: a crop given is the operator's already.
    const double largest = largest_width();
    // Only the given width and centre count; the height follows from the photo. With the same
    // sizes, a box from (0, 0) to (100, 100) is widened to 150x200 and pushed back to the top left
    // corner.
    const double width =
        std::clamp(crop ? given.width() : largest, std::min(smallest_width(), largest), largest);
    const double height = width * photo_.height() / photo_.width();
    const QPointF centre = crop ? given.center() : QPointF(picture_.width() / 2.0, picture_.height() / 2.0);
    crop_ = QRectF(std::clamp(centre.x() - width / 2, 0.0, picture_.width() - width),
                   std::clamp(centre.y() - height / 2, 0.0, picture_.height() - height), width, height);
    update();
}

void CropView::clear()
{
    set_picture({}, {}, {}, std::nullopt);
}

// Rounds each edge to a whole pixel and keeps it inside the picture; right and bottom are held at
// or beyond left and top, so the box is never inside out.
imaging::Box CropView::crop() const
{
    const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
    imaging::Box box;
    box.left = std::clamp(whole(crop_.left()), 0, picture_.width());
    box.top = std::clamp(whole(crop_.top()), 0, picture_.height());
    box.right = std::clamp(whole(crop_.right()), box.left, picture_.width());
    box.bottom = std::clamp(whole(crop_.bottom()), box.top, picture_.height());
    return box;
}

// The largest rectangle of the picture's proportions inside the margins, centred. A 1000x800
// picture in a 208x208 widget has 200x200 of room and is drawn 200x160 at (4, 24), a scale of 0.2.
QRectF CropView::picture_area() const
{
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (picture_.isEmpty() || room.isEmpty())
        return {};
    QSizeF size(picture_);
    size.scale(room.size(), Qt::KeepAspectRatio);
    return {room.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

double CropView::scale() const
{
    return picture_.isEmpty() ? 1.0 : picture_area().width() / picture_.width();
}

// At that scale a 600x800 crop at (200, 0) is drawn 120x160 at (44, 24).
QRectF CropView::on_screen(const QRectF& in_picture_rect) const
{
    const QRectF area = picture_area();
    const double s = scale();
    return {area.left() + in_picture_rect.left() * s, area.top() + in_picture_rect.top() * s,
            in_picture_rect.width() * s, in_picture_rect.height() * s};
}

// The inverse of on_screen(). A point outside the drawn picture gives coordinates outside it too,
// so callers limit the result.
QPointF CropView::in_picture(const QPointF& on_widget) const
{
    const QRectF area = picture_area();
    const double s = scale();
    return {(on_widget.x() - area.left()) / s, (on_widget.y() - area.top()) / s};
}

double CropView::smallest_width() const
{
    // photo_picture() refuses a part smaller than half the photograph either way.
    const double aspect = static_cast<double>(photo_.width()) / photo_.height();
    // Each half is rounded up and the stricter one wins. A 301x400 photo needs 151 across and 200
    // down; the latter is 150.5 in width, so the answer is 151.
    return std::max(std::ceil(photo_.width() / 2.0), std::ceil(photo_.height() / 2.0) * aspect);
}

// The picture's full width, or less where its height runs out first: 800 high at 300:400 allows
// 600.
double CropView::largest_width() const
{
    const double aspect = static_cast<double>(photo_.width()) / photo_.height();
    return std::min<double>(picture_.width(), picture_.height() * aspect);
}

// Takes the centre and width of `wanted`, works out the height anew and slides the crop back
// inside the picture. Needs no valid input size: too small or too large ends at the nearest limit.
void CropView::place(QRectF wanted)
{
    if (picture_.isEmpty() || photo_.isEmpty())
        return;
    const double largest = largest_width();
    // A small picture can have a largest width below the smallest: 100x100 with a 300x400 photo
    // gives 75 against 150. Lowering the minimum keeps the clamp's bounds in order, and the width
    // is then fixed at 75.
    const double width = std::clamp(wanted.width(), std::min(smallest_width(), largest), largest);
    const double height = width * photo_.height() / photo_.width();
    const QPointF centre = wanted.center();
    const QRectF placed(std::clamp(centre.x() - width / 2, 0.0, picture_.width() - width),
                        std::clamp(centre.y() - height / 2, 0.0, picture_.height() - height), width, height);
    // Pushing against an edge or a size limit changes nothing, so listeners are not told.
    if (placed == crop_)
        return;
    crop_ = placed;
    update();
    emit crop_changed(crop());
}

// A factor above 1 enlarges the crop, so it takes in more of the picture.
void CropView::scale_by(double factor)
{
    QRectF wanted = crop_;
    const QPointF centre = crop_.center();
    wanted.setSize(crop_.size() * factor);
    // setSize() keeps the top left, so the centre has to be put back for the crop to grow evenly.
    wanted.moveCenter(centre);
    place(wanted);
}

// Keeps a copy already scaled to the widget, so that repainting during a drag doesn't scale the
// image again. It must be remade when the image or the widget's size changes.
void CropView::make_shown()
{
    const QRectF area = picture_area();
    if (shown_.isNull() || area.isEmpty()) {
        scaled_ = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Physical pixels, for a sharp picture on scaled displays: an area of 200x160 at a ratio of
    // 1.5 makes a 300x240 pixmap, which the ratio set below draws at 200x160 again.
    const QSize pixels(static_cast<int>(std::lround(area.width() * ratio)),
                       static_cast<int>(std::lround(area.height() * ratio)));
    scaled_ = QPixmap::fromImage(shown_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(ratio);
}

void CropView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    make_shown();
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE2, 0xE8, 0xF0));
    if (scaled_.isNull() || crop_.isEmpty())
        return;
    const QRectF area = picture_area();
    painter.drawPixmap(area.topLeft(), scaled_);
    const QRectF cut = on_screen(crop_);
    // What is left out is shaded.
    QPainterPath outside;
    outside.addRect(area);
    QPainterPath inside;
    inside.addRect(cut);
    painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 120));
    painter.setPen(QPen(QColor(0xF5, 0x9E, 0x0B), 2));
    painter.drawRect(cut);
    // The handle marks the one corner that resizes; the area that takes hold of it is larger than
    // the mark.
    painter.fillRect(QRectF(cut.bottomRight() - QPointF(7, 7), QSizeF(8, 8)), QColor(0xF5, 0x9E, 0x0B));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x1D, 0x4E, 0xD8), 1, Qt::DashLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -1.5));
    }
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || crop_.isEmpty())
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    const QRectF cut = on_screen(crop_);
    // Tested before the inside of the crop, because the corner's reach overlaps it and a press
    // there would otherwise start a move.
    if (QLineF(at, cut.bottomRight()).length() <= kCornerReach) {
        drag_ = Drag::Corner;
    } else {
        if (!cut.contains(at)) {
            // A click elsewhere brings the crop there.
            QRectF moved = crop_;
            moved.moveCenter(in_picture(at));
            place(moved);
        }
        drag_ = Drag::Move;
    }
    // Recorded after the crop may have jumped to the pointer, so the drag starts from where it is
    // now.
    grab_ = in_picture(at);
    at_grab_ = crop_;
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (drag_ == Drag::None) {
        const bool corner =
            !crop_.isEmpty() && QLineF(at, on_screen(crop_).bottomRight()).length() <= kCornerReach;
        setCursor(corner ? Qt::SizeFDiagCursor : Qt::OpenHandCursor);
        return;
    }
    const QPointF now = in_picture(at);
    if (drag_ == Drag::Move) {
        // Works from the crop at the press plus the whole distance since, not step by step. A
        // pointer that overshoots the picture's edge must come back as far before the crop leaves
        // it.
        place(at_grab_.translated(now - grab_));
        return;
    }
    // The corner: the top left stays, the crop as large as the pointer asks within the picture.
    const double aspect = static_cast<double>(photo_.width()) / photo_.height();
    // The width that fits to the right of and below the fixed corner. From (400, 300) in a
    // 1000x800 picture at 300:400 it is the smaller of 600 and 375.
    const double room =
        std::min(picture_.width() - at_grab_.left(), (picture_.height() - at_grab_.top()) * aspect);
    // The direction asking for more wins: with the pointer 200 right and 400 down, the height asks
    // for a width of 300, giving 300x400.
    const double width = std::clamp(std::max(now.x() - at_grab_.left(), (now.y() - at_grab_.top()) * aspect),
                                    std::min(smallest_width(), room), room);
    const QRectF resized(at_grab_.topLeft(), QSizeF(width, width / aspect));
    if (resized != crop_) {
        crop_ = resized;
        update();
        emit crop_changed(crop());
    }
}

void CropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::None;
    QWidget::mouseReleaseEvent(event);
}

void CropView::wheelEvent(QWheelEvent* event)
{
    // Sideways scrolling and a view without a crop are left to the base class. Otherwise only the
    // direction counts, so each event is one step whatever its angle.
    if (crop_.isEmpty() || event->angleDelta().y() == 0)
        return QWidget::wheelEvent(event);
    // Turned away, the crop closes in on the face; towards the operator it takes in more.
    scale_by(event->angleDelta().y() > 0 ? 1.0 / kWheelScale : kWheelScale);
    event->accept();
}

void CropView::keyPressEvent(QKeyEvent* event)
{
    if (crop_.isEmpty())
        return QWidget::keyPressEvent(event);
    // In picture pixels, and by the width for vertical moves too: a crop 600 wide moves 30, or 150
    // with Shift. At least one pixel before Shift is applied.
    const double step = std::max(1.0, crop_.width() * kStepPart) *
                        ((event->modifiers() & Qt::ShiftModifier) ? kShiftSteps : 1.0);
    switch (event->key()) {
        case Qt::Key_Left: place(crop_.translated(-step, 0)); break;
        case Qt::Key_Right: place(crop_.translated(step, 0)); break;
        case Qt::Key_Up: place(crop_.translated(0, -step)); break;
        case Qt::Key_Down: place(crop_.translated(0, step)); break;
        case Qt::Key_Plus:
        // Equals shares its key with plus on many keyboards, so it works without Shift. Plus
        // enlarges the crop itself, not the view of the picture.
        case Qt::Key_Equal: scale_by(kKeyScale); break;
        case Qt::Key_Minus: scale_by(1.0 / kKeyScale); break;
        // Back to the largest crop in the middle, as when a picture is set without one.
        case Qt::Key_Home: {
            QRectF largest(0, 0, largest_width(), largest_width() * photo_.height() / photo_.width());
            largest.moveCenter(QPointF(picture_.width() / 2.0, picture_.height() / 2.0));
            place(largest);
            break;
        }
        // Other keys go on to the base class, so that the surrounding window can still act on
        // them.
        default: return QWidget::keyPressEvent(event);
    }
    event->accept();
}

}  // namespace tulvex::gui
