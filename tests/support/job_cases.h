#pragma once

// One table of what a job may ask, shared by the window's tests and the command line's: the same
// request must be made, or refused for the same reason with the same words, on both paths, since
// both go through the one job builder.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "form/customer.h"
#include "form/extra_fields.h"
#include "setup/job_builder.h"

namespace tulvex::testing {

struct JobCase {
    const char* name;
    QString kind;  // a shipped kind's id
    // Applied to sample_customer() and sample_extras(kind).
    std::function<void(form::Customer&, form::ExtraValues&)> change;
    std::optional<JobFault> fault;     // none: the letter is made
    std::optional<form::Field> field;  // the customer's field a form fault is about
    QString extra_key;                 // the kind's field an extra fault is about
    QString told;                      // a part of what the operator is told
};

std::vector<JobCase> job_cases();

// The request a case makes of the sample, without folders or time.
LetterSnapshot case_request(const JobCase& job_case);

}  // namespace tulvex::testing
