#pragma once

#include <QString>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tulvex::platform {
class BoolVar;
class TextVar;
}  // namespace tulvex::platform

namespace tulvex::form {

// The named colours of the main window.
struct Palette {
    QString bg = QStringLiteral("#EEF2F7");
    QString header = QStringLiteral("#143D59");
    QString card = QStringLiteral("#FFFFFF");
    QString text = QStringLiteral("#1F2937");
    QString muted = QStringLiteral("#64748B");
    QString green = QStringLiteral("#0F766E");
    QString blue = QStringLiteral("#2563EB");
    QString orange = QStringLiteral("#D97706");
    QString soft = QStringLiteral("#F8FAFC");
};

// The variables the form shows and edits, and the texts worked out when it is built.
struct MainWindowModel {
    platform::TextVar* name = nullptr;
    platform::TextVar* father_or_husband_name = nullptr;
    platform::TextVar* age = nullptr;
    platform::TextVar* occupation = nullptr;
    platform::TextVar* residence = nullptr;
    platform::TextVar* place = nullptr;
    platform::TextVar* date = nullptr;
    platform::TextVar* status = nullptr;
    platform::BoolVar* auto_copy_residence = nullptr;
    platform::BoolVar* embed_signature = nullptr;
    platform::BoolVar* save_to_default = nullptr;
    QString date_example;  // "उदाहरण: " + today's date
    QString path_text;     // "Save: " + output folder
};

// Handles to the controls other parts of the program act on.
struct MainWindowWidgets {
    QPushButton* settings_button = nullptr;
    QPushButton* history_button = nullptr;
    QPushButton* about_button = nullptr;
    QLineEdit* name_entry = nullptr;
    QLineEdit* age_entry = nullptr;
    QLineEdit* occupation_entry = nullptr;
    QLineEdit* residence_entry = nullptr;
    QLineEdit* place_entry = nullptr;
    QLineEdit* date_entry = nullptr;
    QLabel* date_example_label = nullptr;
    QFrame* sign_card = nullptr;
    QLabel* main_sign_thumb_label = nullptr;
    QLabel* main_sign_name_label = nullptr;
    QPushButton* scan_button = nullptr;
    QPushButton* choose_button = nullptr;
    QPushButton* enlarge_button = nullptr;
    QLabel* status_label = nullptr;
    QLabel* path_label = nullptr;
    QPushButton* generate_button = nullptr;
    QPushButton* clear_button = nullptr;
};

// Builds the whole content of the main window inside `master` and binds it to the model's
// variables. Buttons are returned unconnected: their owner wires the actions.
MainWindowWidgets build_main_window(QWidget* master, const MainWindowModel& model);

// A titled section placed on `grid` at (row, column).
QGroupBox* create_section(QWidget* parent, QGridLayout* grid, const QString& title, int row, int column,
                          const Palette& palette);
// A field label placed on `grid` at (row, column).
void add_label(QWidget* parent, QGridLayout* grid, const QString& text, int row, int column,
               const Palette& palette);
// An entry bound to `variable`, placed on `grid` at (row, column) over `columnspan` columns.
QLineEdit* add_entry(QWidget* parent, QGridLayout* grid, platform::TextVar* variable, int row, int column,
                     int columnspan);

}  // namespace tulvex::form
