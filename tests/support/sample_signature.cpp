/*
 * Paints fixed curves in dark ink onto a light page, so every call draws the same signature, then
 * saves it, creating parent folders first.
 */
#include "support/sample_signature.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace tulvex::testing {

bool write_sample_signature(const QString& path)
{
    QImage scan(900, 260, QImage::Format_RGB888);
    scan.fill(QColor(238, 238, 236));
    QPainter painter(&scan);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 30, 90), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath stroke(QPointF(60, 170));
    stroke.cubicTo(120, 40, 170, 230, 230, 120);
    stroke.cubicTo(280, 30, 320, 200, 380, 140);
    stroke.cubicTo(430, 90, 470, 190, 540, 130);
    stroke.cubicTo(600, 80, 660, 170, 720, 150);
    // Starts a separate stroke, the underline, without a line joining it to the name.
    stroke.moveTo(150, 200);
    stroke.cubicTo(350, 215, 600, 205, 840, 185);
    painter.drawPath(stroke);
    // Painting must be finished before the picture is saved.
    painter.end();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && scan.save(path, "JPEG", 92);
}

}  // namespace tulvex::testing
