// Every window fits the screens these centres use: CTest runs this once per screen, given as the
// offscreen screen's size with a 40 px taskbar taken off, and QT_SCALE_FACTOR for display scaling
// (1366 x 768 at 100 %, 1920 x 1080 at 125 % and 150 %, and a 1024 x 600 netbook). Where a window
// had to be made smaller than its content, it scrolls, so no button is ever out of reach.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include "app/tulvex_app.h"
#include "gui/documents_window.h"
#include "gui/preview_window.h"
#include "gui/settings_window.h"
#include "gui/widget_kit.h"
#include "support/app_fixture.h"
#include "support/files.h"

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
