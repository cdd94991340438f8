// Any bytes as settings.json and history.json: loading never crashes, always gives a record of the
// 16 keys and a list, and the files written back read back as a record and a list.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "store/history_store.h"
#include "store/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString settings_file = QDir(dir.path()).filePath(QStringLiteral("settings.json"));
    const QString history_file = QDir(dir.path()).filePath(QStringLiteral("history.json"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& file : {settings_file, history_file}) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(bytes);
    }
    const auto defaults = tulvex::store::default_settings(dir.path(), dir.path() + QStringLiteral("/sign"));
    const auto settings = tulvex::store::load_settings(defaults, settings_file);
    if (settings.size() != defaults.size())
        std::abort();
    // The file written back is a whole record again (numbers too large for a double come back as null).
    const auto reread = tulvex::store::read_json_file(settings_file);
    if (reread.status != tulvex::store::JsonRead::Status::Parsed || !reread.value.is_object() ||
        reread.value.size() != defaults.size())
        std::abort();
    const auto history = tulvex::store::load_history(history_file);
    if (!history.is_array())
        std::abort();
    tulvex::store::append_history_entry(
        tulvex::store::make_history_entry(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("d"),
                                          QStringLiteral("p"), 1),
        history_file);
    if (tulvex::store::load_history(history_file).empty())
        std::abort();
    // Set-aside copies and the archive accumulate otherwise.
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.broken*"), QStringLiteral("history_archive_*")},
                                                          QDir::Files | QDir::Dirs | QDir::System))
        QDir(QDir(dir.path()).filePath(name)).exists() ? void(QDir(QDir(dir.path()).filePath(name)).removeRecursively())
                                                        : void(QFile::remove(QDir(dir.path()).filePath(name)));
    return 0;
}
