/*
 * Builds the application's main form and turns what the operator does there into signals, leaving
 * the work itself to whoever listens. The constructor lays out a header and four sections, filling
 * the widget pointers that the later methods use without checking. Keys typed in the entries and
 * buttons pass through eventFilter, which moves focus or presses a button. In the other direction,
 * follow ties the buttons and the status line to an Activity, while the show and set methods
 * update the signature card, the path and the declaration section. The fields_ array, indexed by
 * form::Field, is shared by building, key handling and focusing.
 */
#include "gui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "form/relation.h"
#include "form/text.h"
#include "gui/activity.h"
#include "gui/letter_section.h"
#include "gui/look.h"
#include "gui/main_window_parts.h"
#include "gui/widget_kit.h"
#include "gui/wrapping_label.h"
#include "platform/variables.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex::gui {

using namespace parts;

namespace {

// Sizes of the signature column: the card, and the width its texts wrap at.
constexpr int kCardWidth = 310;
constexpr int kCardHeight = 85;

// Filled once at program start. Its line breaks, if it has any, are kept on the card but folded to
// spaces by simplified() for a screen reader.
const QString kPlaceholder = words::signature_placeholder();

// Accepts both the main and the keypad Enter. The keypad one arrives with KeypadModifier set, so
// that flag is masked out before the test; Shift, Ctrl or Alt with Enter is refused and stays an
// ordinary key press.
bool is_enter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

// The grid has the header across both columns in row 0, the applicant and signature sections in
// row 1, the declaration and generate sections in row 2. The steps after the sections need every
// entry and button to exist already, so new widgets belong before them.
MainWindow::MainWindow(const MainWindowModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("main_window"));
    auto* outer = spaced_grid(this, {20, 16, 20, 16}, 12, 6);
    // Column 0 takes the spare width; column 1 stays at what its fixed-width card and labels ask
    // for.
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(1, 0);

    outer->addWidget(build_header(), 0, 0, 1, 2);
    build_applicant_section(
        create_section(this, outer, words::applicant_section(), 1, 0, "applicant_section"), model);
    letter_section_ = new LetterSection(
        create_section(this, outer, words::declaration_section(), 2, 0, "declaration_section"), model, this);
    kind_box_ = letter_section_->kind_box();
    // The date entry belongs to the letter section but is listed here too, so that Enter, the tab
    // order and focus_field reach it like the other fields.
    fields_[at(form::Field::Date)] = letter_section_->date_entry();
    connect(letter_section_, &LetterSection::kind_chosen, this, &MainWindow::kind_chosen);
    build_signature_section(create_section(this, outer, words::signature(), 1, 1, "signature_section"),
                            model);
    build_generate_section(create_section(this, outer, words::generate_section(), 2, 1, "generate_section"),
                           model);
    // The content keeps to the top of the fixed-size window.
    outer->setRowStretch(3, 1);

    // The relation is a choice box and not a line edit, so no entry is stored in its slot; it gets
    // the filter separately below.
    for (QLineEdit* field : fields_)
        if (field != nullptr)
            field->installEventFilter(this);
    relation_box_->installEventFilter(this);
    // findChildren searches all levels but sees just the buttons that exist now. A button added
    // later needs the filter installed on it, or Enter will not press it through this window.
    for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(this);
    set_tab_order();
}

