#pragma once

#include <QString>

#include <cstdint>

#include "store/json_file.h"

namespace tulvex::store {

// The file keeps only the newest entries.
inline constexpr std::size_t kHistoryLimit = 100;

// The history list, oldest first. Empty for a missing, damaged or non-array file; elements are
// passed on unexamined.
Json load_history(const QString& history_file);

// Writes the last 100 elements of `history`; the list passed in is not shortened.
bool save_history(const Json& history, const QString& history_file);

// One record of a saved declaration, members in their stored order.
Json make_history_entry(const QString& created_at, const QString& name, const QString& date,
                        const QString& path, std::int64_t size_bytes);

// Appends one entry. A file that cannot be read or parsed is first set aside as ".broken", so an
// operator's record is never silently replaced.
bool append_history_entry(const Json& entry, const QString& history_file);

}  // namespace tulvex::store
