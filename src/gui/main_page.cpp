#include "gui/main_page.h"

#include <QApplication>
#include <QBoxLayout>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

#include "gui/letter_view.h"
#include "gui/main_window.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"

namespace tulvex::gui {

namespace {

// The live letter's place: level with the form's first section, and its margin to the window's
// edge; below the form, in line with its sections.
constexpr int kLetterTop = 92;
constexpr int kLetterRight = 16;
constexpr int kLetterBelowLeft = 20;
constexpr int kFormWidth = 960;

// The keys the value of an entry of the form may be drawn under ("name_entry": name); the
// father's or husband's name is the relative in the shipped letters.
QStringList value_keys_of(const QWidget* entry)
{
    const QString suffix = QStringLiteral("_entry");
    QString key = entry->objectName();
    if (!key.endsWith(suffix))
        return {};
    key.chop(suffix.size());
    if (key == QLatin1String("father_or_husband_name"))
        return {key, QStringLiteral("relative")};
    return {key};
}

}  // namespace

MainPage::MainPage(QWidget* root, const MainWindowModel& model) : QObject(root), root_(root)
{
    root_->setObjectName(QStringLiteral("tulvex_root"));
    root_->setAttribute(Qt::WA_StyledBackground);
    QWidget* content = scrolling_body(root_);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* window = new MainWindow(model, content);
    layout->addWidget(window, 0, Qt::AlignTop);
    main_window_ = window;
    // The letter as it will be, beside the form, level with its first section.
    auto* letter = new LetterView(content);
    letter->setContentsMargins(0, 0, 0, 0);
    auto* letter_column = new QVBoxLayout();
    letter_column->setContentsMargins(0, kLetterTop, kLetterRight, kLetterRight);
    letter_column->addWidget(letter, 0, Qt::AlignLeft);
    letter_column->addStretch(1);
    layout->addLayout(letter_column);
    letter_view_ = letter;
    content_ = layout;
    letter_column_ = letter_column;

    // Another kind's fields, and their styling once shown, change the height the content needs.
    connect(window, &MainWindow::content_changed, this,
            [this] { platform::run_guarded("fit_main_window", [this] { fit(); }); });
    // The part of the letter shown is the one of the field being typed in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        platform::run_guarded("follow_focused_field", [&] {
            if (!letter_view_ || (now != nullptr && letter_view_->isAncestorOf(now)))
                return;
            letter_view_->follow_field(main_window_ && now != nullptr && main_window_->isAncestorOf(now)
                                           ? value_keys_of(now)
                                           : QStringList());
        });
    });
}

MainWindow* MainPage::main_window() const
{
    return main_window_;
}

LetterView* MainPage::letter_view() const
{
    return letter_view_;
}

void MainPage::fit()
{
    if (!main_window_ || !content_ || !letter_column_)
        return;
    const QSize form(kFormWidth, main_window_->sizeHint().height());
    const bool letter_shown = letter_view_ && letter_view_->isVisibleTo(root_);
    QSize wanted = form;
    bool beside = true;
    if (letter_shown) {
        // As wide as the screen leaves beside the form, down to the narrowest that still reads;
        // on a narrower screen no field is squeezed: the letter goes below the form instead.
        const QSize room = room_on_screen(root_);
        const int frame = letter_view_->sizeHint().width() - letter_view_->picture_width();
        const int tall =
            std::max(form.height(), letter_view_->sizeHint().height() + kLetterTop + kLetterRight);
        const int scroll_bar =
            tall > room.height() ? root_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        const int beside_width = room.width() - scroll_bar - form.width() - kLetterRight - frame;
        beside = beside_width >= LetterView::kNarrowestPicture;
        letter_view_->set_picture_width(beside ? beside_width : LetterView::picture_box().width());
        const QSize letter = letter_view_->sizeHint();
        wanted = beside ? QSize(form.width() + letter.width() + kLetterRight,
                                std::max(form.height(), letter.height() + kLetterTop + kLetterRight))
                        : QSize(std::max(form.width(), letter.width() + kLetterBelowLeft + kLetterRight),
                                form.height() + letter.height() + kLetterRight);
    }
    content_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // An empty column keeps its margins: with the letter hidden the form has the whole width.
    if (beside)
        letter_column_->setContentsMargins(0, kLetterTop, letter_shown ? kLetterRight : 0, kLetterRight);
    else
        letter_column_->setContentsMargins(kLetterBelowLeft, 0, kLetterRight, kLetterRight);
    fix_size_on_screen(root_, with_room_to_scroll(root_, wanted));
}

}  // namespace tulvex::gui
