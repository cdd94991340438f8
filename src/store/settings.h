#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "form/customer.h"
#include "platform/write_status.h"

namespace tulvex::store {

// Every setting, in the order settings.json stores them.
enum class Setting {
    OutputDir,
    LastSelectedDir,
    SignatureDir,
    ScannerExe,
    ScannerProfile,
    ScannerDriver,
    ScannerDevice,
    ScannerDpi,
    ScannerBitdepth,
    SaveToDefault,
    EmbedSignature,
    AutoCopyResidence,
    KeepBrowserReady,
    DateFormat,
    MaxOutputKb,
    FirstSetupComplete,
    LastValues,
};

// The keys settings.json stores, in their order.
std::vector<const char*> setting_keys();

// The settings record. Its keys, defaults and the way each is read come from one table (in
// settings.cpp). It keeps the document as the file gave it, so a value the program has not
// changed is written back exactly as it was (a number stays a number), while every reader gets a
// usable value: a text setting holding something else reads as its default (a number as its
// decimal text), a folder only ever as text, a switch by the usual truth rules.
class Settings {
public:
    // The defaults, for a working folder and a signature folder.
    Settings(const QString& cert_dir, const QString& sign_dir);
    ~Settings();
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);

    // Reads `file` over the defaults: known keys are taken, others dropped; a file that cannot be
    // read or parsed is set aside as ".broken"; a parsed non-object is ignored. The result is
    // written back at once; how that went is left in `written` when given.
    static Settings load(const QString& cert_dir, const QString& sign_dir, const QString& file,
                         platform::WriteStatus* written = nullptr);
    // The same without writing anything back, for readers that must not touch the file.
    static Settings read(const QString& cert_dir, const QString& sign_dir, const QString& file);

    // Writes the whole record; on failure the previous file is left intact.
    platform::WriteStatus save(const QString& file) const;
    // The bytes save() writes.
    QByteArray file_bytes() const;

    // Text settings (folders, the scanner's, the date style).
    QString text(Setting setting) const;
    void set(Setting setting, const QString& value);
    // Switches.
    bool flag(Setting setting) const;
    void set(Setting setting, bool value);

    // The form's values kept for the next start.
    form::Customer last_values() const;
    void set_last_values(const form::Customer& values);

    // Every setting back to its default.
    void reset();

private:
    struct Record;
    std::unique_ptr<Record> record_;
};

}  // namespace tulvex::store
