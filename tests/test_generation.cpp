// Whole generations: with Debian's real Chromium end to end, and with small stand-in browser
// scripts for every way a capture can fail.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

#include "app/tulvex_app.h"
#include "imaging/signature_clean.h"
#include "signature/latest_image.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "windows/preview_window.h"

namespace {

class PaintCounter final : public QObject {
public:
    explicit PaintCounter(int* count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*count_;
        return false;
    }

private:
    int* count_;
};

const QString kChromium = QStringLiteral("/usr/bin/chromium");
const QString kRenderFailed = QStringLiteral("रेंडरिंग विफल");

// A stand-in browser: a shell script that records its arguments, then acts out `behaviour`
// with $shot set to the --screenshot= path and $fixture to a real PNG.
QString write_browser(const QString& folder, const QString& name, const QString& behaviour,
                      const QString& fixture, bool executable = true)
{
    const QString path = QDir(folder).filePath(name);
    const QString script =
        QStringLiteral(
            "#!/bin/bash\n"
            "printf '%s\\n' \"$@\" >> \"%1.args\"\n"
            "echo --- >> \"%1.args\"\n"
            "fixture='%2'\n"
            "shot=''\n"
            "for a in \"$@\"; do case \"$a\" in --screenshot=*) shot=\"${a#--screenshot=}\";; esac; done\n")
            .arg(path, fixture) +
        behaviour + QStringLiteral("\n");
    tulvex::testing::write_bytes(path, script.toUtf8());
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

QStringList runs_of(const QString& browser)
{
    const QString text = QString::fromUtf8(tulvex::testing::read_bytes(browser + QStringLiteral(".args")));
    return text.split(QStringLiteral("---\n"), Qt::SkipEmptyParts);
}

}  // namespace

class TestGeneration : public tulvex::testing::AppFixture {
    Q_OBJECT

    QTemporaryDir tmp_;  // the system temporary folder of this test, to look for profile folders
    QStringList browsers_;
    QString template_path_;
    QString fixture_;

    // Stand-in browsers answer at once; the real one gets the product's time-out.
    void start(int browser_timeout_ms = 3000)
    {
        tulvex::AppServices services = base_services();
        services.browsers = [this] { return browsers_; };
        services.browser_timeout_ms = browser_timeout_ms;
        if (!template_path_.isEmpty())
            services.template_path = [this] { return template_path_; };
        create_app(std::move(services));
        app_->name_var.set(QStringLiteral("सुनीता देवी"));
        app_->father_or_husband_name_var.set(QStringLiteral("रामकृष्ण प्रसाद"));
        app_->age_var.set(QStringLiteral("42"));
        app_->occupation_var.set(QStringLiteral("गृहिणी"));
        app_->residence_var.set(QStringLiteral("ग्राम क्षेत्रपाल, प्रयागराज"));
        app_->place_var.set(QStringLiteral("प्रयागराज"));
        app_->date_var.set(QStringLiteral("05-03-2026"));
        app_->embed_sign_var.set(false);
    }

    void put_signature()
    {
        QImage scan(900, 260, QImage::Format_RGB888);
        scan.fill(QColor(236, 236, 236));
        for (int x = 80; x < 820; ++x)
            for (int d = -3; d <= 3; ++d)
                scan.setPixelColor(x, 130 + int(40 * std::sin(x / 37.0)) + d, QColor(20, 30, 90));
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        const QString scanned = QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260305_101500.jpg"));
        QVERIFY(scan.save(scanned, "JPEG"));
        // As a finished scan does: the page becomes the card's signature.
        app_->update_main_signature_preview(scanned);
        QVERIFY(app_->card_signature().has_value());
    }

