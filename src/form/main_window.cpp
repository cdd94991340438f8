/*
 * Builds the main window's widgets: a header with three buttons above a two-column grid of four
 * titled sections. build_main_window creates the outer grid, gets an empty box for each section
 * from create_section and hands it to that section's builder. The builders bind entries, check
 * boxes and the status line to the model's variables, and store the widgets needed later in one
 * MainWindowWidgets, passed by reference and returned at the end. Qt's parent links own the
 * widgets, so the returned handles last only as long as master keeps its children. No button is
 * connected to an action here.
 */
#include "form/main_window.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "platform/variables.h"

namespace tulvex::form {

namespace {

// Sizes of the signature column: the card and the wrap width of its texts.
constexpr int kCardWidth = 310;
constexpr int kCardHeight = 85;

// Bare declarations without a selector, so the text can serve as a label's whole style sheet or
// sit inside a rule's braces, as in flat_button.
QString colours(const QString& fg, const QString& bg)
{
    return QStringLiteral("color: %1; background-color: %2;").arg(fg, bg);
}

// Width of `chars` average characters of `font`, the way character-counted widths are meant.
int char_width(const QFont& font, int chars)
{
    // The digit 0 stands for the average character. If it is 7 pixels wide, 12 characters come to
    // 84.
    return QFontMetrics(font).horizontalAdvance(QChar(u'0')) * chars;
}

QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const QString& fg,
                   const QString& bg)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(colours(fg, bg));
    return label;
}

// The disabled rule changes only the text colour, so a disabled button keeps its background and
// padding.
QPushButton* flat_button(QWidget* parent, const QString& text, const QFont& font, const QString& fg,
                         const QString& bg, int pad_x, int pad_y)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Each arg call fills the lowest marker left, and a style sheet's padding names the vertical
    // value first, so pad_y goes in before pad_x: pads of 14 and 10 become "padding: 10px 14px".
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border: none; padding: %2px %3px; }"
                                         "QPushButton:disabled { color: #94A3B8; }")
                              .arg(colours(fg, bg))
                              .arg(pad_y)
                              .arg(pad_x));
    return button;
}

QLineEdit* make_entry(QWidget* parent, platform::TextVar* variable)
{
    auto* entry = new QLineEdit(parent);
    entry->setFont(arial(11));
    entry->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #94A3B8; background: #FFFFFF;"
                                        " color: #111827; padding: 2px; }"));
    platform::bind(entry, variable);
    return entry;
}

QCheckBox* make_check(QWidget* parent, const QString& text, platform::BoolVar* variable, const QFont& font,
                      const QString& fg, const QString& bg)
{
    auto* box = new QCheckBox(text, parent);
    box->setFont(font);
    box->setStyleSheet(colours(fg, bg));
    platform::bind(box, variable);
    return box;
}

QWidget* build_header(QWidget* parent, const Palette& p, MainWindowWidgets& w)
{
    auto* header = new QFrame(parent);
    header->setObjectName(QStringLiteral("header"));
    // The #header selector keeps the colour to the frame itself; without it the child widgets
    // would take the rule too. It has to match the object name set above.
    header->setStyleSheet(QStringLiteral("#header { background-color: %1; }").arg(p.header));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(18, 12, 18, 12);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The titles' column takes the spare width, which pushes the buttons to the right edge.
    grid->setColumnStretch(0, 1);

    grid->addWidget(make_label(header, QStringLiteral("Tulvex"), arial(18, true), QStringLiteral("white"), p.header),
                    0, 0, Qt::AlignLeft);
    auto* subtitle = make_label(header, QStringLiteral("Tulvex (UP eDistrict Compliant JPEG < 95 KB)"),
                                arial(9, true), QStringLiteral("#A7F3D0"), p.header);
    subtitle->setContentsMargins(0, 2, 0, 0);
    grid->addWidget(subtitle, 1, 0, Qt::AlignLeft);

    // Each row carries the address of the handle it fills, so the loop below can store every
    // button in its own member of w.
    const struct {
        QString text;
        int width;
        QPushButton** handle;
    } buttons[] = {
        {QStringLiteral("सेटिंग (Settings)"), 14, &w.settings_button},
        {QStringLiteral("इतिहास (History)"), 14, &w.history_button},
        {QStringLiteral("परिचय (About)"), 12, &w.about_button},
    };
    // Column 0 holds the titles. From 1 on, each button takes two grid columns, a gap and then
    // itself: gaps land in 1, 3 and 5, buttons in 2, 4 and 6, each across both title rows.
    int column = 1;
    for (const auto& b : buttons) {
        auto* button = flat_button(header, b.text, arial(9, true), p.header, QStringLiteral("#EAF1F8"), 6, 6);
        // The extra 12 pixels match the padding of 6 on either side, leaving the character width
        // for the text.
        button->setMinimumWidth(char_width(button->font(), b.width) + 12);
        grid->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, column * 2 - 1, 2, 1);
        grid->addWidget(button, 0, column * 2, 2, 1);
        *b.handle = button;
        ++column;
    }
    return header;
}

