#pragma once

#include <QString>

#include <array>

namespace tulvex::form {

// The form's fields, in the order the form shows them.
enum class Field { Name, FatherOrHusbandName, Age, Occupation, Residence, Place, Date };

// One customer's particulars: as typed in the form, as kept for the next start, as read from a
// job, or normalised for the letter.
struct Customer {
    QString name;
    QString father_or_husband_name;
    QString age;
    QString occupation;
    QString residence;
    QString place;
    QString date;

    // Every field through normalize_text, as the letter, the history and the stored last values
    // take it.
    Customer normalized() const;
    bool operator==(const Customer&) const = default;
};

// A field and the key it goes by in the page template, in settings.json's last_values and in a
// command-line job.
struct CustomerField {
    Field field;
    const char* key;
    QString Customer::*member;
};

// Every field, in the form's order (which is also the stored order).
inline constexpr std::array<CustomerField, 7> kCustomerFields{{
    {Field::Name, "name", &Customer::name},
    {Field::FatherOrHusbandName, "father_or_husband_name", &Customer::father_or_husband_name},
    {Field::Age, "age", &Customer::age},
    {Field::Occupation, "occupation", &Customer::occupation},
    {Field::Residence, "residence", &Customer::residence},
    {Field::Place, "place", &Customer::place},
    {Field::Date, "date", &Customer::date},
}};

// The entry of `field` in kCustomerFields.
constexpr const CustomerField& customer_field(Field field)
{
    return kCustomerFields[static_cast<std::size_t>(field)];
}

}  // namespace tulvex::form
