// The settings window's upload limits, the portals' presets: a column beside its other settings.

#include "gui/settings_window_presets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui_font.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

// An empty name marks the program's own preset, so the words for it are put in only for display
// and the stored name stays empty.
QString title_of(const store::UploadPreset& preset)
{
    return preset.name.isEmpty() ? words::standard_preset() : preset.name;
}

// The range is set here, so a value given later with setValue is clamped to low..high instead of
// being refused. The width allows seven digits plus 24 pixels for the arrows and frame.
QSpinBox* number(QWidget* parent, int low, int high, const char* name, const QString& accessible_name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible_name);
    box->setRange(low, high);
    box->setFont(arial(10));
    box->setMinimumWidth(char_width(box->font(), 7) + 24);
    // The field inside is named too, for screen readers and tests alike.
    if (auto* text = box->findChild<QLineEdit*>()) {
        text->setObjectName(box->objectName() + QStringLiteral("_text"));
        text->setAccessibleName(accessible_name);
    }
    return box;
}

QPushButton* small_button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    // In a dialog a push button is an auto-default one unless told otherwise, and Enter in a field
    // could then press it.
    b->setAutoDefault(false);
    b->setMinimumWidth(char_width(b->font(), 8) + 10);
    return b;
}

}  // namespace

PresetsEditor::PresetsEditor(const store::UploadPresets& presets, QWidget* parent)
    : QWidget(parent), presets_(presets)
{
    setObjectName(QStringLiteral("presets_editor"));
    // At least one preset has to exist, because the other methods index the list with shown_
    // without asking whether it is empty. remove_preset keeps to the same rule by refusing to take
    // the last one.
    if (presets_.list.empty())
        presets_.list.emplace_back();
    // Decided once, from the names as loaded. A preset whose name the operator clears later
    // therefore still counts as a portal's own, and problem() can report the missing name. From
    // here on standard_, presets_.list and the rows of box_ must stay in the same order and of the
    // same length.
    for (const store::UploadPreset& preset : presets_.list) standard_.push_back(preset.name.isEmpty());
    const store::UploadPreset& in_use = presets.in_use();
    // The preset in use is found by comparing whole presets; when none is equal, shown_ stays 0
    // and the first one is shown.
    for (std::size_t i = 0; i < presets_.list.size(); ++i)
        if (presets_.list[i] == in_use)
            shown_ = static_cast<int>(i);

    // A column beside the window's other settings: each caption above its fields.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(make_label(this, words::upload_limits(), arial(10, true)));
    column->addSpacing(4);
    // The buddy ties the caption to its field, so a shortcut in the caption's text would move the
    // focus there.
    const auto caption_of = [this, column](const QString& text, QWidget* buddy) {
        QLabel* caption = make_label(this, text, arial(10));
        caption->setBuddy(buddy);
        column->addSpacing(2);
        column->addWidget(caption);
    };
    const auto row_of = [column](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout();
        row->setSpacing(6);
        for (QWidget* widget : widgets) row->addWidget(widget);
        row->addStretch(1);
        column->addLayout(row);
    };

    const QString preset_text = words::preset_label();
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("presets_box"));
    box_->setAccessibleName(preset_text);
    // The width follows a count of characters, not the longest name, so a long preset name can't
    // widen the column.
    keep_to_width(box_, 20);
    for (const store::UploadPreset& preset : presets_.list) box_->addItem(title_of(preset));
    QPushButton* add_button = small_button(this, words::new_preset(), "new_preset_button");
    remove_button_ = small_button(this, words::remove_page(), "remove_preset_button");
    caption_of(preset_text, box_);
    row_of({box_});
    row_of({add_button, remove_button_});

    const QString name_text = words::preset_name_label();
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("preset_name_entry"));
    name_->setAccessibleName(name_text);
    name_->setFont(arial(10));
    name_->setMaxLength(40);
    name_->setFixedWidth(char_width(name_->font(), 24));
    caption_of(name_text, name_);
    row_of({name_});

    const int most_kb = store::kMaxUploadKb;
    document_kb_ = number(this, 1, most_kb, "document_kb_box", words::document_limit_label());
    signature_kb_ = number(this, 1, most_kb, "signature_kb_box", words::signature_limit_label());
    photo_width_ = number(this, store::kMinPhotoSide, store::kMaxPhotoSide, "photo_width_box",
                          words::photo_width_label());
    photo_height_ = number(this, store::kMinPhotoSide, store::kMaxPhotoSide, "photo_height_box",
                           words::photo_height_label());
    photo_min_kb_ = number(this, 0, most_kb, "photo_min_kb_box", words::photo_min_label());
    photo_max_kb_ = number(this, 1, most_kb, "photo_max_kb_box", words::photo_max_label());
    caption_of(words::document_limit_label(), document_kb_);
    row_of({document_kb_});
    caption_of(words::photo_size_label(), photo_width_);
    row_of({photo_width_, make_label(this, QStringLiteral("×"), arial(10)), photo_height_});
    caption_of(words::photo_bounds_label(), photo_min_kb_);
    row_of({photo_min_kb_, make_label(this, QStringLiteral("-"), arial(10)), photo_max_kb_});
    caption_of(words::signature_limit_label(), signature_kb_);
    row_of({signature_kb_});
    QLabel* hint = make_label(this, words::presets_hint(), arial(9), "presets_hint");
    hint->setWordWrap(true);
    column->addSpacing(6);
    column->addWidget(hint);
    column->addStretch(1);

    // Filled before the signals are connected, so this first round sets off neither take_fields
    // nor a second show_preset.
    show_preset(shown_);
    connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) {
        platform::run_guarded("show_upload_preset", [this, index] { show_preset(index); });
    });
    // valueChanged also comes when the program sets a value, which is why take_fields checks
    // showing_. Each edit goes into the preset at once, so changing to another preset needs no
    // saving step.
    for (QSpinBox* box :
         {document_kb_, signature_kb_, photo_width_, photo_height_, photo_min_kb_, photo_max_kb_})
        connect(box, &QSpinBox::valueChanged, this,
                [this] { platform::run_guarded("edit_upload_preset", [this] { take_fields(); }); });
    // textEdited comes from the operator's typing only, not from setText, so showing a preset does
    // not write its name back.
    connect(name_, &QLineEdit::textEdited, this,
            [this] { platform::run_guarded("name_upload_preset", [this] { take_fields(); }); });
    connect(add_button, &QPushButton::clicked, this,
            [this] { platform::run_guarded("new_upload_preset", [this] { add_preset(); }); });
    connect(remove_button_, &QPushButton::clicked, this,
            [this] { platform::run_guarded("remove_upload_preset", [this] { remove_preset(); }); });
}

