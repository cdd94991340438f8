/*
 * Builds the settings window and runs its buttons. The text variables live in one SettingsState on
 * the heap; the line edits and menus are tied to them, and the button actions read them back when
 * clicked. Detection, test scan, saving and the config actions go out through the caller's hooks,
 * while the file and folder choosers and the checks before saving are handled here. The variables
 * must be filled before the widgets are built, and the state must outlive the widgets that point
 * into it, which is why the connections share its ownership.
 */
#include "windows/settings_window.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "common/constants.h"
#include "common/ui_font.h"
#include "common/window_icon.h"
#include "form/date_format.h"
#include "platform/action_guard.h"
#include "platform/dialogs.h"
#include "platform/system_paths.h"
#include "platform/variables.h"
#include "windows/option_menu.h"

namespace tulvex::windows {

namespace {

// Pixel width of a run of zeros, used as a measure for character counts: if a zero is 7 pixels
// wide, a count of 10 gives 70.
int chars(const QFont& font, int count)
{
    return QFontMetrics(font).horizontalAdvance(QChar(u'0')) * count;
}

// The window's variables, widgets and inner functions, shared by its buttons' actions.
struct SettingsState {
    // A copy of the caller's hooks, so the buttons can call them after open_settings_window has
    // returned.
    SettingsWindowHooks hooks;
    // Not owned: the window deletes itself on closing, and the widget pointers below go with it as
    // its descendants.
    QWidget* window = nullptr;
    // Widgets keep the addresses of these variables, so the state must stay where it was created
    // and not be copied or moved.
    platform::TextVar scanner_exe_var;
    platform::TextVar scanner_profile_var;
    platform::TextVar scanner_driver_var;
    platform::TextVar scanner_device_var;
    platform::TextVar scanner_dpi_var;
    platform::TextVar scanner_bitdepth_var;
    platform::TextVar output_dir_var;
    platform::TextVar signature_dir_var;
    platform::TextVar date_format_var;
    // The last detection result as delivered, entries without a device included;
    // refresh_device_menu filters those out.
    std::vector<scanner::DeviceEntry> detected_devices;
    OptionMenu* device_menu = nullptr;
    QPushButton* detect_btn = nullptr;
    QPushButton* test_scan_btn = nullptr;
    QLabel* scan_feedback_label = nullptr;

    // Replaces the device menu's entries with the given devices. A device choice that is already
    // set is kept, even if the new list does not contain it; with no usable device in the list the
    // choice is cleared.
    void refresh_device_menu(const std::vector<scanner::DeviceEntry>& devices)
    {
        device_menu->clear_entries();
        std::vector<scanner::DeviceEntry> selectable;
        for (const auto& entry : devices) {
            // An entry with an empty device cannot be selected: storing it would look the same as
            // having no scanner chosen.
            if (!entry.device.isEmpty())
                selectable.push_back(entry);
        }
        if (selectable.empty()) {
            // Keeps the menu from being empty; picking this entry just leaves the device empty.
            device_menu->add_entry(QStringLiteral("Scanner नहीं मिला"), [this] { scanner_device_var.set(QString()); });
            scanner_device_var.set(QString());
            return;
        }
        for (const auto& entry : selectable) {
            // The entry is captured by value because the local list is gone by the time the user
            // picks. Driver and device are set together, so the pair stays the one that was
            // detected.
            device_menu->add_entry(entry.label, [this, entry] {
                scanner_driver_var.set(entry.driver);
                scanner_device_var.set(entry.device);
            });
        }
        // With nothing chosen yet, the first usable device is preselected. For example, two
        // detected devices and an empty variable give the first one; a variable already holding
        // the second one is left alone.
        if (scanner_device_var.get().isEmpty()) {
            scanner_driver_var.set(selectable.front().driver);
            scanner_device_var.set(selectable.front().device);
        }
    }