// Lays the fields out in four columns: label, entry, label, entry. Most entries span the last
// three; only row 3 uses all four, for age and occupation side by side. Columns 1 and 3 share the
// spare width.
void build_applicant_section(QGroupBox* section, const MainWindowModel& m, const Palette& p,
                             MainWindowWidgets& w)
{
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    add_label(section, grid, QStringLiteral("नाम (मैं,)"), 1, 0, p);
    w.name_entry = add_entry(section, grid, m.name, 1, 1, 3);
    add_label(section, grid, QStringLiteral("पुत्र/पुत्री/श्री"), 2, 0, p);
    // This entry's handle is not kept in w; the field is tied only to its model variable.
    add_entry(section, grid, m.father_or_husband_name, 2, 1, 3);

    add_label(section, grid, QStringLiteral("उम्र (वर्ष)"), 3, 0, p);
    w.age_entry = make_entry(section, m.age);
    // A fixed width with left alignment keeps the age entry short while its column stretches. With
    // a digit 7 pixels wide it comes to 12 * 7 + 8 = 92 pixels.
    w.age_entry->setFixedWidth(char_width(w.age_entry->font(), 12) + 8);
    grid->addWidget(w.age_entry, 3, 1, Qt::AlignLeft);
    auto* occupation_label = make_label(section, QStringLiteral("व्यवसाय"), arial(10), p.text, p.card);
    // A margin on both sides, unlike add_label's, because this label stands between two entries
    // and the grid has no horizontal spacing.
    occupation_label->setContentsMargins(8, 0, 8, 0);
    grid->addWidget(occupation_label, 3, 2, Qt::AlignLeft);
    w.occupation_entry = add_entry(section, grid, m.occupation, 3, 3, 1);

    add_label(section, grid, QStringLiteral("निवासी"), 4, 0, p);
    w.residence_entry = add_entry(section, grid, m.residence, 4, 1, 3);
    add_label(section, grid, QStringLiteral("स्थान"), 5, 0, p);
    w.place_entry = add_entry(section, grid, m.place, 5, 1, 3);

    auto* copy_box = make_check(section, QStringLiteral("निवास को स्वतः 'स्थान' में कॉपी करें"),
                                m.auto_copy_residence, arial(9), p.muted, p.card);
    grid->addWidget(copy_box, 6, 1, 1, 3, Qt::AlignLeft);
    // The empty row below the last field takes the spare height, so the fields stay together at
    // the top.
    grid->setRowStretch(7, 1);
}

