#pragma once

#include <QString>

#include "store/json_file.h"

namespace tulvex::store {

// Truth of a stored value as a hand-edited file may hold it: false for false, null, 0, "", [] and
// {}; true otherwise. An absent key gives `absent`.
bool truthy(const Json& record, const char* key, bool absent);

// A stored value used as text. Text is taken as it is, a number as its decimal form; an absent key
// or any other type gives `fallback`, so a hand-edited file cannot make a path or format out of
// an array or an object.
QString text_value(const Json& record, const char* key, const QString& fallback);

// A stored folder: only text is a path; any other type, a number included, gives `fallback`, so a
// hand-edited 2024 never becomes a folder relative to wherever the program was started.
QString folder_value(const Json& record, const char* key, const QString& fallback);

}  // namespace tulvex::store
