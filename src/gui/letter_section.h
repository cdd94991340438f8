#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "form/extra_fields.h"
#include "gui/main_window_model.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace tulvex::platform {
class TextVar;
}

namespace tulvex::gui {

// The main window's declaration section: the letter kind selector, the date, and the chosen kind's
// own fields below it, made anew for each kind. The window that holds it walks its entries with
// Enter and Tab; it only builds and shows them.
class LetterSection final : public QObject {
    Q_OBJECT
public:
    // Built on `section`; every entry of a kind's own gets `entry_filter` as its event filter.
    LetterSection(QWidget* section, const MainWindowModel& model, QObject* entry_filter);

    QComboBox* kind_box() const { return kind_box_; }
    QLineEdit* date_entry() const { return date_entry_; }
    // The kind's own entries in their order, with their keys.
    const std::vector<std::pair<QString, QWidget*>>& extra_entries() const { return extra_entries_; }

    // The letter kinds the selector offers, `current` selected.
    void set_letter_kinds(const std::vector<KindEntry>& kinds, const QString& current);
    // The kind's own fields below the date, each bound to the variable `variable_of` gives for its
    // key; the fields of the kind before go.
    void show_extra_fields(const std::vector<form::ExtraField>& fields,
                           const std::function<platform::TextVar*(const QString&)>& variable_of);
    // The keyboard goes to the kind's field `key`.
    void focus_extra(const QString& key);
    // The example under the date, and in a kind's own date fields.
    void set_date_example(const QString& text);

signals:
    // The operator chose another letter kind.
    void kind_chosen(const QString& id);

private:
    QWidget* section_;
    QGridLayout* grid_ = nullptr;
    QObject* entry_filter_;
    QComboBox* kind_box_ = nullptr;
    QLineEdit* date_entry_ = nullptr;
    QLabel* date_example_label_ = nullptr;
    QString date_example_;
    std::vector<std::pair<QString, QWidget*>> extra_entries_;
    // Every widget made for the kind's fields: they go with the kind.
    std::vector<QWidget*> extra_widgets_;
};

}  // namespace tulvex::gui
