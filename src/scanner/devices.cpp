#include "scanner/devices.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/process_runner.h"
#include "scanner/scan_command.h"

namespace tulvex::scanner {

std::vector<DeviceEntry> parse_listing(const QString& driver, const QString& standard_output,
                                       const QString& standard_error)
{
    QStringList parts;
    if (!standard_output.isEmpty())
        parts << standard_output;
    if (!standard_error.isEmpty())
        parts << standard_error;
    static const QRegularExpression line_break(QStringLiteral("\\r\\n|\\r|\\n"));
    std::vector<DeviceEntry> entries;
    for (const QString& raw : parts.join(QChar(u'\n')).split(line_break)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QChar(u'>')) || line.toLower().contains(QStringLiteral("listdevices")))
            continue;
        entries.push_back({driver, line, driver.toUpper() + QStringLiteral(" | ") + line, false});
    }
    return entries;
}

std::vector<DeviceEntry> without_duplicates(const std::vector<DeviceEntry>& entries)
{
    std::vector<DeviceEntry> kept;
    QSet<QPair<QString, QString>> seen;
    for (const DeviceEntry& entry : entries) {
        const QPair<QString, QString> key{entry.driver, entry.device};
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(entry);
    }
    return kept;
}

std::vector<DeviceEntry> list_naps2_devices(const QString& scanner_exe, int timeout_ms,
                                            const std::function<bool()>& should_stop)
{
    if (scanner_exe.isEmpty() || !QFileInfo::exists(scanner_exe))
        throw ScannerMissing((QStringLiteral("NAPS2.Console.exe नहीं मिला: ") + scanner_exe).toStdString());
    std::vector<DeviceEntry> devices;
    for (const QString& driver : kDrivers) {
        if (should_stop && should_stop())
            break;
        const QStringList command = build_listing_command(scanner_exe, driver);
        const platform::ProcessResult run = platform::run_process(
            command.front(), command.mid(1), QProcessEnvironment::systemEnvironment(), timeout_ms, {}, should_stop);
        if (!run.started || run.timed_out) {
            devices.push_back({driver, QString(), driver.toUpper() + QStringLiteral(": error - ") + run.error, true});
            continue;
        }
        for (DeviceEntry& entry : parse_listing(driver, run.standard_output, run.standard_error))
            devices.push_back(std::move(entry));
    }
    return without_duplicates(devices);
}

}  // namespace tulvex::scanner
