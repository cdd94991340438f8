/*
 * Builds and shows the About window: a heading, two link buttons, a table of facts and a close
 * button, stacked in one column. The link buttons go through open_url_safely inside run_guarded,
 * and is_link_value only picks the colour of a fact. Widgets belong to the window through Qt
 * parents and go with it when it closes. The click handlers keep a reference to the shell, which
 * therefore has to outlive the window.
 */
#include "windows/about_window.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "common/constants.h"
#include "common/ui_font.h"
#include "common/window_icon.h"
#include "platform/action_guard.h"
#include "platform/shell.h"

namespace tulvex::windows {

namespace {

// The default transparent background lets the parent's fill show through; the fact rows pass white
// instead. The parent owns the label, so callers need not delete it.
QLabel* label(QWidget* parent, const QString& text, const QFont& font, const QString& colour,
              const QString& background = QStringLiteral("transparent"))
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1; background-color: %2;").arg(colour, background));
    return l;
}

// Returns the button without a click action; open_about_window connects it. The style sheet fixes
// everything but the background, which is the one thing that differs between the two buttons.
QPushButton* portal_button(QWidget* parent, const QString& text, const QString& background)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(arial(9, true));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border: none;"
                                         " padding: 5px 10px; }")
                              .arg(background));
    return button;
}

}  // namespace

// The same text is handed to open_path only when open_url reports failure. The result is true when
// either attempt succeeded, and the second attempt's answer is final.
bool open_url_safely(platform::Shell& shell, const QString& url)
{
    if (shell.open_url(url))
        return true;
    return shell.open_path(url);
}

bool is_link_value(const QString& value)
{
    return value.contains(QStringLiteral("http")) || value.contains(QStringLiteral("morvane"));
}

