#include "platform/single_copy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include "platform/conventions.h"
#include "platform/lock_path.h"

#ifdef Q_OS_WIN
#include "platform/win32/shell_verbs.h"
#endif

namespace tulvex::platform {

namespace {

QString scope_key(const QString& scope)
{
    QString canonical = QDir::cleanPath(QDir(scope).absolutePath());
    if (file_names_ignore_case())
        canonical = canonical.toLower();
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

SingleCopy::SingleCopy(const QString& scope, const QString& lock_folder, QObject* parent) : QObject(parent)
{
    QString folder = lock_folder;
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty())
            folder = QDir(cache).filePath(QStringLiteral("tulvex"));
    }
    if (folder.isEmpty())
        return;
    const QString base = QDir(folder).filePath(QStringLiteral("window-") + scope_key(scope));
    lock_path_ = base + QStringLiteral(".lock");
    request_path_ = base + QStringLiteral(".forward");
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SingleCopy::check_request);
}

SingleCopy::~SingleCopy() = default;

bool SingleCopy::claim()
{
    // What no copy of the program made (a folder where its lock goes) blocks no copy either.
    if (lock_path_.isEmpty() || !QDir().mkpath(QFileInfo(lock_path_).path()) ||
        !clear_lock_path(lock_path_, nullptr))
        return true;
    lock_ = std::make_unique<QLockFile>(lock_path_);
    // Never stale by age: the first copy may run all day. A lock whose program has died is
    // stale to QLockFile already.
    lock_->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock_->tryLock(0)) {
            claimed_ = true;
            QFile::remove(request_path_);
            watcher_.addPath(QFileInfo(lock_path_).path());
            return true;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return true;
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock_->getLockInfo(&pid, &host, &application) && host == QSysInfo::machineHostName())
            return false;
        // Unreadable, or written under another computer name: no copy here holds it. A live
        // holder keeps the system's own lock on the file, and the removal then fails.
        if (!lock_->removeStaleLockFile())
            return false;
    }
    return false;
}

void SingleCopy::ask_first_copy_forward()
{
    if (request_path_.isEmpty())
        return;
#ifdef Q_OS_WIN
    // Windows lets only the program in front hand the foreground on; this one is, as the
    // operator just started it.
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_ && lock_->getLockInfo(&pid, &host, &application) && pid > 0)
        win32::allow_foreground(static_cast<unsigned long>(pid));
#endif
    QFile request(request_path_);
    if (request.open(QIODevice::WriteOnly | QIODevice::Truncate))
        request.write(QByteArray::number(QCoreApplication::applicationPid()));
}

void SingleCopy::check_request()
{
    if (claimed_ && QFile::remove(request_path_))
        emit come_forward_asked();
}

}  // namespace tulvex::platform
