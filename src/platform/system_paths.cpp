#include "platform/system_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#endif

namespace tulvex::platform {

QString executable_path()
{
#ifdef Q_OS_WIN
    std::wstring buffer(32768, L'\0');
    const DWORD len = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (len == 0 || len >= buffer.size())
        return {};
    return QDir::cleanPath(QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(len)));
#else
    std::array<char, 4096> buffer{};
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
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module))
        return {};
    std::wstring buffer(32768, L'\0');
    const DWORD len = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (len == 0 || len >= buffer.size())
        return {};
    return QFileInfo(QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(len))).absolutePath();
#else
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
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
