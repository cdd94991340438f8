#include "gui/documents_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/ui_font.h"
#include "gui/crop_view.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

constexpr int kIdRole = Qt::UserRole;
// The side the view fits a page as saved within, and a thumbnail's in the list.
constexpr int kLookSide = 430;
constexpr int kThumbnail = 48;
constexpr int kPagesWidth = 300;

QPushButton* button(QWidget* parent, const QString& text, int chars, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setAutoDefault(false);
    b->setMinimumWidth(char_width(b->font(), chars) + 12);
    return b;
}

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

DocumentsWindow::DocumentsWindow(QWidget* owner, const store::UploadPresets& presets)
    : QDialog(owner), presets_(presets.list)
{
    if (presets_.empty())
        presets_.emplace_back();
    build(presets);
    connect(&activity_, &Activity::changed, this, &DocumentsWindow::refresh_buttons);
    refresh_buttons();
    view_changed();
    add_button_->setFocus(Qt::OtherFocusReason);
}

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
    grid->setRowStretch(1, 1);

    auto* bottom = new QHBoxLayout();
    status_ = make_label(this, QString(), arial(9), "documents_status");
    status_->setWordWrap(true);
    bottom->addWidget(status_, 1);
    save_button_ = button(this, words::save_uploads(), 16, "save_uploads_button");
    save_button_->setFont(arial(10, true));
    QPushButton* close_button = button(this, words::close(), 10, "close_documents_button");
    bottom->addWidget(save_button_);
    bottom->addWidget(close_button);
    grid->addLayout(bottom, 3, 0, 1, 2);
    on_click(save_button_, this, "save_uploads", [this] { emit save_requested(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

    // The pages, then how they are shown and made, then saving.
    QList<QWidget*> order{list_,      add_button_,  scan_button_, remove_button_,
                          up_button_, down_button_, crop_view_,   pdf_check_};
    for (QAbstractButton* use_button : uses_->buttons()) order << use_button;
    order << preset_box_ << save_button_ << close_button;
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
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->installEventFilter(this);
    heading->setBuddy(list_);
    column->addWidget(list_, 1);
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
    on_click(up_button_, this, "page_up", [this] { move_selected(-1); });
    on_click(down_button_, this, "page_down", [this] { move_selected(1); });
    return column_widget;
}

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
    connect(pdf_check_, &QCheckBox::toggled, this,
            [this] { platform::run_guarded("documents_one_pdf", [this] { view_changed(); }); });
    connect(crop_view_, &CropView::crop_changed, this, [this](const imaging::Box& crop) {
        platform::run_guarded("documents_crop", [&] {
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
        uses_->addButton(radio, static_cast<int>(choice.use));
        row->addWidget(radio);
    }
    uses_->button(static_cast<int>(UploadUse::Document))->setChecked(true);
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
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        add_listed(preset_box_, preset_title(presets_[i]), static_cast<int>(i));
        if (presets_[i] == in_use)
            preset_box_->setCurrentIndex(static_cast<int>(i));
    }
    row->addWidget(preset_box_);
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

DocumentsButtons DocumentsWindow::buttons_for(std::uint8_t tasks, bool has_pages, bool page_selected)
{
    const auto busy = [tasks](DocumentsTask task) { return (tasks & (1U << static_cast<int>(task))) != 0; };
    const bool saving = busy(DocumentsTask::Saving);
    const bool scanning = busy(DocumentsTask::Scanning);
    DocumentsButtons look;
    // While the files are made, the pages and choices they are made from stay as they are.
    look.add_enabled = !saving;
    look.scan_enabled = !saving;
    look.scan_text = scanning ? words::cancel() : words::scan_page();
    look.edit_enabled = !saving && page_selected;
    look.choose_enabled = !saving;
    // A page still coming would be left out.
    look.save_enabled = saving || (has_pages && !scanning && !busy(DocumentsTask::Reading));
    look.save_text = saving ? words::cancel() : words::save_uploads();
    return look;
}

void DocumentsWindow::refresh_buttons()
{
    bool has_pages = false;
    for (const UploadPage& p : pages_) has_pages = has_pages || p.picture != nullptr;
    const int row = list_->currentRow();
    const DocumentsButtons look = buttons_for(activity_.tasks(), has_pages, row >= 0);
    add_button_->setEnabled(look.add_enabled);
    scan_button_->setEnabled(look.scan_enabled);
    scan_button_->setText(look.scan_text);
    remove_button_->setEnabled(look.edit_enabled);
    up_button_->setEnabled(look.edit_enabled && row > 0);
    down_button_->setEnabled(look.edit_enabled && row + 1 < list_->count());
    for (QAbstractButton* use_button : uses_->buttons()) use_button->setEnabled(look.choose_enabled);
    preset_box_->setEnabled(look.choose_enabled);
    crop_view_->setEnabled(look.choose_enabled);
    pdf_check_->setEnabled(look.choose_enabled);
    save_button_->setEnabled(look.save_enabled);
    save_button_->setText(look.save_text);
    status_->setText(activity_.status());
}

void DocumentsWindow::set_customer(const QString& name)
{
    customer_label_->setText(name.isEmpty() ? words::documents_no_name() : words::documents_for(name));
}

quint64 DocumentsWindow::add_page(const QString& name, const QString& file)
{
    UploadPage added;
    added.id = ++next_id_;
    added.name = name;
    added.file = file;
    pages_.push_back(added);
    auto* item = new QListWidgetItem(list_);
    item->setData(kIdRole, added.id);
    if (reading_.empty())
        activity_.begin(DocumentsTask::Reading, words::reading_pictures());
    reading_.insert(added.id);
    renumber();
    list_->setCurrentItem(item);
    refresh_buttons();
    return added.id;
}

bool DocumentsWindow::page_read(quint64 id, std::shared_ptr<const imaging::Image> picture,
                                const QImage& shown)
{
    if (reading_.erase(id) == 0)
        return false;
    if (reading_.empty())
        activity_.end(DocumentsTask::Reading, QString());
    UploadPage* read = page(id);
    if (read == nullptr || picture == nullptr)
        return false;
    read->picture = std::move(picture);
    read->shown = shown;
    if (QListWidgetItem* item = item_of(id))
        item->setIcon(QPixmap::fromImage(
            shown.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    renumber();
    if (selected_page() == read)
        view_changed();
    refresh_buttons();
    return true;
}

bool DocumentsWindow::drop_page(quint64 id)
{
    if (reading_.erase(id) > 0 && reading_.empty())
        activity_.end(DocumentsTask::Reading, QString());
    const auto gone =
        std::remove_if(pages_.begin(), pages_.end(), [id](const UploadPage& p) { return p.id == id; });
    const bool was_there = gone != pages_.end();
    pages_.erase(gone, pages_.end());
    delete item_of(id);
    renumber();
    view_changed();
    refresh_buttons();
    return was_there;
}

std::vector<UploadPage> DocumentsWindow::pages() const
{
    std::vector<UploadPage> ordered;
    for (int row = 0; row < list_->count(); ++row) {
        const quint64 id = list_->item(row)->data(kIdRole).toULongLong();
        for (const UploadPage& p : pages_)
            if (p.id == id && p.picture != nullptr)
                ordered.push_back(p);
    }
    return ordered;
}

UploadUse DocumentsWindow::use() const
{
    const int id = uses_->checkedId();
    return id < 0 ? UploadUse::Document : static_cast<UploadUse>(id);
}

store::UploadPreset DocumentsWindow::preset() const
{
    const int index = preset_box_->currentData().toInt();
    return presets_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(presets_.size()) - 1))];
}

bool DocumentsWindow::one_pdf() const
{
    return use() == UploadUse::Document && pdf_check_->isChecked();
}

UploadPage* DocumentsWindow::page(quint64 id)
{
    for (UploadPage& p : pages_)
        if (p.id == id)
            return &p;
    return nullptr;
}

UploadPage* DocumentsWindow::selected_page()
{
    const QListWidgetItem* item = list_->currentItem();
    return item != nullptr ? page(item->data(kIdRole).toULongLong()) : nullptr;
}

QListWidgetItem* DocumentsWindow::item_of(quint64 id) const
{
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->data(kIdRole).toULongLong() == id)
            return list_->item(row);
    return nullptr;
}

void DocumentsWindow::renumber()
{
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const quint64 id = item->data(kIdRole).toULongLong();
        const UploadPage* p = page(id);
        if (p == nullptr)
            continue;
        QString text = QString::number(row + 1) + QStringLiteral(". ") + p->name;
        if (reading_.count(id) > 0)
            text += QStringLiteral(" - ") + words::page_being_read();
        item->setText(text);
        item->setToolTip(p->file.isEmpty() ? p->name : p->file);
    }
}

void DocumentsWindow::remove_selected()
{
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || activity_.busy(DocumentsTask::Saving))
        return;
    // A page still being read is forgotten: its picture, when it comes, is dropped.
    drop_page(item->data(kIdRole).toULongLong());
}

