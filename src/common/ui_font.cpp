/*
 * Builds the interface's font from a family name, point size and style.
 */
#include "common/ui_font.h"

namespace tulvex {

QFont arial(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace tulvex
