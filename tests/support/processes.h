#pragma once

#include <QStringList>
#include <QtGlobal>

namespace tulvex::testing {

// A process that is gone, or only waits to be reaped. A killed process takes a moment to get
// there, so tests wait for this rather than look once.
bool has_ended(qint64 pid);

// Processes still in the process group `group`, zombies aside.
QStringList group_members(qint64 group);

// The processes below `pid` (children, theirs, and so on) whose command line holds `argument`.
QList<qint64> descendants_with(qint64 pid, const QByteArray& argument);

}  // namespace tulvex::testing