    // self is the same object as this, passed as a shared pointer so that both callbacks hold a
    // share of the state until the detection is finished with them.
    void detect_devices_async(const std::shared_ptr<SettingsState>& self)
    {
        const QString exe_path = scanner_exe_var.get().trimmed();
        // Checked before the button is disabled, so this early return leaves it ready for another
        // try.
        if (exe_path.isEmpty() || !QFileInfo::exists(exe_path)) {
            hooks.dialogs->show_error(window, QStringLiteral("NAPS2 नहीं मिला"),
                                      QStringLiteral("सही NAPS2.Console.exe पाथ चुनें:\n") + exe_path);
            return;
        }
        // Holds off a second detection while one runs. Within this window's code just the two
        // callbacks below enable the button again, so a new way of ending a detection has to do
        // the same.
        detect_btn->setEnabled(false);
        detect_btn->setText(QStringLiteral("खोज रहे हैं..."));
        scan_feedback_label->setText(QStringLiteral("स्कैनर्स खोजे जा रहे हैं, कृपया 5-10 सेकंड प्रतीक्षा करें..."));
        hooks.detect(
            exe_path, window,
            [self](std::vector<scanner::DeviceEntry> devices) {
                self->detected_devices = std::move(devices);
                self->refresh_device_menu(self->detected_devices);
                // Counts the entries the menu really offers: three entries, one of them without a
                // device, are reported as 2.
                int count = 0;
                for (const auto& entry : self->detected_devices)
                    count += entry.device.isEmpty() ? 0 : 1;
                self->detect_btn->setEnabled(true);
                self->detect_btn->setText(QStringLiteral("Scanner खोजें"));
                self->scan_feedback_label->setText(QString::number(count) + QStringLiteral(" स्कैनर मिले"));
                // The warning comes after the button and the feedback line are restored, so the
                // window already shows the final state behind it.
                if (count == 0) {
                    self->hooks.dialogs->show_warning(self->window, QStringLiteral("Scanner नहीं मिला"),
                                                      QStringLiteral("कोई स्कैनर नहीं मिला। कृपया केबल व पावर चेक करें।"));
                }
            },
            [self](const QString& message) {
                self->detect_btn->setEnabled(true);
                self->detect_btn->setText(QStringLiteral("Scanner खोजें"));
                self->scan_feedback_label->setText(QStringLiteral("खोज विफल"));
                self->hooks.dialogs->show_error(self->window, QStringLiteral("Error"), message);
            });
    }

    void browse_scanner_path(platform::TextVar& variable)
    {
        const QString current = variable.get();
        // The Windows default folder does not exist elsewhere; the home folder stands in there.
#ifdef Q_OS_WIN
        const QString fallback = QStringLiteral("C:\\Program Files\\NAPS2");
#else
        const QString fallback = QDir::homePath();
#endif
        // Starts in the folder of the current program: for C:/Tools/scan.exe that is C:/Tools. The
        // file itself need not exist, as path() works on the text alone.
        const QString start = current.isEmpty() ? fallback : QFileInfo(current).path();
        const QString chosen = hooks.dialogs->choose_open_file(
            nullptr, QStringLiteral("NAPS2.Console.exe चुनें"), start,
            {QStringLiteral("Executable files (*.exe)"), QStringLiteral("All files (*.*)")});
        // An empty result means nothing was chosen, and the old path stays.
        if (!chosen.isEmpty())
            variable.set(QDir::toNativeSeparators(chosen));
    }

    void browse_folder_path(platform::TextVar& variable)
    {
        const QString current = variable.get();
        // The current folder is used if it still exists; an empty or vanished one falls back to
        // the default output folder, for the signature row as well.
        const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : hooks.default_cert_dir;
        const QString chosen = hooks.dialogs->choose_folder(nullptr, QStringLiteral("फ़ोल्डर चुनें"), start);
        if (!chosen.isEmpty())
            variable.set(QDir::toNativeSeparators(chosen));
    }