    // Whatever a generation left: in the run's private folder, or (as earlier versions did) among
    // the signatures.
    QStringList leftovers() const
    {
        QStringList found =
            QDir(paths_.sign_dir).entryList({QStringLiteral("temp_decl_*"), QStringLiteral("raw_decl_*")});
        found +=
            QDir(app_->temp_space().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        found += QDir(tmp_.path()).entryList({QStringLiteral("decl_browser_prof_*")}, QDir::Dirs);
        return found;
    }

    QStringList outputs() const
    {
        return QDir(paths_.cert_dir).entryList({QStringLiteral("*.jpeg")}, QDir::Files);
    }

    const tulvex::testing::FakeDialogs::Shown* shown(const QString& title) const
    {
        for (const auto& box : dialogs_.shown) {
            if (box.title == title)
                return &box;
        }
        return nullptr;
    }

    QWidget* preview_window() const
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("घोषणा-पत्र प्रीव्यू (Preview)") && w->isVisible())
                return w;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", tmp_.path().toLocal8Bit());
        fixture_ = QDir(tmp_.path()).filePath(QStringLiteral("fixture.png"));
        QImage page(800, 1050, QImage::Format_RGB888);
        page.fill(Qt::white);
        for (int y = 100; y < 400; y += 30)
            for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, Qt::black);
        QVERIFY(page.save(fixture_, "PNG"));
    }

    void init()
    {
        QVERIFY(fresh_home());
        browsers_.clear();
        template_path_.clear();
    }

    void cleanup() { close_app(); }

    void real_chromium_end_to_end_data()
    {
        QTest::addColumn<bool>("with_signature");
        QTest::newRow("without signature") << false;
        QTest::newRow("with signature") << true;
    }

    void real_chromium_end_to_end()
    {
        QFETCH(bool, with_signature);
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        browsers_ = {kChromium};
        start(20000);
        if (with_signature) {
            put_signature();
            app_->embed_sign_var.set(true);
        }

        QTest::mouseClick(app_->generate_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !app_->generating(); }, 120000));

        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty()
                                ? QString()
                                : dialogs_.shown[0].title + QChar(u':') + dialogs_.shown[0].text));
        const QStringList files = outputs();
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^सनत_दव_42_05-03-2026_\\d{3}\\.jpeg$"))
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        const QString output = QDir(paths_.cert_dir).filePath(files[0]);
        QVERIFY(QFileInfo(output).size() <= 97280);
        const QImage result(output);
        QCOMPARE(result.width(), 792);
        QVERIFY(result.height() > 300 && result.height() <= 1039);

        const auto history = tulvex::store::load_history(paths_.history_file);
        QCOMPARE(history.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(history[0].at("path").get<std::string>()),
                 QDir::toNativeSeparators(output));
        QCOMPARE(app_->scan_status_var.get(),
                 QStringLiteral("सेव हुआ: %1 KB").arg(QFileInfo(output).size() / 1024));

        QWidget* preview = preview_window();
        QVERIFY(preview != nullptr);
        auto* headline = preview->findChild<QLabel*>(QStringLiteral("headline"));
        QCOMPARE(headline->palette().color(headline->foregroundRole()), QColor(0x05, 0x96, 0x69));
        QVERIFY(leftovers().isEmpty());
        // Nothing of the generation ever lands among the signatures.
        QCOMPARE(QDir(paths_.sign_dir).entryList(QDir::Files),
                 with_signature ? QStringList{QStringLiteral("scan_20260305_101500.jpg")} : QStringList{});
        QVERIFY(app_->generate_button->isEnabled());
        QCOMPARE(app_->generate_button->text(), QStringLiteral("घोषणा-पत्र जनरेट करें"));

        if (with_signature) {
            // The signature box, lower right of the letter, holds dark ink.
            const QImage grey = result.convertToFormat(QImage::Format_Grayscale8);
            int dark = 0;
            for (int y = grey.height() / 2; y < grey.height(); ++y)
                for (int x = grey.width() / 2; x < grey.width(); ++x) dark += qGray(grey.pixel(x, y)) < 120;
            QVERIFY2(dark > 300, qPrintable(QString::number(dark)));
        }
    }

    void browser_failures_data()
    {
        QTest::addColumn<QStringList>("behaviours");  // one stand-in browser each, in order
        QTest::addColumn<QString>("message");         // start of the error text; empty: success
        QTest::addColumn<int>("runs_of_first");
        QTest::newRow("none found") << QStringList{} << QStringLiteral("कोई भी कंपैटिबल वेब ब्राउज़र") << 0;
        QTest::newRow("first broken, second good")
            << QStringList{QStringLiteral("NOT-EXECUTABLE"), QStringLiteral("cp \"$fixture\" \"$shot\"")}
            << QString() << 0;
        QTest::newRow("new headless ignored, legacy works")
            << QStringList{QStringLiteral("[ \"$1\" = --headless=new ] && exit 0\ncp \"$fixture\" \"$shot\"")}
            << QString() << 2;
        QTest::newRow("empty PNG then all silent")
            << QStringList{QStringLiteral(": > \"$shot\""), QStringLiteral("exit 0")}
            << QStringLiteral("Browser screenshot लेने में असमर्थ रहा (ब्राउज़र रेंडरिंग टाइमआउट या फ़ाइल लॉक)") << 2;
        QTest::newRow("error text reported")
            << QStringList{QStringLiteral("echo 'GPU process crashed' >&2; exit 1")}
            << QStringLiteral("Browser screenshot लेने में असमर्थ रहा:\nGPU process crashed") << 2;
        QTest::newRow("hanging browser killed")
            << QStringList{QStringLiteral("exec sleep 30")}
            << QStringLiteral("Browser screenshot लेने में असमर्थ रहा:\n") << 1;
    }

    void browser_failures()
    {
        QFETCH(QStringList, behaviours);
        QFETCH(QString, message);
        QFETCH(int, runs_of_first);
        for (int i = 0; i < behaviours.size(); ++i) {
            const bool broken = behaviours[i] == QStringLiteral("NOT-EXECUTABLE");
            browsers_ << write_browser(home_->path(), QStringLiteral("browser%1").arg(i),
                                       broken ? QString() : behaviours[i], fixture_, !broken);
        }
        start();
        QVERIFY(generate_and_wait());

        if (message.isEmpty()) {
            QVERIFY2(dialogs_.shown.isEmpty(),
                     qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
            QCOMPARE(outputs().size(), 1);
        } else {
            const auto* box = shown(kRenderFailed);
            QVERIFY(box != nullptr);
            QVERIFY2(box->text.startsWith(message), qPrintable(box->text));
            QCOMPARE(outputs().size(), 0);
            QCOMPARE(app_->scan_status_var.get(), QStringLiteral("ब्राउज़र द्वारा फ़ॉर्म रेंडर हो रहा है..."));
        }
        if (!browsers_.isEmpty())
            QCOMPARE(runs_of(browsers_.front()).size(), runs_of_first);
        if (runs_of_first == 2) {
            // The fallback run uses the same private profile folder as the first.
            const QStringList first = runs_of(browsers_.front())[0].split(QChar(u'\n'));
            const QStringList second = runs_of(browsers_.front())[1].split(QChar(u'\n'));
            QCOMPARE(first[0], QStringLiteral("--headless=new"));
            QCOMPARE(second[0], QStringLiteral("--headless"));
            QCOMPARE(first[1], second[1]);
            // The profile lives in the run's private temporary folder.
            QVERIFY2(first[1].startsWith(QStringLiteral("--user-data-dir=") + app_->temp_space().path() +
                                         QStringLiteral("/decl_browser_prof_")),
                     qPrintable(first[1]));
        }
        QVERIFY(leftovers().isEmpty());
        QVERIFY(app_->generate_button->isEnabled());
    }

    // A stand-in browser that keeps a copy of the page it was given.
    QString page_keeping_browser()
    {
        return write_browser(
            home_->path(), QStringLiteral("browser"),
            QStringLiteral("uri=\"${@: -1}\"\ncp \"${uri#file://}\" \"%1\"\ncp \"$fixture\" \"$shot\"")
                .arg(kept_page()),
            fixture_);
    }
    QString kept_page() const { return QDir(home_->path()).filePath(QStringLiteral("kept_page.html")); }
    QString embedded_signature() const
    {
        const QString page = QString::fromUtf8(tulvex::testing::read_bytes(kept_page()));
        const QRegularExpression image(QStringLiteral("src=\"(data:image/jpeg;base64,[^\"]+)\""));
        return image.match(page).captured(1);
    }
    QString signature_file(const QString& name, int wave)
    {
        QImage scan(900, 260, QImage::Format_RGB888);
        scan.fill(Qt::white);
        for (int x = 80; x < 820; ++x)
            for (int d = -3; d <= 3; ++d)
                scan.setPixelColor(x, 130 + int(40 * std::sin(x / double(wave))) + d, QColor(20, 30, 90));
        const QString path = QDir(home_->path()).filePath(name);
        return scan.save(path, "PNG") ? path : QString();
    }

    void the_card_signature_is_the_one_embedded()
    {
        browsers_ << page_keeping_browser();
        start();
        app_->embed_sign_var.set(true);
        const QString chosen = signature_file(QStringLiteral("customer.png"), 37);
        dialogs_.file_answers.enqueue(chosen);
        app_->choose_signature_image();
        QVERIFY(app_->card_signature().has_value());
        dialogs_.shown.clear();  // the file chooser
        // A newer picture lands in the signature folder after the card was filled.
        const QString other = signature_file(QStringLiteral("other.png"), 11);
        QVERIFY(QFile::copy(other, QDir(paths_.sign_dir).filePath(QStringLiteral("zz_newer.png"))));
        QVERIFY(
            tulvex::signature::latest_sign_image(paths_.sign_dir)->endsWith(QStringLiteral("zz_newer.png")));

        QVERIFY(generate_and_wait());
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QString error;
        QCOMPARE(embedded_signature(),
                 tulvex::imaging::signature_data_uri(app_->card_signature()->path, &error).value());
        QVERIFY(embedded_signature() != tulvex::imaging::signature_data_uri(other, &error).value());
        QCOMPARE(outputs().size(), 1);
    }

    void carried_over_signature_is_asked_about_once_data()
    {
        QTest::addColumn<bool>("same_customer");
        QTest::newRow("yes: embedded") << true;
        QTest::newRow("no: card cleared") << false;
    }

    void carried_over_signature_is_asked_about_once()
    {
        QFETCH(bool, same_customer);
        browsers_ << page_keeping_browser();
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        QVERIFY(QFile::copy(signature_file(QStringLiteral("earlier.png"), 37),
                            QDir(paths_.sign_dir).filePath(QStringLiteral("scan_20260304_170000.png"))));
        start();
        app_->embed_sign_var.set(true);
        QTRY_VERIFY_WITH_TIMEOUT(app_->card_signature().has_value(), 30000);
        QVERIFY(app_->card_signature()->carried_over);
        QVERIFY(
            named<QLabel>("main_sign_name_label")->text().startsWith(QStringLiteral("पिछली बार का हस्ताक्षर")));

        dialogs_.yes_no_answers.enqueue(same_customer);
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("yes_no"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("पिछला हस्ताक्षर"));
        QVERIFY(dialogs_.shown[0].text.contains(QStringLiteral("scan_20260304_170000.png")));
        if (!same_customer) {
            QVERIFY(!app_->card_signature().has_value());
            QCOMPARE(app_->scan_status_var.get(), QStringLiteral("हस्ताक्षर गायब"));
            QVERIFY(outputs().isEmpty());
            QVERIFY(runs_of(browsers_.front()).isEmpty());
            return;
        }
        QCOMPARE(outputs().size(), 1);
        QVERIFY(!app_->card_signature()->carried_over);
        QCOMPARE(named<QLabel>("main_sign_name_label")->text(), QStringLiteral("scan_20260304_170000.png"));
        // Generating again for the same customer (a typo fixed) keeps it and asks nothing.
        app_->age_var.set(QStringLiteral("43"));
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(outputs().size(), 2);
        QVERIFY(!embedded_signature().isEmpty());
    }

    // A stand-in browser that writes its picture only once the test lets it (the file `release`).
    QString held_browser()
    {
        return write_browser(
            home_->path(), QStringLiteral("held-browser"),
            QStringLiteral("while [ ! -e \"%1\" ]; do sleep 0.02; done\ncp \"$fixture\" \"$shot\"")
                .arg(release_file()),
            fixture_);
    }
    QString release_file() const { return QDir(home_->path()).filePath(QStringLiteral("release")); }

    void window_stays_live_during_a_generation()
    {
        // The browser finishes only when a timer on the GUI thread lets it, after the status line
        // has shown the rendering stage: the generation can only end if the window's event loop
        // runs throughout.
        browsers_ << held_browser();
        start();
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
        int ticks = 0;
        bool saw_rendering = false;
        qint64 longest_gap_ms = 0;
        QElapsedTimer since_tick;
        QTimer ticker;
        ticker.setInterval(20);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest_gap_ms = std::max(longest_gap_ms, since_tick.restart());
            ++ticks;
            if (app_->scan_status_var.get() == QStringLiteral("ब्राउज़र द्वारा फ़ॉर्म रेंडर हो रहा है...")) {
                saw_rendering = true;
                tulvex::testing::write_bytes(release_file(), "go");
            }
        });
        int paints = 0;
        PaintCounter counter(&paints);
        named<QLabel>("status_label")->installEventFilter(&counter);

        app_->generate_image_form();
        QVERIFY(app_->generating());
        since_tick.start();
        ticker.start();
        const QPoint before = master_->pos();
        master_->move(before + QPoint(30, 20));  // the window can be moved meanwhile
        QVERIFY(QTest::qWaitFor([this] { return !app_->generating(); }, 120000));
        ticker.stop();
        QVERIFY(saw_rendering);
        QVERIFY(ticks > 0);
        QVERIFY(paints > 0);
        QCOMPARE(master_->pos(), before + QPoint(30, 20));
        QVERIFY2(dialogs_.shown.isEmpty(),
                 qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
        QCOMPARE(outputs().size(), 1);
        qInfo("longest gap between 20 ms timer ticks during the generation: %lld ms", longest_gap_ms);
    }

    void repeated_clicks_make_one_declaration()
    {
        // Double, triple and late clicks with real mouse events, and the keyboard, while the
        // browser is still at work: one declaration, one history record.
        browsers_ << held_browser();
        start();
        master_->show();
        QVERIFY(QTest::qWaitForWindowExposed(master_.get()));
        QPushButton* button = app_->generate_button;
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(app_->generating());
        QVERIFY(!button->isEnabled());
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [this] {
                return app_->scan_status_var.get() == QStringLiteral("ब्राउज़र द्वारा फ़ॉर्म रेंडर हो रहा है...");
            },
            60000));
        QTest::mouseClick(button, Qt::LeftButton);  // late, while the browser runs
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        app_->generate_image_form();  // and directly: refused too
        QVERIFY(tulvex::testing::write_bytes(release_file(), "go"));
        QVERIFY(QTest::qWaitFor([this] { return !app_->generating(); }, 120000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(!app_->generating());
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(tulvex::store::load_history(paths_.history_file).size(), std::size_t(1));
        QCOMPARE(runs_of(browsers_.front()).size(), 1);

        // Once it has ended, a click makes the next declaration.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return !app_->generating(); }, 120000));
        QCOMPARE(outputs().size(), 2);
    }

    void embed_on_without_signature_starts_no_browser()
    {
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        start();
        app_->embed_sign_var.set(true);
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("हस्ताक्षर नहीं मिला"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->kind, QStringLiteral("warning"));
        QCOMPARE(app_->scan_status_var.get(), QStringLiteral("हस्ताक्षर गायब"));
        QVERIFY(runs_of(browsers_.front()).isEmpty());
        QVERIFY(outputs().isEmpty());
        QVERIFY(leftovers().isEmpty());
        QVERIFY(app_->generate_button->isEnabled());
    }

    void chooser_cancelled()
    {
        start();
        app_->save_to_default_var.set(false);
        QVERIFY(generate_and_wait());
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("folder"));
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("घोषणा-पत्र सेव करने के लिए फ़ोल्डर चुनें"));
        QCOMPARE(dialogs_.shown[0].text, paths_.cert_dir);
        QCOMPARE(app_->scan_status_var.get(), QStringLiteral("सेव रद्द किया गया"));
        QVERIFY(outputs().isEmpty());
    }

    void chosen_folder_is_created_and_remembered()
    {
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        start();
        app_->save_to_default_var.set(false);
        const QString chosen = QDir(home_->path()).filePath(QStringLiteral("new folder/march"));
        dialogs_.folder_answers.enqueue(chosen);
        QVERIFY(generate_and_wait());
        QCOMPARE(QDir(chosen).entryList({QStringLiteral("*.jpeg")}).size(), 1);
        QVERIFY(tulvex::testing::read_bytes(paths_.settings_file).contains("march"));
        QCOMPARE(app_->settings.text(tulvex::store::Setting::LastSelectedDir), chosen);
        QVERIFY(!app_->settings.flag(tulvex::store::Setting::SaveToDefault));
    }

    void template_missing_names_the_file()
    {
        template_path_ = QDir(home_->path()).filePath(QStringLiteral("nowhere/my_custom_form_template.html"));
        start();
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("Template missing"));
        QVERIFY(box != nullptr);
        QVERIFY(box->text.startsWith(
            QStringLiteral("फ़ॉर्म टेम्पलेट फ़ाइल नहीं मिली:\nmy_custom_form_template.html\n\nDetails: ")));
        QVERIFY(leftovers().isEmpty());
    }

    void preview_buttons_and_printing()
    {
        start();
        const QString jpeg = QDir(paths_.cert_dir).filePath(QStringLiteral("Ram_35_05-03-2026_457.jpeg"));
        QVERIFY(QImage(fixture_).save(jpeg, "JPEG"));
        app_->show_output_preview(jpeg, paths_.cert_dir, 50000);
        QWidget* preview = preview_window();
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("picture"))->pixmap().size(), QSize(350, 460));
        auto* print = preview->findChild<QPushButton*>(QStringLiteral("print_button"));
        preview->findChild<QPushButton*>(QStringLiteral("open_file_button"))->click();
        preview->findChild<QPushButton*>(QStringLiteral("open_folder_button"))->click();
        QCOMPARE(shell_.opened, (QStringList{jpeg, paths_.cert_dir}));

        // Printing runs on a worker: the button is held off until it comes back.
        print->click();
        QVERIFY(!print->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        QCOMPARE(shell_.printed, QStringList{jpeg});
        QCOMPARE(app_->scan_status_var.get(), QStringLiteral("प्रिंट कमांड भेजी गई"));

        shell_.print_outcome = {false, false, QStringLiteral("lp: Error - No default destination.")};
        app_->scan_status_var.set(QStringLiteral("before"));
        print->click();
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        const auto* box = shown(QStringLiteral("Print failed"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->text, QStringLiteral("प्रिंट नहीं हो पाया:\nlp: Error - No default destination."));
        QCOMPARE(app_->scan_status_var.get(), QStringLiteral("before"));

        // Escape closes the preview.
        QPointer<QWidget> alive(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());
    }

    void print_program_that_never_answers_is_a_failure()
    {
        // The real desktop shell with a print program that hangs, and a short time-out.
        const QString hanging =
            write_browser(home_->path(), QStringLiteral("lp"), QStringLiteral("sleep 60"), fixture_);
        tulvex::platform::DesktopShell shell(hanging, 300);
        tulvex::AppServices services = base_services();
        services.shell = &shell;
        create_app(std::move(services));
        const QString jpeg = QDir(paths_.cert_dir).filePath(QStringLiteral("Ram_35_05-03-2026_457.jpeg"));
        QVERIFY(QImage(fixture_).save(jpeg, "JPEG"));
        app_->scan_status_var.set(QStringLiteral("before"));
        auto* preview = app_->show_output_preview(jpeg, paths_.cert_dir, 50000);
        auto* print = preview->findChild<QPushButton*>(QStringLiteral("print_button"));
        print->click();
        // The click has returned with the print still running: nothing waited on it.
        QVERIFY(dialogs_.shown.isEmpty());
        QVERIFY(!print->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
        const auto* box = shown(QStringLiteral("Print failed"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text.startsWith(
                     QStringLiteral("प्रिंट नहीं हो पाया: प्रिंट प्रोग्राम ने समय पर उत्तर नहीं दिया (timeout)।")),
                 qPrintable(box->text));
        QCOMPARE(app_->scan_status_var.get(), QStringLiteral("before"));
        QCOMPARE(runs_of(hanging).size(), 1);
        close_app();
    }

    void unusable_temporary_folder_is_a_file_error()
    {
        // Not even root may create a folder in /proc: the run has no private folder for the page.
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"),
                                   QStringLiteral("cp \"$fixture\" \"$shot\""), fixture_);
        tulvex::AppServices services = base_services();
        services.browsers = [this] { return browsers_; };
        services.temp_base = QStringLiteral("/proc/tulvex-test");
        create_app(std::move(services));
        app_->name_var.set(QStringLiteral("Ram Kumar"));
        app_->father_or_husband_name_var.set(QStringLiteral("Shyam"));
        app_->age_var.set(QStringLiteral("42"));
        app_->occupation_var.set(QStringLiteral("Kisan"));
        app_->residence_var.set(QStringLiteral("Prayagraj"));
        app_->place_var.set(QStringLiteral("Prayagraj"));
        app_->date_var.set(QStringLiteral("05-03-2026"));
        app_->embed_sign_var.set(false);
        QVERIFY(generate_and_wait());
        const auto* box = shown(QStringLiteral("File error"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text.startsWith(QStringLiteral("Temporary HTML फ़ाइल नहीं बन पाई:\n")),
                 qPrintable(box->text));
        QVERIFY(box->text.contains(QStringLiteral("/proc/tulvex-test")));
        QVERIFY(runs_of(browsers_.front()).isEmpty());
        QVERIFY(outputs().isEmpty());
        QVERIFY(app_->generate_button->isEnabled());
    }

    void long_browser_output_is_cut_and_logged_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("last_logged");
        QTest::newRow("60 log lines")
            << QStringLiteral("for i in $(seq 1 60); do echo \"line $i of the log\" >&2; done; exit 1")
            << QStringLiteral("line 60 of the log");
        QTest::newRow("1 MB on one line")
            << QStringLiteral("head -c 1000000 /dev/zero | tr '\\0' x >&2; echo ' end' >&2; exit 1")
            << QStringLiteral("x end");
        QTest::newRow("endless output, killed at the time-out")
            << QStringLiteral("exec yes 'no end'") << QString();
    }

    void long_browser_output_is_cut_and_logged()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, last_logged);
        browsers_ << write_browser(home_->path(), QStringLiteral("browser"), behaviour, fixture_);
        start(2000);
        QVERIFY(generate_and_wait());
        const auto* box = shown(kRenderFailed);
        QVERIFY(box != nullptr);
        // A box of a few short lines always fits the screen.
        QVERIFY2(box->text.count(QChar(u'\n')) <= 10, qPrintable(box->text.left(2000)));
        for (const QString& line : box->text.split(QChar(u'\n'))) QVERIFY(line.size() <= 200);
        const QString log = QDir(paths_.cert_dir).filePath(QStringLiteral("browser_errors.log"));
        if (!last_logged.isEmpty()) {
            QVERIFY(box->text.contains(log));
            const QByteArray logged = tulvex::testing::read_bytes(log);
            QVERIFY(logged.trimmed().endsWith(last_logged.toUtf8()));
            QVERIFY(logged.size() <= 2 * 64 * 1024 + 100);
        }
        QVERIFY(outputs().isEmpty());
        QVERIFY(leftovers().isEmpty());
    }

    void direction_controls_never_reorder_the_letter()
    {
        // A right-to-left override typed into the name must not reorder the wording after it
        // (the age 42 would print as 24): the declaration is the same as without it.
        QVERIFY2(QFileInfo(kChromium).isExecutable(),
                 "Debian's chromium is needed (scripts/deps.sh installs it)");
        browsers_ = {kChromium};
        start(20000);
        QByteArray pictures[2];
        for (int i = 0; i < 2; ++i) {
            const QStringList before = outputs();
            app_->name_var.set(i == 0 ? QStringLiteral("सुनीता देवी") : QStringLiteral("सुनीता\u202E देवी"));
            QVERIFY(generate_and_wait());
            QVERIFY2(dialogs_.shown.isEmpty(),
                     qPrintable(dialogs_.shown.isEmpty() ? QString() : dialogs_.shown[0].text));
            QStringList made = outputs();
            for (const QString& old : before) made.removeAll(old);
            QCOMPARE(made.size(), 1);
            pictures[i] = tulvex::testing::read_bytes(QDir(paths_.cert_dir).filePath(made.front()));
        }
        QCOMPARE(outputs().size(), 2);
        QVERIFY(pictures[0] == pictures[1]);
        const auto history = tulvex::store::load_history(paths_.history_file);
        QCOMPARE(QString::fromStdString(history[1].at("name").get<std::string>()),
                 QStringLiteral("सुनीता देवी"));
    }
};

QTEST_MAIN(TestGeneration)
#include "test_generation.moc"
