/*
 * Builds and shows a fixed-size window that presents a saved picture, its size against a limit,
 * its path and three buttons. The function loads the picture itself and falls back to the file
 * name when that yields nothing, then hands the scaled pixmap to the caller. Each button runs a
 * callback from PreviewActions through platform::run_guarded. The call returns as soon as the
 * window is shown, and the window deletes itself when closed, so the returned pointer is good only
 * until then.
 */
#include "render/output_preview.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "common/constants.h"
#include "common/ui_font.h"
#include "common/window_icon.h"
#include "imaging/image.h"
#include "imaging/resample.h"
#include "platform/action_guard.h"

namespace tulvex::render {

namespace {

// The name is captured as a bare pointer and must outlive the button, which the string literals
// passed below do. The action is copied into the connection, so the caller's PreviewActions may go
// away after the window is built.
QPushButton* action_button(QWidget* parent, const QString& text, int chars, const QString& style, const QFont& font,
                           const char* name, const std::function<void()>& action)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border: 1px solid #CBD5E1; padding: 5px 6px; }").arg(style));
    // Room for that many zeros in the button's font, plus the style's 6px padding on the left and
    // right.
    button->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QChar(u'0')) * chars + 12);
    // With the window as context, the connection ends when the window is destroyed. An empty
    // action leaves a button that does nothing when clicked.
    QObject::connect(button, &QPushButton::clicked, parent, [name, action] {
        if (action)
            platform::run_guarded(name, action);
    });
    return button;
}

}  // namespace

QWidget* show_output_preview_window(QWidget* owner, const QString& image_path, std::int64_t final_size,
                                    std::int64_t limit, const PreviewActions& actions, QPixmap* picture)
{
    auto* window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    apply_stable_icon(window, APP_ICON_FILE);
    window->setWindowTitle(QStringLiteral("घोषणा-पत्र प्रीव्यू (Preview)"));
    window->setFixedSize(540, 640);

    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);

    // Integer division rounds down: 50000 bytes show as 48 KB.
    auto* headline = new QLabel(
        QStringLiteral("घोषणा-पत्र तैयार है (%1 KB - UP eDistrict Compliant)").arg(final_size / 1024), window);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setFont(arial(12, true));
    // Compares bytes, not the rounded KB: with a limit of 51200, a size of 51200 is green and
    // 51201 is red, though both read 50 KB.
    headline->setStyleSheet(
        QStringLiteral("color: %1;").arg(final_size <= limit ? QStringLiteral("#059669") : QStringLiteral("#DC2626")));
    column->addWidget(headline, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    QString error;
    const imaging::Image loaded = imaging::load_image(image_path, &error);
    // A picture that cannot be loaded does not stop the preview; the path and the buttons are
    // still built below.
    if (!loaded.empty()) {
        const QPixmap pixmap =
            QPixmap::fromImage(imaging::to_qimage(imaging::fit_lanczos(loaded, QSize(460, 460))));
        auto* image = new QLabel(window);
        image->setObjectName(QStringLiteral("picture"));
        image->setPixmap(pixmap);
        image->setStyleSheet(QStringLiteral("border: 1px solid #94A3B8;"));
        column->addSpacing(8);
        column->addWidget(image, 0, Qt::AlignHCenter);
        column->addSpacing(8);
        if (picture != nullptr)
            *picture = pixmap;
    } else {
        auto* name = new QLabel(QFileInfo(image_path).fileName(), window);
        name->setObjectName(QStringLiteral("picture_name"));
        name->setFont(arial(10));
        column->addSpacing(20);
        column->addWidget(name, 0, Qt::AlignHCenter);
        column->addSpacing(20);
        // Resets the caller's pixmap, so a picture from an earlier preview does not linger there.
        if (picture != nullptr)
            *picture = QPixmap();
    }

    auto* path = new QLabel(QDir::toNativeSeparators(image_path), window);
    path->setObjectName(QStringLiteral("path"));
    path->setFont(arial(8));
    path->setStyleSheet(QStringLiteral("color: #4B5563;"));
    path->setWordWrap(true);
    path->setMaximumWidth(500);
    path->setAlignment(Qt::AlignHCenter);
    column->addWidget(path, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // Created without a parent; addLayout below hands it to the column. The buttons are children
    // of the window from the start.
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    const QString light = QStringLiteral("background-color: #E2E8F0; color: #1F2937;");
    row->addWidget(action_button(window, QStringLiteral("फ़ाइल खोलें (Open)"), 16, light, window->font(), "open_file",
                                 actions.open_file));
    row->addWidget(action_button(window, QStringLiteral("फ़ोल्डर खोलें (Folder)"), 16, light, window->font(),
                                 "open_folder", actions.open_folder));
    row->addWidget(action_button(window, QStringLiteral("प्रिंट करें (Print)"), 14,
                                 QStringLiteral("background-color: #2563EB; color: white;"), arial(9, true), "print_file",
                                 actions.print));
    column->addSpacing(8);
    column->addLayout(row);
    // Must follow addLayout, because setAlignment only finds a layout that is already in the
    // column.
    column->setAlignment(row, Qt::AlignHCenter);
    // Takes up the spare height at the bottom, so the content stays together at the top.
    column->addStretch(1);
    window->show();
    return window;
}

}  // namespace tulvex::render
