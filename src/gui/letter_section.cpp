#include "gui/letter_section.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "common/ui_font.h"
#include "form/text.h"
#include "gui/look.h"
#include "gui/main_window_parts.h"
#include "gui/widget_kit.h"
#include "platform/variables.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex::gui {

using namespace parts;

namespace {

// The first row of the kind's own fields in the declaration section's grid.
constexpr int kFirstExtraRow = 3;
// Below every row the kind's fields can take (two rows each at the most).
constexpr int kStretchRow = kFirstExtraRow + 2 * 8 + 1;

// Characters the letter selector and a kind's choices are wide; a kind's label at most as wide
// as the form's own longest, in as many lines.
constexpr int kListedChars = 24;
constexpr int kLabelChars = 30;
constexpr int kLabelLines = 3;
// A number, an amount or a date is never longer than this.
constexpr int kShortValueLetters = 20;

// Under an amount as it is typed: what the letter will write, or why it cannot be written.
void show_amount(QLabel* label, const form::ExtraField& field, const QString& typed)
{
    const auto wrong = form::value_problem(field, typed, {});
    const QString problem = wrong ? words::explain(*wrong, field, {}) : QString();
    const auto amount = form::parse_amount(typed);
    label->setText(!problem.isEmpty() ? problem : amount ? form::amount_in_words(*amount) : QString());
    set_style_state(label, "state", problem.isEmpty() ? QStringLiteral("words") : QStringLiteral("problem"));
}

}  // namespace

LetterSection::LetterSection(QWidget* section, const MainWindowModel& model, QObject* entry_filter)
    : QObject(section), section_(section), entry_filter_(entry_filter)
{
    grid_ = section_grid(section);
    kind_box_ = add_choice_box(section, grid_, words::letter(), 0, "kind_box", 10);
    keep_to_width(kind_box_, kListedChars);
    connect(kind_box_, &QComboBox::activated, this,
            [this](int index) { emit kind_chosen(kind_box_->itemData(index).toString()); });

    date_entry_ = add_entry(section, grid_, model, form::Field::Date, words::caption_date(), 1, 1);
    date_example_ = model.date_example;
    date_example_label_ = make_label(section, model.date_example, arial(9), "date_example_label");
    grid_->addWidget(date_example_label_, 2, 1, Qt::AlignLeft);
    grid_->setRowStretch(kStretchRow, 1);
}

void LetterSection::set_letter_kinds(const std::vector<KindEntry>& kinds, const QString& current)
{
    const QSignalBlocker quiet(kind_box_);
    kind_box_->clear();
    for (const KindEntry& kind : kinds) {
        const bool broken = !kind.problem.isEmpty();
        add_listed(kind_box_,
                   broken ? kind.title + words::kind_unusable_in_list() + kind.problem : kind.title, kind.id);
        const int row = kind_box_->count() - 1;
        if (broken) {
            if (auto* items = qobject_cast<QStandardItemModel*>(kind_box_->model()))
                items->item(row)->setEnabled(false);
        }
        if (kind.id == current)
            kind_box_->setCurrentIndex(row);
    }
}

void LetterSection::show_extra_fields(const std::vector<form::ExtraField>& fields,
                                      const std::function<platform::TextVar*(const QString&)>& variable_of)
{
    for (QWidget* widget : extra_widgets_) delete widget;
    extra_widgets_.clear();
    extra_entries_.clear();
    QWidget* section = section_;
    int row = kFirstExtraRow;
    for (const form::ExtraField& field : fields) {
        platform::TextVar* variable = variable_of(field.key);
        QLabel* caption = add_label(section, grid_, field.label, row, 0);
        // A kind's label is its author's: a long one wraps, and is cut short past its lines,
        // rather than take the window's width.
        const int room = char_width(caption->font(), kLabelChars);
        if (caption->fontMetrics().horizontalAdvance(field.label) > room) {
            caption->setWordWrap(true);
            caption->setFixedWidth(room + caption->contentsMargins().left() +
                                   caption->contentsMargins().right());
            caption->setText(fit_to_lines(caption->font(), field.label, room, kLabelLines));
            caption->setToolTip(field.label);
        }
        QWidget* entry = nullptr;
        if (field.kind == form::ExtraKind::Choice) {
            auto* box = new QComboBox(section);
            box->setFont(arial(11));
            keep_to_width(box, kListedChars);
            box->addItem(words::choose_placeholder());
            for (const QString& choice : field.choices) add_listed(box, choice, choice);
            bind_choice(box, variable);
            entry = box;
        } else {
            auto* line = new QLineEdit(section);
            platform::bind(line, variable);
            if (field.kind == form::ExtraKind::Date)
                line->setPlaceholderText(date_example_);
            line->setMaxLength(static_cast<int>(form::kCodePointsPerLetter) *
                               (field.kind == form::ExtraKind::Text ? field.max_length : kShortValueLetters));
            entry = line;
        }
        entry->setObjectName(field.key + QStringLiteral("_entry"));
        entry->setAccessibleName(field.label);
        entry->setFont(arial(11));
        caption->setBuddy(entry);
        grid_->addWidget(entry, row++, 1);
        entry->installEventFilter(entry_filter_);
        extra_widgets_.push_back(caption);
        extra_widgets_.push_back(entry);
        extra_entries_.emplace_back(field.key, entry);
        if (field.kind == form::ExtraKind::Amount) {
            // What the letter will write, so a digit too many is seen before it is printed.
            QLabel* words = make_label(section, QString(), arial(9));
            words->setObjectName(field.key + QStringLiteral("_words_label"));
            show_amount(words, field, variable->get());
            connect(variable, &platform::TextVar::changed, words,
                    [words, field](const QString& typed) { show_amount(words, field, typed); });
            grid_->addWidget(words, row++, 1, Qt::AlignLeft);
            extra_widgets_.push_back(words);
        }
    }
    // Styled before they are measured: the window's height is fitted to them at once.
    for (QWidget* widget : extra_widgets_) {
        widget->ensurePolished();
        widget->show();
    }
    // The section's size is asked for at once, shown or not yet, so every cached hint goes.
    grid_->invalidate();
    section_->updateGeometry();
}

void LetterSection::set_date_example(const QString& text)
{
    date_example_ = text;
    date_example_label_->setText(text);
    for (const auto& extra : extra_entries_) {
        auto* line = qobject_cast<QLineEdit*>(extra.second);
        if (line != nullptr && !line->placeholderText().isEmpty())
            line->setPlaceholderText(text);
    }
}

void LetterSection::focus_extra(const QString& key)
{
    for (const auto& [field_key, entry] : extra_entries_) {
        if (field_key != key)
            continue;
        entry->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(entry))
            line->selectAll();
    }
}

}  // namespace tulvex::gui