QWidget* MainWindow::build_header()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("main_header"));
    auto* grid = spaced_grid(header, {18, 12, 18, 12}, 0, 0);
    grid->setColumnStretch(0, 1);

    grid->addWidget(make_label(header, QStringLiteral("Tulvex"), arial(18, true), "header_title"), 0, 0,
                    Qt::AlignLeft);
    auto* subtitle = make_label(header, QStringLiteral("Tulvex (UP eDistrict Compliant JPEG < 95 KB)"),
                                arial(9, true), "header_subtitle");
    subtitle->setContentsMargins(0, 2, 0, 0);
    grid->addWidget(subtitle, 1, 0, Qt::AlignLeft);

    // One row per header button: its text, its width in characters, its object name, the member
    // that keeps the pointer, and the signal a click sends on. A new button needs a row here and a
    // place in set_tab_order.
    const struct {
        QString text;
        int width;
        const char* name;
        QPushButton** handle;
        void (MainWindow::*signal)();
    } buttons[] = {
        {words::documents(), 14, "documents_button", &documents_button_, &MainWindow::documents_requested},
        {words::settings_button(), 14, "settings_button", &settings_button_, &MainWindow::settings_requested},
        {words::history(), 14, "history_button", &history_button_, &MainWindow::history_requested},
        {words::about_button(), 12, "about_button", &about_button_, &MainWindow::about_requested},
    };
    // Each button takes two grid columns, a gap and then itself: the first uses columns 1 and 2,
    // the second 3 and 4, the fourth 7 and 8. Column 0 is left to the titles.
    int column = 1;
    for (const auto& b : buttons) {
        QPushButton* button = flat_button(header, b.text, arial(9, true), b.name);
        button->setMinimumWidth(char_width(button->font(), b.width) + 12);
        grid->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, column * 2 - 1, 2,
                      1);
        // Spans both title rows, so the button is centred against the title and the subtitle
        // together.
        grid->addWidget(button, 0, column * 2, 2, 1);
        connect(button, &QPushButton::clicked, this, b.signal);
        *b.handle = button;
        ++column;
    }
    return header;
}

