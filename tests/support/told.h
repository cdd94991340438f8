/*
 * Three overloads turn an outcome, a letter kind or a refused job into one string through
 * words::explain, so a failing test prints the program's own wording.
 */
#pragma once

#include <QString>

#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "setup/job_builder.h"
#include "words/explain.h"

// What the operator would be told, for a test's failure message.
namespace tulvex::testing {

inline QString told(const generate::Outcome& outcome)
{
    // Only a failure has a message to explain; this branch also makes the dereference below valid.
    if (!outcome.failure())
        return outcome.made() ? QStringLiteral("made") : QStringLiteral("stopped");
    const words::Message message = words::explain(*outcome.failure());
    return message.title + QStringLiteral(": ") + message.text;
}

inline QString told(const letters::LetterKind& kind)
{
    return words::explain(kind);
}

inline QString told(const JobProblem& problem, const LetterSnapshot& request)
{
    const words::Message message = words::explain(problem, request);
    return message.title + QStringLiteral(": ") + message.text;
}

}  // namespace tulvex::testing
