#include "gui/letter_view.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/ui_font.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "gui/wrapping_label.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

// The note under the picture never takes more than this: a longer one is cut short (the whole
// of it in its tool tip), so nothing below or beside it moves.
constexpr int kNoteLines = 3;

// A letter that is no longer the form's, as it is shown: paler, so it is not read as today's.
QImage faded(QImage picture)
{
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(255, 255, 255, 150));
    return picture;
}

}  // namespace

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
    picture_->setFixedSize(picture_box());
    picture_->setIconSize(picture_box());
    picture_->setEnabled(false);
    column->addWidget(picture_, 0, Qt::AlignHCenter | Qt::AlignTop);
    whole_ = new QPushButton(words::whole_page(), this);
    whole_->setObjectName(QStringLiteral("letter_whole_page"));
    whole_->setFont(arial(9));
    whole_->setCheckable(true);
    whole_->setToolTip(words::whole_page_hint());
    column->addWidget(whole_, 0, Qt::AlignLeft);
    note_ = new WrappingLabel(QString(), this);
    note_->setObjectName(QStringLiteral("letter_note"));
    note_->setFont(arial(9));
    note_->setFixedWidth(picture_box().width());
    note_->setFixedHeight(QFontMetrics(note_->font()).lineSpacing() * kNoteLines + 2);
    column->addWidget(note_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(picture_, &QPushButton::clicked, this, &LetterView::open_large);
    connect(whole_, &QPushButton::toggled, this, &LetterView::update_picture);
    show_nothing();
}

LetterView::~LetterView()
{
    // A window of its own: it goes with the view.
    delete large_.data();
}

void LetterView::set_picture_width(int width)
{
    const QSize box(std::clamp(width, kNarrowestPicture, picture_box().width()), picture_box().height());
    if (box == picture_->size())
        return;
    picture_->setFixedSize(box);
    picture_->setIconSize(box);
    note_->setFixedWidth(box.width());
    show_note(note_->toolTip(), note_->property("state").toString().toLatin1().constData());
    update_picture();
}

int LetterView::picture_width() const
{
    return picture_->width();
}

void LetterView::show_note(const QString& text, const char* state)
{
    note_->setText(fit_to_lines(note_->font(), text, note_->width(), kNoteLines));
    note_->setToolTip(text);
    set_style_state(note_, "state", QString::fromLatin1(state));
    picture_->setAccessibleDescription(text);
}

void LetterView::show_letter(const QImage& letter, const QByteArray& jpeg, std::vector<ValueSpot> values,
                             const QString& remark)
{
    letter_ = letter;
    jpeg_ = jpeg;
    values_ = std::move(values);
    remark_ = remark;
    older_ = false;
    picture_->setEnabled(true);
    update_picture();
    show_note(remark.isEmpty() ? words::letter_as_it_will_be()
                               : remark + QStringLiteral(" ") + words::letter_as_it_will_be(),
              remark.isEmpty() ? "ready" : "remark");
    if (large_)
        large_->show_letter(letter_, false);
}

void LetterView::show_problem(const QString& text)
{
    letter_ = {};
    jpeg_.clear();
    values_.clear();
    older_ = false;
    update_picture();
    picture_->setEnabled(false);
    show_note(text, "problem");
    if (large_)
        large_->close();
}

void LetterView::mark_older()
{
    if (!has_letter() || older_)
        return;
    older_ = true;
    update_picture();
    show_note(words::letter_older(), "older");
    if (large_)
        large_->show_letter(letter_, true);
}

void LetterView::show_nothing()
{
    letter_ = {};
    jpeg_.clear();
    values_.clear();
    older_ = false;
    update_picture();
    picture_->setEnabled(false);
    show_note(words::letter_appears_here(), "waiting");
    if (large_)
        large_->close();
}

void LetterView::follow_field(const QStringList& keys)
{
    if (keys == field_)
        return;
    field_ = keys;
    update_picture();
}

const ValueSpot* LetterView::spot_of(const QStringList& keys) const
{
    for (const QString& key : keys)
        for (const ValueSpot& spot : values_)
            if (spot.key == key && !spot.box.isEmpty())
                return &spot;
    return nullptr;
}

QString LetterView::shown_part() const
{
    if (letter_.isNull() || whole_->isChecked())
        return {};
    const ValueSpot* spot = spot_of(field_);
    return spot != nullptr ? spot->key : QString();
}

QImage LetterView::part_around(const ValueSpot& spot) const
{
    const QSize box = picture_->size();
    const double scale = kReadingScale;
    const int width = std::min(letter_.width(), static_cast<int>(box.width() / scale));
    const int height = std::min(letter_.height(), static_cast<int>(box.height() / scale));
    const QRectF value = spot.box;
    // The value's start in view, and as much of its line around it as the box holds; its line a
    // third of the way down, so the lines before it read as its paragraph.
    double left = value.width() + 24 <= width ? value.center().x() - width / 2.0 : value.left() - 24;
    double top = value.top() - height / 3.0;
    left = std::clamp(left, 0.0, static_cast<double>(letter_.width() - width));
    top = std::clamp(top, 0.0, static_cast<double>(letter_.height() - height));
    const QRect source(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), width,
                       height);
    QImage part = letter_.copy(source).convertToFormat(QImage::Format_RGB32);
    {
        // The value marked as a highlighter would: the ink stays as dark as it is.
        QPainter painter(&part);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(value.translated(-source.topLeft()).adjusted(-3, -2, 3, 2), QColor(255, 236, 140));
    }
    return part.scaled(
        QSize(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale))),
        Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void LetterView::update_picture()
{
    if (letter_.isNull()) {
        shown_ = {};
        picture_->setIcon(QIcon());
        return;
    }
    const ValueSpot* spot = whole_->isChecked() ? nullptr : spot_of(field_);
    shown_ = spot != nullptr
                 ? part_around(*spot)
                 : letter_.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture_->setIcon(QIcon(QPixmap::fromImage(older_ ? faded(shown_) : shown_)));
}

void LetterView::open_large()
{
    if (letter_.isNull())
        return;
    if (!large_) {
        large_ = new LetterWindow(letter_);
        large_->show_letter(letter_, older_);
        large_->show();
    }
    large_->raise();
    large_->activateWindow();
}

LetterWindow::LetterWindow(const QImage& letter) : QDialog(nullptr)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room =
        screen != nullptr ? screen->availableGeometry().size() - QSize(40, 80) : QSize(800, 1000);
    const QSize fitted = letter.size().scaled(room, Qt::KeepAspectRatio).boundedTo(letter.size());
    QWidget* content =
        set_up_window(this, "letter_window", words::letter_large_title(), fitted + QSize(24, 24));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    image_ = make_label(content, QString(), font(), "letter_large");
    image_->setAccessibleName(words::declaration());
    layout->addWidget(image_, 0, Qt::AlignCenter);
}

void LetterWindow::show_letter(const QImage& letter, bool older)
{
    const QSize room = size() - QSize(24, 24);
    const QImage fitted = letter.width() > room.width() || letter.height() > room.height()
                              ? letter.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : letter;
    image_->setPixmap(QPixmap::fromImage(older ? faded(fitted) : fitted));
    setWindowTitle(older ? words::letter_large_title() + QStringLiteral(" — ") + words::older_mark()
                         : words::letter_large_title());
    image_->setAccessibleDescription(older ? words::letter_older() : words::letter_as_it_will_be());
}

}  // namespace tulvex::gui