void DocumentsWindow::move_selected(int by)
{
    const int row = list_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list_->count() || activity_.busy(DocumentsTask::Saving))
        return;
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(to, item);
    renumber();
    list_->setCurrentRow(to);
    refresh_buttons();
}

QString DocumentsWindow::saved_as() const
{
    const store::UploadPreset shown = preset();
    switch (use()) {
        case UploadUse::Document:
            return one_pdf() ? words::saved_as_pdf(shown.document_kb)
                             : words::saved_as_jpeg(shown.document_kb);
        case UploadUse::Photo:
            return words::saved_as_photo(shown.photo_width, shown.photo_height, shown.photo_min_kb,
                                         shown.photo_max_kb);
        case UploadUse::Signature: return words::saved_as_jpeg(shown.signature_kb);
    }
    return {};
}

void DocumentsWindow::show_note(const QString& text, bool problem)
{
    note_->setText(text);
    set_style_state(note_, "state", problem ? QStringLiteral("problem") : QString());
}

void DocumentsWindow::view_changed()
{
    const bool photo = use() == UploadUse::Photo;
    pdf_check_->setVisible(use() == UploadUse::Document);
    crop_view_->setVisible(photo);
    const UploadPage* shown = selected_page();
    crop_hint_->setVisible(photo && shown != nullptr && shown->picture != nullptr);
    saved_picture_->clear();
    if (shown == nullptr || shown->picture == nullptr) {
        crop_view_->clear();
        show_note(list_->count() == 0 ? words::no_pages_yet() : words::page_being_read(), false);
        // A look on its way is for a page no longer shown.
        ++look_ticket_;
        return;
    }
    if (photo) {
        const store::UploadPreset wanted = preset();
        crop_view_->set_picture(shown->shown, QSize(shown->picture->width, shown->picture->height),
                                QSize(wanted.photo_width, wanted.photo_height), shown->crop);
    }
    show_note(words::page_being_made(), false);
    want_look();
}

