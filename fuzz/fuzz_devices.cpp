// Any console output as a device listing: entries are trimmed, never empty, never an echo or a
// usage line, and unique after de-duplication.

#include <QSet>
#include <QString>

#include <cstdlib>

#include "scanner/devices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString output =
        QString::fromLocal8Bit(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto entries = tulvex::scanner::without_duplicates(
        tulvex::scanner::parse_listing(QStringLiteral("twain"), output, output));
    QSet<QString> seen;
    for (const auto& entry : entries) {
        if (entry.device.isEmpty() || entry.device != entry.device.trimmed() ||
            entry.device.startsWith(QChar(u'>')) ||
            entry.device.toLower().contains(QStringLiteral("listdevices")) || seen.contains(entry.device))
            std::abort();
        seen.insert(entry.device);
    }
    return 0;
}
