// A full disk: on a small file system of the test's own (a tmpfs, mounted as root or inside a user
// namespace), writes that cannot be completed must fail as a whole, leave the previous file byte
// for byte, leave no temporary file, and be told to the operator as a full disk.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "app/tulvex_app.h"
#include "platform/write_status.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "support/app_fixture.h"
#include "support/files.h"
#include "support/store_contents.h"
#include "words/explain.h"

using tulvex::form::Field;

using tulvex::store::Json;
using tulvex::testing::read_bytes;
using tulvex::testing::write_bytes;

namespace {

constexpr qint64 kPage = 4096;
// The day the history's archive is named for.
const QDate kToday(2026, 3, 5);

// A settings record of about `bytes` bytes once written (long last values).
tulvex::store::Settings big_settings(const QString& cert, int bytes, const char* mark)
{
    tulvex::store::Settings settings(cert, QDir(cert).filePath(QStringLiteral("sign")));
    tulvex::form::Customer last;
    last.name = QString(bytes, QChar::fromLatin1(*mark));
    settings.set_last_values(last);
    return settings;
}

Json records(int count, const char* mark)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(tulvex::store::make_history_entry(
            QStringLiteral("01-01-2026 10:00"), QString::fromLatin1(mark) + QString::number(i), {},
            QStringLiteral("/out/%1%2.jpeg").arg(QString::fromLatin1(mark)).arg(i), 50 * 1024));
    return list;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace

class TestFullDisk : public tulvex::testing::AppFixture {
    Q_OBJECT

    QString mount_point_;

    // A file system of `bytes` at the home's Desktop, where the working folder lives.
    bool mount_small(qint64 bytes)
    {
        mount_point_ = QDir(home_->path()).filePath(QStringLiteral("Desktop"));
        return QDir().mkpath(mount_point_) &&
               run(QStringLiteral("mount"),
                   {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), mount_point_});
    }

    // Fills the file system until `room` bytes are left.
    bool fill_leaving(qint64 room)
    {
        QStorageInfo storage(mount_point_);
        storage.refresh();
        const qint64 fill = storage.bytesAvailable() - room;
        if (fill < 0)
            return false;
        QFile filler(QDir(mount_point_).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray chunk(static_cast<int>(kPage), 'f');
        for (qint64 written = 0; written < fill; written += kPage) {
            if (filler.write(chunk) != chunk.size() || !filler.flush())
                return false;
        }
        filler.close();
        storage.refresh();
        return storage.bytesAvailable() == room;
    }

    QStringList files_in(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        QVERIFY(fresh_home());
        QVERIFY(mount_small(256 * 1024));
    }

    void cleanup()
    {
        close_app();
        QVERIFY(run(QStringLiteral("umount"), {mount_point_}));
    }

    void settings_write_fails_whole_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("one page") << kPage;
        QTest::newRow("two thirds of the new file") << 2 * kPage;
    }

    void settings_write_fails_whole()
    {
        QFETCH(qint64, room);
        // Both files fit in Qt's write buffer, so the failing write only shows at the final flush:
        // the case Qt 6.4's QSaveFile::commit() reports as a success.
        QVERIFY(big_settings(paths_.cert_dir, 3000, "a").save(paths_.settings_file));
        const QByteArray old_bytes = read_bytes(paths_.settings_file);
        QVERIFY(fill_leaving(room));

        const tulvex::platform::WriteStatus status =
            big_settings(paths_.cert_dir, 9000, "b").save(paths_.settings_file);
        QVERIFY(!status.ok);
        QVERIFY(status.disk_full());
        QVERIFY(tulvex::words::explain(status).contains(QStringLiteral("Disk full")));
        QCOMPARE(read_bytes(paths_.settings_file), old_bytes);
        QCOMPARE(files_in(paths_.cert_dir), QStringList{QStringLiteral("settings.json")});
    }

