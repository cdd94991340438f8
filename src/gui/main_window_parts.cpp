#include "gui/main_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "form/text.h"
#include "gui/main_window_model.h"
#include "gui/widget_kit.h"
#include "platform/variables.h"

namespace tulvex::gui::parts {

QPushButton* flat_button(QWidget* parent, const QString& text, const QFont& font, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    button->setProperty("role", QStringLiteral("flat"));
    button->setFont(font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QCheckBox* make_check(QWidget* parent, const QString& text, platform::BoolVar* variable, const QFont& font,
                      const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(text);
    box->setFont(font);
    platform::bind(box, variable);
    return box;
}

// A titled section placed on `grid` at (row, column).
QGroupBox* create_section(QWidget* parent, QGridLayout* grid, const QString& title, int row, int column,
                          const char* name)
{
    auto* section = new QGroupBox(QStringLiteral(" ") + title + QStringLiteral(" "), parent);
    section->setObjectName(QString::fromLatin1(name));
    section->setProperty("role", QStringLiteral("section"));
    section->setFont(arial(11, true));
    grid->addWidget(section, row, column);
    return section;
}

// A field's label placed on `grid` at (row, column); it names the field for screen readers.
QLabel* add_label(QWidget* parent, QGridLayout* grid, const QString& text, int row, int column)
{
    QLabel* label = make_label(parent, text, arial(10));
    label->setContentsMargins(0, 0, 8, 0);
    grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

std::size_t at(form::Field field)
{
    return static_cast<std::size_t>(field);
}

// The entry of a customer's field, named after the field's key ("name_entry").
QLineEdit* make_entry(QWidget* parent, const MainWindowModel& model, form::Field field, const QString& label)
{
    platform::TextVar* variable = model.customer[at(field)];
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(QString::fromLatin1(form::customer_field(field).key) + QStringLiteral("_entry"));
    entry->setAccessibleName(label);
    entry->setFont(arial(11));
    // Room for the field's letters with their marks; the check counts the letters themselves.
    entry->setMaxLength(static_cast<int>(form::kCodePointsPerLetter) *
                        form::customer_field(field).max_letters);
    platform::bind(entry, variable);
    return entry;
}

// A labelled entry for `field`: the label at (row, 0), the entry from column 1 over `columnspan`
// columns.
QLineEdit* add_entry(QWidget* parent, QGridLayout* grid, const MainWindowModel& model, form::Field field,
                     const QString& label, int row, int columnspan)
{
    QLabel* caption = add_label(parent, grid, label, row, 0);
    QLineEdit* entry = make_entry(parent, model, field, label);
    caption->setBuddy(entry);
    grid->addWidget(entry, row, 1, 1, columnspan);
    return entry;
}

QLineEdit* add_entry_beside(QWidget* parent, QGridLayout* grid, const MainWindowModel& model,
                            form::Field field, const QString& label, int row)
{
    QLabel* caption = make_label(parent, label, arial(10));
    caption->setContentsMargins(8, 0, 8, 0);
    grid->addWidget(caption, row, 2, Qt::AlignLeft);
    QLineEdit* entry = make_entry(parent, model, field, label);
    caption->setBuddy(entry);
    grid->addWidget(entry, row, 3);
    return entry;
}

QComboBox* add_choice_box(QWidget* parent, QGridLayout* grid, const QString& label, int row, const char* name,
                          int points)
{
    QLabel* caption = add_label(parent, grid, label, row, 0);
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(label);
    box->setFont(arial(points));
    caption->setBuddy(box);
    grid->addWidget(box, row, 1);
    return box;
}

QGridLayout* section_grid(QWidget* section)
{
    auto* grid = spaced_grid(section, {14, 12, 14, 12}, 0, 6);
    grid->setColumnStretch(1, 1);
    return grid;
}

QVBoxLayout* section_column(QWidget* section)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);
    return column;
}

// Two-way, as for an entry: the box shows the variable's choice (none when it is no choice of the
// box), and choosing writes back. A choice is its entry's data: the text shown may be elided.
void bind_choice(QComboBox* box, platform::TextVar* variable)
{
    const auto show = [box](const QString& value) {
        const int index = value.isEmpty() ? -1 : box->findData(value);
        box->setCurrentIndex(index < 0 ? 0 : index);
    };
    show(variable->get());
    QObject::connect(variable, &platform::TextVar::changed, box, show);
    QObject::connect(box, &QComboBox::currentIndexChanged, variable, [box, variable](int index) {
        variable->set(index <= 0 ? QString() : box->itemData(index).toString());
    });
}

}  // namespace tulvex::gui::parts