// The window is not modal: this returns as soon as it is shown. The returned pointer is valid only
// until the window is closed or its owner is destroyed, so a caller that keeps it needs something
// like QPointer.
QWidget* open_about_window(QWidget* owner, platform::Shell& shell)
{
    // A tool window stays above its owner and has no task-bar entry of its own.
    auto* window = new QWidget(owner, Qt::Tool);
    // Without this attribute, closing would only hide the window, and each opening would leave one
    // more behind under the owner.
    window->setAttribute(Qt::WA_DeleteOnClose);
    apply_stable_icon(window, APP_ICON_FILE);
    window->setWindowTitle(QStringLiteral("सॉफ्टवेयर परिचय एवं आधिकारिक पोर्टल (About Morvane)"));
    window->setFixedSize(560, 520);
    // The style below selects by this name, so the background stays on the window and is not
    // inherited by the widgets inside it.
    window->setObjectName(QStringLiteral("about"));
    window->setStyleSheet(QStringLiteral("#about { background-color: #F8FAFC; }"));
    window->setAutoFillBackground(true);

    auto* body = new QVBoxLayout(window);
    body->setContentsMargins(22, 18, 22, 18);
    body->setSpacing(0);

    body->addWidget(label(window, QStringLiteral("Tulvex"), arial(18, true), QStringLiteral("#143D59")), 0,
                    Qt::AlignLeft);
    body->addSpacing(2);
    body->addWidget(label(window, QStringLiteral("CSC एवं साइबर कैफे के लिए UP eDistrict प्रमाणित Tulvex।"), arial(9),
                          QStringLiteral("#475569")),
                    0, Qt::AlignLeft);
    body->addSpacing(12);

    auto* links = new QFrame(window);
    // Selecting by name matters here: QLabel derives from QFrame, so a rule for QFrame would draw
    // the border around the labels in the box too.
    links->setObjectName(QStringLiteral("links"));
    links->setStyleSheet(QStringLiteral("#links { background-color: #EFF6FF; border: 1px solid #BFDBFE; }"));
    auto* links_layout = new QVBoxLayout(links);
    links_layout->setContentsMargins(14, 10, 14, 10);
    links_layout->setSpacing(0);
    links_layout->addWidget(label(links, QStringLiteral("🌐 हमारी आधिकारिक वेबसाइट एवं पोर्टल्स (Official Portals):"),
                                  arial(10, true), QStringLiteral("#1E40AF")),
                            0, Qt::AlignLeft);
    links_layout->addSpacing(8);
    // Created without a parent; addLayout below hands it to links_layout, which then owns it.
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    auto* site = portal_button(links, QStringLiteral("🌐 ") + OFFICIAL_WEBSITE_NAME + QStringLiteral(" खोलें"),
                               QStringLiteral("#2563EB"));
    site->setObjectName(QStringLiteral("website_button"));
    auto* chat = portal_button(links, QStringLiteral("💬 WhatsApp सहायता"), QStringLiteral("#16A34A"));
    chat->setObjectName(QStringLiteral("chat_button"));
    buttons->addWidget(site);
    buttons->addWidget(chat);
    // Takes the spare width, so both buttons keep their natural size at the left.
    buttons->addStretch(1);
    links_layout->addLayout(buttons);
    links_layout->addSpacing(2);
    body->addWidget(links);
    body->addSpacing(12);
    // With `window` as the context object, Qt drops the connection when the window is destroyed.
    // The lambda holds the shell by reference, not a copy.
    QObject::connect(site, &QPushButton::clicked, window, [&shell] {
        platform::run_guarded("open_website", [&] { open_url_safely(shell, OFFICIAL_WEBSITE_URL); });
    });
    QObject::connect(chat, &QPushButton::clicked, window, [&shell] {
        platform::run_guarded("open_whatsapp", [&] { open_url_safely(shell, SUPPORT_WHATSAPP); });
    });

    auto* facts = new QFrame(window);
    facts->setObjectName(QStringLiteral("facts"));
    facts->setStyleSheet(QStringLiteral("#facts { background-color: white; border: 1px solid #D8DEE9; }"));
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // The order here is the order on screen. The loop below derives grid rows and object names
    // from it, so inserting a row renumbers those after it.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Version"), APP_VERSION + QStringLiteral(" (64-bit build)")},
        {QStringLiteral("Helpline / WhatsApp"), SUPPORT_PHONE},
        {QStringLiteral("Brand / Org"), BRAND_NAME},
        {QStringLiteral("Official Website"), OFFICIAL_WEBSITE_URL},
        {QStringLiteral("Developer"), DEVELOPER_NAME},
        {QStringLiteral("Email"), SUPPORT_EMAIL},
        {QStringLiteral("Center / Location"), CENTER_LOCATION},
    };
    int r = 0;
    for (const auto& [name, value] : rows) {
        auto* key = label(facts, name, arial(9, true), QStringLiteral("#1F2937"), QStringLiteral("white"));
        // Label and value share the row number: the first row gives fact_label_0 and fact_value_0,
        // the last fact_label_6 and fact_value_6.
        key->setObjectName(QStringLiteral("fact_label_%1").arg(r));
        // At least 17 digits wide in the label's own bold font: with a 7 pixel zero that is 119
        // pixels. A longer label still widens the column.
        key->setMinimumWidth(QFontMetrics(key->font()).horizontalAdvance(QChar(u'0')) * 17);
        auto* text = label(facts, value, arial(9),
                           is_link_value(value) ? QStringLiteral("#1D4ED8") : QStringLiteral("#334155"),
                           QStringLiteral("white"));
        text->setObjectName(QStringLiteral("fact_value_%1").arg(r));
        grid->addWidget(key, r, 0, Qt::AlignLeft);
        grid->addWidget(text, r, 1, Qt::AlignLeft);
        ++r;
    }
    // The value column takes the spare width, which keeps the values next to their labels.
    grid->setColumnStretch(1, 1);
    body->addWidget(facts);
    body->addSpacing(8);
    body->addWidget(label(window, QStringLiteral("हर घोषणा-पत्र पोर्टल की 95 KB सीमा में, एक ही क्लिक में।"),
                          arial(8, false, true), QStringLiteral("#0F766E")),
                    0, Qt::AlignLeft);
    // Absorbs the height left over in the fixed-size window and so holds the close button at the
    // bottom.
    body->addStretch(1);
    body->addSpacing(6);

    auto* close = new QPushButton(QStringLiteral("बंद करें"), window);
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #143D59; border: none;"
                                        " padding: 4px 6px; }"));
    // Room for 14 digits plus 12 pixels, which equals the 6 pixel padding on both sides: a 7 pixel
    // zero gives 110.
    close->setMinimumWidth(QFontMetrics(close->font()).horizontalAdvance(QChar(u'0')) * 14 + 12);
    // Closing also deletes the window, this button included. Qt defers that deletion to the event
    // loop, so the click signal can finish first.
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
    body->addWidget(close, 0, Qt::AlignRight);
    window->show();
    return window;
}

}  // namespace tulvex::windows
