#pragma once

#include <QStringList>

#include "platform/shell.h"

namespace tulvex::testing {

// Records what the program hands to the desktop; each call answers `succeed`.
class FakeShell final : public platform::Shell {
public:
    QStringList opened;
    QStringList printed;
    QStringList urls;
    bool succeed = true;                                                    // what open_path answers
    bool url_succeed = true;                                                // what open_url answers
    platform::PrintOutcome print_outcome = platform::PrintOutcome::sent();  // what print_file answers

    // Nothing recorded, every call succeeding.
    void reset()
    {
        opened.clear();
        printed.clear();
        urls.clear();
        succeed = url_succeed = true;
        print_outcome = platform::PrintOutcome::sent();
    }

    bool open_path(const QString& path) override
    {
        opened << path;
        return succeed;
    }
    // Called on a worker: the test reads `printed` only after the print has come back.
    platform::PrintOutcome print_file(const QString& path, const std::function<bool()>&) override
    {
        printed << path;
        return print_outcome;
    }
    bool open_url(const QString& url) override
    {
        urls << url;
        return url_succeed;
    }
};

}  // namespace tulvex::testing