// Makes the preset at index the shown one and fills the fields from it. showing_ is set meanwhile,
// or the first setValue would make take_fields copy the previous preset's remaining values into
// this one.
void PresetsEditor::show_preset(int index)
{
    // The box reports -1 when it has no current item, for instance while a row is being removed.
    if (index < 0 || index >= static_cast<int>(presets_.list.size()))
        return;
    shown_ = index;
    const store::UploadPreset& preset = presets_.list[static_cast<std::size_t>(index)];
    showing_ = true;
    // Moving the box calls this method again through currentIndexChanged. The inner call finds the
    // box already at index and goes no deeper; the outer one then sets the same values again,
    // which emits no valueChanged.
    if (box_->currentIndex() != index)
        box_->setCurrentIndex(index);
    const bool standard = standard_[static_cast<std::size_t>(index)];
    name_->setText(standard ? words::standard_preset() : preset.name);
    // The program's own preset keeps its name, the one the window gives it.
    name_->setEnabled(!standard);
    document_kb_->setValue(preset.document_kb);
    signature_kb_->setValue(preset.signature_kb);
    photo_width_->setValue(preset.photo_width);
    photo_height_->setValue(preset.photo_height);
    photo_max_kb_->setValue(preset.photo_max_kb);
    // The maximum has to come before the value. With 60 left from the previous preset, a minimum
    // of 100 would be cut to 60 even if this preset's maximum is 200.
    photo_min_kb_->setMaximum(preset.photo_max_kb);
    photo_min_kb_->setValue(preset.photo_min_kb);
    showing_ = false;
    refresh_controls();
}

