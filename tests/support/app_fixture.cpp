#include "support/app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tulvex::testing {

bool AppFixture::fresh_home()
{
    home_ = std::make_unique<QTemporaryDir>();
    if (!home_->isValid())
        return false;
    paths_ = AppPaths::for_home(home_->path());
    dialogs_.reset();
    shell_.reset();
    return true;
}

AppServices AppFixture::base_services()
{
    AppServices services;
    services.dialogs = &dialogs_;
    services.shell = &shell_;
    services.paths = paths_;
    services.temp_base = QDir(home_->path()).filePath(QStringLiteral("tmp/tulvex"));
    return services;
}

void AppFixture::create_app(AppServices services)
{
    master_ = std::make_unique<QWidget>();
    app_ = std::make_unique<TulvexApp>(master_.get(), std::move(services));
}

void AppFixture::close_app()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != master_.get())
            window->close();
    }
    app_.reset();
    master_.reset();
}

QString AppFixture::install_in_home(const QString& program, const QString& relative_path)
{
    const QString target = QDir(home_->path()).filePath(relative_path);
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(program, target))
        return {};
    return target;
}

}  // namespace tulvex::testing
