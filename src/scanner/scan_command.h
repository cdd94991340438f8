#pragma once

#include <QString>
#include <QStringList>

namespace tulvex::scanner {

// The scan values the command takes, copied when a scan starts so a worker never reads the live
// settings.
struct ScanSettings {
    QString dpi = QStringLiteral("300");
    QString bitdepth = QStringLiteral("gray");
};

// The console program's argument vector for one scan, the program first: output, JPEG quality 92,
// resolution, colour mode when set, then the device form (which wins) or the profile form.
QStringList build_scan_command(const QString& scanner_exe, const QString& output_file,
                               const QString& scanner_driver, const QString& scanner_device,
                               const QString& scanner_profile, const ScanSettings& settings);

// The listing vector for one driver, the program first.
QStringList build_listing_command(const QString& scanner_exe, const QString& driver);

}  // namespace tulvex::scanner