    void history_write_fails_whole_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("existing");     // records already in the file
        QTest::addColumn<int>("name_length");  // of the new record
        // Files within Qt's write buffer (see above); the new one needs three pages.
        QTest::newRow("no room") << qint64(0) << 20 << 6000;
        QTest::newRow("one page") << kPage << 20 << 6000;
        QTest::newRow("two pages") << 2 * kPage << 20 << 6000;
        // A full history pushes its oldest record to the archive first; neither file may suffer.
        QTest::newRow("full history, no room for the archive") << qint64(0) << 100 << 10;
    }

    void history_write_fails_whole()
    {
        QFETCH(qint64, room);
        QFETCH(int, existing);
        QFETCH(int, name_length);
        QVERIFY(tulvex::store::save_history(records(existing, "a"), paths_.history_file, kToday));
        const QByteArray old_bytes = read_bytes(paths_.history_file);
        QVERIFY(old_bytes.size() < 16 * 1024);
        QVERIFY(fill_leaving(room));

        Json entry = records(1, "b")[0];
        entry["name"] = std::string(static_cast<std::size_t>(name_length), 'n');
        const tulvex::platform::WriteStatus status =
            tulvex::store::append_history_entry(entry, paths_.history_file, kToday);
        QVERIFY(!status.ok);
        QVERIFY(status.disk_full());
        QCOMPARE(read_bytes(paths_.history_file), old_bytes);
        QCOMPARE(files_in(paths_.cert_dir), QStringList{QStringLiteral("history.json")});
    }

    void start_on_a_full_disk_keeps_the_settings_and_says_why()
    {
        // A hand-edited file with a member the program drops: the start wants to write it back.
        QVERIFY(write_bytes(paths_.settings_file, R"({"scanner_profile": "Office", "bogus": 1})"));
        const QByteArray old_bytes = read_bytes(paths_.settings_file);
        QVERIFY(fill_leaving(0));
        create_app(base_services());
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs_.shown.isEmpty(), 30000);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("सेटिंग्स सेव नहीं हुईं (Settings not saved)"));
        QVERIFY(dialogs_.shown[0].text.contains(QStringLiteral("Disk full")));
        QCOMPARE(read_bytes(paths_.settings_file), old_bytes);
        // The record in memory is still the file's.
        QCOMPARE(app_->settings().get(tulvex::store::keys::scanner_profile), QStringLiteral("Office"));
    }

    void generation_on_a_full_disk_names_the_cause()
    {
        // The browser and the run's temporary folder are elsewhere; only the output folder is full.
        QTemporaryDir elsewhere;
        const QString fixture = QDir(elsewhere.path()).filePath(QStringLiteral("fixture.png"));
        QImage page(800, 1050, QImage::Format_RGB888);
        page.fill(Qt::white);
        for (int y = 100; y < 600; y += 7)
            for (int x = 60; x < 740; ++x) page.setPixelColor(x, y, QColor((x * 7) % 256, y % 256, 90));
        QVERIFY(page.save(fixture, "PNG"));
        const QString browser = QDir(elsewhere.path()).filePath(QStringLiteral("browser"));
        QVERIFY(write_bytes(browser, QStringLiteral("#!/bin/sh\nfor a; do case \"$a\" in --screenshot=*) cp "
                                                    "'%1' \"${a#--screenshot=}\";; esac; done\n")
                                         .arg(fixture)
                                         .toUtf8()));
        QVERIFY(QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner));

        QVERIFY(tulvex::store::save_history(records(3, "a"), paths_.history_file, kToday));
        const QByteArray old_history = read_bytes(paths_.history_file);
        QVERIFY(QDir().mkpath(paths_.sign_dir));
        tulvex::AppServices services = base_services();
        services.browsers = [browser] { return QStringList{browser}; };
        services.temp_base = QDir(elsewhere.path()).filePath(QStringLiteral("tulvex"));
        create_app(std::move(services));
        set_field(Field::Name, QStringLiteral("Ram Kumar"));
        set_field(Field::FatherOrHusbandName, QStringLiteral("Shyam Lal"));
        set_field(Field::Age, QStringLiteral("42"));
        set_field(Field::Occupation, QStringLiteral("Kisan"));
        set_field(Field::Residence, QStringLiteral("Prayagraj"));
        set_field(Field::Place, QStringLiteral("Prayagraj"));
        set_field(Field::Date, QStringLiteral("05-03-2026"));
        set_checked("embed_sign_check", false);
        QVERIFY(fill_leaving(0));
        dialogs_.reset();

        QVERIFY(generate_and_wait());
        QStringList titles;
        for (const auto& box : dialogs_.shown) titles << box.title;
        QVERIFY2(titles.contains(QStringLiteral("घोषणा-पत्र सेव नहीं हुआ (JPEG save failed)")),
                 qPrintable(titles.join(QChar(u','))));
        for (const auto& box : dialogs_.shown)
            QVERIFY2(box.text.contains(QStringLiteral("Disk full")), qPrintable(box.text));
        // No declaration, whole or partial, and the history as it was.
        QCOMPARE(QDir(paths_.cert_dir)
                     .entryList({QStringLiteral("*.jpeg"), QStringLiteral(".tulvex_out_*")},
                                QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(read_bytes(paths_.history_file), old_history);
        close_app();  // before its temporary folder goes
    }
};

int main(int argc, char** argv)
{
    // Mounting needs root; anyone else runs the same tests inside a user namespace of their own.
    if (::geteuid() != 0 && std::getenv("TULVEX_FULL_DISK_NAMESPACE") == nullptr) {
        ::setenv("TULVEX_FULL_DISK_NAMESPACE", "1", 1);
        std::vector<char*> args{const_cast<char*>("unshare"), const_cast<char*>("-Urm"),
                                const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("unshare", args.data());
        std::perror("unshare");
        return 1;
    }
    QApplication app(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_full_disk.moc"
