#pragma once

#include <QStringList>

#include <cstdio>

#include "setup/app_services.h"

namespace tulvex {

// Whether the arguments (the program's name first) ask for the command-line front end.
bool wants_command_line(const QStringList& arguments);

// tulvex --generate JOB.json [--output-dir DIR]
// JOB.json holds one job or a list of jobs: the seven fields of the form ("name",
// "father_or_husband_name", "age", "occupation", "residence", "place", "date") and optionally
// "signature", a picture's path, "kind", a letter kind's id (the general declaration when absent),
// and "extra", an object of that kind's own fields by key. Each job is checked as the form is, made through
// the same pipeline as the window's (one kept-ready browser for all of them when the setting allows),
// recorded in the history, and reported on `out` as one JSON line: {"job": N, "path": ..., "bytes":
// ...} or {"job": N, "error": ...}. Needs no display and only reads the settings. Returns 0 when
// every job was made, 1 when any failed, 2 for a usage error.
//
// tulvex --shrink FILE... --to document|photo|signature [--limit-kb N] [--pdf] [--name NAME]
//        --output-dir DIR
// Makes each picture into an upload under the chosen preset's limits (or N KB), named for NAME in DIR
// and recorded in the history; --pdf makes document pages one PDF. One JSON line per file written,
// {"path", "bytes", "width", "height", "upload", "files"}, and per failure, {"file", "error", "cause"}
// (file null for the whole run). Returns 0 when every file was made, 1 when any failed, 2 for a
// usage error. Nothing is sent anywhere.
//
// tulvex --check-letter FOLDER: see check_letter.h.
int run_command_line(const QStringList& arguments, AppServices services, std::FILE* out, std::FILE* err);

}  // namespace tulvex
