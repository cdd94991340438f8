#include "app/tulvex_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/constants.h"
#include "common/window_icon.h"
#include "form/date_format.h"
#include "form/text.h"
#include "store/history_store.h"
#include "store/settings_store.h"
#include "store/settings_values.h"

namespace tulvex {

namespace {

const QString kDefaultDateFormat = QStringLiteral("%d-%m-%Y");

QString last_value(const store::Json& last_values, const char* key)
{
    return store::text_value(last_values, key, QString());
}

// Today's date in the configured format; the default format when the configured one is unusable.
QString today_text(const store::Json& settings, const QDateTime& now)
{
    const QString format = store::text_value(settings, "date_format", kDefaultDateFormat);
    if (auto text = form::format_date(format, now))
        return *text;
    return form::format_date(kDefaultDateFormat, now).value_or(QString());
}

// Creates a folder with its parents; on failure returns the system's error text.
std::optional<QString> make_folder(const QString& folder)
{
#ifdef Q_OS_WIN
    const std::filesystem::path path(folder.toStdWString());
#else
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
#endif
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (!ec)
        return std::nullopt;
    return QStringLiteral("[Errno %1] %2: '%3'")
        .arg(ec.value())
        .arg(QString::fromLocal8Bit(ec.message()), folder);
}

}  // namespace

TulvexApp::TulvexApp(QWidget* master_window, AppServices services) : services_(std::move(services))
{
    const AppPaths& paths = services_.paths;
    // Decided before loading, which creates the file.
    is_first_run = !QFileInfo::exists(paths.settings_file);
    settings = store::load_settings(store::default_settings(paths.cert_dir, paths.sign_dir),
                                    paths.settings_file);

    master = master_window;
    master->setWindowTitle(APP_VERSION);
    apply_window_icon(master);
    master->setFixedSize(960, 780);

    const store::Json empty = store::Json::object();
    const auto found = settings.find("last_values");
    const store::Json& last_values = found != settings.end() && found->is_object() ? *found : empty;

    name_var.set(last_value(last_values, "name"));
    father_or_husband_name_var.set(last_value(last_values, "father_or_husband_name"));
    age_var.set(last_value(last_values, "age"));
    occupation_var.set(last_value(last_values, "occupation"));
    residence_var.set(last_value(last_values, "residence"));
    place_var.set(last_value(last_values, "place"));
    const QString stored_date = last_value(last_values, "date");
    date_var.set(stored_date.isEmpty() ? today_text(settings, services_.now()) : stored_date);

    embed_sign_var.set(store::truthy(settings, "embed_signature", true));
    save_to_default_var.set(store::truthy(settings, "save_to_default", true));
    auto_copy_residence_var.set(store::truthy(settings, "auto_copy_residence", true));
    scan_status_var.set(QStringLiteral("तैयार (Ready)"));

    ensure_app_folders();
}

TulvexApp::~TulvexApp() = default;

bool TulvexApp::ensure_app_folders()
{
    const QString folders[] = {
        store::text_value(settings, "output_dir", services_.paths.cert_dir),
        store::text_value(settings, "signature_dir", services_.paths.sign_dir),
    };
    for (const QString& folder : folders) {
        if (const auto error = make_folder(folder)) {
            scan_status_var.set(QStringLiteral("Folder permission issue"));
            services_.dialogs->show_error(
                master, QStringLiteral("फ़ोल्डर नहीं बन पाया"),
                QStringLiteral("डिफ़ॉल्ट फ़ोल्डर नहीं बन पाया:\n") + *error +
                    QStringLiteral("\n\nकृपया अनुमतियाँ जांचें या दूसरा फ़ोल्डर चुनें।"));
            return false;
        }
    }
    return true;
}

void TulvexApp::apply_window_icon(QWidget* window)
{
    apply_stable_icon(window, APP_ICON_FILE);
}

void TulvexApp::add_history_record(const QString& final_output_path, std::int64_t final_size)
{
    const QString created_at =
        form::format_date(QStringLiteral("%d-%m-%Y %H:%M"), services_.now()).value_or(QString());
    const store::Json entry = store::make_history_entry(
        created_at, form::normalize_text(name_var.get()), form::normalize_text(date_var.get()),
        final_output_path, final_size);
    store::append_history_entry(entry, services_.paths.history_file);
}

}  // namespace tulvex
