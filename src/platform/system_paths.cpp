/*
 * Asks the operating system where the running program and its modules lie, and converts and
 * compares paths between Qt and std::filesystem. A failed lookup yields an empty string, which the
 * executable's folder lookup passes on from the path lookup it builds on. The regular-file test
 * goes through the conversion to a std::filesystem path. No state is kept between calls.
 */
#include "platform/system_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "platform/win32/module_paths.h"
#else
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#endif

namespace tulvex::platform {

QString executable_path()
{
#ifdef Q_OS_WIN
    const std::wstring file = win32::executable_file();
    return file.empty() ? QString() : QDir::cleanPath(QString::fromStdWString(file));
#else
    std::array<char, 4096> buffer{};
    // readlink writes no terminator, so the returned length alone bounds the string; at most 4095
    // bytes are taken.
    const ssize_t len = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (len <= 0)
        return {};
    return QString::fromLocal8Bit(buffer.data(), len);
#endif
}

QString executable_dir()
{
    const QString exe = executable_path();
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

QString module_dir_of(const void* address)
{
#ifdef Q_OS_WIN
    const std::wstring file = win32::module_file(address);
    return file.empty() ? QString() : QFileInfo(QString::fromStdWString(file)).absolutePath();
#else
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

bool is_regular_file(const QString& path)
{
    // Passing an error_code makes a failed query return false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(to_fs_path(path), ec);
}

std::filesystem::path to_fs_path(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString from_fs_path(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

namespace {
QString comparable(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath resolves links but is empty for a missing path, so that case is only
    // cleaned as text: a missing /srv/x/../out compares as /srv/out.
    QString resolved = info.exists() ? info.canonicalFilePath() : QString();
    if (resolved.isEmpty())
        resolved = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    resolved = resolved.toLower();
#endif
    return resolved;
}
}  // namespace

bool is_same_folder(const QString& a, const QString& b)
{
    return comparable(a) == comparable(b);
}

}  // namespace tulvex::platform
