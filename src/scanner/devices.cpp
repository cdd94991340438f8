/*
 * Asks a console scanner program for its devices, one driver at a time, and turns the text it
 * prints into DeviceEntry values. list_naps2_devices runs the command for each driver,
 * parse_listing separates device names from messages with is_console_message, and
 * without_duplicates cleans the combined list. A driver that fails becomes an error entry in the
 * same list, so the other drivers' devices still come through; only a missing program throws.
 */
#include "scanner/devices.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "platform/process_runner.h"
#include "scanner/scan_command.h"

namespace tulvex::scanner {

// The patterns are anchored at the start, so the line must come trimmed. "System.TimeoutException:
// x" matches by its type name, and "at" counts only before a name followed by a dot or
// parenthesis, so "AT Scanner" remains a device.
bool is_console_message(const QString& line)
{
    // The console's own error and warning output ("Unknown driver: twain", "Error: …", a .NET
    // exception and its stack frames), which names no device.
    static const QRegularExpression message(
        QStringLiteral(
            "^(?:error|warning|warn|fatal|exception|unhandled exception|unknown driver|unsupported driver|"
            "no (?:scanners?|devices?) (?:found|available)|could not|couldn't|unable to|failed)\\b|"
            "^[\\w.]*exception\\b|^at\\s+[\\w.`<>]+[.(]"),
        QRegularExpression::CaseInsensitiveOption);
    return message.match(line).hasMatch();
}

std::vector<DeviceEntry> parse_listing(const QString& driver, const QString& standard_output,
                                       const QString& standard_error, int exit_code)
{
    QStringList parts;
    // Standard output goes first, so its first message wins over one on standard error.
    if (!standard_output.isEmpty())
        parts << standard_output;
    if (!standard_error.isEmpty())
        parts << standard_error;
    static const QRegularExpression line_break(QStringLiteral("\\r\\n|\\r|\\n"));
    std::vector<DeviceEntry> entries;
    QString first_message;
    for (const QString& raw : parts.join(QChar(u'\n')).split(line_break)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QChar(u'>')) ||
            line.toLower().contains(QStringLiteral("listdevices")))
            continue;
        // After a failed exit no line is trusted as a device name. Only the first message is kept,
        // which drops the stack frames that follow an exception.
        if (exit_code != 0 || is_console_message(line)) {
            if (first_message.isEmpty())
                first_message = line;
            continue;
        }
        // Driver "twain" with the line "Flatbed A" gives the text "TWAIN | Flatbed A".
        entries.push_back({driver, line, driver.toUpper() + QStringLiteral(" | ") + line, false});
    }
    // What the console said instead of naming devices stays visible as the driver's error entry.
    if (!first_message.isEmpty())
        entries.push_back(
            {driver, QString(), driver.toUpper() + QStringLiteral(": error - ") + first_message, true});
    return entries;
}

// The first of equal entries stays and the order is kept. A device listed under two drivers stays
// twice, since the driver is part of the key.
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
        throw ScannerMissing(scanner_exe);
    std::vector<DeviceEntry> devices;
    for (const QString& driver : kDrivers) {
        // Asked before each driver and also passed to the run itself; stopping returns what was
        // gathered so far, without an error.
        if (should_stop && should_stop())
            break;
        const QStringList command = build_listing_command(scanner_exe, driver);
        const platform::ProcessResult run =
            platform::run_process(command.front(), command.mid(1), QProcessEnvironment::systemEnvironment(),
                                  timeout_ms, {}, should_stop);
        // Such a run's output is not parsed, as a listing cut short could end in half a name.
        if (!run.started || run.timed_out) {
            devices.push_back(
                {driver, QString(), driver.toUpper() + QStringLiteral(": error - ") + run.error, true});
            continue;
        }
        for (DeviceEntry& entry :
             parse_listing(driver, run.standard_output, run.standard_error, run.exit_code))
            devices.push_back(std::move(entry));
    }
    return without_duplicates(devices);
}

}  // namespace tulvex::scanner
