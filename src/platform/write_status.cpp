#include "platform/write_status.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace tulvex::platform {

namespace {

// `path` itself or its nearest existing parent.
QString nearest_existing(const QString& path)
{
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    return existing;
}

}  // namespace

bool disk_nearly_full(const QString& folder, qint64 bytes)
{
    // The folder may not exist yet; its nearest existing parent is on the same disk.
    const QString existing = nearest_existing(folder);
    const QStorageInfo storage(existing);
    // A file system without a size (/proc, /sys) or mounted read-only is not full: it cannot
    // hold files at all, and the system's own reason says so.
    return storage.isValid() && storage.isReady() && !storage.isReadOnly() && storage.bytesTotal() > 0 &&
           storage.bytesAvailable() >= 0 && storage.bytesAvailable() <= bytes;
}

WriteCause cause_of(const FolderFacts& facts)
{
    // A full disk also stops a folder from being made, so it is told first.
    if (facts.nearly_full)
        return WriteCause::DiskFull;
    if (facts.read_only)
        return WriteCause::ReadOnly;
    if (facts.denied || !facts.writable)
        return WriteCause::NoPermission;
    if (!facts.exists)
        return WriteCause::Missing;
    return WriteCause::Other;
}

FolderFacts folder_facts(const QString& folder, bool denied, qint64 bytes)
{
    FolderFacts facts;
    facts.exists = QFileInfo(folder).isDir();
    facts.denied = denied;
    // A folder not there (yet) is judged by the nearest folder above it that is: that is where
    // it would have to be made.
    const QString existing = nearest_existing(folder);
    if (!existing.isEmpty() && QFileInfo(existing).isDir()) {
        facts.writable = QFileInfo(existing).isWritable();
        const QStorageInfo storage(existing);
        facts.read_only = storage.isValid() && storage.isReadOnly();
    }
    facts.nearly_full = disk_nearly_full(folder, bytes);
    return facts;
}

WriteStatus folder_failure(const QString& folder, const QString& detail, bool denied, qint64 bytes)
{
    WriteStatus status = WriteStatus::failure(detail);
    status.cause = cause_of(folder_facts(folder, denied, bytes));
    status.folder = folder;
    return status;
}

WriteStatus folder_takes_files(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        WriteStatus status = WriteStatus::failure(
            QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(folder)),
            WriteCause::InTheWay);
        status.folder = folder;
        return status;
    }
    if (!QDir().mkpath(folder))
        return folder_failure(
            folder, QStringLiteral("cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tulvex_probe_XXXXXX")));
    if (!probe.open())
        return folder_failure(folder, probe.errorString(), probe.error() == QFileDevice::PermissionsError);
    return {};
}

WriteStatus status_after_write(const QFileDevice& file, const QString& folder, qint64 bytes_wanted)
{
    QString detail = file.errorString();
    if (file.error() == QFileDevice::NoError)
        detail = QStringLiteral("write failed");
    WriteStatus status = folder_failure(folder, detail, file.error() == QFileDevice::PermissionsError,
                                        std::max<qint64>(bytes_wanted, 64 * 1024));
    // Qt reports ENOSPC as a resource error, whatever else the folder's state says.
    if (file.error() == QFileDevice::ResourceError)
        status.cause = WriteCause::DiskFull;
    return status;
}

QString with_details(const QString& sentence, const QString& raw)
{
    if (raw.trimmed().isEmpty())
        return sentence;
    return sentence + QStringLiteral("\nविवरण (Details): ") + raw;
}

QString write_failure_text(const WriteStatus& status)
{
    QString sentence;
    switch (status.cause) {
        case WriteCause::DiskFull:
            sentence = QStringLiteral("डिस्क में जगह नहीं बची है (Disk full)। कुछ जगह खाली करके फिर से प्रयास करें।");
            break;
        case WriteCause::ReadOnly:
            sentence = QStringLiteral(
                "यह फ़ोल्डर केवल पढ़ने के लिए है (Read-only), इसमें फ़ाइल नहीं लिखी जा सकती। "
                "दूसरा फ़ोल्डर चुनें।");
            break;
        case WriteCause::NoPermission:
            sentence = QStringLiteral(
                "इस फ़ोल्डर में लिखने की अनुमति नहीं है (No permission)। दूसरा फ़ोल्डर चुनें या "
                "कंप्यूटर के एडमिन से अनुमति लें।");
            break;
        case WriteCause::Missing:
            sentence = QStringLiteral("यह फ़ोल्डर मौजूद नहीं है (Path missing)। फ़ोल्डर जाँचें या दूसरा फ़ोल्डर चुनें।");
            break;
        case WriteCause::Busy:
            sentence = QStringLiteral(
                "प्रोग्राम की दूसरी कॉपी अभी यही फ़ाइल लिख रही है (Busy)। थोड़ी देर बाद फिर से "
                "प्रयास करें।");
            break;
        case WriteCause::InTheWay:
            sentence = QStringLiteral(
                "जहाँ प्रोग्राम को लिखना है, वहाँ कुछ और रखा है जिसे वह नहीं हटाता (In the way)। विवरण में "
                "लिखी चीज़ को हटाएँ या उसका नाम बदलें, या दूसरा फ़ोल्डर चुनें।");
            break;
        case WriteCause::Other: sentence = QStringLiteral("फ़ाइल लिखी नहीं जा सकी (Cannot write)।"); break;
    }
    if (!status.folder.isEmpty())
        sentence += QStringLiteral("\nफ़ोल्डर (Folder): ") + QDir::toNativeSeparators(status.folder);
    return with_details(sentence, status.detail);
}

}  // namespace tulvex::platform
