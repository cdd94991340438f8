#pragma once

#include <QString>

#include <array>

namespace tulvex::form {

// The form's fields, in the order the form shows them.
enum class Field { Name, Relation, FatherOrHusbandName, Age, Occupation, Residence, Place, Date };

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
    // How the declarant is related to the person named: "पुत्र", "पुत्री", "पत्नी", or empty when
    // not chosen (every job and settings file from before it, too). Last, so the seven particulars
    // can still be given in their order.
    QString relation = {};

    // Every field through normalize_text, as the letter, the history and the stored last values
    // take it.
    Customer normalized() const;
    bool operator==(const Customer&) const = default;
};

// The customer as the letter writes it, and the file's name and the history record name it: each
// field as form::letter_text makes it, the names without their honorifics (form::bare_name, "मैं,"
// off the declarant's), the age as the number it is ("+042" as 42) and the date written in
// `date_format` ("2-1-2027" as 02-01-2027). Values that do not read as a number or a date stay as
// typed; the checks refuse them before any letter is made.
Customer letter_customer(const Customer& typed, const QString& date_format);

// A field, the key it goes by in the page template, in settings.json's last_values and in a
// command-line job, the most letters it takes, in the window and in a job alike, and whether it
// may be left empty: then a template need not write it and last_values keeps it only when set, so
// what an older program wrote stays as it was.
struct CustomerField {
    Field field;
    const char* key;
    QString Customer::*member;
    int max_letters;
    bool optional = false;
};

// Every field, in the form's order (which is also the stored order). A name of four long words
// and an address down to the house, the tehsil and the district fit with room to spare, and the
// general letter with every field at its limit still fits its page.
inline constexpr std::array<CustomerField, 8> kCustomerFields{{
    {Field::Name, "name", &Customer::name, 60},
    {Field::Relation, "relation", &Customer::relation, 10, true},
    {Field::FatherOrHusbandName, "father_or_husband_name", &Customer::father_or_husband_name, 60},
    {Field::Age, "age", &Customer::age, 32},
    {Field::Occupation, "occupation", &Customer::occupation, 60},
    {Field::Residence, "residence", &Customer::residence, 150},
    {Field::Place, "place", &Customer::place, 60},
    {Field::Date, "date", &Customer::date, 40},
}};

// The entry of `field` in kCustomerFields.
constexpr const CustomerField& customer_field(Field field)
{
    return kCustomerFields[static_cast<std::size_t>(field)];
}

}  // namespace tulvex::form
