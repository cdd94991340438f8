#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace tulvex::platform {

// The program's private temporary folder for one run: "<base>/run-<random>", next to its lock file
// "<base>/run-<random>.lock", held for as long as the run lasts. The page, the raw screenshot and
// the browser profiles of a generation live here, never in a folder the operator uses, so nothing
// of a generation can be taken for a signature. A new run first removes the folders of runs whose
// program has gone (killed, crashed), whatever their age.
class TempSpace {
public:
    // `base` empty: the default base, "tulvex-<user>" in the system's temporary folder.
    explicit TempSpace(const QString& base = QString());
    ~TempSpace();

    TempSpace(const TempSpace&) = delete;
    TempSpace& operator=(const TempSpace&) = delete;

    bool valid() const { return !path_.isEmpty(); }
    // The run's folder; empty when none could be made.
    QString path() const { return path_; }
    QString error() const { return error_; }

    static QString default_base();
    // A base of as short a path as the system allows, for a browser's own temporary files, whose
    // socket's path has a length limit ("tulvex-b-<user>" in the system's temporary folder).
    static QString short_base();
    // The system's temporary folder: the one the environment names when it is a folder, else the
    // system's usual one, never the working folder.
    static QString system_folder();
    // Removes the run folders under `base` whose lock is not held by a running program. Returns
    // how many were removed.
    static int remove_stale_runs(const QString& base);

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
    QString error_;
};

}  // namespace tulvex::platform
