/*
 * Sets the scene for a generation test: shell scripts that log their starts to files beside
 * themselves, and an application that is given those scripts as its browsers. The suite set-up
 * makes the temporary folder and the page picture once, and the case set-up clears what the
 * previous test chose. A test then fills `browsers_` and calls start(), which must come before
 * put_signature() and leftovers(), as both use the application it creates.
 */
#include "support/generation_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <cmath>

#include "app/tulvex_app.h"
#include "platform/temp_space.h"
#include "support/files.h"

namespace tulvex::testing {

QString write_browser(const QString& folder, const QString& name, const QString& behaviour,
                      const QString& fixture, bool executable)
{
    const QString path = QDir(folder).filePath(name);
    // arg() puts the script's own path and the fixture's in place of %1 and %2. `behaviour` is
    // joined on afterwards, so a percent sign in it stays as written.
    const QString script =
        QStringLiteral(
            "#!/bin/bash\n"
            // A browser of the command line only: asked to speak DevTools on a pipe, it just ends.
            "for a in \"$@\"; do [ \"$a\" = --remote-debugging-pipe ] && { echo pipe >> \"%1.pipe\"; exit 1; "
            "}; done\n"
            "printf '%s\\n' \"$@\" >> \"%1.args\"\n"
            "echo --- >> \"%1.args\"\n"
            "fixture='%2'\n"
            "shot=''\n"
            "for a in \"$@\"; do case \"$a\" in --screenshot=*) shot=\"${a#--screenshot=}\";; esac; done\n")
            .arg(path, fixture) +
        behaviour + QStringLiteral("\n");
    write_bytes(path, script.toUtf8());
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

QStringList runs_of(const QString& browser)
{
    const QString text = QString::fromUtf8(read_bytes(browser + QStringLiteral(".args")));
    // Two runs leave two blocks, each closed by its `---` line, so the text splits into two; the
    // empty piece after the last separator is dropped.
    return text.split(QStringLiteral("---\n"), Qt::SkipEmptyParts);
}

int pipe_attempts_of(const QString& browser)
{
    return static_cast<int>(read_bytes(browser + QStringLiteral(".pipe")).count("pipe\n"));
}

void GenerationFixture::set_up_suite()
{
    QVERIFY(tmp_.isValid());
    // Qt and child processes take their temporary folder from TMPDIR on Unix, so this has to be
    // set before the application starts for leftovers() to find profile folders here.
    qputenv("TMPDIR", tmp_.path().toLocal8Bit());
    fixture_ = QDir(tmp_.path()).filePath(QStringLiteral("fixture.png"));
    QImage page(800, 1050, QImage::Format_RGB888);
    page.fill(Qt::white);
    // Ten lines, at y = 100, 130 and so on to 370, so that the page is not blank.
    for (int y = 100; y < 400; y += 30)
        for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, Qt::black);
    QVERIFY(page.save(fixture_, "PNG"));
}

void GenerationFixture::set_up_case()
{
    QVERIFY(fresh_home());
    browsers_.clear();
    template_path_.clear();
}

void GenerationFixture::start(int browser_timeout_ms)
{
    AppServices services = base_services();
    // The list is read at each call, so a test may still change `browsers_` after start().
    // `template_path_` differs: unless it is set before start(), its function is not installed at
    // all.
    services.browsers = [this] { return browsers_; };
    services.browser_timeout_ms = browser_timeout_ms;
    if (!template_path_.isEmpty())
        services.template_path = [this] { return template_path_; };
    create_app(std::move(services));
    fill_form(master_.get(), sample_customer());
    set_checked("embed_sign_check", false);
}

void GenerationFixture::put_signature()
{
    QImage scan(900, 260, QImage::Format_RGB888);
    scan.fill(QColor(236, 236, 236));
    // A wavy stroke seven pixels thick around row 130. At x = 80 the sine term gives 33, so rows
    // 160 to 166 are painted; the swing of at most 40 keeps the ink well inside the 260 rows.
    for (int x = 80; x < 820; ++x)
        for (int d = -3; d <= 3; ++d)
            scan.setPixelColor(x, 130 + int(40 * std::sin(x / 37.0)) + d, QColor(20, 30, 90));
    QVERIFY(QDir().mkpath(paths_.sign_dir));
    const QString scanned = QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg"));
    QVERIFY(scan.save(scanned, "JPEG"));
    app_->card().show_file(scanned);
    QVERIFY(app_->card().shown().has_value());
}

QStringList GenerationFixture::leftovers() const
{
    QStringList found =
        QDir(paths_.sign_dir).entryList({QStringLiteral("temp_decl_*"), QStringLiteral("raw_decl_*")});
    // Hidden entries are asked for by name, since AllEntries alone would pass over a file whose
    // name starts with a dot.
    found +=
        QDir(app_->temp_space().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    found += QDir(tmp_.path()).entryList({QStringLiteral("decl_browser_prof_*")}, QDir::Dirs);
    return found;
}

QStringList GenerationFixture::outputs() const
{
    return QDir(paths_.cert_dir).entryList({QStringLiteral("*.jpeg")}, QDir::Files);
}

const FakeDialogs::Shown* GenerationFixture::shown(const QString& title) const
{
    // The first box with this title wins. The pointer goes into the list itself, so it must not be
    // used after another dialog is recorded or the list is cleared.
    for (const auto& box : dialogs_.shown) {
        if (box.title == title)
            return &box;
    }
    return nullptr;
}

QWidget* GenerationFixture::preview_window() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A closed window can remain among the top-level widgets until it is deleted, so the title
        // alone would not show that the preview is open.
        if (w->windowTitle() == QStringLiteral("घोषणा-पत्र प्रीव्यू (Preview)") && w->isVisible())
            return w;
    }
    return nullptr;
}

}  // namespace tulvex::testing
