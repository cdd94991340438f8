#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "gui/main_activity.h"
#include "gui/main_window_model.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tulvex::platform {
class BoolVar;
class TextVar;
}  // namespace tulvex::platform

namespace tulvex::gui {

class Activity;
class LetterSection;
class WrappingLabel;

// The main window's content: a header band and four sections on a two-column grid, bound to the
// model's variables. It tells what the operator asks for through its signals and shows what the
// application hands it; the actions themselves belong to the application.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    MainWindow(const MainWindowModel& model, QWidget* parent);

    QPushButton* scan_button() const { return scan_button_; }
    QComboBox* kind_box() const { return kind_box_; }
    QPushButton* generate_button() const { return generate_button_; }

    // The signature card: a picture with its file-name line (orange when it is carried over from
    // an earlier customer), a text in place of a picture (red when it reports a problem).
    void show_signature(const QPixmap& thumbnail, const QString& name_line, bool carried_over);
    void show_signature_text(const QString& text, bool problem);
    void set_path_text(const QString& text);
    void set_date_example(const QString& text);
    // From now on the buttons and the status line follow `activity` (its tasks are MainTask).
    void follow(const Activity& activity);
    // A focused button that is about to be disabled hands the keyboard to the window itself, where
    // the next key acts on nothing (Qt would pass it on to the next button in the chain); once
    // generate can be used again it takes the keyboard back.
    void show_action_buttons(const ActionButtons& buttons);
    // The letter kinds the selector offers, `current` selected.
    void set_letter_kinds(const std::vector<KindEntry>& kinds, const QString& current);
    // The chosen kind's own fields below the date, each bound to the variable `variable_of` gives
    // for its key; the fields of the kind before go.
    void show_extra_fields(const std::vector<form::ExtraField>& fields,
                           const std::function<platform::TextVar*(const QString&)>& variable_of);
    // The keyboard goes to the kind's field `key`.
    void focus_extra(const QString& key);
    // The keyboard goes to the name field, where a new customer starts.
    void focus_first_field();
    // The keyboard goes to `field`, its text selected.
    void focus_field(form::Field field);

signals:
    // The documents window, for the customer in the form.
    void documents_requested();
    void settings_requested();
    void history_requested();
    void about_requested();
    void scan_requested();
    void choose_signature_requested();
    void enlarge_signature_requested();
    void generate_requested();
    void clear_requested();
    // A key was released in the residence field (the place follows its typing when asked to).
    void residence_typed();
    // The operator chose another letter kind.
    void kind_chosen(const QString& id);
    // The content's layout was worked out anew: the size it needs may have changed.
    void content_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* build_header();
    void build_applicant_section(QWidget* section, const MainWindowModel& m);
    void build_signature_section(QWidget* section, const MainWindowModel& m);
    void build_generate_section(QWidget* section, const MainWindowModel& m);
    void set_tab_order();
    // What Enter walks through: the customer's fields, then the kind's.
    QList<QWidget*> entry_order() const;

    // The customer's entries in the order of form::Field, which Enter walks through; the relation
    // is chosen in relation_box_ instead.
    std::array<QLineEdit*, form::kCustomerFields.size()> fields_{};
    QComboBox* kind_box_ = nullptr;
    QComboBox* relation_box_ = nullptr;
    // The letter kind, the date and the kind's own fields.
    LetterSection* letter_section_ = nullptr;
    QPushButton* documents_button_ = nullptr;
    QPushButton* settings_button_ = nullptr;
    QPushButton* history_button_ = nullptr;
    QPushButton* about_button_ = nullptr;
    QPushButton* scan_button_ = nullptr;
    QPushButton* choose_button_ = nullptr;
    QPushButton* enlarge_button_ = nullptr;
    QPushButton* generate_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QCheckBox* auto_copy_check_ = nullptr;
    QCheckBox* embed_check_ = nullptr;
    QCheckBox* save_to_default_check_ = nullptr;
    QFrame* sign_card_ = nullptr;
    QLabel* thumb_label_ = nullptr;
    QLabel* sign_name_label_ = nullptr;
    QLabel* status_label_ = nullptr;
    WrappingLabel* path_label_ = nullptr;
    bool keyboard_parked_ = false;
};

}  // namespace tulvex::gui
