#pragma once

#include <QFrame>
#include <QString>

namespace tulvex::gui {

// A label whose text wraps at its width and, where a line has no blank to break at (a long
// folder name), anywhere, so a whole path stays visible; a new line in it starts a line. Its
// height follows the text.
class WrappingLabel final : public QFrame {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The number of lines the text takes at the current width.
    int line_count() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the text out in `text_width` and returns the lines' total height and count.
    std::pair<int, int> measure(int text_width) const;

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace tulvex::gui
