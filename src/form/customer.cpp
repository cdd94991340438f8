#include "form/customer.h"

#include "form/text.h"

namespace tulvex::form {

namespace {

// The table is indexed by the field's value.
constexpr bool table_in_field_order()
{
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

}  // namespace tulvex::form