    // Collects the fields, fills in the emptied ones, checks them and then saves. The fallbacks go
    // into the local copy, not into the fields, and a failed check returns with the window open
    // and nothing saved.
    void save_and_close()
    {
        // Filled by position: the order must match the members of SettingsValues. As they are all
        // strings, a swapped pair would still compile.
        SettingsValues v{scanner_exe_var.get().trimmed(),    scanner_profile_var.get().trimmed(),
                         scanner_driver_var.get().trimmed(), scanner_device_var.get().trimmed(),
                         scanner_dpi_var.get().trimmed(),    scanner_bitdepth_var.get().trimmed(),
                         output_dir_var.get().trimmed(),     signature_dir_var.get().trimmed(),
                         date_format_var.get().trimmed()};
        if (v.scanner_driver.isEmpty())
            v.scanner_driver = QStringLiteral("wia");
        if (v.scanner_dpi.isEmpty())
            v.scanner_dpi = QStringLiteral("300");
        if (v.scanner_bitdepth.isEmpty())
            v.scanner_bitdepth = QStringLiteral("gray");
        if (v.date_format.isEmpty())
            v.date_format = QStringLiteral("%d-%m-%Y");
        // One of the two is enough: a profile name may stand in for a detected device.
        if (v.scanner_device.isEmpty() && v.scanner_profile.isEmpty()) {
            hooks.dialogs->show_error(window, QStringLiteral("Scanner missing"),
                                      QStringLiteral("Scanner खोजकर चुनें, या पुराना profile नाम भरें।"));
            return;
        }
        // An emptied field has become %d-%m-%Y by now, so what is tested is the style that would
        // be saved.
        if (!form::format_date(v.date_format, hooks.now())) {
            hooks.dialogs->show_error(window, QStringLiteral("दिनांक प्रारूप अमान्य"),
                                      QStringLiteral("कृपया सही दिनांक प्रारूप (date format) भरें, जैसे %d-%m-%Y"));
            return;
        }
        // Both folders get their defaults before the comparison below, so an emptied field is
        // compared as the folder it will stand for.
        if (v.output_dir.isEmpty())
            v.output_dir = hooks.default_cert_dir;
        if (v.signature_dir.isEmpty())
            v.signature_dir = hooks.default_sign_dir;
        // Declarations saved among the signatures would be taken for the next customer's signature.
        // A signature folder inside the output folder is the shipped layout ("sign" in the working
        // folder) and safe: declarations go straight into the output folder, never below it.
        if (platform::is_same_folder(v.signature_dir, v.output_dir)) {
            hooks.dialogs->show_error(window, QStringLiteral("फ़ोल्डर अमान्य"),
                                      QStringLiteral("हस्ताक्षर सेव फ़ोल्डर और फ़ॉर्म सेव फ़ोल्डर एक ही नहीं हो "
                                                     "सकते। कृपया हस्ताक्षर के लिए अलग फ़ोल्डर चुनें।"));
            return;
        }
        // Saving comes first because close() sets off the window's deletion.
        hooks.save(v);
        window->close();
    }
};

QLabel* label(QWidget* parent, const QString& text, const QFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    return l;
}

QLineEdit* entry(QWidget* parent, platform::TextVar* variable, int width_chars)
{
    auto* e = new QLineEdit(parent);
    e->setFont(arial(10));
    // Half the character width plus a fixed 180 pixels: with a zero of 7 pixels, 68 characters
    // give 476 / 2 + 180 = 418. The font has to be set before this line, since it is measured
    // here.
    e->setFixedWidth(chars(e->font(), width_chars) / 2 + 180);
    platform::bind(e, variable);
    return e;
}

QPushButton* button(QWidget* parent, const QString& text, int width_chars)
{
    auto* b = new QPushButton(text, parent);
    // A minimum, not a fixed width, so a longer caption can still widen the button: 16 characters
    // of 7 pixels give 122.
    b->setMinimumWidth(chars(b->font(), width_chars) + 10);
    return b;
}

// Runs fn through run_guarded under the given name. The window is the connection's context, so the
// connection, and the share of the state captured in fn, end with the window at the latest.
template <typename Fn>
void on_click(QPushButton* b, QWidget* window, const char* name, Fn fn)
{
    QObject::connect(b, &QPushButton::clicked, window, [name, fn] { platform::run_guarded(name, fn); });
}

}  // namespace

// Builds and shows the window, then returns without waiting for it. The returned pointer is good
// until the window closes and deletes itself. first_run changes just the title and the heading.
QWidget* open_settings_window(QWidget* owner, bool first_run, const SettingsValues& initial,
                              const SettingsWindowHooks& hooks)
{
    // Kept alive by the window's button connections, and by a detection still under way.
    auto state = std::make_shared<SettingsState>();
    state->hooks = hooks;
    auto* window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    state->window = window;
    apply_stable_icon(window, APP_ICON_FILE);
    window->setWindowTitle(first_run ? QStringLiteral("पहली बार सेटअप") : QStringLiteral("सेटिंग"));
    window->setFixedSize(820, 620);
    // Must be set before show(): a change on a visible window takes effect only after it is hidden
    // and shown again.
    window->setWindowModality(Qt::ApplicationModal);

    // An OptionMenu takes its first text from the variable in its constructor, so the values are
    // set before any menu exists.
    state->scanner_exe_var.set(initial.scanner_exe);
    state->scanner_profile_var.set(initial.scanner_profile);
    state->scanner_driver_var.set(initial.scanner_driver);
    state->scanner_device_var.set(initial.scanner_device);
    state->scanner_dpi_var.set(initial.scanner_dpi);
    state->scanner_bitdepth_var.set(initial.scanner_bitdepth);
    state->output_dir_var.set(initial.output_dir);
    state->signature_dir_var.set(initial.signature_dir);
    state->date_format_var.set(initial.date_format);

    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    auto* header = label(window, first_run ? QStringLiteral("पहली बार सेटअप करें") : QStringLiteral("सॉफ्टवेयर सेटिंग्स"),
                         arial(14, true));
    header->setObjectName(QStringLiteral("header"));
    grid->addWidget(header, 0, 0, 1, 3, Qt::AlignLeft);

    // These four rows take grid rows 1 to 4. The device frame and what follows sit at fixed rows
    // from 5 on, so another entry here means moving those numbers too.
    const struct {
        QString text;
        platform::TextVar* variable;
        bool is_program;
        bool has_button;
    } rows[] = {
        {QStringLiteral("Scanner app (NAPS2)"), &state->scanner_exe_var, true, true},
        {QStringLiteral("फ़ॉर्म सेव फ़ोल्डर"), &state->output_dir_var, false, true},
        {QStringLiteral("हस्ताक्षर सेव फ़ोल्डर"), &state->signature_dir_var, false, true},
        {QStringLiteral("दिनांक स्टाइल"), &state->date_format_var, false, false},
    };
    int row = 1;
    for (const auto& r : rows) {
        grid->addWidget(label(window, r.text, arial(10)), row, 0, Qt::AlignLeft);
        grid->addWidget(entry(window, r.variable, 68), row, 1, Qt::AlignLeft);
        if (r.has_button) {
            auto* browse = button(window, QStringLiteral("चुनें"), 10);
            // Copied out of the row so the action captures a plain pointer into the state; the
            // table itself is gone once this function returns.
            platform::TextVar* variable = r.variable;
            if (r.is_program)
                on_click(browse, window, "browse_scanner_path", [state, variable] { state->browse_scanner_path(*variable); });
            else
                on_click(browse, window, "browse_folder_path", [state, variable] { state->browse_folder_path(*variable); });
            grid->addWidget(browse, row, 2);
        }
        ++row;
    }

    auto* device_frame = new QWidget(window);
    device_frame->setObjectName(QStringLiteral("device_frame"));
    auto* device_grid = new QGridLayout(device_frame);
    device_grid->setContentsMargins(0, 8, 0, 4);
    device_grid->setHorizontalSpacing(8);
    device_grid->setColumnStretch(1, 1);
    device_grid->addWidget(label(device_frame, QStringLiteral("Scanner Type"), arial(10)), 0, 0, Qt::AlignLeft);
    auto* driver_menu = new OptionMenu(&state->scanner_driver_var, device_frame);
    driver_menu->setObjectName(QStringLiteral("driver_menu"));
    for (const QString& driver : scanner::kDrivers)
        driver_menu->add_value(driver);
    driver_menu->setFixedWidth(chars(driver_menu->font(), 10) + 30);
    device_grid->addWidget(driver_menu, 0, 1, Qt::AlignLeft);
    state->detect_btn = button(device_frame, QStringLiteral("Scanner खोजें"), 16);
    state->detect_btn->setObjectName(QStringLiteral("detect_btn"));
    device_grid->addWidget(state->detect_btn, 0, 2);

    device_grid->addWidget(label(device_frame, QStringLiteral("चुना हुआ Scanner"), arial(10)), 1, 0, Qt::AlignLeft);
    state->device_menu = new OptionMenu(&state->scanner_device_var, device_frame);
    state->device_menu->setObjectName(QStringLiteral("device_menu"));
    state->device_menu->setFixedWidth(430);
    // Choosing the placeholder leaves the device empty rather than storing the placeholder.
    const QString first_entry = initial.scanner_device.isEmpty() ? kNoScannerChosen : initial.scanner_device;
    // Stands in until refresh_device_menu replaces it, either from the stored device below or
    // after a detection.
    state->device_menu->add_entry(first_entry, [state, first_entry] {
        state->scanner_device_var.set(first_entry == kNoScannerChosen ? QString() : first_entry);
    });
    device_grid->addWidget(state->device_menu, 1, 1, Qt::AlignLeft);
    state->test_scan_btn = button(device_frame, QStringLiteral("जांच करें"), 16);
    state->test_scan_btn->setObjectName(QStringLiteral("test_scan_btn"));
    device_grid->addWidget(state->test_scan_btn, 1, 2);

    device_grid->addWidget(label(device_frame, QStringLiteral("Profile Name (वैकल्पिक)"), arial(10)), 2, 0, Qt::AlignLeft);
    device_grid->addWidget(entry(device_frame, &state->scanner_profile_var, 68), 2, 1, Qt::AlignLeft);

    auto* option_frame = new QWidget(device_frame);
    auto* options = new QHBoxLayout(option_frame);
    options->setContentsMargins(0, 2, 0, 4);
    options->setSpacing(6);
    options->addWidget(label(option_frame, QStringLiteral("DPI:"), arial(10)));
    auto* dpi_menu = new OptionMenu(&state->scanner_dpi_var, option_frame);
    dpi_menu->setObjectName(QStringLiteral("dpi_menu"));
    for (const char* dpi : {"150", "200", "300", "400", "600"})
        dpi_menu->add_value(QString::fromLatin1(dpi));
    options->addWidget(dpi_menu);
    options->addSpacing(10);
    options->addWidget(label(option_frame, QStringLiteral("रंग (Mode):"), arial(10)));
    auto* colour_menu = new OptionMenu(&state->scanner_bitdepth_var, option_frame);
    colour_menu->setObjectName(QStringLiteral("bitdepth_menu"));
    for (const char* mode : {"gray", "color", "bw"})
        colour_menu->add_value(QString::fromLatin1(mode));
    options->addWidget(colour_menu);
    options->addStretch(1);
    device_grid->addWidget(option_frame, 3, 1, Qt::AlignLeft);

    state->scan_feedback_label = label(device_frame, QString(), arial(9, false, true));
    state->scan_feedback_label->setObjectName(QStringLiteral("scan_feedback_label"));
    state->scan_feedback_label->setStyleSheet(QStringLiteral("color: #2563EB;"));
    device_grid->addWidget(state->scan_feedback_label, 4, 1, Qt::AlignLeft);
    grid->addWidget(device_frame, 5, 0, 1, 3);

    auto* hint = label(window,
                       QStringLiteral("पहले 'Scanner खोजें' दबाएं, फिर लिस्ट से अपना प्रिंटर/स्कैनर चुनें और 'जांच करें' से टेस्ट करें।"),
                       arial(9));
    hint->setStyleSheet(QStringLiteral("color: #4B5563;"));
    // Keeps the layout from squeezing the hint below the height of its text in the fixed-size
    // window.
    hint->setMinimumHeight(hint->sizeHint().height());
    grid->addWidget(hint, 6, 0, 1, 3, Qt::AlignLeft);

    // Lists the stored device without running a detection: driver wia and device X appear as "WIA
    // | X". An empty device is skipped, as the refresh would then announce that no scanner was
    // found before anyone had searched.
    if (!initial.scanner_device.isEmpty()) {
        state->refresh_device_menu({{initial.scanner_driver, initial.scanner_device,
                                     initial.scanner_driver.toUpper() + QStringLiteral(" | ") + initial.scanner_device,
                                     false}});
    }

    auto* config_frame = new QWidget(window);
    auto* config = new QHBoxLayout(config_frame);
    config->setContentsMargins(0, 12, 0, 0);
    config->setSpacing(8);
    auto* open_config = button(config_frame, QStringLiteral("Open Config"), 14);
    auto* open_folder = button(config_frame, QStringLiteral("Open Folder"), 14);
    auto* reset = button(config_frame, QStringLiteral("Reset Config"), 14);
    config->addWidget(open_config);
    config->addWidget(open_folder);
    config->addWidget(reset);
    grid->addWidget(config_frame, 8, 0, 1, 3, Qt::AlignLeft);

    auto* save = button(window, QStringLiteral("सेटिंग सेव करें"), 18);
    save->setFont(arial(10, true));
    save->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #2563EB; padding: 5px; }"));
    grid->addWidget(save, 9, 1, Qt::AlignRight);
    auto* close = button(window, QStringLiteral("बंद करें"), 12);
    grid->addWidget(close, 9, 2);
    // Row 7 holds no widget and takes the spare height, which pushes the config, save and close
    // buttons to the bottom.
    grid->setRowStretch(7, 1);

    // The state is handed to its own method so the detection callbacks can share its ownership.
    on_click(state->detect_btn, window, "detect_devices_async", [state] { state->detect_devices_async(state); });
    // Reads the variables at the click, so unsaved edits are what gets tested. The button and the
    // feedback label go along for the hook to use while the scan runs.
    on_click(state->test_scan_btn, window, "run_test_scan_async", [state] {
        state->hooks.test_scan(state->scanner_exe_var.get().trimmed(), state->scanner_driver_var.get().trimmed(),
                               state->scanner_device_var.get().trimmed(), state->scanner_profile_var.get().trimmed(),
                               state->window, state->test_scan_btn, state->scan_feedback_label);
    });
    on_click(open_config, window, "open_config_file", [state] { state->hooks.open_config_file(); });
    on_click(open_folder, window, "open_config_folder", [state] { state->hooks.open_config_folder(); });
    on_click(reset, window, "reset_config", [state] { state->hooks.reset(state->window); });
    on_click(save, window, "save_and_close", [state] { state->save_and_close(); });
    // Closes without saving: edits in the variables reach the caller through save_and_close alone.
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);

    window->show();
    return window;
}

}  // namespace tulvex::windows
