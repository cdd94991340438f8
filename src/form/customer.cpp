/*
 * Turns a customer's typed fields into their normalized form or the letter's wording, both by
 * walking kCustomerFields, so a field added to that table passes through both.
 */
#include "form/customer.h"

#include "form/date_format.h"
#include "form/names.h"
#include "form/text.h"
#include "form/validation.h"

namespace tulvex::form {

namespace {

// The table is indexed by the field's value.
constexpr bool table_in_field_order()
{
    // If Age and Date changed places in the table, customer_field(Field::Age) would return the
    // date's entry; the static_assert stops the build instead.
    for (std::size_t i = 0; i < kCustomerFields.size(); ++i)
        if (static_cast<std::size_t>(kCustomerFields[i].field) != i)
            return false;
    return true;
}
static_assert(table_in_field_order());

}  // namespace

Customer Customer::normalized() const
{
    Customer out;
    for (const CustomerField& f : kCustomerFields) out.*f.member = normalize_text(this->*f.member);
    return out;
}

Customer letter_customer(const Customer& typed, const QString& date_format)
{
    Customer out;
    for (const CustomerField& f : kCustomerFields) out.*f.member = letter_text(typed.*f.member);
    out.name = bare_name(out.name);
    out.father_or_husband_name = bare_name(out.father_or_husband_name);
    // Digits are rewritten without sign or leading zeros.
    if (const auto age = parse_whole_number(out.age))
        out.age = QString::number(*age);
    if (const auto date = restyled_date(date_format, out.date))
        out.date = *date;
    return out;
}

}  // namespace tulvex::form
