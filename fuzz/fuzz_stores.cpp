// Any bytes as settings.json and history.json: loading never crashes, the settings written back
// read back as a record of every key (but those written only once set),
// and the history stays a list that takes a new record.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "store/history_store.h"
#include "store/json_file.h"
#include "store/settings.h"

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
    const auto settings =
        tulvex::store::Settings::load(dir.path(), dir.path() + QStringLiteral("/sign"), settings_file);
    // Every reader gets a usable value whatever the file held.
    if (settings.get(tulvex::store::keys::output_dir).isEmpty())
        std::abort();
    // The file written back is a whole record again (numbers too large for a double come back as null).
    const auto reread = tulvex::store::read_json_file(settings_file);
    if (reread.status != tulvex::store::JsonRead::Status::Parsed || !reread.value.is_object())
        std::abort();
    // Keys written only once the operator sets them may be absent; every other key is there.
    for (const auto& entry : tulvex::store::kSettingTable)
        if (!entry.once_set && !reread.value.contains(entry.key))
            std::abort();
    const auto history = tulvex::store::load_history(history_file);
    if (!history.is_array())
        std::abort();
    tulvex::store::append_history_entry(
        tulvex::store::make_history_entry(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("d"),
                                          QStringLiteral("p"), 1),
        history_file, QDate(2026, 3, 5));
    if (tulvex::store::load_history(history_file).empty())
        std::abort();
    // Set-aside copies and the archive accumulate otherwise.
    for (const QString& name :
         QDir(dir.path())
             .entryList({QStringLiteral("*.broken*"), QStringLiteral("history_archive_*")},
                        QDir::Files | QDir::Dirs | QDir::System))
        QDir(QDir(dir.path()).filePath(name)).exists()
            ? void(QDir(QDir(dir.path()).filePath(name)).removeRecursively())
            : void(QFile::remove(QDir(dir.path()).filePath(name)));
    return 0;
}
