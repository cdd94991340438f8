#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tulvex::scanner {

// One scanner the console program reported, or one driver whose listing failed.
struct DeviceEntry {
    QString driver;
    QString device;  // empty in an error entry
    QString label;   // "WIA | name", or "WIA: error - why"
    bool error = false;

    bool operator==(const DeviceEntry&) const = default;
};

// The drivers asked, in order.
inline const QStringList kDrivers{QStringLiteral("wia"), QStringLiteral("twain"), QStringLiteral("escl")};

// Whether a listing line is the console's error or warning output rather than a device name.
bool is_console_message(const QString& line);

// The device lines of one driver's listing: both outputs (standard output first), split at any
// line break, trimmed; empty lines, echoes starting with ">" and usage lines naming
// "listdevices" are not devices, nor are the console's messages, nor is anything a listing that
// failed (exit status other than 0) printed. The first message becomes the driver's error entry
// (after its devices).
std::vector<DeviceEntry> parse_listing(const QString& driver, const QString& standard_output,
                                       const QString& standard_error, int exit_code = 0);

// Drops later entries with the same driver and device.
std::vector<DeviceEntry> without_duplicates(const std::vector<DeviceEntry>& entries);

// Nothing at the console program's path.
class ScannerMissing : public std::runtime_error {
public:
    explicit ScannerMissing(QString path)
        : std::runtime_error("scanner console program not found"), path_(std::move(path))
    {
    }
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Lists the scanners of every driver, one run each with `timeout_ms`; a run that fails becomes an
// error entry of its driver. Throws ScannerMissing when nothing exists at `scanner_exe`. Blocks;
// once `should_stop` answers true the running listing is killed and no further driver is asked.
std::vector<DeviceEntry> list_naps2_devices(const QString& scanner_exe, int timeout_ms,
                                            const std::function<bool()>& should_stop = {});

}  // namespace tulvex::scanner
