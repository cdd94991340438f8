#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <memory>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "platform/variables.h"

namespace tulvex::gui {
struct MainWindowModel;
}

namespace tulvex {

// What the main window's form holds: the customer being typed, the three options beside it, the
// status line and what the window is busy with, and which customer the form is for now.
class FormState : public QObject {
    Q_OBJECT
public:
    explicit FormState(QObject* parent = nullptr);

    form::Customer customer() const;
    void set_customer(const form::Customer& customer);
    // The letter kind the form is for, and whether the operator has ever chosen one (only then is
    // it kept in the settings).
    QString kind() const { return kind_; }
    bool kind_chosen() const { return kind_chosen_; }
    void set_kind(const QString& id, bool chosen);
    // The letter kinds' own fields as typed, by key; a key not typed yet is absent.
    form::ExtraValues extras() const;
    void set_extras(const form::ExtraValues& values);
    // The variable of the field `key`, made on first use; the window binds its entry to it.
    platform::TextVar* extra(const QString& key);
    // The variable of a customer's field.
    platform::TextVar& variable(form::Field which) { return field(which); }

    // Readies the form for the next customer: the personal fields and the kind's own fields
    // emptied (the kind kept), residence and place kept, the date `today`; the form is another
    // customer's from now on.
    void clear_for_next(const QString& today);
    // None of what clearing empties (the personal fields, the kind's own) holds anything typed:
    // the form waits for its customer.
    bool awaits_customer() const;
    // A key was released in the residence. While the option is on, the place follows the residence
    // as it is typed: only when the release changed the residence's text (not the Tab or Enter
    // that brought the keyboard there), and only while the place shows what the residence showed
    // or nothing; a place the operator typed stays.
    void copy_residence_to_place();

    bool embeds_signature() const { return embed_signature_.get(); }
    bool saves_to_default() const { return save_to_default_.get(); }
    bool copies_residence() const { return auto_copy_residence_.get(); }
    void set_options(bool embed_signature, bool save_to_default, bool auto_copy_residence);
    void set_embed_signature(bool on) { embed_signature_.set(on); }

    // Changes when the form becomes another customer's (cleared, another signature chosen, a new
    // scan), so a background result started for the one before is not applied to it.
    quint64 identity() const { return identity_; }
    quint64 new_identity();

    // Binds the window's widgets to the form's values.
    void bind(gui::MainWindowModel& model);

signals:
    // Something the letter is made from changed: a field, a kind's value, the kind, an option, or
    // the form became another customer's.
    void edited();

private:
    platform::TextVar& field(form::Field which) { return fields_[static_cast<std::size_t>(which)]; }

    // In the order of form::Field.
    std::array<platform::TextVar, form::kCustomerFields.size()> fields_;
    platform::BoolVar embed_signature_;
    platform::BoolVar save_to_default_;
    platform::BoolVar auto_copy_residence_;
    QString residence_at_release_;  // the residence's text at its last key release
    QString followed_residence_;    // the residence the place was last made to follow
    QString kind_;
    bool kind_chosen_ = false;
    std::map<QString, std::unique_ptr<platform::TextVar>> extras_;
    quint64 identity_ = 0;
};

}  // namespace tulvex
