/*
 * Shows the current letter as a clickable picture with a note below, and a larger copy in a window
 * of its own. The `show_` methods switch between four states; the stored JPEG, the icon and
 * whether the button is enabled change together, so an empty state cannot be clicked. The view
 * only passes the click on as a signal; `LetterWindow` is given its image by whoever creates it.
 */
#include "gui/letter_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "gui/wrapping_label.h"
#include "words/words.h"

namespace tulvex::gui {

LetterView::LetterView(QWidget* parent)
    : QGroupBox(QStringLiteral(" ") + words::live_letter() + QStringLiteral(" "), parent)
{
    setObjectName(QStringLiteral("letter_view"));
    setProperty("role", QStringLiteral("section"));
    setFont(arial(11, true));
    auto* column = new QVBoxLayout(this);
    // Below the title, which the style sheet draws in the frame's top margin.
    column->setContentsMargins(10, 26, 10, 10);
    column->setSpacing(6);
    // A flat button: the picture is a control, reached by Tab and opened with Space or a click.
    picture_ = new QPushButton(this);
    picture_->setObjectName(QStringLiteral("letter_picture"));
    picture_->setAccessibleName(words::live_letter());
    picture_->setToolTip(words::open_letter_large());
    picture_->setFlat(true);
    picture_->setCursor(Qt::PointingHandCursor);
    // A fixed size, so the layout does not jump when the picture comes or goes.
    picture_->setFixedSize(picture_box());
    picture_->setIconSize(picture_box());
    picture_->setEnabled(false);
    column->addWidget(picture_, 0, Qt::AlignHCenter | Qt::AlignTop);
    note_ = new WrappingLabel(QString(), this);
    note_->setObjectName(QStringLiteral("letter_note"));
    note_->setFont(arial(9));
    note_->setFixedWidth(picture_box().width());
    column->addWidget(note_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(picture_, &QPushButton::clicked, this, &LetterView::enlarge_requested);
    // Must come last, since it writes to both the picture and the note.
    show_nothing();
}

void LetterView::show_letter(const QImage& picture, const QByteArray& jpeg)
{
    jpeg_ = jpeg;
    picture_->setIcon(QIcon(QPixmap::fromImage(picture)));
    picture_->setEnabled(true);
    note_->setText(words::letter_as_it_will_be());
    set_style_state(note_, "state", QStringLiteral("ready"));
}

void LetterView::show_problem(const QString& text)
{
    jpeg_.clear();
    picture_->setIcon(QIcon());
    picture_->setEnabled(false);
    note_->setText(text);
    set_style_state(note_, "state", QStringLiteral("problem"));
}

// Leaves the JPEG, the icon and the button alone: an earlier letter can still be opened meanwhile,
// and with none before, the button stays disabled.
void LetterView::show_making()
{
    note_->setText(words::letter_being_made());
    set_style_state(note_, "state", QStringLiteral("making"));
}

void LetterView::show_nothing()
{
    jpeg_.clear();
    picture_->setIcon(QIcon());
    picture_->setEnabled(false);
    note_->setText(words::letter_appears_here());
    set_style_state(note_, "state", QStringLiteral("waiting"));
}

LetterWindow::LetterWindow(QWidget* owner, const QImage& letter) : QDialog(owner)
{
    QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize room =
        screen != nullptr ? screen->availableGeometry().size() - QSize(40, 80) : QSize(800, 1000);
    // Only ever shrinks. With a room of 1880 by 960, a letter of 1200 by 1600 becomes 720 by 960,
    // while one that already fits keeps its size.
    const QImage fitted = letter.width() > room.width() || letter.height() > room.height()
                              ? letter.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : letter;
    // The extra 24 pixels are the layout's 12 pixel margins on both sides; change them together.
    QWidget* content =
        set_up_window(this, "letter_window", words::live_letter(), fitted.size() + QSize(24, 24));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    QLabel* image = make_label(content, QString(), font(), "letter_large");
    image->setAccessibleName(words::declaration());
    image->setPixmap(QPixmap::fromImage(fitted));
    layout->addWidget(image, 0, Qt::AlignCenter);
}

}  // namespace tulvex::gui
