/*
 * Builds a dialog of labels, two portal buttons and a grid of facts, all laid out once in the
 * constructor and not refreshed afterwards. A click on a portal button goes through
 * platform::run_guarded to open_url_safely, which tries the shell's two ways of opening an address
 * in turn. The facts come from build-time constants, and is_link_value decides which of them are
 * marked as links. The click handlers keep a reference to the shell, so it must outlive the
 * window.
 */
#include "gui/about_window.h"
#include "gui/widget_kit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/constants.h"
#include "common/ui_font.h"
#include "platform/action_guard.h"
#include "platform/shell.h"
#include "words/words.h"

namespace tulvex::gui {

namespace {

// The name is read as Latin-1, so callers pass plain ASCII. The caller connects the click.
QPushButton* portal_button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    button->setProperty("role", QStringLiteral("portal"));
    // In a dialog, Enter presses an auto-default button that has the focus or comes next; turning
    // this off keeps Enter from opening a browser by accident.
    button->setAutoDefault(false);
    button->setFont(arial(9, true));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

bool open_url_safely(platform::Shell& shell, const QString& url)
{
    if (shell.open_url(url))
        return true;
    // Reached only when the first way refused, so an address is not opened twice; this second
    // answer is the final one.
    return shell.open_path(url);
}

bool is_link_value(const QString& value)
{
    // A case-sensitive search anywhere in the value: "http" covers https addresses too, and the
    // lower-case brand name lets an email address at that domain count as a link.
    return value.contains(QStringLiteral("http")) || value.contains(QStringLiteral("morvane"));
}

AboutWindow::AboutWindow(QWidget* owner, platform::Shell& shell) : QDialog(owner, Qt::Tool)
{
    QWidget* content = set_up_window(this, "about", words::about_title(BRAND_NAME), QSize(560, 520));

    // Widgets below are made with this window or a frame as parent; adding them to a layout moves
    // them under the widget that layout manages.
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(22, 18, 22, 18);
    body->setSpacing(0);
    body->addWidget(make_label(this, QStringLiteral("Tulvex"), arial(18, true), "about_title"), 0,
                    Qt::AlignLeft);
    body->addSpacing(2);
    body->addWidget(make_label(this, words::about_description(), arial(9), "about_tagline"), 0,
                    Qt::AlignLeft);
    body->addSpacing(12);

    auto* links = new QFrame(this);
    links->setObjectName(QStringLiteral("links"));
    auto* links_layout = new QVBoxLayout(links);
    links_layout->setContentsMargins(14, 10, 14, 10);
    links_layout->setSpacing(0);
    links_layout->addWidget(make_label(links, words::about_links_heading(), arial(10, true), "links_heading"),
                            0, Qt::AlignLeft);
    links_layout->addSpacing(8);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    QPushButton* site = portal_button(
        links, QStringLiteral("🌐 ") + OFFICIAL_WEBSITE_NAME + words::about_open_suffix(), "website_button");
    QPushButton* chat = portal_button(links, words::about_chat(), "chat_button");
    buttons->addWidget(site);
    buttons->addWidget(chat);
    // Takes up the spare width, so the two buttons stay together at the left.
    buttons->addStretch(1);
    links_layout->addLayout(buttons);
    links_layout->addSpacing(2);
    body->addWidget(links);
    body->addSpacing(12);
    // The window is the connection's context, so the handler goes when the window does. The result
    // of the opening is dropped: a failure shows nothing here.
    connect(site, &QPushButton::clicked, this, [&shell] {
        platform::run_guarded("open_website", [&] { open_url_safely(shell, OFFICIAL_WEBSITE_URL); });
    });
    connect(chat, &QPushButton::clicked, this, [&shell] {
        platform::run_guarded("open_whatsapp", [&] { open_url_safely(shell, SUPPORT_WHATSAPP); });
    });

    auto* facts = new QFrame(this);
    facts->setObjectName(QStringLiteral("facts"));
    auto* grid = spaced_grid(facts, {14, 10, 14, 10}, 0, 6);
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Version"), APP_VERSION + QStringLiteral(" (64-bit build)")},
        {QStringLiteral("Helpline / WhatsApp"), SUPPORT_PHONE},
        {QStringLiteral("Brand / Org"), BRAND_NAME},
        {QStringLiteral("Official Website"), OFFICIAL_WEBSITE_URL},
        {QStringLiteral("Developer"), DEVELOPER_NAME},
        {QStringLiteral("Email"), SUPPORT_EMAIL},
        {QStringLiteral("Center / Location"), CENTER_LOCATION},
    };
    // Numbers both the grid row and the object names: the version is fact_label_0 and
    // fact_value_0, the helpline fact_label_1 and fact_value_1. Putting a row in the middle
    // renames those after it.
    int r = 0;
    for (const auto& [name, value] : rows) {
        QLabel* key = make_label(facts, name, arial(9, true));
        key->setObjectName(QStringLiteral("fact_label_%1").arg(r));
        key->setProperty("role", QStringLiteral("fact_name"));
        // Seventeen digits wide in the caption's own bold font, so the column follows the font's
        // size: with digits 7 pixels wide, at least 119 pixels.
        key->setMinimumWidth(QFontMetrics(key->font()).horizontalAdvance(QChar(u'0')) * 17);
        QLabel* text = make_label(facts, value, arial(9));
        text->setObjectName(QStringLiteral("fact_value_%1").arg(r));
        // Only marks the label for styling. The value stays plain text that can be selected and
        // copied; opening an address is left to the portal buttons.
        text->setProperty("link", is_link_value(value));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Named by what it says; its caption is the description ("Version" once, not twice).
        text->setAccessibleName(value);
        text->setAccessibleDescription(name);
        grid->addWidget(key, r, 0, Qt::AlignLeft);
        grid->addWidget(text, r, 1, Qt::AlignLeft);
        ++r;
    }
    // Spare width goes to the values, and the captions keep to their own.
    grid->setColumnStretch(1, 1);
    body->addWidget(facts);
    body->addSpacing(8);
    body->addWidget(make_label(this, words::about_promise(), arial(8, false, true), "about_footer"), 0,
                    Qt::AlignLeft);
    // Absorbs spare height, which keeps the close button at the bottom when the window is taller
    // than its contents.
    body->addStretch(1);
    body->addSpacing(6);

    auto* close = new QPushButton(words::close(), this);
    close->setObjectName(QStringLiteral("close_about_button"));
    close->setAccessibleName(close->text());
    close->setFlat(true);
    close->setMinimumWidth(QFontMetrics(close->font()).horizontalAdvance(QChar(u'0')) * 14 + 12);
    // The same way out as Esc, which QDialog also turns into reject().
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    body->addWidget(close, 0, Qt::AlignRight);
    // Without this the first portal button could take the focus on opening, and Space would then
    // open the website.
    close->setFocus(Qt::OtherFocusReason);
}

}  // namespace tulvex::gui
