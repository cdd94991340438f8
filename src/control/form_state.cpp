#include "control/form_state.h"

#include <utility>

#include "gui/main_window.h"
#include "words/words.h"

namespace tulvex {

FormState::FormState(QObject* parent) : QObject(parent), activity_(words::ready())
{
    for (platform::TextVar& variable : fields_)
        connect(&variable, &platform::TextVar::changed, this, &FormState::edited);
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
    residence_at_release_ = followed_residence_ = customer.residence;
}

void FormState::set_kind(const QString& id, bool chosen)
{
    const bool other = id != kind_;
    kind_ = id;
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
    for (auto it = values.begin(); it != values.end(); ++it) extra(it.key())->set(it.value());
}

platform::TextVar* FormState::extra(const QString& key)
{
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

void FormState::clear_for_next(const QString& today)
{
    new_identity();
    for (auto& [key, variable] : extras_) variable->set(QString());
    using form::Field;
    for (const Field which :
         {Field::Name, Field::Relation, Field::FatherOrHusbandName, Field::Age, Field::Occupation})
        field(which).set(QString());
    field(Field::Date).set(today);
    activity_.tell(words::form_cleared());
}

void FormState::copy_residence_to_place()
{
    const QString residence = field(form::Field::Residence).get();
    const QString before = std::exchange(residence_at_release_, residence);
    if (!auto_copy_residence_.get() || residence == before)
        return;
    const QString place = field(form::Field::Place).get();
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
    for (std::size_t i = 0; i < fields_.size(); ++i) model.customer[i] = &fields_[i];
    model.auto_copy_residence = &auto_copy_residence_;
    model.embed_signature = &embed_signature_;
    model.save_to_default = &save_to_default_;
}

}  // namespace tulvex
