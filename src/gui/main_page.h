#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QWidget;

namespace tulvex::gui {

class LetterView;
class MainWindow;
struct MainWindowModel;

// The main window's content on the root window: the form, and the live letter beside it, level
// with its first section, or below it where the screen is too narrow for both. It keeps the root
// window as tall as that content and as wide as what it shows, scrolling on a screen too small for
// it, and has the letter show the part of the field being typed in.
class MainPage final : public QObject {
    Q_OBJECT
public:
    // Builds the content on `root`, which it styles and sizes from now on.
    MainPage(QWidget* root, const MainWindowModel& model);

    MainWindow* main_window() const;
    LetterView* letter_view() const;

    // Lays the letter beside or below the form and fixes the root window's size to what they now
    // need: after the letter is turned on or off, the kind's fields change, or the settings do.
    void fit();

private:
    QWidget* root_;
    QPointer<MainWindow> main_window_;
    QPointer<LetterView> letter_view_;
    QPointer<QBoxLayout> content_;        // the form, and the letter beside or below it
    QPointer<QBoxLayout> letter_column_;  // holds the view and its margins to the window's edge
};

}  // namespace tulvex::gui