void build_declaration_section(QGroupBox* section, const MainWindowModel& m, const Palette& p,
                               MainWindowWidgets& w)
{
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    add_label(section, grid, QStringLiteral("दिनांक"), 1, 0, p);
    w.date_entry = add_entry(section, grid, m.date, 1, 1, 1);
    // Set once from the model and not bound, unlike the status line, so a new example has to be
    // put in through w.date_example_label.
    w.date_example_label = make_label(section, m.date_example, arial(9), p.muted, p.card);
    grid->addWidget(w.date_example_label, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(3, 1);
}

// Stacks the card, the file name, the buttons, the status line and the check box from top to
// bottom. Spacing is 0 and each gap is added by hand, because the gaps differ.
void build_signature_section(QGroupBox* section, const MainWindowModel& m, const Palette& p,
                             MainWindowWidgets& w)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);

    w.sign_card = new QFrame(section);
    w.sign_card->setObjectName(QStringLiteral("sign_card"));
    // The fixed size keeps the layout still whether the card shows the placeholder text or a
    // picture.
    w.sign_card->setFixedSize(kCardWidth, kCardHeight);
    w.sign_card->setStyleSheet(QStringLiteral("#sign_card { background-color: #F1F5F9; border: 1px solid #CBD5E1; }"));
    auto* card_layout = new QVBoxLayout(w.sign_card);
    // One pixel on each side keeps the label from covering the card's border.
    card_layout->setContentsMargins(1, 1, 1, 1);
    // The placeholder shown until something else is set through this handle.
    w.main_sign_thumb_label =
        make_label(w.sign_card, QStringLiteral("हस्ताक्षर उपलब्ध नहीं है\n(स्कैन करें या फ़ाइल चुनें)"),
                   arial(9), QStringLiteral("#64748B"), QStringLiteral("#F1F5F9"));
    w.main_sign_thumb_label->setAlignment(Qt::AlignCenter);
    // The picture or text inside must never resize the card.
    w.main_sign_thumb_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    card_layout->addWidget(w.main_sign_thumb_label);
    column->addWidget(w.sign_card);
    column->addSpacing(8);

    // Starts empty, to be filled through the handle; the fixed width stops a long name from
    // widening the column.
    w.main_sign_name_label = make_label(section, QString(), arial(8), p.muted, p.card);
    w.main_sign_name_label->setFixedWidth(kCardWidth);
    column->addWidget(w.main_sign_name_label, 0, Qt::AlignLeft);
    column->addSpacing(6);

    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    w.scan_button = flat_button(section, QStringLiteral("हस्ताक्षर स्कैन करें"), arial(10, true),
                                QStringLiteral("white"), p.orange, 10, 6);
    w.choose_button = flat_button(section, QStringLiteral("फ़ाइल चुनें"), arial(10), p.text,
                                  QStringLiteral("#E7EEF6"), 8, 6);
    w.enlarge_button = flat_button(section, QStringLiteral("बड़ा देखें"), arial(10), p.text,
                                   QStringLiteral("#E7EEF6"), 8, 6);
    row->addWidget(w.scan_button);
    row->addSpacing(6);
    row->addWidget(w.choose_button);
    row->addSpacing(6);
    row->addWidget(w.enlarge_button);
    // Takes the spare width, so the three buttons keep their own size and sit together at the
    // left.
    row->addStretch(1);
    column->addLayout(row);

    column->addSpacing(8);
    // m.status must not be null: its text is read here for the first display, before the binding.
    w.status_label = make_label(section, m.status->get(), arial(9), p.blue, p.card);
    platform::bind(w.status_label, m.status);
    // With wrapping on and the width fixed, a long status grows downwards instead of widening the
    // right-hand column.
    w.status_label->setWordWrap(true);
    w.status_label->setFixedWidth(kCardWidth);
    column->addWidget(w.status_label, 0, Qt::AlignLeft);

    column->addSpacing(8);
    auto* embed = make_check(section, QStringLiteral("फ़ॉर्म में हस्ताक्षर जोड़ें (Embed Signature)"),
                             m.embed_signature, arial(10), QStringLiteral("#92400E"), p.card);
    column->addWidget(embed, 0, Qt::AlignLeft);
    column->addSpacing(2);
    column->addStretch(1);
}

void build_generate_section(QGroupBox* section, const MainWindowModel& m, const Palette& p,
                            MainWindowWidgets& w)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);

    column->addSpacing(2);
    auto* save_box = make_check(section, QStringLiteral("सीधे Certificates फ़ोल्डर में सेव करें"),
                                m.save_to_default, arial(10), p.blue, p.card);
    column->addWidget(save_box, 0, Qt::AlignLeft);
    column->addSpacing(6);

    w.path_label = make_label(section, m.path_text, arial(8), p.muted, p.soft);
    // setStyleSheet replaces the sheet that make_label set, so the colours have to be repeated
    // along with the padding.
    w.path_label->setStyleSheet(colours(p.muted, p.soft) + QStringLiteral(" padding: 6px 8px;"));
    w.path_label->setWordWrap(true);
    w.path_label->setFixedWidth(kCardWidth);
    column->addWidget(w.path_label);
    column->addSpacing(10);

    auto* row = new QGridLayout();
    row->setHorizontalSpacing(0);
    // The generate and clear buttons share the row's width about three to one; the gap column
    // between them has no stretch and stays at 6 pixels.
    row->setColumnStretch(0, 3);
    row->setColumnStretch(2, 1);
    w.generate_button = flat_button(section, QStringLiteral("घोषणा-पत्र जनरेट करें"), arial(12, true),
                                    QStringLiteral("white"), p.green, 14, 10);
    w.clear_button = flat_button(section, QStringLiteral("साफ़ करें"), arial(11, true),
                                 QStringLiteral("#334155"), QStringLiteral("#E2E8F0"), 6, 10);
    row->addWidget(w.generate_button, 0, 0);
    row->addItem(new QSpacerItem(6, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    row->addWidget(w.clear_button, 0, 2);
    column->addLayout(row);
    column->addStretch(1);
}

}  // namespace

