#include "platform/posix_spawn.h"

#ifndef Q_OS_WIN
#include <QFile>

#include <signal.h>

#include <string>
#include <vector>

namespace tulvex::platform {

int spawn_in_own_group(pid_t* pid, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const posix_spawn_file_actions_t* actions,
                       bool search_path)
{
    std::vector<std::string> storage{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_storage;
    for (const QString& entry : environment.toStringList())
        env_storage.push_back(entry.toLocal8Bit().toStdString());
    std::vector<char*> envp;
    for (std::string& s : env_storage) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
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
