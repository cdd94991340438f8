/*
 * Turns scan values into argument vectors for the console program, one form for scanning and one
 * for listing a driver's devices. Both put the program first, so a caller starts the front element
 * and passes the rest as its arguments.
 */
#include "scanner/scan_command.h"

namespace tulvex::scanner {

QStringList build_scan_command(const QString& scanner_exe, const QString& output_file,
                               const QString& scanner_driver, const QString& scanner_device,
                               const QString& scanner_profile, const ScanSettings& settings)
{
    QStringList command{
        scanner_exe,          QStringLiteral("-o"),    output_file, QStringLiteral("--jpegquality"),
        QStringLiteral("92"), QStringLiteral("--dpi"), settings.dpi};
    if (!settings.bitdepth.isEmpty())
        command << QStringLiteral("--bitdepth") << settings.bitdepth;
    // The device is tested first, so a profile given beside it is ignored; with both empty the
    // command names neither.
    if (!scanner_device.isEmpty()) {
        command << QStringLiteral("--noprofile") << QStringLiteral("--driver") << scanner_driver
                << QStringLiteral("--device") << scanner_device;
    } else if (!scanner_profile.isEmpty()) {
        command << QStringLiteral("-p") << scanner_profile;
    }
    return command;
}

QStringList build_listing_command(const QString& scanner_exe, const QString& driver)
{
    return {scanner_exe, QStringLiteral("--listdevices"), QStringLiteral("--driver"), driver};
}

}  // namespace tulvex::scanner
