/*
 * Draws wrapped text in a frame and reports to the layout the height that text needs. Nothing is
 * cached: size queries lay the text out again through measure(), and painting repeats the same
 * line loop, so the two must use the same font, wrapping and line breaks or the text would not fit
 * the height reserved for it. Changes of text, font, style or width call updateGeometry(), which
 * makes the parent layout ask again.
 */
#include "gui/wrapping_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tulvex::gui {

namespace {

QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The text as a layout breaks it: a text layout starts a new line only at a line separator.
QString with_line_breaks(QString text)
{
    return text.replace(QChar(u'\n'), QChar::LineSeparator);
}

}  // namespace

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QFrame(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

void WrappingLabel::setText(const QString& text)
{
    // The text starts out empty, so constructing with an empty string returns here and sets no
    // accessible name.
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void WrappingLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    // Alignment shifts lines sideways without changing where they break, so a repaint is enough.
    update();
}

std::pair<int, int> WrappingLabel::measure(int text_width) const
{
    QTextLayout layout(with_line_breaks(text_), font());
    layout.setTextOption(wrapping(alignment_));
    layout.beginLayout();
    qreal height = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins wider than the widget make the width zero or negative; one pixel is the least a
        // line is given.
        line.setLineWidth(std::max(1, text_width));
        line.setPosition(QPointF(0, height));
        height += line.height();
        ++lines;
    }
    layout.endLayout();
    // Rounded up so the last line is not clipped: three lines of 16.5 take 50, not 49.
    return {static_cast<int>(std::ceil(height)), lines};
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return measure(width - m.left() - m.right()).first + m.top() + m.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // A maximum width set on the label is its preferred one; otherwise 300, margins included.
    const int width = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 300;
    return {width, measure(width - m.left() - m.right()).first + m.top() + m.bottom()};
}

QSize WrappingLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // The height depends on the current width, so it goes stale on a resize until resizeEvent()
    // announces it.
    return {m.left() + m.right() + fontMetrics().averageCharWidth(), heightForWidth(width())};
}

int WrappingLabel::line_count() const
{
    return measure(contentsRect().width()).second;
}

void WrappingLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    QTextLayout layout(with_line_breaks(text_), font());
    layout.setTextOption(wrapping(alignment_));
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, area.topLeft());
}

void WrappingLabel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

void WrappingLabel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A new width may need another number of lines.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

}  // namespace tulvex::gui
