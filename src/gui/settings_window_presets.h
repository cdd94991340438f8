#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "store/settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tulvex::gui {

// The settings window's upload limits: the portals' presets, one shown at a time with its limits
// and photograph size, new ones made from the one shown, a portal's own removed (the program's
// own preset stays). The preset shown when the settings are saved is the one in use.
class PresetsEditor final : public QWidget {
    Q_OBJECT
public:
    PresetsEditor(const store::UploadPresets& presets, QWidget* parent);

    // The presets as edited, the one shown chosen.
    store::UploadPresets presets() const;
    // What keeps them from being saved (a new preset without a name, two of one name), in the
    // operator's words; nullopt when they may be.
    std::optional<QString> problem() const;

private:
    // The shown preset's values into the fields, and back.
    void show_preset(int index);
    void take_fields();
    void add_preset();
    void remove_preset();
    void refresh_controls();

    store::UploadPresets presets_;
    std::vector<bool> standard_;  // whether each is the program's own preset, which has no name
    int shown_ = 0;
    bool showing_ = false;  // the fields are being filled, not edited
    QComboBox* box_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* document_kb_ = nullptr;
    QSpinBox* photo_width_ = nullptr;
    QSpinBox* photo_height_ = nullptr;
    QSpinBox* photo_min_kb_ = nullptr;
    QSpinBox* photo_max_kb_ = nullptr;
    QSpinBox* signature_kb_ = nullptr;
};

}  // namespace tulvex::gui
