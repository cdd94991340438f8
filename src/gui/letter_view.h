#pragma once

#include <QByteArray>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;

namespace tulvex::gui {

class WrappingLabel;

// The letter as it will be, beside the form: the picture of the letter made from what is typed
// now, why there is none (the field's own words), or that one is being made. A click on the
// picture asks for it large.
class LetterView final : public QGroupBox {
    Q_OBJECT
public:
    explicit LetterView(QWidget* parent);

    // The box the shown picture is fitted within.
    static QSize picture_box() { return {300, 394}; }

    // `picture` fitted within picture_box(); the letter's JPEG for its large view.
    void show_letter(const QImage& picture, const QByteArray& jpeg);
    // Why the form makes no letter now; the picture before goes.
    void show_problem(const QString& text);
    // A letter for the form as it is now is being made; what is shown stays until it comes, marked
    // as older.
    void show_making();
    // Nothing: another customer's form, not yet typed.
    void show_nothing();

    bool has_letter() const { return !jpeg_.isEmpty(); }
    const QByteArray& jpeg() const { return jpeg_; }

signals:
    void enlarge_requested();

private:
    QPushButton* picture_ = nullptr;
    WrappingLabel* note_ = nullptr;
    QByteArray jpeg_;
};

// The letter shown large, as the portal will get it: fitted to the screen's height. Not modal;
// Esc closes it.
class LetterWindow final : public QDialog {
    Q_OBJECT
public:
    LetterWindow(QWidget* owner, const QImage& letter);
};

}  // namespace tulvex::gui
