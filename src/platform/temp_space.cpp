#include "platform/temp_space.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tulvex::platform {

namespace {

QString user_name()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    QString safe;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            safe.append(c);
    }
    return safe.isEmpty() ? QStringLiteral("user") : safe;
}

// The base must be ours alone: on a shared /tmp someone else could have made it first.
bool private_folder(const QString& base)
{
    if (!QDir().mkpath(base))
        return false;
    const QFileInfo info(base);
    if (!info.isDir() || info.isSymLink())
        return false;
#ifndef Q_OS_WIN
    if (info.ownerId() != ::getuid())
        return false;
#endif
    return QFile::setPermissions(base,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::unique_ptr<QLockFile> run_lock(const QString& lock_path)
{
    auto lock = std::make_unique<QLockFile>(lock_path);
    // Stale only when its owner is gone, never by age: a program may run for weeks.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QString TempSpace::system_folder()
{
    // A TMPDIR that names no folder makes Qt answer with nothing, which would put the private
    // folder in whatever folder the program was started from.
    const QString named = QDir::tempPath();
    if (!named.isEmpty() && QDir::isAbsolutePath(named) && QFileInfo(named).isDir())
        return named;
#ifdef Q_OS_WIN
    return QDir::homePath();
#else
    return QStringLiteral("/tmp");
#endif
}

QString TempSpace::default_base()
{
    return QDir(system_folder()).filePath(QStringLiteral("tulvex-") + user_name());
}

QString TempSpace::short_base()
{
#ifdef Q_OS_WIN
    return default_base();
#else
    // /tmp itself when the named one is long: the browser's socket needs the room.
    const QString named = system_folder();
    return QDir(named.size() <= 20 ? named : QStringLiteral("/tmp"))
        .filePath(QStringLiteral("tulvex-b-") + user_name());
#endif
}

int TempSpace::remove_stale_runs(const QString& base)
{
    int removed = 0;
    const QDir dir(base);
    const QStringList names =
        dir.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.endsWith(QStringLiteral(".lock")))
            continue;
        const QString path = dir.filePath(name);
        // No run makes a link: whoever did, its target is not ours to empty.
        if (QFileInfo(path).isSymLink()) {
            if (QFile::remove(path))
                ++removed;
            continue;
        }
        auto lock = run_lock(path + QStringLiteral(".lock"));
        if (!lock->tryLock(0))
            continue;  // its program is still running
        if (QDir(path).removeRecursively())
            ++removed;
        lock->unlock();
    }
    // Lock files whose folder is gone.
    for (const QString& name : dir.entryList({QStringLiteral("run-*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString folder = dir.filePath(name.chopped(5));
        if (QFileInfo::exists(folder))
            continue;
        auto lock = run_lock(dir.filePath(name));
        if (lock->tryLock(0))
            lock->unlock();
    }
    return removed;
}

namespace {

// The base, or, when it is not ours alone (another account made it first on a shared /tmp, or it
// is a link), the first of a few fixed alternatives beside it that is, so later runs find their
// leftovers; last a new one of a random name. Empty when none can be made.
QString usable_base(const QString& base)
{
    for (int n = 0; n < 4; ++n) {
        const QString candidate = n == 0 ? base : base + QStringLiteral("-%1").arg(n);
        if (private_folder(candidate))
            return candidate;
    }
    QTemporaryDir fresh(base + QStringLiteral("-XXXXXX"));
    if (!fresh.isValid())
        return {};
    fresh.setAutoRemove(false);
    return private_folder(fresh.path()) ? fresh.path() : QString();
}

}  // namespace

TempSpace::TempSpace(const QString& requested_base)
{
    const QString wanted = requested_base.isEmpty() ? default_base() : requested_base;
    const QString base = usable_base(wanted);
    if (base.isEmpty()) {
        error_ = QStringLiteral("cannot use %1 as a private temporary folder")
                     .arg(QDir::toNativeSeparators(wanted));
        return;
    }
    remove_stale_runs(base);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name =
            QStringLiteral("run-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
        const QString folder = QDir(base).filePath(name);
        // The lock comes first, so a starting program never sees this folder unlocked.
        auto lock = run_lock(folder + QStringLiteral(".lock"));
        if (!lock->tryLock(0))
            continue;
        if (QFileInfo::exists(folder) || !QDir().mkdir(folder)) {
            lock->unlock();
            continue;
        }
        lock_ = std::move(lock);
        path_ = QDir::toNativeSeparators(folder);
        return;
    }
    error_ = QStringLiteral("cannot create a temporary folder in %1").arg(QDir::toNativeSeparators(base));
}

TempSpace::~TempSpace()
{
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
    if (lock_)
        lock_->unlock();
}

}  // namespace tulvex::platform
