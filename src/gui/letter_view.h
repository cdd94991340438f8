#pragma once

#include <QByteArray>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;

namespace tulvex::gui {

class LetterWindow;
class WrappingLabel;

// Where one typed value is drawn on a letter, in the letter picture's own pixels.
struct ValueSpot {
    QString key;  // the field's key: a customer field's or the kind's
    QRectF box;
};

// The letter as it will be, beside the form: the picture of the letter made from what is typed
// now, why there is none (the field's own words), or that a newer one is being made (the picture
// then marked as older until it comes). While a field is typed in, the part of the letter that
// holds its value is shown large enough to read; the whole page is a click (or Alt+W) away, and a
// click on the picture opens it large in a window that follows the view.
class LetterView final : public QGroupBox {
    Q_OBJECT
public:
    explicit LetterView(QWidget* parent);
    ~LetterView() override;

    // The largest box the shown picture is fitted within, and the narrowest that still shows a
    // field's part to read.
    static QSize picture_box() { return {340, 420}; }
    static constexpr int kNarrowestPicture = 240;
    // The picture's width, within those; the view is as much wider as its frame.
    void set_picture_width(int width);
    int picture_width() const;
    // Letter pixels to screen pixels when a field's part is shown: its words as large as a
    // form's text.
    static constexpr double kReadingScale = 0.9;

    // The letter made from the form as it is now: its picture at full size, its JPEG, where its
    // values are drawn, and a remark to show with it (the signature still to come), if any.
    void show_letter(const QImage& letter, const QByteArray& jpeg, std::vector<ValueSpot> values,
                     const QString& remark = {});
    // Why the form makes no letter now; the picture before goes.
    void show_problem(const QString& text);
    // The form has changed since the letter shown was made: it stays, marked as older, until the
    // newer one comes.
    void mark_older();
    // Nothing: another customer's form, not yet typed.
    void show_nothing();
    // The field being typed in, by the keys its value may be drawn under (the first the letter
    // has; none: no field): its part of the letter is shown.
    void follow_field(const QStringList& keys);

    bool has_letter() const { return !jpeg_.isEmpty(); }
    bool older() const { return older_; }
    const QByteArray& jpeg() const { return jpeg_; }
    // The key of the value whose part is shown; empty while the whole page is.
    QString shown_part() const;
    // The letter open large, or null.
    LetterWindow* large() const { return large_; }
    // What the picture shows now, as the operator sees it.
    QImage shown_picture() const { return shown_; }

private:
    void open_large();
    void show_note(const QString& text, const char* state);
    void update_picture();
    // The part of the letter around `spot`, at kReadingScale, with the value marked.
    QImage part_around(const ValueSpot& spot) const;
    const ValueSpot* spot_of(const QStringList& keys) const;

    QPushButton* picture_ = nullptr;
    QPushButton* whole_ = nullptr;
    WrappingLabel* note_ = nullptr;
    QImage letter_;
    QByteArray jpeg_;
    std::vector<ValueSpot> values_;
    QStringList field_;
    QString remark_;
    QImage shown_;
    bool older_ = false;
    QPointer<LetterWindow> large_;
};

// The letter shown large, as the portal will get it: fitted to the screen's height. A window of
// its own, not kept over the form; it follows the live letter (marked as older with it) and
// closes when the letter goes. Esc closes it.
class LetterWindow final : public QDialog {
    Q_OBJECT
public:
    explicit LetterWindow(const QImage& letter);

    void show_letter(const QImage& letter, bool older);

private:
    QLabel* image_ = nullptr;
};

}  // namespace tulvex::gui
