#include "platform/conventions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tulvex::platform {

bool file_names_ignore_case()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

qsizetype longest_browser_temp_folder()
{
#ifdef Q_OS_WIN
    return -1;
#else
    // The browser keeps a socket at <folder>/org.chromium.Chromium.XXXXXX/SingletonSocket, and
    // gives up when that path is longer than a socket's address (107 bytes) allows. Windows has
    // no such socket, and its temporary folders are long anyway.
    return 107 - 46;
#endif
}

SandboxOff browser_sandbox_off()
{
#ifdef Q_OS_WIN
    return SandboxOff::None;
#else
    if (::geteuid() == 0)
        return SandboxOff::Root;
    // Debian's switch for unprivileged user namespaces, and the kernel's limit on them.
    const auto reads_zero = [](const char* path) {
        QFile file(QString::fromLatin1(path));
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "0";
    };
    if (reads_zero("/proc/sys/kernel/unprivileged_userns_clone") ||
        reads_zero("/proc/sys/user/max_user_namespaces"))
        return SandboxOff::NoUserNamespaces;
    return SandboxOff::None;
#endif
}

QString core_library_file_name()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("tulvex_core.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("tulvex_core.dylib");
#else
    return QStringLiteral("tulvex_core.so");
#endif
}

QStringList usual_browser_paths()
{
#ifdef Q_OS_WIN
    return {
        QStringLiteral("C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\BraveSoftware\\Brave-Browser\\Application\\brave.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\BraveSoftware\\Brave-Browser\\Application\\brave.exe"),
        QStringLiteral("C:\\Program Files\\Opera\\launcher.exe"),
        QStringLiteral("%USERPROFILE%\\AppData\\Local\\Programs\\Opera\\launcher.exe"),
    };
#else
    // Chromium's headless shell first where it is installed: made for exactly this work, it holds
    // half the memory and starts in half the time. Then the same families in the same order of
    // preference: Edge, Chrome, Chromium, Brave.
    QStringList candidates;
    for (const char* name :
         {"chromium-headless-shell", "microsoft-edge", "microsoft-edge-stable", "google-chrome",
          "google-chrome-stable", "chromium", "chromium-browser", "brave-browser"}) {
        for (const char* folder : {"/usr/bin/", "/snap/bin/"})
            candidates << QString::fromLatin1(folder) + QString::fromLatin1(name);
    }
    return candidates;
#endif
}

QString usual_scanner_program()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\NAPS2\\NAPS2.Console.exe");
#else
    // A Windows path means nothing here; an operator who installed the console program has it
    // on PATH, anyone else is asked to choose it.
    for (const QString& name : {QStringLiteral("NAPS2.Console"), QStringLiteral("naps2.console")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
#endif
}

QString scanner_program_folder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\NAPS2");
#else
    return QDir::homePath();
#endif
}

QStringList program_file_filters()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("Executable files (*.exe)"), QStringLiteral("All files (*.*)")};
#else
    // Programs here carry no extension.
    return {QStringLiteral("All files (*)")};
#endif
}

}  // namespace tulvex::platform
