#include "app/tulvex_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/generation_setup.h"
#include "common/constants.h"
#include "common/resource_path.h"
#include "common/titles.h"
#include "form/date_format.h"
#include "form/text.h"
#include "form/validation.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "imaging/signature_clean.h"
#include "platform/action_guard.h"
#include "platform/system_paths.h"
#include "platform/text_relay.h"
#include "render/browser_discovery.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "windows/about_window.h"
#include "windows/history_window.h"
#include "windows/look.h"
#include "windows/main_window.h"
#include "windows/widget_kit.h"
#include "windows/wrapping_label.h"

namespace tulvex {

namespace {

// Earlier versions wrote a generation's page and raw screenshot into the signature folder, where
// a killed run left them to be taken for the next customer's signature.
void remove_old_generation_files(const QString& signature_folder)
{
    const QDir folder(signature_folder);
    for (const QString& name : folder.entryList(
             {QStringLiteral("raw_decl_*.png"), QStringLiteral("temp_decl_*.html")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

// Creates a folder with its parents; on failure returns the system's reason, as a detail line.
std::optional<QString> make_folder(const QString& folder)
{
    const std::filesystem::path path = platform::to_fs_path(folder);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (!ec)
        return std::nullopt;
    return QStringLiteral("%1 (code %2)").arg(QString::fromLocal8Bit(ec.message())).arg(ec.value());
}

}  // namespace

TulvexApp::TulvexApp(QWidget* master_window, AppServices services) : services_(std::move(services))
{
    services_.fill_defaults();
    const AppPaths& paths = services_.paths;
    temp_ = std::make_unique<platform::TempSpace>(services_.temp_base);
    // Decided before loading, which creates the file.
    is_first_run = !QFileInfo::exists(paths.settings_file);
    platform::WriteStatus settings_written;
    settings = store::Settings::load(paths.cert_dir, paths.sign_dir, paths.settings_file, &settings_written);

    max_output_size_bytes = MAX_OUTPUT_SIZE_BYTES;
    master = master_window;
    windows::apply_look();
    master->setWindowTitle(APP_VERSION);

    form::Customer last_values = settings.last_values();
    if (last_values.date.isEmpty())
        last_values.date = today_text();
    for (const form::CustomerField& field : form::kCustomerFields)
        customer_var(field.field).set(last_values.*field.member);

    embed_sign_var.set(settings.get(store::keys::embed_signature));
    save_to_default_var.set(settings.get(store::keys::save_to_default));
    auto_copy_residence_var.set(settings.get(store::keys::auto_copy_residence));
    scan_status_var.set(QStringLiteral("तैयार (Ready)"));

    ensure_app_folders();
    platform::set_exception_log(
        QDir(QFileInfo(paths.settings_file).absolutePath()).filePath(QStringLiteral("errors.log")));
    remove_old_generation_files(signature_dir());

    camera_ = std::make_unique<generate::PageCamera>(camera_settings(services_, settings, temp_->path()));
    progress_relay_ = new platform::TextRelay(
        [this](const QString& status) { activity_.progress(WindowActivity::Task::Generating, status); },
        outcome_context_.get());

    create_widgets();
    if (!settings_written) {
        // Told once the window is up; the file on disk still holds what it held.
        QTimer::singleShot(0, master, [this, settings_written] {
            platform::run_guarded("report_settings_not_saved", [this, settings_written] {
                report_settings_not_saved(master, settings_written);
            });
        });
    }
    if (is_first_run || !settings.get(store::keys::first_setup_complete)) {
        QTimer::singleShot(400, master, [this] {
            platform::run_guarded("open_settings_window", [this] { open_settings_window(true); });
        });
    }
    QTimer::singleShot(200, master, [this] {
        platform::run_guarded("refresh_main_signature_preview", [this] { refresh_main_signature_preview(); });
    });
    if (camera_->keep_ready()) {
        // Once the window is up, the browser is made ready in the background, and closed again
        // after it has not been used for a while.
        QTimer::singleShot(0, master, [this] {
            generate::PageCamera* camera = camera_.get();
            background_->start([camera](const platform::StopToken& stop) { camera->warm_up(stop); });
        });
        auto* idle = new QTimer(outcome_context_.get());
        idle->setInterval(static_cast<int>(std::clamp<qint64>(services_.browser_idle_ms / 4, 1000, 60000)));
        QObject::connect(idle, &QTimer::timeout, outcome_context_.get(), [this] {
            generate::PageCamera* camera = camera_.get();
            const qint64 idle_ms = services_.browser_idle_ms;
            background_->start(
                [camera, idle_ms](const platform::StopToken&) { camera->close_if_idle(idle_ms); });
        });
        idle->start();
    }
}

TulvexApp::~TulvexApp()
{
    // Running work is stopped (its outside programs killed) and waited for, so none outlives the
    // objects its result would go to; then the kept-ready browser is closed.
    background_->stop_and_wait();
    camera_.reset();
}

bool TulvexApp::ensure_app_folders()
{
    const QString folders[] = {settings.get(store::keys::output_dir),
                               settings.get(store::keys::signature_dir)};
    for (const QString& folder : folders) {
        if (const auto error = make_folder(folder)) {
            scan_status_var.set(titles::folder_permission());
            services_.dialogs->show_error(master, QStringLiteral("फ़ोल्डर नहीं बन पाया"),
                                          QStringLiteral("यह फ़ोल्डर नहीं बन पाया:\n") +
                                              QDir::toNativeSeparators(folder) +
                                              QStringLiteral("\n\nकृपया अनुमतियाँ जाँचें या दूसरा फ़ोल्डर चुनें।\n\n"
                                                             "विवरण (Details): ") +
                                              *error);
            return false;
        }
    }
    return true;
}

void TulvexApp::report_settings_not_saved(QWidget* owner, const platform::WriteStatus& status)
{
    scan_status_var.set(QStringLiteral("सेटिंग्स सेव नहीं हो पाईं"));
    services_.dialogs->show_error(owner != nullptr ? owner : master, QStringLiteral("सेटिंग्स सेव नहीं हुईं"),
                                  QStringLiteral("सेटिंग्स (settings.json) सेव नहीं हो पाईं; फ़ाइल में पिछली "
                                                 "सेटिंग्स सुरक्षित हैं।\n") +
                                      platform::write_failure_text(status));
}

}  // namespace tulvex

namespace tulvex {

QString TulvexApp::date_format() const
{
    return form::date_format_in_force(settings.get(store::keys::date_format), services_.now().date());
}

QString TulvexApp::today_text() const
{
    return form::format_date(date_format(), services_.now()).value_or(QString());
}

void TulvexApp::create_widgets()
{
    windows::MainWindowModel model;
    for (std::size_t i = 0; i < customer_vars_.size(); ++i) model.customer[i] = &customer_vars_[i];
    model.status = &scan_status_var;
    model.auto_copy_residence = &auto_copy_residence_var;
    model.embed_signature = &embed_sign_var;
    model.save_to_default = &save_to_default_var;
    model.date_example = date_example_text();
    model.path_text = output_path_text();

    master->setObjectName(QStringLiteral("tulvex_root"));
    master->setAttribute(Qt::WA_StyledBackground);
    QWidget* content = windows::scrolling_body(master);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new windows::MainWindow(model, content);
    layout->addWidget(window);
    // As tall as its content, and scrolling on a screen too small for it.
    windows::fix_size_on_screen(master, QSize(960, window->sizeHint().height()));
    main_window = window;
    scan_button = window->scan_button();
    generate_button = window->generate_button();
    activity_.attach(window);

    using windows::MainWindow;
    connect_action(window, &MainWindow::residence_typed, "copy_residence_to_place",
                   [this] { copy_residence_to_place(); });
    connect_action(window, &MainWindow::clear_requested, "clear_form_fields",
                   [this] { clear_form_fields(); });
    connect_action(window, &MainWindow::generate_requested, "generate_image_form",
                   [this] { generate_image_form(); });
    connect_action(window, &MainWindow::scan_requested, "trigger_scan", [this] {
        if (scanning())
            cancel_scan();
        else
            trigger_scan();
    });
    connect_action(window, &MainWindow::history_requested, "open_history_window",
                   [this] { open_history_window(); });
    connect_action(window, &MainWindow::about_requested, "open_about_window",
                   [this] { open_about_window(); });
    connect_action(window, &MainWindow::settings_requested, "open_settings_window",
                   [this] { open_settings_window(false); });
    connect_action(window, &MainWindow::choose_signature_requested, "choose_signature_image",
                   [this] { choose_signature_image(); });
    connect_action(window, &MainWindow::enlarge_signature_requested, "preview_latest_signature",
                   [this] { preview_latest_signature(); });
    window->focus_first_field();
}

QString TulvexApp::output_path_text() const
{
    return QStringLiteral("Save: ") + settings.get(store::keys::output_dir);
}

template <typename Sender, typename Signal>
void TulvexApp::connect_action(Sender* sender, Signal signal, const char* name, std::function<void()> action)
{
    QObject::connect(sender, signal, master,
                     [name, action = std::move(action)] { platform::run_guarded(name, action); });
}

void TulvexApp::show_settings_in_window()
{
    if (!main_window)
        return;
    main_window->set_path_text(output_path_text());
    main_window->set_date_example(date_example_text());
}

QString TulvexApp::date_example_text() const
{
    return QStringLiteral("उदाहरण: ") + today_text();
}

void TulvexApp::copy_residence_to_place()
{
    using form::Field;
    if (auto_copy_residence_var.get())
        customer_var(Field::Place).set(customer_var(Field::Residence).get());
}

void TulvexApp::clear_form_fields()
{
    // The customer whose letter is being made stays on the form until it is done.
    if (generating())
        return;
    new_form_identity();
    using form::Field;
    for (const Field field : {Field::Name, Field::FatherOrHusbandName, Field::Age, Field::Occupation})
        customer_var(field).set(QString());
    customer_var(Field::Date).set(today_text());
    // The next customer signs for themselves.
    clear_card_signature();
    scan_status_var.set(QStringLiteral("नया फ़ॉर्म तैयार (फ़ील्ड्स साफ़ किए गए)"));
    if (main_window)
        main_window->focus_first_field();
}

form::Customer TulvexApp::typed_customer() const
{
    form::Customer customer;
    for (const form::CustomerField& field : form::kCustomerFields)
        customer.*field.member = customer_vars_[static_cast<std::size_t>(field.field)].get();
    return customer;
}

bool TulvexApp::_validate_inputs()
{
    const auto problem = form::validate_form(typed_customer(), date_format(), services_.now());
    if (!problem)
        return true;
    services_.dialogs->show_error(master, problem->title, problem->text);
    // Where the operator goes next: the field the message is about.
    if (main_window)
        main_window->focus_field(problem->field);
    return false;
}

void TulvexApp::update_runtime_settings()
{
    settings.set(store::keys::save_to_default, save_to_default_var.get());
    settings.set(store::keys::embed_signature, embed_sign_var.get());
    settings.set(store::keys::auto_copy_residence, auto_copy_residence_var.get());
    settings.set_last_values(typed_customer().normalized());
    // One report per action: a generation saves twice (before it starts and when it asks for
    // the folder), and a full disk is told once.
    const platform::WriteStatus status = settings.save(services_.paths.settings_file);
    if (status)
        settings_failure_told_ = false;
    else if (!settings_failure_told_) {
        settings_failure_told_ = true;
        report_settings_not_saved(master, status);
    }
}

void TulvexApp::open_config_file()
{
    if (QFileInfo::exists(services_.paths.settings_file))
        services_.shell->open_path(services_.paths.settings_file);
}

void TulvexApp::open_config_folder()
{
    services_.shell->open_path(services_.paths.cert_dir);
}

void TulvexApp::reset_config(QWidget* parent_window)
{
    if (!services_.dialogs->ask_yes_no(parent_window != nullptr ? parent_window : master,
                                       QStringLiteral("सेटिंग्स रीसेट"),
                                       QStringLiteral("क्या आप सभी सेटिंग्स को डिफ़ॉल्ट पर रीसेट करना चाहते हैं?")))
        return;
    settings.reset();
    if (const platform::WriteStatus status = settings.save(services_.paths.settings_file); !status)
        report_settings_not_saved(parent_window, status);
    save_to_default_var.set(settings.get(store::keys::save_to_default));
    embed_sign_var.set(settings.get(store::keys::embed_signature));
    auto_copy_residence_var.set(settings.get(store::keys::auto_copy_residence));
    show_settings_in_window();
    scan_status_var.set(QStringLiteral("सेटिंग्स रीसेट हो गईं"));
    if (parent_window != nullptr) {
        parent_window->close();
        open_settings_window(true);
    }
}

}  // namespace tulvex

namespace tulvex {

void TulvexApp::open_history_window()
{
    windows::HistoryWindowContext context;
    context.dialogs = services_.dialogs;
    context.shell = services_.shell;
    context.history_file = services_.paths.history_file;
    context.fallback_folder = settings.get(store::keys::output_dir);
    context.now = services_.now;
    (new windows::HistoryWindow(master, std::move(context)))->show();
}

void TulvexApp::open_about_window()
{
    (new windows::AboutWindow(master, *services_.shell))->show();
}

}  // namespace tulvex
