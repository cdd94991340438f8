#include "support/processes.h"

#include <QDir>
#include <QFile>

namespace tulvex::testing {

namespace {

// The fields of /proc/PID/stat after the program's name: state, parent, group, ...
QList<QByteArray> stat_fields(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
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

}  // namespace tulvex::testing
