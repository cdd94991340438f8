// Every window fits the screens these centres use: CTest runs this once per screen, given as the
// offscreen screen's size with a 40 px taskbar taken off, and QT_SCALE_FACTOR for display scaling
// (1366 x 768 at 100 %, 1920 x 1080 at 125 % and 150 %, and a 1024 x 600 netbook). Where a window
// had to be made smaller than its content, it scrolls, so no button is ever out of reach.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include "app/tulvex_app.h"
#include "control/letter_choice.h"
#include "gui/documents_window.h"
#include "gui/main_window.h"
#include "gui/preview_window.h"
#include "gui/settings_window.h"
#include "gui/widget_kit.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/form_entries.h"

namespace {

QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                         QString::fromLatin1(widget->metaObject()->className()));
}

}  // namespace

class TestWindowFit : public tulvex::testing::AppFixture {
    Q_OBJECT

    // With `live`, the browser is kept ready and the live letter is beside the form.
    void start(bool first_run_done = true, bool live = false)
    {
        if (first_run_done)
            QVERIFY(tulvex::testing::write_bytes(paths_.settings_file, R"({"first_setup_complete": true})"));
        tulvex::AppServices services = base_services();
        services.kept_ready_browser = live;
        create_app(std::move(services));
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
    }

    // `window` and its frame inside the screen's free area, and every button it shows within the
    // window once scrolled to.
    static void check_fits(QWidget* window)
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = window->screen()->availableGeometry();
        const QMargins frame = tulvex::gui::frame_allowance();
        const QSize framed = window->size().grownBy(frame);
        QVERIFY2(framed.width() <= available.width() && framed.height() <= available.height(),
                 qPrintable(QStringLiteral("%1: %2 x %3 with its frame, the screen has %4 x %5")
                                .arg(describe(window))
                                .arg(framed.width())
                                .arg(framed.height())
                                .arg(available.width())
                                .arg(available.height())));
        const auto* area = window->findChild<QScrollArea*>(QStringLiteral("window_scroll"));
        QVERIFY2(area != nullptr, qPrintable(describe(window)));
        int buttons = 0;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window))
                continue;
            ++buttons;
            const_cast<QScrollArea*>(area)->ensureWidgetVisible(button, 0, 0);
            const QRect where(button->mapTo(window, QPoint(0, 0)), button->size());
            QVERIFY2(
                window->rect().contains(where),
                qPrintable(QStringLiteral("%1: %2 out of reach").arg(describe(window), describe(button))));
        }
        QVERIFY2(buttons > 0, qPrintable(describe(window)));
    }