// Rows 1 to 6 hold the entries and the check box, and row 7 takes the spare height so that they
// stay together at the top. Each entry is stored in fields_ under its own Field value, since other
// methods find it by that index.
void MainWindow::build_applicant_section(QWidget* section, const MainWindowModel& m)
{
    QGridLayout* grid = section_grid(section);
    grid->setColumnStretch(3, 1);

    using form::Field;
    fields_[at(Field::Name)] = add_entry(section, grid, m, Field::Name, words::caption_name(), 1, 3);

    // How the declarant is related to the person named beside: the letter's grammar follows it.
    relation_box_ = add_choice_box(section, grid, words::caption_relation(), 2, "relation_entry", 11);
    // Relies on the box standing in row 2, column 1: itemAtPosition gives null for an empty cell,
    // so this line must change along with the row passed above.
    grid->itemAtPosition(2, 1)->setAlignment(Qt::AlignLeft);
    // The placeholder carries an empty string as its data, while each real choice carries its own
    // word. That keeps "nothing chosen" distinct from a relation, whatever the placeholder says.
    relation_box_->addItem(words::choose_placeholder(), QString());
    for (const QString& word : form::relation_words()) relation_box_->addItem(word, word);
    bind_choice(relation_box_, m.customer[at(Field::Relation)]);
    fields_[at(Field::FatherOrHusbandName)] =
        add_entry_beside(section, grid, m, Field::FatherOrHusbandName, words::caption_relative(), 2);

    const QString age_text = words::age_label();
    QLabel* age_label = add_label(section, grid, age_text, 3, 0);
    QLineEdit* age = fields_[at(Field::Age)] = make_entry(section, m, Field::Age, age_text);
    // The label is made before the entry, so the two are tied by hand; a shortcut key in the label
    // then leads to the entry.
    age_label->setBuddy(age);
    age->setFixedWidth(char_width(age->font(), 12) + 8);
    grid->addWidget(age, 3, 1, Qt::AlignLeft);
    fields_[at(Field::Occupation)] =
        add_entry_beside(section, grid, m, Field::Occupation, words::caption_occupation(), 3);

    fields_[at(Field::Residence)] =
        add_entry(section, grid, m, Field::Residence, words::caption_residence(), 4, 3);
    fields_[at(Field::Place)] = add_entry(section, grid, m, Field::Place, words::caption_place(), 5, 3);

    auto_copy_check_ = make_check(section, words::copy_residence(), m.auto_copy_residence, arial(9),
                                  "auto_copy_residence_check");
    grid->addWidget(auto_copy_check_, 6, 1, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
}

// The path Enter takes, in the order of the Field values, with the letter's extra entries last. It
// differs from the tab order, which also visits the check boxes, the kind box and the buttons.
// Every Field except Relation must have an entry in fields_, because eventFilter uses the next
// widget without a null check.
QList<QWidget*> MainWindow::entry_order() const
{
    QList<QWidget*> order;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        order << (i == at(form::Field::Relation) ? static_cast<QWidget*>(relation_box_) : fields_[i]);
    for (const auto& extra : letter_section_->extra_entries()) order << extra.second;
    return order;
}

void MainWindow::build_signature_section(QWidget* section, const MainWindowModel& m)
{
    QVBoxLayout* column = section_column(section);

    sign_card_ = new QFrame(section);
    sign_card_->setObjectName(QStringLiteral("sign_card"));
    // With the layout's margin of 1 on each side, 310 by 85 leaves 308 by 83 for the label inside.
    sign_card_->setFixedSize(kCardWidth, kCardHeight);
    auto* card_layout = new QVBoxLayout(sign_card_);
    card_layout->setContentsMargins(1, 1, 1, 1);
    thumb_label_ = make_label(sign_card_, kPlaceholder, arial(9), "main_sign_thumb_label");
    thumb_label_->setAccessibleName(words::signature_card_prefix() + kPlaceholder.simplified());
    thumb_label_->setAlignment(Qt::AlignCenter);
    // The picture or text inside must never resize the card.
    thumb_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    card_layout->addWidget(thumb_label_);
    column->addWidget(sign_card_);
    column->addSpacing(8);

    sign_name_label_ = make_label(section, QString(), arial(8), "main_sign_name_label");
    // The fixed width gives show_signature a known room to shorten the name to, and keeps a long
    // file name from widening the column.
    sign_name_label_->setFixedWidth(kCardWidth);
    column->addWidget(sign_name_label_, 0, Qt::AlignLeft);
    column->addSpacing(6);

    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    scan_button_ = flat_button(section, words::scan_signature(), arial(10, true), "scan_button");
    choose_button_ = flat_button(section, words::choose_file(), arial(10), "choose_button");
    enlarge_button_ = flat_button(section, words::enlarge(), arial(10), "enlarge_button");
    // This connection stays the same while the button reads as cancel, so a click then sends
    // scan_requested too. The receiver has to tell from its own state whether to start or to stop.
    connect(scan_button_, &QPushButton::clicked, this, &MainWindow::scan_requested);
    connect(choose_button_, &QPushButton::clicked, this, &MainWindow::choose_signature_requested);
    connect(enlarge_button_, &QPushButton::clicked, this, &MainWindow::enlarge_signature_requested);
    row->addWidget(scan_button_);
    row->addSpacing(6);
    row->addWidget(choose_button_);
    row->addSpacing(6);
    row->addWidget(enlarge_button_);
    row->addStretch(1);
    column->addLayout(row);

    column->addSpacing(8);
    status_label_ = make_label(section, QString(), arial(9), "status_label");
    // A long status wraps and makes the section taller instead of wider; the layout request that
    // follows reaches event(), which reports the change.
    status_label_->setWordWrap(true);
    status_label_->setFixedWidth(kCardWidth);
    column->addWidget(status_label_, 0, Qt::AlignLeft);

    column->addSpacing(8);
    embed_check_ =
        make_check(section, words::embed_signature(), m.embed_signature, arial(10), "embed_sign_check");
    column->addWidget(embed_check_, 0, Qt::AlignLeft);
    column->addSpacing(2);
    column->addStretch(1);
}

void MainWindow::build_generate_section(QWidget* section, const MainWindowModel& m)
{
    QVBoxLayout* column = section_column(section);

    column->addSpacing(2);
    save_to_default_check_ =
        make_check(section, words::save_to_default(), m.save_to_default, arial(10), "save_to_default_check");
    column->addWidget(save_to_default_check_, 0, Qt::AlignLeft);
    column->addSpacing(6);

    path_label_ = new WrappingLabel(m.path_text, section);
    path_label_->setObjectName(QStringLiteral("path_label"));
    path_label_->setFont(arial(8));
    path_label_->setContentsMargins(8, 6, 8, 6);
    path_label_->setFixedWidth(kCardWidth);
    column->addWidget(path_label_);
    column->addSpacing(10);

    auto* row = new QGridLayout();
    row->setHorizontalSpacing(0);
    // The spare width is shared 3 to 1 between generating and clearing; column 1 is a fixed gap of
    // 6.
    row->setColumnStretch(0, 3);
    row->setColumnStretch(2, 1);
    generate_button_ = flat_button(section, words::generate(), arial(12, true), "generate_button");
    clear_button_ = flat_button(section, words::clear(), arial(11, true), "clear_button");
    connect(generate_button_, &QPushButton::clicked, this, &MainWindow::generate_requested);
    connect(clear_button_, &QPushButton::clicked, this, &MainWindow::clear_requested);
    row->addWidget(generate_button_, 0, 0);
    row->addItem(new QSpacerItem(6, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    row->addWidget(clear_button_, 0, 2);
    column->addLayout(row);
    column->addStretch(1);
}

// Called at the end of construction and again after the extra fields change. The whole chain is
// rebuilt each time, because entries made later would otherwise keep the place Qt gave them.
void MainWindow::set_tab_order()
{
    // The customer's particulars first, in reading order, then the signature, then generating;
    // the header's buttons come last.
    QList<QWidget*> order;
    using form::Field;
    order << fields_[at(Field::Name)] << relation_box_;
    for (const Field field :
         {Field::FatherOrHusbandName, Field::Age, Field::Occupation, Field::Residence, Field::Place})
        order << fields_[at(field)];
    order << auto_copy_check_ << kind_box_ << fields_[at(Field::Date)];
    for (const auto& extra : letter_section_->extra_entries()) order << extra.second;
    order << scan_button_ << choose_button_ << enlarge_button_ << embed_check_ << save_to_default_check_
          << generate_button_ << clear_button_ << documents_button_ << settings_button_ << history_button_
          << about_button_;
    // Each call links one pair, so the pairs must run from first to last: A to B, then B to C.
    // Another order would break links already made.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // StrongFocus takes focus by Tab and by click but not by the mouse wheel, which a choice box
    // would accept by default.
    for (QWidget* widget : order) widget->setFocusPolicy(Qt::StrongFocus);
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A layout request means that something inside may now need another size, such as a longer
    // status or another kind's fields. MainPage answers the signal by measuring this widget's size
    // hint again.
    if (event->type() == QEvent::LayoutRequest)
        emit content_changed();
    return handled;
}

// Returning true ends the event here, and passing it to the base class lets the watched widget
// handle it as usual. Just a plain Enter press is ever consumed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // On release the entry already holds the typed character, which it would not yet at the press.
    // Any key counts, arrows and Tab included, so the signal does not prove that the text changed;
    // text set by code sends nothing.
    if (event->type() == QEvent::KeyRelease && watched == fields_[at(form::Field::Residence)])
        emit residence_typed();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Repeats from a held key are left out, or holding Enter would run through all the fields and
    // press generate at the end.
    if (!is_enter(key) || key->isAutoRepeat())
        return QWidget::eventFilter(watched, event);

    // Enter moves through the fields; in the last one it generates.
    const QList<QWidget*> order = entry_order();
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (watched != order[i])
            continue;
        // With ten entries, Enter at index 8 moves to index 9, and Enter at index 9 clicks
        // generate. If that button is disabled, the key is still consumed and nothing happens.
        if (i + 1 < order.size()) {
            order[i + 1]->setFocus(Qt::TabFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(order[i + 1]))
                line->selectAll();
        } else if (generate_button_->isEnabled()) {
            generate_button_->click();
        }
        return true;
    }
    // On a focused button Enter presses it, as Space does.
    if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && button->isEnabled()) {
        // The press is consumed after the click, so the button's own key handling cannot trigger
        // it a second time.
        button->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::show_signature(const QPixmap& thumbnail, const QString& name_line, bool carried_over)
{
    set_style_state(thumb_label_, "state", QStringLiteral("picture"));
    thumb_label_->setText(QString());
    // A QLabel shows either text or a picture, and the later call wins, so the pixmap has to be
    // set after the text is cleared.
    thumb_label_->setPixmap(thumbnail);
    // A screen reader says what the card shows, as a sighted operator sees it.
    thumb_label_->setAccessibleName(words::signature_card_prefix() + name_line);
    // A long name keeps its start and its extension; the whole line is in the tooltip.
    const int room = sign_name_label_->width() - sign_name_label_->contentsMargins().left() -
                     sign_name_label_->contentsMargins().right();
    sign_name_label_->setText(sign_name_label_->fontMetrics().elidedText(name_line, Qt::ElideMiddle, room));
    sign_name_label_->setToolTip(name_line);
    set_style_state(sign_name_label_, "carried_over", carried_over);
}

// Puts a text on the card in place of a picture, the placeholder if the text is empty. The problem
// flag alone picks the style, so an ordinary message is styled like the placeholder.
void MainWindow::show_signature_text(const QString& text, bool problem)
{
    thumb_label_->setPixmap(QPixmap());
    thumb_label_->setText(text.isEmpty() ? kPlaceholder : text);
    // Read back from the label, so it also covers the case where the placeholder stood in for an
    // empty text.
    thumb_label_->setAccessibleName(words::signature_card_prefix() + thumb_label_->text().simplified());
    set_style_state(thumb_label_, "state",
                    problem ? QStringLiteral("problem") : QStringLiteral("placeholder"));
    // The name, its tool tip and the carried-over mark belong to the picture just removed and must
    // go with it.
    sign_name_label_->setText(QString());
    sign_name_label_->setToolTip(QString());
    set_style_state(sign_name_label_, "carried_over", false);
}

void MainWindow::set_path_text(const QString& text)
{
    path_label_->setText(text);
}

void MainWindow::set_date_example(const QString& text)
{
    letter_section_->set_date_example(text);
}

void MainWindow::set_letter_kinds(const std::vector<KindEntry>& kinds, const QString& current)
{
    letter_section_->set_letter_kinds(kinds, current);
}

void MainWindow::show_extra_fields(const std::vector<form::ExtraField>& fields,
                                   const std::function<platform::TextVar*(const QString&)>& variable_of)
{
    letter_section_->show_extra_fields(fields, variable_of);
    // The set of extra entries may have changed, and they sit in the middle of the tab chain,
    // between the date and the scan button.
    set_tab_order();
}

void MainWindow::focus_extra(const QString& key)
{
    letter_section_->focus_extra(key);
}

// Shows the activity's present state at once and again on every change. Call it once: a second
// call adds another connection, and two activities would overwrite each other's buttons and
// status. The captured reference is used just while the activity lives, since Qt drops the
// connection when either side is destroyed.
void MainWindow::follow(const Activity& activity)
{
    const auto show = [this, &activity] {
        show_action_buttons(buttons_for(activity.tasks()));
        status_label_->setText(activity.status());
    };
    connect(&activity, &Activity::changed, this, show);
    show();
}

void MainWindow::show_action_buttons(const ActionButtons& buttons)
{
    // The window's own focus widget is asked for, not the application's, so this also works while
    // another window is active.
    const QWidget* focused = window()->focusWidget();
    const bool losing_focus = (focused == generate_button_ && !buttons.generate_enabled) ||
                              (focused == scan_button_ && !buttons.scan_enabled) ||
                              (focused == clear_button_ && !buttons.clear_enabled);
    // Must come before the buttons are disabled: Qt moves focus off a disabled widget to the next
    // in the chain, and the operator's next key would land in an unrelated control. The focus
    // waits on this widget instead, where Enter does nothing.
    if (losing_focus) {
        setFocus(Qt::OtherFocusReason);
        keyboard_parked_ = true;
    }
    generate_button_->setEnabled(buttons.generate_enabled);
    // Their names are what they say.
    generate_button_->setText(buttons.generate_text);
    generate_button_->setAccessibleName(buttons.generate_text);
    scan_button_->setEnabled(buttons.scan_enabled);
    scan_button_->setText(buttons.scan_text);
    scan_button_->setAccessibleName(buttons.scan_text);
    scan_button_->setAccessibleDescription(buttons.scan_description);
    clear_button_->setEnabled(buttons.clear_enabled);
    // Say the operator presses generate: the button goes grey and focus is parked here. If a scan
    // is still running when the letter is done, generate stays disabled and so does the parking;
    // focus returns once both have ended. It goes to generate even if another button had it.
    if (keyboard_parked_ && buttons.generate_enabled) {
        keyboard_parked_ = false;
        // Unless the operator has moved on to another control meanwhile.
        if (window()->focusWidget() == this)
            generate_button_->setFocus(Qt::OtherFocusReason);
    }
}

// The relation needs its own branch because its slot in fields_ holds no line edit. For the others
// the text is selected, so typing replaces it.
void MainWindow::focus_field(form::Field field)
{
    if (field == form::Field::Relation) {
        relation_box_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QLineEdit* entry = fields_[at(field)];
    entry->setFocus(Qt::OtherFocusReason);
    entry->selectAll();
}

void MainWindow::focus_first_field()
{
    fields_[at(form::Field::Name)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace tulvex::gui
