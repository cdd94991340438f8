/*
 * Builds and measures the parts that windows have in common: labels, combo boxes, grids, and a
 * fixed-size window whose content scrolls. set_up_window fixes the size through
 * fix_size_on_screen, which limits it with fit_within to what the screen has free, and then
 * returns the body from scrolling_body for the caller to fill. For combo boxes, keep_to_width
 * leaves a pixel width in the box's listed_width property and add_listed reads it, so it has to be
 * called before the entries are added.
 */
#include "gui/widget_kit.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tulvex::gui {

QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const char* name)
{
    auto* label = new QLabel(parent);
    // Never guessed: a label may show a file, scanner or letter kind's name, which is outside
    // text and would otherwise be read as markup (an <img> of /dev/zero is read without end).
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QString fit_to_lines(const QFont& font, const QString& text, int width, int lines)
{
    const QFontMetrics metrics(font);
    // Height is what limits the text: the rectangle below is so tall that only the width makes
    // lines wrap, and the result is compared with the room for the given lines.
    const int room = metrics.lineSpacing() * lines;
    const auto height = [&](const QString& part) {
        return metrics
            .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere, part)
            .height();
    };
    if (height(text) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    qsizetype fits = 0;
    qsizetype beyond = text.size();
    // A binary search in which fits is the longest length known to fit and beyond one that
    // doesn't. For 10 characters of which 6 fit, it tries 5, 7 and 6 and stops at 6 and 7. The
    // ellipsis is measured along, and is all that is returned when no character fits beside it.
    while (beyond - fits > 1) {
        const qsizetype middle = (fits + beyond) / 2;
        if (height(text.left(middle) + ellipsis) <= room)
            fits = middle;
        else
            beyond = middle;
    }
    return text.left(fits).trimmed() + ellipsis;
}

int char_width(const QFont& font, int chars)
{
    return QFontMetrics(font).horizontalAdvance(QChar(u'0')) * chars;
}

void keep_to_width(QComboBox* box, int chars)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    // The list that drops down may be wider than the box, within reason.
    box->setProperty("listed_width", char_width(box->font(), 2 * chars));
}

void add_listed(QComboBox* box, const QString& text, const QVariant& value)
{
    // A box without the property gives 0, and its entries are then not shortened.
    const int room = box->property("listed_width").toInt();
    box->addItem(room > 0 ? box->fontMetrics().elidedText(text, Qt::ElideRight, room) : text, value);
    // The tooltip holds the full text, as the visible one may be cut. For the same reason a choice
    // is better told by its value than by its text.
    box->setItemData(box->count() - 1, text, Qt::ToolTipRole);
}

QWidget* set_up_window(QDialog* window, const char* name, const QString& title, QSize size)
{
    window->setObjectName(QString::fromLatin1(name));
    // Qt deletes the window once it is closed, so a pointer to it must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    fix_size_on_screen(window, size);
    return scrolling_body(window);
}

QMargins frame_allowance()
{
    // Windows 10 and 11 at 100 %: a 31 px title bar and the thin borders around it.
    return {8, 32, 8, 8};
}

QSize fit_within(QSize wanted, const QRect& available)
{
    const QMargins frame = frame_allowance();
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    // With 1920 x 1040 available, the frame leaves 1904 x 1000, so a wanted 800 x 1200 becomes 800
    // x 1000. The lower limit of 1 keeps the size valid on a tiny area.
    return {std::max(1, std::min(wanted.width(), width)), std::max(1, std::min(wanted.height(), height))};
}

void fix_size_on_screen(QWidget* window, QSize wanted)
{
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    window->setFixedSize(screen != nullptr ? fit_within(wanted, screen->availableGeometry()) : wanted);
}

QSize room_on_screen(const QWidget* window)
{
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    // Larger than a screen in both directions, so fit_within returns the screen's own limit.
    constexpr int kAny = 1 << 20;
    return screen != nullptr ? fit_within({kAny, kAny}, screen->availableGeometry()) : QSize(kAny, kAny);
}

QSize with_room_to_scroll(const QWidget* window, QSize wanted)
{
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr || fit_within(wanted, screen->availableGeometry()).height() >= wanted.height())
        return wanted;
    // Where the height will be cut, a vertical scroll bar appears and takes width from the
    // content, so its width is added. The height is returned uncut; fix_size_on_screen limits it.
    return {wanted.width() + window->style()->pixelMetric(QStyle::PM_ScrollBarExtent), wanted.height()};
}

QGridLayout* spaced_grid(QWidget* owner, QMargins margins, int horizontal, int vertical)
{
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(margins);
    grid->setHorizontalSpacing(horizontal);
    // A negative value keeps the style's own vertical spacing.
    if (vertical >= 0)
        grid->setVerticalSpacing(vertical);
    return grid;
}

QWidget* scrolling_body(QWidget* window)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("window_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The controls inside take the keyboard; the area itself would be a Tab stop on nothing.
    area->setFocusPolicy(Qt::NoFocus);
    // The window's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(area);
    body->setObjectName(QStringLiteral("window_body"));
    body->setAutoFillBackground(false);
    area->setWidget(body);
    // This layout belongs to the window and holds only the scroll area, so controls go into a
    // layout on the returned body; a widget can't take a second layout.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return body;
}

}  // namespace tulvex::gui