// Returns the box already placed in `grid` but without a layout, which the caller has to install.
// The title is drawn in the 14 pixel top margin, above the border, so it takes the window's
// background colour and not the card's. Its side padding is 0, so the blanks added around the text
// make the gap.
QGroupBox* create_section(QWidget* parent, QGridLayout* grid, const QString& title, int row, int column,
                          const Palette& palette)
{
    auto* section = new QGroupBox(QStringLiteral(" ") + title + QStringLiteral(" "), parent);
    section->setFont(arial(11, true));
    section->setStyleSheet(
        QStringLiteral("QGroupBox { background-color: %1; border: 1px groove #CBD5E1; margin-top: 14px; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 8px; padding: 0px; color: %2; background-color: %3; }")
            .arg(palette.card, palette.header, palette.bg));
    grid->addWidget(section, row, column);
    return section;
}

// The grids built here have no horizontal spacing, so the label's right margin of 8 pixels is the
// gap to its entry.
void add_label(QWidget* parent, QGridLayout* grid, const QString& text, int row, int column,
               const Palette& palette)
{
    auto* label = make_label(parent, text, arial(10), palette.text, palette.card);
    label->setContentsMargins(0, 0, 8, 0);
    grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignVCenter);
}

// The entry takes one row and `columnspan` columns. `parent` owns it, so a caller may ignore the
// returned pointer.
QLineEdit* add_entry(QWidget* parent, QGridLayout* grid, platform::TextVar* variable, int row, int column,
                     int columnspan)
{
    QLineEdit* entry = make_entry(parent, variable);
    grid->addWidget(entry, row, column, 1, columnspan);
    return entry;
}

// `master` must not have a layout yet, as Qt does not replace an existing one. The palette can be
// a local because its colours are copied into the style sheets while the widgets are built.
MainWindowWidgets build_main_window(QWidget* master, const MainWindowModel& model)
{
    const Palette palette;
    MainWindowWidgets widgets;

    master->setObjectName(QStringLiteral("tulvex_root"));
    // Limited to master by its object name, so the window colour does not spread to the sections
    // and their widgets.
    master->setStyleSheet(QStringLiteral("#tulvex_root { background-color: %1; }").arg(palette.bg));
    master->setAutoFillBackground(true);

    auto* outer = new QGridLayout(master);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setHorizontalSpacing(12);
    outer->setVerticalSpacing(6);
    // Spare width goes to the applicant and declaration column; the signature and generate column
    // keeps the width its fixed-width content asks for.
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(1, 0);

    outer->addWidget(build_header(master, palette, widgets), 0, 0, 1, 2);
    build_applicant_section(
        create_section(master, outer, QStringLiteral("आवेदक का विवरण (Applicant Details)"), 1, 0, palette), model,
        palette, widgets);
    build_declaration_section(
        create_section(master, outer, QStringLiteral("घोषणा विवरण (Declaration Details)"), 2, 0, palette), model,
        palette, widgets);
    build_signature_section(create_section(master, outer, QStringLiteral("हस्ताक्षर (Signature)"), 1, 1, palette),
                            model, palette, widgets);
    build_generate_section(create_section(master, outer, QStringLiteral("सेव एवं जनरेट (Generate)"), 2, 1, palette),
                           model, palette, widgets);
    // The content keeps to the top of the fixed-size window.
    outer->setRowStretch(3, 1);
    return widgets;
}

}  // namespace tulvex::form
