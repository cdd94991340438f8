#pragma once

#include <QString>

#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "words/explain.h"

// What the operator would be told, for a test's failure message.
namespace tulvex::testing {

inline QString told(const generate::Outcome& outcome)
{
    if (!outcome.failure)
        return QStringLiteral("stopped");
    const words::Message message = words::explain(*outcome.failure);
    return message.title + QStringLiteral(": ") + message.text;
}

inline QString told(const letters::LetterKind& kind)
{
    return words::explain(kind);
}

}  // namespace tulvex::testing
