/*
 * Keeps three things in step: the pages held in `pages_`, the list items that give their order,
 * and the view of the selected page. The two sides are tied by the page's id, which each item
 * carries. A page is listed without a picture, gets one when its reading is answered, and is
 * passed over for saving until then. A change of selection, purpose or preset goes through
 * `view_changed`, which asks for a look at the page as saved. One look is under way at a time; a
 * newer wish waits for the answer and then replaces it.
 */
#include "gui/documents_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "common/ui_font.h"
#include "gui/crop_view.h"
#include "gui/look.h"
#include "gui/widget_kit.h"
#include "platform/action_guard.h"
#include "words/words.h"

namespace tulvex::gui {

DocumentsWindow::DocumentsWindow(QWidget* owner, const store::UploadPresets& presets)
    : QDialog(owner), presets_(presets.list)
{
    // `preset` clamps its index to between 0 and size - 1, which needs at least one entry.
    if (presets_.empty())
        presets_.emplace_back();
    // The widgets must exist first: the calls below use them without a check.
    build(presets);
    connect(&activity_, &Activity::changed, this, &DocumentsWindow::refresh_buttons);
    refresh_buttons();
    view_changed();
    add_button_->setFocus(Qt::OtherFocusReason);
}

// Works from its arguments alone. Bit n of `tasks` stands for the task of value n: Saving is 1,
// Scanning 2, Reading 4. With `tasks` 6 a scan and a reading run, so adding stays possible, the
// scan button cancels, and saving is off. With 1 the save button stays on, as it is then the way
// to stop the save.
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

// Runs on every change of the activity, and is called by the methods that change the list or
// selection. A listed page without its picture does not count as one to save. The current row is
// -1 with nothing selected, which turns off remove, up and down; of three pages, row 0 can only go
// down and row 2 only up.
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
    // Ids start at 1 and are not used again, so a late result for a removed page cannot land on
    // another one.
    added.id = ++next_id_;
    added.name = name;
    added.file = file;
    pages_.push_back(added);
    auto* item = new QListWidgetItem(list_);
    item->setData(kIdRole, added.id);
    // Begun for the first page of a batch only. The activity lasts while `reading_` holds an id,
    // so of two pages read together the first begins it and the last one answered ends it.
    if (reading_.empty())
        activity_.begin(DocumentsTask::Reading, words::reading_pictures());
    reading_.insert(added.id);
    renumber();
    // Selecting the item runs `view_changed`, which finds the page by the item's id, so the page
    // and the id have to be in place before this.
    list_->setCurrentItem(item);
    refresh_buttons();
    return added.id;
}

bool DocumentsWindow::page_read(quint64 id, std::shared_ptr<const imaging::Image> picture,
                                const QImage& shown)
{
    // The id leaves `reading_` with the first answer or when the page is removed. A second or late
    // answer therefore stops here.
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
    // Only the selected page's view is redone; a picture arriving for another page leaves the view
    // and its ticket alone.
    if (selected_page() == read)
        view_changed();
    refresh_buttons();
    return true;
}

// Serves both a failed reading and the operator's removal, so the page may or may not still be in
// `reading_`. An unknown id changes no page and gives false.
bool DocumentsWindow::drop_page(quint64 id)
{
    if (reading_.erase(id) > 0 && reading_.empty())
        activity_.end(DocumentsTask::Reading, QString());
    const auto gone =
        std::remove_if(pages_.begin(), pages_.end(), [id](const UploadPage& p) { return p.id == id; });
    // Compared before the erase, which makes the iterator invalid.
    const bool was_there = gone != pages_.end();
    pages_.erase(gone, pages_.end());
    delete item_of(id);
    renumber();
    // Needed after the item is deleted: the note for an empty list depends on the count, which
    // must already be without it.
    view_changed();
    refresh_buttons();
    return was_there;
}

// Walks the list, not `pages_`, because moving a page changes only the list. The copies share the
// picture with the window's own page.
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
    // The button ids are the values of `UploadUse`; -1 means that no button is checked.
    return id < 0 ? UploadUse::Document : static_cast<UploadUse>(id);
}

store::UploadPreset DocumentsWindow::preset() const
{
    // The box keeps each preset's index in `presets_` as its data. Without a current entry the
    // conversion gives 0, the first preset.
    const int index = preset_box_->currentData().toInt();
    return presets_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(presets_.size()) - 1))];
}

bool DocumentsWindow::one_pdf() const
{
    // The check box keeps its tick while hidden for a photograph or signature, so the purpose has
    // to be asked too.
    return use() == UploadUse::Document && pdf_check_->isChecked();
}

// The pointer goes into a vector: adding or dropping a page may make it invalid, so it must not be
// kept across either.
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

// Must follow every change of order, names or `reading_`, since the text holds the row's number
// and the reading mark. The page in row 1 called scan.jpg becomes "2. scan.jpg", with the mark
// behind it while it is read.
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
    // The Delete key comes here without passing the remove button, so the button being disabled is
    // not enough to keep pages in place during a save.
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
    // Taking the item out hands it to the caller until it is inserted again, and moves the
    // selection elsewhere. The row is therefore selected anew below, once the item is back.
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

// The old picture is cleared at once, so it never stands beside the new choices while the next
// look is made. The full picture's size goes to the crop view along with the smaller image,
// because crops are kept in the full picture's pixels.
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
    // Raised even when nothing can be sent yet, which makes the look under way outdated. If look 5
    // is out and two more wishes come, the ticket is 7: answer 5 is ignored and a single look, 7,
    // follows.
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
    // The side in real pixels: 430 at a ratio of 1.25 is 537.5, rounded to 538.
    const int side = static_cast<int>(std::lround(kLookSide * devicePixelRatioF()));
    look.box = QSize(side, side);
    look.crop = shown->crop;
    // Set before the signal, since a directly connected receiver may answer within it; set
    // afterwards, the flag would stay on and block later looks.
    look_in_flight_ = true;
    emit look_wanted(look);
}

void DocumentsWindow::show_saved_look(quint64 ticket, const QImage& picture, const QString& problem)
{
    // Cleared for an outdated ticket too. Each look sent needs one answer, even a failed one, or
    // no further look goes out.
    look_in_flight_ = false;
    // A matching ticket also means the purpose and preset are still those asked for, as changing
    // either raises the ticket.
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
        // Cleared before sending, so a wish that comes up during the send is not lost.
        look_again_ = false;
        send_look();
    }
}

bool DocumentsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The key is used up here, so the list does not handle it as well.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        platform::run_guarded("remove_page", [this] { remove_selected(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tulvex::gui
