#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gui/activity.h"
#include "imaging/image.h"
#include "store/settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tulvex::gui {

class CropView;

// What the files made from the window's pages are for.
enum class UploadUse { Document, Photo, Signature };

// What the documents window can be busy with, the most important first: its status line shows the
// words of the most important task that runs.
enum class DocumentsTask { Saving, Scanning, Reading };

// How its buttons stand for a set of running tasks, whether it holds pages read and whether one
// is selected.
struct DocumentsButtons {
    bool add_enabled = true;
    bool scan_enabled = true;
    QString scan_text;           // while scanning, it cancels
    bool edit_enabled = true;    // remove, up and down: the selected page
    bool choose_enabled = true;  // the purpose, the preset and one PDF
    bool save_enabled = true;
    QString save_text;  // while saving, it stops the save

    bool operator==(const DocumentsButtons&) const = default;
};

// A page the window holds, read.
struct UploadPage {
    quint64 id = 0;
    QString name;                                   // its file's name, or the scan's
    QString file;                                   // the file it was read from; empty for a scan
    std::shared_ptr<const imaging::Image> picture;  // what is saved from; never changed once read
    QImage shown;                                   // the picture at a screen's size
    std::optional<imaging::Box> crop;               // a photograph's, in the picture's pixels; none: centred
};

// The page as it will be saved, wanted for the window's view.
struct SavedLook {
    quint64 ticket = 0;  // shown only while it is the last one wanted
    std::shared_ptr<const imaging::Image> picture;
    UploadUse use = UploadUse::Document;
    store::UploadPreset preset;
    QSize box;  // in the screen's pixels
    std::optional<imaging::Box> crop;
};

// The documents window: the pictures of the customer's documents, photograph and signature, each
// shown as it will be saved, made into files for a portal. It holds the pages (from files or the
// scanner, in the operator's order), what they are for, the portal's preset and whether several
// document pages go into one PDF; the reading, the picture as saved, the scanning and the saving
// are the application's, asked for through its signals and handed back here. Every background
// result names what it was for (a page by its id, the view by its ticket) and is dropped when that
// is gone or overtaken. Not modal: the form stays usable beside it.
class DocumentsWindow final : public QDialog {
    Q_OBJECT
public:
    DocumentsWindow(QWidget* owner, const store::UploadPresets& presets);

    static DocumentsButtons buttons_for(std::uint8_t tasks, bool has_pages, bool page_selected);
    // What the window is busy with; its buttons and status line follow it.
    Activity& activity() { return activity_; }
    const Activity& activity() const { return activity_; }

    // The customer the files are named for, as the form holds it now (empty: none yet).
    void set_customer(const QString& name);

    // A page being read is listed at once; its id. Reading runs until page_read or drop_page.
    quint64 add_page(const QString& name, const QString& file);
    // The page's picture, read; false (and nothing shown) when the page was removed meanwhile.
    bool page_read(quint64 id, std::shared_ptr<const imaging::Image> picture, const QImage& shown);
    // A page that could not be read goes; false when it had gone already.
    bool drop_page(quint64 id);

    // The pages read, in the list's order.
    std::vector<UploadPage> pages() const;
    UploadUse use() const;
    store::UploadPreset preset() const;
    // Several document pages as one PDF.
    bool one_pdf() const;

    // The page as it will be saved for the ticket `look_wanted` gave, or why it cannot be (`problem`).
    void show_saved_look(quint64 ticket, const QImage& picture, const QString& problem);

signals:
    void add_requested();
    // While scanning: cancel the scan.
    void scan_requested();
    // While saving: stop the save.
    void save_requested();
    // The view wants the selected page as it will be saved; one at a time, the next once it is shown.
    void look_wanted(const tulvex::gui::SavedLook& look);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kIdRole = Qt::UserRole;  // a list item's page id
    // The side the view fits a page as saved within, and a thumbnail's in the list.
    static constexpr int kLookSide = 430;
    static constexpr int kThumbnail = 48;
    static constexpr int kPagesWidth = 300;

    void build(const store::UploadPresets& presets);
    QWidget* build_pages_column();
    QWidget* build_view();
    QWidget* build_choices(const store::UploadPresets& presets);
    void refresh_buttons();
    // The list's names (numbered in order) from the pages.
    void renumber();
    UploadPage* page(quint64 id);
    UploadPage* selected_page();
    QListWidgetItem* item_of(quint64 id) const;
    void remove_selected();
    void move_selected(int by);
    // The selection, purpose, preset or a crop changed: the view follows.
    void view_changed();
    void want_look();
    void send_look();
    void show_note(const QString& text, bool problem);
    QString saved_as() const;

    std::vector<store::UploadPreset> presets_;
    std::vector<UploadPage> pages_;  // in no order: the list holds the order
    std::set<quint64> reading_;
    quint64 next_id_ = 0;
    quint64 look_ticket_ = 0;
    bool look_in_flight_ = false;
    bool look_again_ = false;
    Activity activity_;

    QLabel* customer_label_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_button_ = nullptr;
    QPushButton* scan_button_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    QPushButton* up_button_ = nullptr;
    QPushButton* down_button_ = nullptr;
    CropView* crop_view_ = nullptr;
    QLabel* saved_picture_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* crop_hint_ = nullptr;
    QButtonGroup* uses_ = nullptr;
    QComboBox* preset_box_ = nullptr;
    QCheckBox* pdf_check_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* save_button_ = nullptr;
};

}  // namespace tulvex::gui