private slots:
    void init() { QVERIFY(fresh_home()); }
    void cleanup() { close_app(); }

    void main_window_fits_without_an_empty_band_data()
    {
        QTest::addColumn<bool>("live");
        QTest::newRow("the form alone") << false;
        QTest::newRow("with the live letter") << true;
    }

    void main_window_fits_without_an_empty_band()
    {
        QFETCH(bool, live);
        start(true, live);
        auto* letter = master_->findChild<QGroupBox*>(QStringLiteral("letter_view"));
        QVERIFY(letter != nullptr);
        QCOMPARE(letter->isVisibleTo(master_.get()), live);
        check_fits(master_.get());
        const auto* area = master_->findChild<QScrollArea*>(QStringLiteral("window_scroll"));
        // On a 1366 x 768 screen and larger, the letter is beside the form without scrolling.
        const QRect available = master_->screen()->availableGeometry();
        if (available.width() >= 1366 && available.height() >= 728) {
            QVERIFY2(area->widget()->width() <= area->viewport()->width() &&
                         area->widget()->height() <= area->viewport()->height(),
                     qPrintable(QStringLiteral("%1 x %2 in a %3 x %4 window")
                                    .arg(area->widget()->width())
                                    .arg(area->widget()->height())
                                    .arg(area->viewport()->width())
                                    .arg(area->viewport()->height())));
        }
        // Sized to its content: the lowest section ends just above the window's margin.
        int lowest = 0;
        for (QGroupBox* section : master_->findChildren<QGroupBox*>())
            lowest = std::max(lowest, section->mapTo(master_.get(), QPoint(0, section->height())).y());
        if (area->widget()->height() <= area->viewport()->height())
            QVERIFY2(
                master_->height() - lowest <= 24,
                qPrintable(QStringLiteral("%1 px empty below the sections").arg(master_->height() - lowest)));
    }

    // With the live letter no field of the form is narrower than without it: on a screen too
    // narrow for both side by side, the letter goes below the form.
    void the_live_letter_narrows_no_field()
    {
        QMap<QString, int> alone;
        for (const bool live : {false, true}) {
            if (live) {
                close_app();
                QVERIFY(fresh_home());
            }
            start(true, live);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const QWidget* entry : app_->main_window()->findChildren<QLineEdit*>()) {
                if (!entry->isVisibleTo(master_.get()))
                    continue;
                if (!live)
                    alone.insert(entry->objectName(), entry->width());
                else
                    QVERIFY2(entry->width() >= alone.value(entry->objectName()),
                             qPrintable(QStringLiteral("%1: %2 px, %3 px without the letter")
                                            .arg(entry->objectName())
                                            .arg(entry->width())
                                            .arg(alone.value(entry->objectName()))));
            }
        }
        QVERIFY(!alone.isEmpty());
    }

    // An operator's own kind with long labels and choices: the labels wrap or are cut short, the
    // form stays as wide as with the general letter, and every field as wide as its section allows.
    void an_own_kind_with_long_labels_keeps_the_form_width()
    {
        const QString folder = QDir(paths_.cert_dir).filePath(QStringLiteral("letters/long_words"));
        QVERIFY(QDir().mkpath(folder));
        // As long as a label may be: 60 letters.
        const QString long_label = QStringLiteral("पुराने राजस्व अभिलेखों में लिखा पूर्वजों का निवास (Ancestral home)");
        const QString long_choice = QStringLiteral("अन्य पिछड़ा वर्ग, राज्य की सूची के अनुसार (OBC as notified)");
        QVERIFY(tulvex::testing::write_bytes(
            QDir(folder).filePath(QStringLiteral("letter.json")),
            QStringLiteral(R"~({"title": "लंबे शब्दों का पत्र (Long words)", "fields": [
                {"key": "ancestral_home", "label": "%1", "kind": "text", "required": true, "max_length": 60},
                {"key": "category", "label": "%1", "kind": "choice", "required": true, "choices": ["%2", "सामान्य"]}]})~")
                .arg(long_label, long_choice)
                .toUtf8()));
        QVERIFY(tulvex::testing::write_bytes(
            QDir(folder).filePath(QStringLiteral("template.html")),
            R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><p>{{name}} {{father_or_husband_name}} {{age}} {{occupation}} {{residence}} {{place}} {{date}} {{ancestral_home}} {{category}}</p>{{#sign_base64}}<img src="{{{sign_base64}}}">{{/sign_base64}}</body></html>)"));
        start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int window = master_->width();
        const int form = app_->main_window()->width();
        const int entry = app_->main_window()->findChild<QLineEdit*>(QStringLiteral("date_entry"))->width();
        QVERIFY(tulvex::testing::choose_kind(master_.get(), QStringLiteral("long_words")));
        {
            auto* box = master_->findChild<QComboBox*>(QStringLiteral("kind_box"));
            const int index = box->findData(QStringLiteral("long_words"));
            QVERIFY2(app_->letters().current().id == QStringLiteral("long_words"),
                     qPrintable(box->itemData(index, Qt::ToolTipRole).toString()));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(master_->width(), window);
        QCOMPARE(app_->main_window()->width(), form);
        QVERIFY2(app_->main_window()->minimumSizeHint().width() <= form,
                 qPrintable(QString::number(app_->main_window()->minimumSizeHint().width())));
        for (const char* name : {"ancestral_home_entry", "category_entry"}) {
            auto* field = app_->main_window()->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY(field != nullptr);
            QVERIFY2(
                field->width() >= entry / 2,
                qPrintable(QStringLiteral("%1: %2 px").arg(QString::fromLatin1(name)).arg(field->width())));
        }
        // The whole label is still the field's name, and its tool tip.
        auto* home = app_->main_window()->findChild<QWidget*>(QStringLiteral("ancestral_home_entry"));
        QCOMPARE(home->accessibleName(), long_label);
    }

    void secondary_windows_fit_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("settings") << QStringLiteral("settings");
        QTest::newRow("first-run settings") << QStringLiteral("first-run");
        QTest::newRow("history") << QStringLiteral("history");
        QTest::newRow("about") << QStringLiteral("about");
        QTest::newRow("preview") << QStringLiteral("preview");
        QTest::newRow("documents") << QStringLiteral("documents");
    }

    void secondary_windows_fit()
    {
        QFETCH(QString, which);
        start();
        QWidget* window = nullptr;
        if (which == QStringLiteral("settings") || which == QStringLiteral("first-run")) {
            window = app_->open_settings_window(which == QStringLiteral("first-run"));
        } else if (which == QStringLiteral("history")) {
            app_->open_history_window();
            window = tulvex::testing::shown_window(QStringLiteral("history_window"));
        } else if (which == QStringLiteral("about")) {
            app_->open_about_window();
            window = tulvex::testing::shown_window(QStringLiteral("about"));
        } else if (which == QStringLiteral("documents")) {
            window = app_->open_documents_window();
        } else {
            const QString jpeg = QDir(paths_.cert_dir).filePath(QStringLiteral("Ram_35_05-03-2026_457.jpeg"));
            QImage page(1240, 1754, QImage::Format_RGB888);
            page.fill(Qt::white);
            QVERIFY(page.save(jpeg, "JPEG"));
            window = app_->generation().show_preview(jpeg, paths_.cert_dir, 50000);
        }
        QVERIFY(window != nullptr);
        window->show();
        check_fits(window);
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