void DocumentsWindow::want_look()
{
    ++look_ticket_;
    if (look_in_flight_) {
        look_again_ = true;
        return;
    }
    send_look();
}

void DocumentsWindow::send_look()
{
    const UploadPage* shown = selected_page();
    if (shown == nullptr || shown->picture == nullptr)
        return;
    SavedLook look;
    look.ticket = look_ticket_;
    look.picture = shown->picture;
    look.use = use();
    look.preset = preset();
    const int side = static_cast<int>(std::lround(kLookSide * devicePixelRatioF()));
    look.box = QSize(side, side);
    look.crop = shown->crop;
    look_in_flight_ = true;
    emit look_wanted(look);
}

void DocumentsWindow::show_saved_look(quint64 ticket, const QImage& picture, const QString& problem)
{
    look_in_flight_ = false;
    if (ticket == look_ticket_) {
        if (problem.isEmpty() && !picture.isNull()) {
            QPixmap shown = QPixmap::fromImage(picture);
            // A photograph at its very pixels; a page as fitted for this screen.
            if (use() != UploadUse::Photo)
                shown.setDevicePixelRatio(devicePixelRatioF());
            saved_picture_->setPixmap(shown);
            show_note(saved_as(), false);
        } else {
            saved_picture_->clear();
            show_note(problem, true);
        }
    }
    if (look_again_) {
        look_again_ = false;
        send_look();
    }
}

bool DocumentsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        platform::run_guarded("remove_page", [this] { remove_selected(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tulvex::gui
