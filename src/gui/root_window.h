#pragma once

#include <QWidget>

namespace tulvex::gui {

// The main window's top-level widget. Closing it ends the program even when secondary windows
// are still open, as they all belong to it.
class RootWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RootWindow(QWidget* parent = nullptr);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tulvex::gui
