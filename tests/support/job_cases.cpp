/*
 * Describes letter requests as small departures from sample data, together with the outcome
 * expected of each. A row names a letter kind and carries a function that alters the sample
 * customer and extra values; case_request() turns the row into the snapshot to submit. A row
 * therefore states only what differs from the samples, and its expected fault should come from
 * that difference alone.
 */
#include "support/job_cases.h"

#include "support/form_entries.h"

namespace tulvex::testing {

// Builds the list afresh on each call. The `change` functions capture nothing, so the rows can be
// kept or copied after this returns.
std::vector<JobCase> job_cases()
{
    using form::Customer;
    using form::ExtraValues;
    using form::Field;
    // For rows that submit the samples unaltered.
    const auto none = [](Customer&, ExtraValues&) {};
    // After its change, a row gives the fault, the form field, the extra field's key and the
    // message wording. The three leading rows expect no fault. A Form fault names a form field and
    // leaves the key empty; an Extra fault does the reverse. In the row of 61 letters, सुनीता and
    // its space count as four, taking each letter with its vowel sign as one, and 57 more make 61,
    // one over the limit of 60.
    return {
        {"the general letter", QStringLiteral("general"), none, std::nullopt, std::nullopt, {}, {}},
        {"an income letter", QStringLiteral("income"), none, std::nullopt, std::nullopt, {}, {}},
        {"a wife's caste letter",
         QStringLiteral("caste"),
         [](Customer& c, ExtraValues& e) {
             // For a wife the customer's own relative is her husband, so her father has to be
             // given separately among the extras; the last row shows the refusal when he is
             // missing.
             c.relation = QStringLiteral("पत्नी");
             e.insert(QStringLiteral("father_name"), QStringLiteral("हरि लाल"));
         },
         std::nullopt,
         std::nullopt,
         {},
         {}},
        {"a name of one letter",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.name = QStringLiteral("स"); },
         JobFault::Form,
         Field::Name,
         {},
         QStringLiteral("कृपया आवेदक का पूरा नाम भरें।")},
        {"a name of 61 letters",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.name = QStringLiteral("सुनीता ") + QString(57, QChar(u'क')); },
         JobFault::Form,
         Field::Name,
         {},
         QStringLiteral("अधिकतम 60 अक्षर")},
        {"an age in words",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.age = QStringLiteral("बयालीस"); },
         JobFault::Form,
         Field::Age,
         {},
         QStringLiteral("उम्र केवल अंकों (Numbers) में भरें।")},
        {"a date in another style",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.date = QStringLiteral("2026/03/05"); },
         JobFault::Form,
         Field::Date,
         {},
         QStringLiteral("कृपया दिनांक इस प्रारूप (format) में भरें: ")},
        {"a relation not offered",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.relation = QStringLiteral("भाई"); },
         JobFault::Form,
         Field::Relation,
         {},
         QStringLiteral("'संबंध (Relation)' के लिए इनमें से एक चुनें: पुत्र, पुत्री, पत्नी।")},
        // Honorifics typed by habit that name no one, or a woman where a man is meant.
        {"a father's or husband's name with a woman's honorific",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.father_or_husband_name = QStringLiteral("श्रीमती कमला देवी"); },
         JobFault::Form,
         Field::FatherOrHusbandName,
         {},
         QStringLiteral("'पिता/पति का नाम' में पिता या पति का नाम भरें")},
        {"a relative of only श्री",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.father_or_husband_name = QStringLiteral("श्री"); },
         JobFault::Form,
         Field::FatherOrHusbandName,
         {},
         QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।")},
        {"a relative of only स्व. श्री",
         QStringLiteral("income"),
         [](Customer& c, ExtraValues&) { c.father_or_husband_name = QStringLiteral("स्व. श्री"); },
         JobFault::Form,
         Field::FatherOrHusbandName,
         {},
         QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।")},
        {"a relative of only Shri",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.father_or_husband_name = QStringLiteral("Shri."); },
         JobFault::Form,
         Field::FatherOrHusbandName,
         {},
         QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।")},
        {"a name of only श्रीमती",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.name = QStringLiteral("श्रीमती"); },
         JobFault::Form,
         Field::Name,
         {},
         QStringLiteral("कृपया आवेदक का पूरा नाम भरें।")},
        {"a place of only a danda",
         QStringLiteral("general"),
         [](Customer& c, ExtraValues&) { c.place = QStringLiteral(" । "); },
         JobFault::Form,
         Field::Place,
         {},
         QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: 'स्थान'")},
        {"a wife's father with a woman's honorific", QStringLiteral("caste"),
         [](Customer& c, ExtraValues& e) {
             // The same refusal as for श्रीमती in the customer's own relative, here with the
             // honorific in Latin letters and in an extra field.
             c.relation = QStringLiteral("पत्नी");
             e.insert(QStringLiteral("father_name"), QStringLiteral("Smt. कमला देवी"));
         },
         JobFault::Extra, std::nullopt, QStringLiteral("father_name"),
         QStringLiteral("'पिता का नाम (Father's name)' में पिता या पति का नाम भरें")},
        {"a wife's father of only स्व.", QStringLiteral("caste"),
         [](Customer& c, ExtraValues& e) {
             // The entry is filled but names no one, so the expected message asks for the full
             // name, not for a mandatory field as it does when the value is absent.
             c.relation = QStringLiteral("पत्नी");
             e.insert(QStringLiteral("father_name"), QStringLiteral("स्व."));
         },
         JobFault::Extra, std::nullopt, QStringLiteral("father_name"),
         QStringLiteral("कृपया 'पिता का नाम (Father's name)' में पूरा नाम भरें।")},
        {"an income without its amount", QStringLiteral("income"),
         [](Customer&, ExtraValues& e) { e.remove(QStringLiteral("annual_income")); }, JobFault::Extra,
         std::nullopt, QStringLiteral("annual_income"),
         QStringLiteral("'वार्षिक पारिवारिक आय (Annual income)'")},
        {"an amount grouped wrongly", QStringLiteral("income"),
         [](Customer&, ExtraValues& e) {
             // Commas here fit neither Indian nor Western grouping, as 125 needs none; the amount
             // is to be refused, not read as 125.
             e.insert(QStringLiteral("annual_income"), QStringLiteral("1,2,5"));
         },
         JobFault::Extra, std::nullopt, QStringLiteral("annual_income"), QStringLiteral("राशि केवल अंकों में भरें")},
        {"a wife's caste letter without her father", QStringLiteral("caste"),
         [](Customer& c, ExtraValues& e) {
             c.relation = QStringLiteral("पत्नी");
             // Removes the key itself, so the request carries no value for it, as opposed to one
             // that is present but unusable.
             e.remove(QStringLiteral("father_name"));
         },
         JobFault::Extra, std::nullopt, QStringLiteral("father_name"),
         QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें")},
    };
}

LetterSnapshot case_request(const JobCase& job_case)
{
    LetterSnapshot request;
    request.customer = sample_customer();
    request.extras = sample_extras(job_case.kind);
    // Must follow both samples, as the change edits them in place. For the income without its
    // amount, sample_extras() supplies `annual_income` and the change then takes it out; in the
    // other order the sample would put it back.
    job_case.change(request.customer, request.extras);
    // Day, month, year with hyphens: 05-03-2026 fits, while the 2026/03/05 of the date row does
    // not. The sample customer's date has to fit this too, or the rows that expect no fault would
    // be refused.
    request.date_format = QStringLiteral("%d-%m-%Y");
    return request;
}

}  // namespace tulvex::testing
