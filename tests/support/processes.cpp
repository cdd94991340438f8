/*
 * Answers questions about running processes from Linux's /proc. stat_fields reads one process's
 * state, parent and group, and the other functions build on it. Processes come and go during a
 * scan, so one that vanishes simply yields no fields.
 */
#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace tulvex::testing {

namespace {

// The fields of /proc/PID/stat after the program's name: state, parent, group, ...
QList<QByteArray> stat_fields(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The name stands in parentheses and may itself hold blanks or a ")", so the last one is
    // sought: "42 (a) b) S 1 42" gives "S", "1", "42".
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>{} : text.mid(close + 2).split(' ');
}

bool finished_state(const QByteArray& state)
{
    return state == "Z" || state == "X";
}

}  // namespace

bool has_ended(qint64 pid)
{
    const QList<QByteArray> fields = stat_fields(QString::number(pid));
    return fields.isEmpty() || finished_state(fields[0]);
}

QStringList group_members(qint64 group)
{
    QStringList found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> fields = stat_fields(entry);
        if (fields.size() > 2 && !finished_state(fields[0]) && fields[2].toLongLong() == group)
            found << entry;
    }
    return found;
}

QList<qint64> descendants_with(qint64 pid, const QByteArray& argument)
{
    // All parents are collected before any climbing, so each chain is followed through one table.
    QHash<qint64, qint64> parent_of;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 process = entry.toLongLong(&numeric);
        const QList<QByteArray> fields = numeric ? stat_fields(entry) : QList<QByteArray>{};
        if (fields.size() > 1 && !finished_state(fields[0]))
            parent_of.insert(process, fields[1].toLongLong());
    }
    QList<qint64> found;
    for (auto it = parent_of.cbegin(); it != parent_of.cend(); ++it) {
        // With 30 under 20 under 10, asking for 10 climbs from 20 to 10 and matches. A parent not
        // in the table counts as 0, which ends the climb. The process pid itself is not included,
        // as the climb starts at its parent.
        qint64 above = it.value();
        while (above > 1 && above != pid) above = parent_of.value(above, 0);
        if (above != pid)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(it.key()));
        // A zygote's children write their arguments over their first, blanks between them.
        if (command.open(QIODevice::ReadOnly) && command.readAll().replace('\0', ' ').contains(argument))
            found << it.key();
    }
    return found;
}

}  // namespace tulvex::testing
