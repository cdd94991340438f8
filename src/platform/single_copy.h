#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace tulvex::platform {

// One window program per working folder and account on this computer. The first copy holds a
// lock for as long as it runs; a later copy finds it held and, instead of opening a second window
// on the same settings and history, asks the first to come forward (a request file the first
// copy watches for). Locks a crash or power cut left behind, unreadable ones and ones written
// under another computer name, never stand in the way.
class SingleCopy : public QObject {
    Q_OBJECT

public:
    // `lock_folder`: where the lock lives (per account and computer, never synced); `scope`: what
    // one copy owns, the working folder. `lock_folder` empty: the account's cache folder.
    explicit SingleCopy(const QString& scope, const QString& lock_folder = QString(),
                        QObject* parent = nullptr);
    ~SingleCopy() override;

    // True when this is the only copy (it then holds the lock and listens for requests); also
    // true when the lock cannot be used at all, so a broken cache folder never keeps the program
    // from starting. False when a running copy holds it.
    bool claim();

    // Asks the running copy to bring its window forward.
    void ask_first_copy_forward();

    QString lock_path() const { return lock_path_; }
    QString request_path() const { return request_path_; }

signals:
    // A later copy asked this one to show its window.
    void come_forward_asked();

private:
    void check_request();

    QString lock_path_;
    QString request_path_;
    std::unique_ptr<QLockFile> lock_;
    QFileSystemWatcher watcher_;
    bool claimed_ = false;
};

}  // namespace tulvex::platform
