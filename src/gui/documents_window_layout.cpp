// The documents window's widgets: the pages column, the page as it will be saved, and the
// purpose, preset and PDF choices with the save button.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui_font.h"
#include "gui/crop_view.h"
#include "gui/documents_window.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

QPushButton* button(QWidget* parent, const QString& text, int chars, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    // In a dialog, Enter would otherwise press an auto-default button, even with the focus in
    // another widget.
    b->setAutoDefault(false);
    b->setMinimumWidth(char_width(b->font(), chars) + 12);
    return b;
}

// The lambda keeps the `name` pointer, not a copy of the text, so the text must live as long as
// the connection; the callers pass literals. The connection ends with `context`.
template <typename Fn>
void on_click(QPushButton* b, QObject* context, const char* name, Fn fn)
{
    QObject::connect(b, &QPushButton::clicked, context, [name, fn] { platform::run_guarded(name, fn); });
}

QString preset_title(const store::UploadPreset& preset)
{
    return preset.name.isEmpty() ? words::standard_preset() : preset.name;
}

}  // namespace

// Runs once, from the constructor, after `presets_` is filled: the choices are listed from that
// member, and the parameter only tells which preset is in use. The grid has the customer in row 0,
// pages and view in row 1, the choices in row 2, and the status with the buttons in row 3.
void DocumentsWindow::build(const store::UploadPresets& presets)
{
    QWidget* content = set_up_window(this, "documents_window", words::documents(), QSize(980, 640));
    auto* grid = spaced_grid(content, {16, 12, 16, 12}, 14, 10);
    grid->setColumnStretch(1, 1);

    customer_label_ = make_label(this, words::documents_no_name(), arial(12, true), "documents_customer");
    grid->addWidget(customer_label_, 0, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(build_pages_column(), 1, 0);
    grid->addWidget(build_view(), 1, 1);
    grid->addWidget(build_choices(presets), 2, 0, 1, 2);
    // Spare height goes to the row of the pages and the view, as spare width goes to the view's
    // column; the other rows keep their height.
    grid->setRowStretch(1, 1);

    auto* bottom = new QHBoxLayout();
    status_ = make_label(this, QString(), arial(9), "documents_status");
    // Long status words wrap instead of forcing the window wider.
    status_->setWordWrap(true);
    bottom->addWidget(status_, 1);
    save_button_ = button(this, words::save_uploads(), 16, "save_uploads_button");
    save_button_->setFont(arial(10, true));
    QPushButton* close_button = button(this, words::close(), 10, "close_documents_button");
    bottom->addWidget(save_button_);
    bottom->addWidget(close_button);
    grid->addLayout(bottom, 3, 0, 1, 2);
    // The same signal asks for a save and for its stop, so the receiver has to tell them apart by
    // whether saving runs. The scan button works alike.
    on_click(save_button_, this, "save_uploads", [this] { emit save_requested(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // The pages, then how they are shown and made, then saving.
    QList<QWidget*> order{list_,      add_button_,  scan_button_, remove_button_,
                          up_button_, down_button_, crop_view_,   pdf_check_};
    for (QAbstractButton* use_button : uses_->buttons()) order << use_button;
    order << preset_box_ << save_button_ << close_button;
    // Links each widget to the one before it, hence the start at 1. All of them have to exist by
    // now, so this stays at the end; a new control needs its place in `order` to be reached in
    // turn.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QWidget* DocumentsWindow::build_pages_column()
{
    auto* column_widget = new QWidget(this);
    column_widget->setFixedWidth(kPagesWidth);
    auto* column = new QVBoxLayout(column_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* heading = make_label(column_widget, words::pages(), arial(10, true));
    column->addWidget(heading);
    list_ = new QListWidget(column_widget);
    list_->setObjectName(QStringLiteral("pages_list"));
    list_->setAccessibleName(words::pages());
    list_->setIconSize(QSize(kThumbnail, kThumbnail));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Shortening in the middle keeps both the number in front and the end of the text, where a
    // file's extension or the reading mark stands.
    list_->setTextElideMode(Qt::ElideMiddle);
    // Lets `eventFilter` see the Delete key before the list does.
    list_->installEventFilter(this);
    heading->setBuddy(list_);
    column->addWidget(list_, 1);
    // Fires for the operator's choice and also while the window itself adds, drops or moves a
    // page. The handler can therefore run in the middle of those methods, whose pages and items
    // must be consistent at that point.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        platform::run_guarded("documents_select_page", [this] {
            view_changed();
            refresh_buttons();
        });
    });

    auto* first = new QHBoxLayout();
    add_button_ = button(column_widget, words::add_pictures(), 12, "add_pictures_button");
    scan_button_ = button(column_widget, words::scan_page(), 12, "scan_page_button");
    first->addWidget(add_button_);
    first->addWidget(scan_button_);
    column->addLayout(first);
    auto* second = new QHBoxLayout();
    remove_button_ = button(column_widget, words::remove_page(), 8, "remove_page_button");
    up_button_ = button(column_widget, words::page_up(), 6, "page_up_button");
    down_button_ = button(column_widget, words::page_down(), 6, "page_down_button");
    second->addWidget(remove_button_);
    second->addWidget(up_button_);
    second->addWidget(down_button_);
    column->addLayout(second);
    on_click(add_button_, this, "add_pictures", [this] { emit add_requested(); });
    on_click(scan_button_, this, "scan_page", [this] { emit scan_requested(); });
    on_click(remove_button_, this, "remove_page", [this] { remove_selected(); });
    // Rows count from the top, so up is -1.
    on_click(up_button_, this, "page_up", [this] { move_selected(-1); });
    on_click(down_button_, this, "page_down", [this] { move_selected(1); });
    return column_widget;
}

// The crop view and the saved picture stand side by side with equal stretch. `view_changed` shows
// the crop view for a photograph only, and the saved picture then has the whole width for the
// other purposes.
QWidget* DocumentsWindow::build_view()
{
    auto* view = new QFrame(this);
    view->setObjectName(QStringLiteral("documents_view"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto* pictures = new QHBoxLayout();
    pictures->setSpacing(12);
    crop_view_ = new CropView(view);
    crop_view_->setObjectName(QStringLiteral("crop_view"));
    pictures->addWidget(crop_view_, 1);
    saved_picture_ = make_label(view, QString(), font(), "saved_picture");
    saved_picture_->setAlignment(Qt::AlignCenter);
    // Holds the place while the label is empty, between one look and the next.
    saved_picture_->setMinimumSize(220, 250);
    saved_picture_->setAccessibleName(words::documents());
    pictures->addWidget(saved_picture_, 1);
    column->addLayout(pictures, 1);
    note_ = make_label(view, QString(), arial(10), "saved_note");
    note_->setWordWrap(true);
    column->addWidget(note_);
    crop_hint_ = make_label(view, words::crop_hint(), arial(9), "crop_hint");
    crop_hint_->setWordWrap(true);
    column->addWidget(crop_hint_);
    // Documents only: where the pages go, beside what they will be saved as.
    pdf_check_ = new QCheckBox(words::one_pdf(), view);
    pdf_check_->setObjectName(QStringLiteral("one_pdf_check"));
    pdf_check_->setAccessibleName(words::one_pdf());
    pdf_check_->setFont(arial(10));
    column->addWidget(pdf_check_);
    // The tick changes the note under the picture from JPEG to PDF wording, and the note is
    // written when a look arrives, so a new look is asked for.
    connect(pdf_check_, &QCheckBox::toggled, this,
            [this] { platform::run_guarded("documents_one_pdf", [this] { view_changed(); }); });
    // Stores the crop with the page, so it is there again when the page is next selected. Only a
    // new look is wanted here: `view_changed` would set the picture anew in the crop view the
    // operator is just dragging in, and blank the saved picture at each step.
    connect(crop_view_, &CropView::crop_changed, this, [this](const imaging::Box& crop) {
        platform::run_guarded("documents_crop", [&] {
            // Without a selected page there is nothing to keep the crop in, and it is passed over.
            if (UploadPage* page = selected_page()) {
                page->crop = crop;
                want_look();
            }
        });
    });
    return view;
}

QWidget* DocumentsWindow::build_choices(const store::UploadPresets& presets)
{
    auto* row_widget = new QWidget(this);
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(make_label(row_widget, words::purpose_label() + QStringLiteral(":"), arial(10)));
    // A button group is exclusive unless told otherwise, so checking one purpose unchecks the
    // last.
    uses_ = new QButtonGroup(this);
    const struct {
        QString text;
        UploadUse use;
        const char* name;
    } choices[] = {
        {words::upload_document(), UploadUse::Document, "use_document"},
        {words::upload_photo(), UploadUse::Photo, "use_photo"},
        {words::upload_signature(), UploadUse::Signature, "use_signature"},
    };
    for (const auto& choice : choices) {
        auto* radio = new QRadioButton(choice.text, row_widget);
        radio->setObjectName(QString::fromLatin1(choice.name));
        radio->setAccessibleName(choice.text);
        radio->setFont(arial(10));
        // The id is the enum's value, which `use` casts back; a new purpose needs an entry here to
        // be offered.
        uses_->addButton(radio, static_cast<int>(choice.use));
        row->addWidget(radio);
    }
    // Checked before the signal is connected, so `view_changed` does not run while the window is
    // half built.
    uses_->button(static_cast<int>(UploadUse::Document))->setChecked(true);
    // A change of purpose toggles two buttons, the old one off and the new one on. Acting on the
    // second alone updates the view once.
    connect(uses_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            platform::run_guarded("documents_purpose", [this] { view_changed(); });
    });

    row->addSpacing(12);
    const QString preset_text = words::preset_label();
    QLabel* preset_caption = make_label(row_widget, preset_text + QStringLiteral(":"), arial(10));
    row->addWidget(preset_caption);
    preset_box_ = new QComboBox(row_widget);
    preset_box_->setObjectName(QStringLiteral("preset_box"));
    preset_box_->setAccessibleName(preset_text);
    keep_to_width(preset_box_, 18);
    preset_caption->setBuddy(preset_box_);
    const store::UploadPreset& in_use = presets.in_use();
    // The index goes in as the entry's data, and `preset` reads it back, so `presets_` must keep
    // its order while the window lives. With no preset equal to the one in use, the box stays at
    // its first entry; of several equal ones the last is chosen.
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        add_listed(preset_box_, preset_title(presets_[i]), static_cast<int>(i));
        if (presets_[i] == in_use)
            preset_box_->setCurrentIndex(static_cast<int>(i));
    }
    row->addWidget(preset_box_);
    // Connected after the box is filled: its first entry and the chosen one would otherwise set
    // this off during building.
    connect(preset_box_, &QComboBox::currentIndexChanged, this, [this] {
        platform::run_guarded("documents_preset", [this] {
            // Another portal's photograph has other proportions.
            for (UploadPage& page : pages_) page.crop.reset();
            view_changed();
        });
    });

    row->addStretch(1);
    return row_widget;
}

}  // namespace tulvex::gui
