/*
 * Lets the operator edit a chosen set of settings in a modal dialog and hands back a whole
 * settings object once it passes the checks. The constructor copies the edited settings into text
 * variables, and the widgets are bound to those; shown_values() gathers them again over the
 * initial settings, for a test scan as for saving. Detecting scanners and test scanning are asked
 * for by signal, and the answers come back through the show_ and test_scan_ methods. Both report
 * to one activity object, which the two buttons and the feedback line follow. Nothing typed here
 * leaves the window as settings before save_and_close() emits it.
 */
#include "gui/settings_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <utility>

#include "common/ui_font.h"
#include "form/validation.h"
#include "gui/option_menu.h"
#include "gui/settings_window_presets.h"
#include "gui/widget_kit.h"
#include "gui/wrapping_label.h"
#include "platform/action_guard.h"
#include "platform/conventions.h"
#include "platform/dialogs.h"
#include "platform/system_paths.h"
#include "words/explain.h"
#include "words/words.h"

namespace tulvex::gui {

namespace keys = store::keys;

namespace {

// A one-line field tied both ways to `variable`: typing changes the variable, and setting the
// variable, as the choosers do, changes the text. The width is fixed at half of what char_width
// gives for 68 characters plus 180 px, so 476 would make 476 / 2 + 180 = 418 px.
QLineEdit* entry(QWidget* parent, platform::TextVar* variable, const QString& name,
                 const QString& accessible_name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible_name);
    e->setFont(arial(10));
    e->setFixedWidth(char_width(e->font(), 68) / 2 + 180);
    platform::bind(e, variable);
    return e;
}

// Without an `accessible_name` the face text serves as one. The choosers pass their own, since
// they share the same face.
QPushButton* button(QWidget* parent, const QString& text, int width_chars, const QString& name,
                    const QString& accessible_name = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(accessible_name.isEmpty() ? text : accessible_name);
    b->setMinimumWidth(char_width(b->font(), width_chars) + 10);
    // Enter in a field saves (the default button); no other button takes it over on focus.
    b->setAutoDefault(false);
    return b;
}

// An OptionMenu is a push button too, so it also gives up auto-default; otherwise Enter on a
// focused menu would go to the menu instead of saving.
OptionMenu* option_menu(QWidget* parent, platform::TextVar* variable, const char* name,
                        const QString& accessible_name)
{
    auto* menu = new OptionMenu(variable, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setAccessibleName(accessible_name);
    menu->setAutoDefault(false);
    return menu;
}

// Runs `fn` on a click through run_guarded, under the action's name. Destroying `context` ends the
// connection, so a lambda holding `this` is not called after its window is gone. `name` is kept as
// a bare pointer and must outlive the connection, as a string literal does.
template <typename Fn>
void on_click(QPushButton* b, QObject* context, const char* name, Fn fn)
{
    QObject::connect(b, &QPushButton::clicked, context, [name, fn] { platform::run_guarded(name, fn); });
}

// The idle faces of the two buttons, kept in one place because buttons_for() must put back the
// words the buttons were built with.
const QString kDetectText = words::detect_scanners();
const QString kTestText = words::test_scanner();

}  // namespace

// `initial` is copied and kept: it is the base shown_values() builds on, and the measure for
// whether the presets were changed.
SettingsWindow::SettingsWindow(QWidget* owner, bool first_run, const store::Settings& initial,
                               SettingsWindowContext context)
    : QDialog(owner), context_(std::move(context)), initial_(initial)
{
    content_ =
        set_up_window(this, "settings_window",
                      first_run ? words::first_setup_title() : words::settings_title(), QSize(1130, 620));
    setWindowModality(Qt::ApplicationModal);

    // Filled before build(), which reads these variables while binding the widgets to them.
    for (const store::Key<QString> key : kEdited) var(key).set(initial.get(key));
    build(first_run);
}

// The grid's rows are fixed by number across the build methods: 0 the heading, 1 to 4 the paths
// and date style, 5 the scanner frame, 6 the hint, 7 the live letter, 8 the browser line, 9 the
// configuration buttons, 10 save and close. A new row means renumbering those after it, and the
// presets' span as well.
void SettingsWindow::build(bool first_run)
{
    auto* grid = spaced_grid(content_, {16, 14, 16, 14}, 8, 10);
    grid->addWidget(make_label(this, first_run ? words::first_setup_heading() : words::settings_heading(),
                               arial(14, true), "settings_header"),
                    0, 0, 1, 3, Qt::AlignLeft);
    QLineEdit* first_entry = build_path_rows(grid);
    grid->addWidget(build_device_frame(), 5, 0, 1, 3);
    QLabel* hint = make_label(this, words::settings_hint(), arial(9), "settings_hint");
    hint->setMinimumHeight(hint->sizeHint().height());
    grid->addWidget(hint, 6, 0, 1, 3, Qt::AlignLeft);
    // Without a browser kept ready there is no live letter: the box, greyed, says why. The
    // setting itself is kept as it is.
    const bool possible = context_.browser_kept_ready;
    const QString live_text = possible ? words::show_live_letter()
                                       : words::show_live_letter() + QStringLiteral(" — ") +
                                             words::live_letter_needs_ready_browser();
    live_letter_check_ = new QCheckBox(live_text, this);
    live_letter_check_->setObjectName(QStringLiteral("live_letter_check"));
    live_letter_check_->setAccessibleName(live_text);
    live_letter_check_->setFont(arial(10));
    live_letter_check_->setChecked(initial_.get(keys::live_letter));
    // shown_values() passes over a disabled box, which is how the stored choice survives a greyed
    // one.
    live_letter_check_->setEnabled(possible);
    grid->addWidget(live_letter_check_, 7, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    // Which browser draws the letters, and whether its renderer is sandboxed: read only. The line
    // takes the columns' whole width and the height its text needs there; a long path wraps,
    // within a folder name where it must, and shows whole in the tool tip too.
    const QString path = QDir::toNativeSeparators(context_.browser);
    // The reason for a missing sandbox goes on a line of its own below the browser; other values
    // of `sandbox` add nothing.
    QString browser = path.isEmpty() ? words::no_browser_line() : words::browser_line(path);
    if (context_.sandbox == platform::SandboxOff::Root)
        browser += QStringLiteral("\n") + words::sandbox_off_root();
    else if (context_.sandbox == platform::SandboxOff::NoUserNamespaces)
        browser += QStringLiteral("\n") + words::sandbox_off_no_namespaces();
    auto* browser_line = new WrappingLabel(browser, this);
    browser_line->setObjectName(QStringLiteral("browser_line"));
    browser_line->setFont(arial(9));
    browser_line->setToolTip(path);
    grid->addWidget(browser_line, 8, 0, 1, 3);

    // Shows the stored scanner before any detection, as a list of one: driver "wia" and device "X"
    // give the label "WIA | X". This replaces the entry build_device_frame() put in the menu, so
    // that frame has to exist by now. Choosing the new entry sets the driver along with the
    // device.
    if (!initial_.get(keys::scanner_device).isEmpty()) {
        refresh_device_menu({{initial_.get(keys::scanner_driver), initial_.get(keys::scanner_device),
                              initial_.get(keys::scanner_driver).toUpper() + QStringLiteral(" | ") +
                                  initial_.get(keys::scanner_device),
                              false}});
    }

    // Column 3 beside the other rows: starting at row 1 and spanning 9, it reaches down to row 9,
    // the configuration buttons.
    grid->addWidget(presets_ = new PresetsEditor(initial_.upload_presets(), this), 1, 3, 9, 1, Qt::AlignTop);
    build_actions(grid);
    if (first_entry != nullptr)
        first_entry->setFocus(Qt::OtherFocusReason);
}

// Builds rows 1 to 4 from one table, so a further text setting needs a line there, its key in
// kEdited, and the later rows moved down. Returns the topmost field, which build() gives the
// keyboard at the end.
QLineEdit* SettingsWindow::build_path_rows(QGridLayout* grid)
{
    // The variables' addresses also tell the rows apart: var() returns the same object for the
    // same key, so comparing pointers finds the scanner program's row.
    const struct {
        QString text;
        platform::TextVar* variable;
        const char* name;
        const char* browse_name;  // null: no chooser
    } rows[] = {
        {words::scanner_program_label(), &var(keys::scanner_exe), "scanner_exe_entry",
         "browse_scanner_button"},
        {words::output_folder_label(), &var(keys::output_dir), "output_dir_entry", "browse_output_button"},
        {words::signature_folder_label(), &var(keys::signature_dir), "signature_dir_entry",
         "browse_signature_button"},
        {words::date_style_label(), &var(keys::date_format), "date_format_entry", nullptr},
    };
    int row = 1;
    QLineEdit* first_entry = nullptr;
    for (const auto& r : rows) {
        QLabel* caption = make_label(this, r.text, arial(10));
        QLineEdit* field = entry(this, r.variable, QString::fromLatin1(r.name), r.text);
        caption->setBuddy(field);
        first_entry = first_entry != nullptr ? first_entry : field;
        grid->addWidget(caption, row, 0, Qt::AlignLeft);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
        // Shown while the scanner program is unknown (none found where it usually is).
        if (r.variable == &var(keys::scanner_exe))
            field->setPlaceholderText(words::scanner_program_hint());
        if (r.browse_name != nullptr) {
            // The three choosers look alike on screen; the row's label in the accessible name
            // tells a screen reader which one it is on.
            QPushButton* browse = button(this, words::choose(), 10, QString::fromLatin1(r.browse_name),
                                         words::choose_prefix() + r.text);
            // Copied out of the row because the click comes long after `rows` is gone. The pointer
            // itself leads into vars_ and stays good.
            platform::TextVar* variable = r.variable;
            if (variable == &var(keys::scanner_exe))
                on_click(browse, this, "browse_scanner_path", [this] { browse_scanner_path(); });
            else
                on_click(browse, this, "browse_folder_path",
                         [this, variable] { browse_folder_path(*variable); });
            grid->addWidget(browse, row, 2);
        }
        ++row;
    }

    return first_entry;
}

// Builds the scanner part on a grid of its own, so its columns do not have to line up with the
// path rows. It creates the buttons, the device menu and the feedback label that follow_activity()
// and refresh_device_menu() work on, so neither may run earlier.
QWidget* SettingsWindow::build_device_frame()
{
    auto* device_frame = new QWidget(this);
    device_frame->setObjectName(QStringLiteral("device_frame"));
    auto* device_grid = spaced_grid(device_frame, {0, 8, 0, 4}, 8);
    device_grid->setColumnStretch(1, 1);
    const QString driver_text = words::scanner_type_label();
    device_grid->addWidget(make_label(device_frame, driver_text, arial(10)), 0, 0, Qt::AlignLeft);
    OptionMenu* driver_menu =
        option_menu(device_frame, &var(keys::scanner_driver), "driver_menu", driver_text);
    // With add_value() the label is also the value stored, so these names go into the setting as
    // they are shown.
    for (const QString& driver : scanner::kDrivers) driver_menu->add_value(driver);
    driver_menu->setFixedWidth(char_width(driver_menu->font(), 10) + 30);
    device_grid->addWidget(driver_menu, 0, 1, Qt::AlignLeft);
    detect_button_ = button(device_frame, kDetectText, 16, QStringLiteral("detect_btn"));
    device_grid->addWidget(detect_button_, 0, 2);

    const QString device_text = words::chosen_scanner();
    device_grid->addWidget(make_label(device_frame, device_text, arial(10)), 1, 0, Qt::AlignLeft);
    device_menu_ = option_menu(device_frame, &var(keys::scanner_device), "device_menu", device_text);
    device_menu_->setFixedWidth(430);
    // Choosing the placeholder leaves the device empty rather than storing the placeholder.
    const QString first_device = initial_.get(keys::scanner_device).isEmpty()
                                     ? words::no_scanner_chosen()
                                     : initial_.get(keys::scanner_device);
    // A single entry to begin with. When a device is stored, build() soon swaps it for one that
    // carries the driver too; otherwise it stays until a detection fills the menu.
    device_menu_->add_entry(first_device, [this, first_device] {
        var(keys::scanner_device).set(first_device == words::no_scanner_chosen() ? QString() : first_device);
    });
    device_grid->addWidget(device_menu_, 1, 1, Qt::AlignLeft);
    test_scan_button_ = button(device_frame, kTestText, 16, QStringLiteral("test_scan_btn"));
    device_grid->addWidget(test_scan_button_, 1, 2);

    // A profile can stand in for a device: save_and_close() accepts either one alone.
    const QString profile_text = words::profile_label();
    QLabel* profile_label = make_label(device_frame, profile_text, arial(10));
    QLineEdit* profile_entry = entry(device_frame, &var(keys::scanner_profile),
                                     QStringLiteral("scanner_profile_entry"), profile_text);
    profile_label->setBuddy(profile_entry);
    device_grid->addWidget(profile_label, 2, 0, Qt::AlignLeft);
    device_grid->addWidget(profile_entry, 2, 1, Qt::AlignLeft);

    auto* option_frame = new QWidget(device_frame);
    auto* options = new QHBoxLayout(option_frame);
    options->setContentsMargins(0, 2, 0, 4);
    options->setSpacing(6);
    const QString dpi_text = words::dpi_label();
    options->addWidget(make_label(option_frame, dpi_text + QStringLiteral(":"), arial(10)));
    OptionMenu* dpi_menu = option_menu(option_frame, &var(keys::scanner_dpi), "dpi_menu", dpi_text);
    // Resolutions are kept as text, like the other edited settings; this window does no arithmetic
    // on them.
    for (const char* dpi : {"150", "200", "300", "400", "600"}) dpi_menu->add_value(QString::fromLatin1(dpi));
    options->addWidget(dpi_menu);
    options->addSpacing(10);
    const QString mode_text = words::colour_mode();
    options->addWidget(make_label(option_frame, mode_text + QStringLiteral(":"), arial(10)));
    OptionMenu* colour_menu =
        option_menu(option_frame, &var(keys::scanner_bitdepth), "bitdepth_menu", mode_text);
    for (const char* mode : {"gray", "color", "bw"}) colour_menu->add_value(QString::fromLatin1(mode));
    options->addWidget(colour_menu);
    options->addStretch(1);
    device_grid->addWidget(option_frame, 3, 1, Qt::AlignLeft);

    scan_feedback_label_ = make_label(device_frame, QString(), arial(9, false, true), "scan_feedback_label");
    // Running tasks are shown through this connection: the other methods begin and end tasks on
    // activity_ and leave the two buttons and the feedback line to follow_activity().
    connect(&activity_, &Activity::changed, this, &SettingsWindow::follow_activity);
    device_grid->addWidget(scan_feedback_label_, 4, 1, Qt::AlignLeft);
    on_click(detect_button_, this, "detect_devices_async", [this] { detect_devices(); });
    on_click(test_scan_button_, this, "run_test_scan_async", [this] {
        // The test uses what the window shows now, saved or not, with the fields trimmed. Nothing
        // is marked as running here; that happens when test_scan_started() is called.
        const store::Settings v = shown_values();
        emit test_scan_requested({v.get(keys::scanner_exe), v.get(keys::scanner_driver),
                                  v.get(keys::scanner_device), v.get(keys::scanner_profile),
                                  v.get(keys::scanner_dpi), v.get(keys::scanner_bitdepth)});
    });
    return device_frame;
}

// Fills rows 9 and 10. The three configuration buttons sit in a frame of their own so that their
// widths do not stretch the grid's columns one by one.
void SettingsWindow::build_actions(QGridLayout* grid)
{
    auto* config_frame = new QWidget(this);
    auto* config = new QHBoxLayout(config_frame);
    config->setContentsMargins(0, 12, 0, 0);
    config->setSpacing(8);
    QPushButton* open_config =
        button(config_frame, words::open_config_file(), 14, QStringLiteral("open_config_button"));
    QPushButton* open_folder =
        button(config_frame, words::open_config_folder(), 14, QStringLiteral("open_folder_button"));
    QPushButton* reset =
        button(config_frame, words::reset_config(), 14, QStringLiteral("reset_config_button"));
    config->addWidget(open_config);
    config->addWidget(open_folder);
    config->addWidget(reset);
    grid->addWidget(config_frame, 9, 0, 1, 3, Qt::AlignLeft);

    QPushButton* save = button(this, words::save_settings(), 18, QStringLiteral("save_settings_button"));
    save->setFont(arial(10, true));
    // The helpers in this file switch auto-default off, so the default stays on this button while
    // the focus moves among theirs.
    save->setDefault(true);
    grid->addWidget(save, 10, 1, Qt::AlignRight);
    QPushButton* close = button(this, words::close(), 12, QStringLiteral("close_settings_button"));
    grid->addWidget(close, 10, 2);
    // Spare height goes to the live letter's row, whose box is aligned to the top, so save and
    // close stay at the bottom edge.
    grid->setRowStretch(7, 1);

    on_click(open_config, this, "open_config_file", [this] { emit open_config_file_requested(); });
    on_click(open_folder, this, "open_config_folder", [this] { emit open_config_folder_requested(); });
    on_click(reset, this, "reset_config", [this] { emit reset_requested(); });
    on_click(save, this, "save_and_close", [this] { save_and_close(); });
    // Closing needs no undoing: the edits live in the window's own variables and go with it, and
    // no save_requested is emitted.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Shares the search with the const overload. Casting the const away is sound because this overload
// is called on a window that is not const.
platform::TextVar& SettingsWindow::var(store::Key<QString> key)
{
    return const_cast<platform::TextVar&>(std::as_const(*this).var(key));
}

// An index in kEdited is the index in vars_ too, so the two must keep the same order and length. A
// key outside kEdited is a programming error and throws, rather than handing out some other
// setting's variable.
const platform::TextVar& SettingsWindow::var(store::Key<QString> key) const
{
    for (std::size_t i = 0; i < kEdited.size(); ++i)
        if (kEdited[i].setting() == key.setting())
            return vars_[i];
    throw std::logic_error("the settings window does not edit this setting");
}

// Starts from the initial settings, so whatever this window does not edit passes through
// unchanged. Texts are trimmed on the way, " 300 " becoming "300", but the fields keep what was
// typed. Emptied values stay empty here; save_and_close() fills in defaults.
store::Settings SettingsWindow::shown_values() const
{
    store::Settings shown = initial_;
    for (const store::Key<QString> key : kEdited) shown.set(key, var(key).get().trimmed());
    if (live_letter_check_ != nullptr && live_letter_check_->isEnabled())
        shown.set(keys::live_letter, live_letter_check_->isChecked());
    // Written only once changed, so a file without presets is written back as it was.
    if (presets_ != nullptr && presets_->presets() != initial_.upload_presets())
        shown.set_upload_presets(presets_->presets());
    return shown;
}

// Copies just what this window edits from `edited` into `settings`. Other settings keep the value
// they have in `settings`, even if it changed after the window took its initial copy; assigning
// the whole object would put the old values back.
void SettingsWindow::apply(const store::Settings& edited, store::Settings& settings)
{
    for (const store::Key<QString> key : kEdited) settings.set(key, edited.get(key));
    settings.set(keys::live_letter, edited.get(keys::live_letter));
    if (edited.upload_presets() != settings.upload_presets())
        settings.set_upload_presets(edited.upload_presets());
}

// Rebuilds the device menu from a list of scanners and keeps the device variable in step with it.
// With no usable entry the variable is emptied; with some, an empty variable takes the first, and
// a device already chosen is left alone.
void SettingsWindow::refresh_device_menu(const std::vector<scanner::DeviceEntry>& devices)
{
    device_menu_->clear_entries();
    std::vector<scanner::DeviceEntry> selectable;
    // Entries that report an error, or that have no device name, cannot be chosen. show_devices()
    // counts by the same test, so a change here belongs there too.
    for (const auto& entry : devices) {
        if (!entry.error && !entry.device.isEmpty())
            selectable.push_back(entry);
    }
    if (selectable.empty()) {
        device_menu_->add_entry(words::no_scanner_found_title(),
                                [this] { var(keys::scanner_device).set(QString()); });
        // Set at once, not just on choosing the entry: a device chosen earlier is dropped, and
        // saving then needs a profile or a new choice.
        var(keys::scanner_device).set(QString());
        return;
    }
    for (const auto& entry : selectable) {
        // `entry` is captured by value, since the list is gone by the time the operator chooses.
        // Driver and device are set together, so a device is not left paired with another
        // scanner's driver.
        device_menu_->add_entry(entry.label, [this, entry] {
            var(keys::scanner_driver).set(entry.driver);
            var(keys::scanner_device).set(entry.device);
        });
    }
    // Does not look whether the present device is in the new list; being non-empty is enough to
    // keep it, along with its driver.
    if (var(keys::scanner_device).get().isEmpty()) {
        var(keys::scanner_driver).set(selectable.front().driver);
        var(keys::scanner_device).set(selectable.front().device);
    }
}

// Works out the look of both buttons from the set of running tasks alone, without touching a
// widget. The two are independent: a detection under way does not hold off a test scan.
SettingsButtons SettingsWindow::buttons_for(std::uint8_t tasks)
{
    // One bit for each task, at the position of its enum value: a task of value 1 has the mask 2,
    // so `tasks` = 2 means that it runs and the task of value 0 does not. Eight bits leave room
    // for values 0 to 7.
    const auto busy = [tasks](SettingsTask task) { return (tasks & (1U << static_cast<int>(task))) != 0; };
    SettingsButtons look;
    look.detect_enabled = !busy(SettingsTask::Detecting);
    look.detect_text = look.detect_enabled ? kDetectText : words::detecting();
    look.test_enabled = !busy(SettingsTask::TestScanning);
    look.test_text = look.test_enabled ? kTestText : words::testing();
    return look;
}

// Sets the look anew from the activity's present state instead of tracking what changed, so
// calling it again does no harm.
void SettingsWindow::follow_activity()
{
    const SettingsButtons look = buttons_for(activity_.tasks());
    detect_button_->setEnabled(look.detect_enabled);
    detect_button_->setText(look.detect_text);
    test_scan_button_->setEnabled(look.test_enabled);
    test_scan_button_->setText(look.test_text);
    scan_feedback_label_->setText(activity_.status());
}

// Checks the program's path and asks for a detection with it. The path comes straight from the
// field, trimmed, so it need not be saved first. An empty or missing path ends in an error box,
// with no task begun.
void SettingsWindow::detect_devices()
{
    const QString exe_path = var(keys::scanner_exe).get().trimmed();
    if (exe_path.isEmpty() || !QFileInfo::exists(exe_path)) {
        context_.dialogs->show_error(this, words::naps2_not_found_title(),
                                     words::choose_naps2_path() + exe_path);
        return;
    }
    // Begun before the signal goes out: a receiver that answers straight away would otherwise end
    // the task before it began, and the button would stay off.
    activity_.begin(SettingsTask::Detecting, words::detecting_wait());
    emit detect_requested(exe_path);
}

// One of the two answers to detect_requested, the other being show_detection_failure(). Each ends
// the Detecting task; without one of them the detect button stays disabled.
void SettingsWindow::show_devices(const std::vector<scanner::DeviceEntry>& devices)
{
    refresh_device_menu(devices);
    int count = 0;
    // Of three entries, one an error and one without a device name, this counts 1, and the
    // feedback uses the wording for a single scanner.
    for (const auto& entry : devices) count += entry.error || entry.device.isEmpty() ? 0 : 1;
    if (count == 0) {
        // The task ends ahead of the warning, so the button and the feedback line are up to date
        // by the time the box opens.
        activity_.end(SettingsTask::Detecting, words::no_scanner_found());
        context_.dialogs->show_warning(this, words::no_scanner_found_title(),
                                       words::no_scanner_found_advice());
        return;
    }
    activity_.end(SettingsTask::Detecting, QString::number(count) + (count == 1 ? words::scanner_found_one()
                                                                                : words::scanners_found()));
}

// Leaves the device menu and the chosen device as they were, unlike a detection that ran and found
// no scanner.
void SettingsWindow::show_detection_failure(const QString& message)
{
    activity_.end(SettingsTask::Detecting, words::detection_failed());
    context_.dialogs->show_error(this, words::error_box(), message);
}

// Turns the test button off until test_scan_ended() is called, so the two calls belong in pairs.
void SettingsWindow::test_scan_started()
{
    activity_.begin(SettingsTask::TestScanning, words::testing_wait());
}

// `feedback` becomes the text of the feedback line, whether the scan went well or not.
void SettingsWindow::test_scan_ended(const QString& feedback)
{
    activity_.end(SettingsTask::TestScanning, feedback);
}

// The chooser opens in the folder of the present program: for "/opt/scan/run" that is "/opt/scan".
// An empty answer means nothing was chosen and leaves the field alone.
void SettingsWindow::browse_scanner_path()
{
    const QString current = var(keys::scanner_exe).get();
    const QString start = current.isEmpty() ? platform::scanner_program_folder() : QFileInfo(current).path();
    const QString chosen = context_.dialogs->choose_open_file(this, words::choose_naps2(), start,
                                                              platform::program_file_filters());
    if (!chosen.isEmpty())
        var(keys::scanner_exe).set(QDir::toNativeSeparators(chosen));
}

// Serves both folder fields. When the present text is empty or is not an existing folder, the
// chooser starts in the default output folder, for the signature folder too.
void SettingsWindow::browse_folder_path(platform::TextVar& variable)
{
    const QString current = variable.get();
    const QString start =
        !current.isEmpty() && QFileInfo(current).isDir() ? current : context_.defaults.get(keys::output_dir);
    const QString chosen = context_.dialogs->choose_folder(this, words::choose_folder(), start);
    if (!chosen.isEmpty())
        variable.set(QDir::toNativeSeparators(chosen));
}

// Runs the checks one after another; the first that fails shows its box and returns, leaving the
// window open with the operator's entries and nothing emitted. Defaults go into the local `v`, so
// a field left empty still looks empty after a failed check.
void SettingsWindow::save_and_close()
{
    store::Settings v = shown_values();
    const store::Settings& d = context_.defaults;
    // Emptied, these take their defaults; the folders are checked first.
    for (const store::Key<QString> key :
         {keys::scanner_driver, keys::scanner_dpi, keys::scanner_bitdepth, keys::date_format}) {
        // Done ahead of the date check below, so an emptied date style is judged as the default it
        // will become.
        if (v.get(key).isEmpty())
            v.set(key, d.get(key));
    }
    if (v.get(keys::scanner_device).isEmpty() && v.get(keys::scanner_profile).isEmpty()) {
        context_.dialogs->show_error(this, words::scanner_missing(), words::choose_scanner_or_profile());
        return;
    }
    // The editor describes the trouble itself; its text goes into the box as it is.
    if (const auto problem = presets_->problem()) {
        context_.dialogs->show_error(this, words::upload_limits(), *problem);
        return;
    }
    // The style is tried on today's date, taken from the context's clock, which lets a caller
    // supply another day.
    const QDate today = context_.now().date();
    if (const auto problem = form::date_style_problem(v.get(keys::date_format), today)) {
        context_.dialogs->show_error(this, words::date_style_invalid_title(),
                                     words::date_style_invalid() + words::explain(*problem));
        return;
    }
    // Defaults go in before the comparison, since an emptied folder counts as what it will become:
    // with a default signature folder of "/w/sign", clearing that field and typing "/w/sign" as
    // the output folder is refused.
    for (const store::Key<QString> key : {keys::output_dir, keys::signature_dir}) {
        if (v.get(key).isEmpty())
            v.set(key, d.get(key));
    }
    // Declarations saved among the signatures would be taken for the next customer's signature.
    // A signature folder inside the output folder is the shipped layout ("sign" in the working
    // folder) and safe: declarations go straight into the output folder, never below it.
    if (platform::is_same_folder(v.get(keys::signature_dir), v.get(keys::output_dir))) {
        context_.dialogs->show_error(this, words::folder_invalid_title(), words::folders_must_differ());
        return;
    }
    // Emitted before accept(), so a directly connected receiver has the new settings before the
    // dialog reports itself accepted.
    emit save_requested(v);
    accept();
}

}  // namespace tulvex::gui
