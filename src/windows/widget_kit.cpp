/*
 * Creates labels, turns character counts into pixels and gives dialogs their common set-up.
 */
#include "windows/widget_kit.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>

namespace tulvex::windows {

QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

int char_width(const QFont& font, int chars)
{
    // The digit 0 stands for an average character: at 7 pixels each, 10 give 70.
    return QFontMetrics(font).horizontalAdvance(QChar(u'0')) * chars;
}

void set_up_window(QDialog* window, const char* name, const QString& title, QSize size)
{
    window->setObjectName(QString::fromLatin1(name));
    // Closing deletes the window, so pointers to it must not be used afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setFixedSize(size);
}

}  // namespace tulvex::windows
