#include "support/app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "gui/root_window.h"

namespace tulvex::testing {

bool AppFixture::fresh_home()
{
    // Replacing the pointer deletes the previous home folder with its contents, so no files carry
    // over from an earlier test.
    home_ = std::make_unique<QTemporaryDir>();
    if (!home_->isValid())
        return false;
    paths_ = AppPaths::for_home(home_->path());
    dialogs_.reset();
    shell_.reset();
    return true;
}

bool in_browser_tier()
{
    return qEnvironmentVariable("TULVEX_TEST_TIER") == QStringLiteral("browser");
}

AppServices AppFixture::base_services()
{
    AppServices services;
    services.dialogs = &dialogs_;
    services.shell = &shell_;
    services.paths = paths_;
    services.temp_base = QDir(home_->path()).filePath(QStringLiteral("tmp/tulvex"));
    // Tests that count a stand-in browser's runs want only the one-shot command lines; the tests
    // of the kept-ready browser turn it on.
    services.kept_ready_browser = false;
    // The quick loop starts no real browser: outside the browser tier a window that wants one
    // (the live letter beside the form) gets the DevTools stand-in.
    if (!in_browser_tier())
        services.browsers = [] { return QStringList{QStringLiteral(DEVTOOLS_STAND_IN)}; };
    return services;
}

void AppFixture::create_app(AppServices services)
{
    // The production top-level, so what it tells (its accessible role) is tested too.
    master_ = std::make_unique<gui::RootWindow>();
    app_ = std::make_unique<TulvexApp>(master_.get(), std::move(services));
}

bool AppFixture::show_active()
{
    master_->show();
    if (!QTest::qWaitForWindowExposed(master_.get()))
        return false;
    master_->activateWindow();
    return QTest::qWaitForWindowActive(master_.get());
}

void AppFixture::close_app()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != master_.get())
            window->close();
    }
    // The application holds a bare pointer to the master window, so it goes first and never
    // outlives it.
    app_.reset();
    master_.reset();
}

QString AppFixture::install_in_home(const QString& program, const QString& relative_path)
{
    const QString target = QDir(home_->path()).filePath(relative_path);
    // QFile::copy does not overwrite, so a second install at the same path returns empty.
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(program, target))
        return {};
    return target;
}

bool AppFixture::generate_and_wait(int timeout_ms)
{
    app_->generation().start();
    // True means only that no generation is running; one that failed gives true as well.
    return QTest::qWaitFor([this] { return !app_->generation().generating(); }, timeout_ms);
}

void AppFixture::set_checked(const char* name, bool on) const
{
    QCheckBox* box = named<QCheckBox>(name);
    // On a missing box QVERIFY2 fails the test but returns from this function alone, so the caller
    // runs on.
    QVERIFY2(box != nullptr, name);
    box->setChecked(on);
}

bool AppFixture::signature_pictures_shown(int timeout_ms)
{
    return QTest::qWaitFor([this] { return !app_->card().pictures_pending(); }, timeout_ms);
}

QWidget* shown_window(const QString& object_name)
{
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == object_name && window->isVisible())
            shown = window;
    return shown;
}

}  // namespace tulvex::testing
