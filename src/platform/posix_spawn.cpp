/*
 * Starts child programs in process groups of their own and later kills them with whatever they
 * started. When the caller asks for a mark, the spawn puts a unique variable in the child's
 * environment, which descendants normally inherit. Ending the tree first kills the group, then
 * scans /proc for processes still carrying that variable, since a helper may have left the group.
 * The caller keeps the pid and the mark from the spawn and passes both back.
 */
#include "platform/posix_spawn.h"

#ifndef Q_OS_WIN
#include <QDir>
#include <QFile>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace tulvex::platform {

namespace {

constexpr char kMarkName[] = "TULVEX_PROCESS_TREE";

// The processes, other than this one, whose environment holds `entry` ("NAME=value").
std::vector<pid_t> marked_processes(const QByteArray& entry)
{
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        // A name that is not a number, such as "self", leaves numeric false and is skipped.
        const pid_t pid = static_cast<pid_t>(name.toInt(&numeric));
        if (!numeric || pid == self)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(name));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        const QByteArray variables = environ.readAll();
        // Each entry ends with a NUL; the mark must be a whole entry.
        const qsizetype at = variables.indexOf(QByteArray(entry + '\0'));
        // With mark 4321-1, the trailing NUL keeps 4321-12 from matching, and the NUL before it
        // rules out a longer variable name that merely ends the same way.
        if (at == 0 || (at > 0 && variables[at - 1] == '\0'))
            found.push_back(pid);
    }
    return found;
}

}  // namespace

// The group must be a real child's pid: 0 would signal the caller's own group.
void end_process_tree(pid_t group, const QByteArray& tree_mark)
{
    ::kill(-group, SIGKILL);
    if (tree_mark.isEmpty())
        return;
    const QByteArray entry = QByteArray(kMarkName) + '=' + tree_mark;
    // A second look catches one that was being started during the first.
    for (int round = 0; round < 3; ++round) {
        const std::vector<pid_t> left = marked_processes(entry);
        if (left.empty())
            return;
        for (const pid_t pid : left) {
            ::kill(-pid, SIGKILL);  // its own group, when it made one
            ::kill(pid, SIGKILL);
        }
    }
}

int spawn_in_own_group(pid_t* pid, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const posix_spawn_file_actions_t* actions,
                       bool search_path, QByteArray* tree_mark)
{
    // Atomic, so spawns on different threads get different marks: process 4321 hands out 4321-1,
    // then 4321-2.
    static std::atomic<unsigned> counter{0};
    const QByteArray mark = tree_mark != nullptr
                                ? QByteArray::number(::getpid()) + '-' + QByteArray::number(++counter)
                                : QByteArray();
    if (tree_mark != nullptr)
        *tree_mark = mark;
    std::vector<std::string> storage{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit().toStdString());
    // Pointers are taken only once storage is complete, as a later push_back could move the
    // strings.
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_storage;
    // A mark this process inherited is dropped, so the child never carries two.
    for (const QString& entry : environment.toStringList())
        if (!entry.startsWith(QLatin1String(kMarkName) + QLatin1Char('=')))
            env_storage.push_back(entry.toLocal8Bit().toStdString());
    if (!mark.isEmpty())
        env_storage.push_back(std::string(kMarkName) + '=' + mark.toStdString());
    std::vector<char*> envp;
    for (std::string& s : env_storage) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored signals and the blocked mask survive exec, so both are reset for the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Zero makes the child's pid its group id, which is why that pid can serve as the group to
    // kill.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int spawned =
        search_path ? ::posix_spawnp(pid, argv.front(), actions, &attributes, argv.data(), envp.data())
                    : ::posix_spawn(pid, argv.front(), actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

}  // namespace tulvex::platform
#endif
