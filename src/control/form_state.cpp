/*
 * Keeps the form's values in observable variables and gathers their changes into one signal,
 * edited(). Customer fields sit in an array indexed by form::Field, while the kinds' own fields
 * are made in a map when first asked for. The identity number lets work begun for one customer
 * find out that the form has passed to another.
 */
#include "control/form_state.h"

#include <utility>

#include "form/text.h"
#include "gui/main_window_model.h"

namespace tulvex {

FormState::FormState(QObject* parent) : QObject(parent)
{
    for (platform::TextVar& variable : fields_)
        connect(&variable, &platform::TextVar::changed, this, &FormState::edited);
    // The other two options are not connected, so changing them does not emit edited().
    connect(&embed_signature_, &platform::BoolVar::changed, this, &FormState::edited);
}

form::Customer FormState::customer() const
{
    form::Customer customer;
    for (const form::CustomerField& entry : form::kCustomerFields)
        customer.*entry.member = fields_[static_cast<std::size_t>(entry.field)].get();
    return customer;
}

void FormState::set_customer(const form::Customer& customer)
{
    for (const form::CustomerField& entry : form::kCustomerFields)
        field(entry.field).set(customer.*entry.member);
    // Both marks start at the loaded residence, so a loaded place that differs from it counts as
    // the operator's own and is not overwritten.
    residence_at_release_ = followed_residence_ = customer.residence;
}

void FormState::set_kind(const QString& id, bool chosen)
{
    const bool other = id != kind_;
    kind_ = id;
    // Once true it stays true, even when a later call passes false.
    kind_chosen_ = kind_chosen_ || chosen;
    if (other)
        emit edited();
}

form::ExtraValues FormState::extras() const
{
    form::ExtraValues values;
    for (const auto& [key, variable] : extras_) values.insert(key, variable->get());
    return values;
}

void FormState::set_extras(const form::ExtraValues& values)
{
    // A field whose key is absent from `values` keeps its text.
    for (auto it = values.begin(); it != values.end(); ++it) extra(it.key())->set(it.value());
}

platform::TextVar* FormState::extra(const QString& key)
{
    // A new key gets a null pointer here, filled just below; later calls return the same variable,
    // so bindings to it hold.
    std::unique_ptr<platform::TextVar>& variable = extras_[key];
    if (!variable) {
        variable = std::make_unique<platform::TextVar>();
        connect(variable.get(), &platform::TextVar::changed, this, &FormState::edited);
    }
    return variable.get();
}

quint64 FormState::new_identity()
{
    ++identity_;
    emit edited();
    return identity_;
}

namespace {

// A customer's own fields: the next customer's are typed anew.
constexpr form::Field kPersonalFields[] = {form::Field::Name, form::Field::Relation,
                                           form::Field::FatherOrHusbandName, form::Field::Age,
                                           form::Field::Occupation};

}  // namespace

void FormState::clear_for_next(const QString& today)
{
    // Comes first, so whoever reacts to the edits below already sees the new identity.
    new_identity();
    for (auto& [key, variable] : extras_) variable->set(QString());
    for (const form::Field which : kPersonalFields) field(which).set(QString());
    field(form::Field::Date).set(today);
}

bool FormState::awaits_customer() const
{
    for (const form::Field which : kPersonalFields)
        if (!form::normalize_text(fields_[static_cast<std::size_t>(which)].get()).isEmpty())
            return false;
    for (const auto& [key, variable] : extras_)
        if (!form::normalize_text(variable->get()).isEmpty())
            return false;
    return true;
}

void FormState::copy_residence_to_place()
{
    const QString residence = field(form::Field::Residence).get();
    // Recorded even while the option is off, so turning it on later compares with the latest text.
    const QString before = std::exchange(residence_at_release_, residence);
    if (!auto_copy_residence_.get() || residence == before)
        return;
    const QString place = field(form::Field::Place).get();
    // If "Ab" was copied, the option went off while "Abc" was typed, and came back on for "Abcd",
    // the place still shows "Ab": not `before`, but the text last followed, so it is updated.
    if (!place.isEmpty() && place != before && place != followed_residence_)
        return;
    followed_residence_ = residence;
    field(form::Field::Place).set(residence);
}

void FormState::set_options(bool embed_signature, bool save_to_default, bool auto_copy_residence)
{
    embed_signature_.set(embed_signature);
    save_to_default_.set(save_to_default);
    auto_copy_residence_.set(auto_copy_residence);
}

void FormState::bind(gui::MainWindowModel& model)
{
    // The model receives pointers into this object, which must outlive their use.
    for (std::size_t i = 0; i < fields_.size(); ++i) model.customer[i] = &fields_[i];
    model.auto_copy_residence = &auto_copy_residence_;
    model.embed_signature = &embed_signature_;
    model.save_to_default = &save_to_default_;
}

}  // namespace tulvex