// Writes the fields into the shown preset after each edit; the counterpart of show_preset.
void PresetsEditor::take_fields()
{
    if (showing_)
        return;
    store::UploadPreset& preset = presets_.list[static_cast<std::size_t>(shown_)];
    if (!standard_[static_cast<std::size_t>(shown_)]) {
        // The stored name is trimmed but the field is left alone, so a space typed between two
        // words isn't taken away. The box's row shows the text as typed.
        preset.name = name_->text().trimmed();
        box_->setItemText(shown_, name_->text());
    }
    preset.document_kb = document_kb_->value();
    preset.signature_kb = signature_kb_->value();
    preset.photo_width = photo_width_->value();
    preset.photo_height = photo_height_->value();
    preset.photo_max_kb = photo_max_kb_->value();
    // The minimum is never over the maximum.
    photo_min_kb_->setMaximum(preset.photo_max_kb);
    // Read after the new maximum is set, which may have lowered it: with a minimum of 100,
    // changing the maximum from 200 to 50 makes both 50. That drop emits valueChanged and runs
    // this method once more, with the same result.
    preset.photo_min_kb = photo_min_kb_->value();
}

void PresetsEditor::add_preset()
{
    store::UploadPreset made = presets_.list[static_cast<std::size_t>(shown_)];
    // Counting starts at the list's length and goes on past names in use. With the program's
    // preset and new preset 2 in the list, the length is 2, that name is taken and number 3 is
    // tried.
    int number = static_cast<int>(presets_.list.size());
    const auto taken = [this](const QString& name) {
        return std::any_of(presets_.list.begin(), presets_.list.end(),
                           [&](const store::UploadPreset& p) { return p.name == name; });
    };
    do {
        made.name = words::new_preset_name(number++);
    } while (taken(made.name));
    presets_.list.push_back(made);
    // standard_ must have its entry before show_preset reads it for the new index.
    standard_.push_back(false);
    box_->addItem(made.name);
    show_preset(static_cast<int>(presets_.list.size()) - 1);
    // With the whole proposed name selected, typing replaces it.
    name_->setFocus(Qt::OtherFocusReason);
    name_->selectAll();
}

void PresetsEditor::remove_preset()
{
    const auto at = static_cast<std::size_t>(shown_);
    // The same condition as in refresh_controls, kept here so that the rule doesn't depend on the
    // button being disabled.
    if (presets_.list.size() < 2 || standard_[at])
        return;
    // Both lists are shortened before the box's row goes, because removeItem can emit
    // currentIndexChanged at once, and show_preset must then find the indexes matching the box.
    presets_.list.erase(presets_.list.begin() + shown_);
    standard_.erase(standard_.begin() + shown_);
    box_->removeItem(shown_);
    // shown_ is read again here, as removeItem may have changed it. The limit keeps it inside the
    // list: after the last of three presets is removed, the highest index is 1.
    show_preset(std::min(shown_, static_cast<int>(presets_.list.size()) - 1));
}

void PresetsEditor::refresh_controls()
{
    remove_button_->setEnabled(presets_.list.size() > 1 && !standard_[static_cast<std::size_t>(shown_)]);
}

store::UploadPresets PresetsEditor::presets() const
{
    store::UploadPresets edited = presets_;
    // The choice is saved by name, so for the program's own preset it is the empty string.
    edited.chosen = presets_.list[static_cast<std::size_t>(shown_)].name;
    return edited;
}

// Goes through the list in order and reports the first trouble found. Names are compared exactly,
// so two that differ only in case are accepted.
std::optional<QString> PresetsEditor::problem() const
{
    for (std::size_t i = 0; i < presets_.list.size(); ++i) {
        const QString& name = presets_.list[i].name;
        // Only the program's own preset is without a name.
        if (name.isEmpty() && !standard_[i])
            return words::preset_name_missing();
        // Looking only at earlier entries compares each pair once and never a preset with itself.
        for (std::size_t j = 0; j < i; ++j)
            if (presets_.list[j].name == name)
                return words::preset_name_taken(name.isEmpty() ? words::standard_preset() : name);
    }
    return std::nullopt;
}

}  // namespace tulvex::gui
