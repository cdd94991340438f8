// The history file: what is read, what is set aside, the exact bytes written, the cap with its
// archive, two programs recording at once, and lock files left in every state.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

#include "store/history_store.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "support/store_contents.h"
#include "words/explain.h"

using tulvex::store::Json;
using tulvex::testing::history_record;
using tulvex::testing::history_records;
using tulvex::testing::read_bytes;
using tulvex::testing::write_bytes;

// The day a change's archive is named for, where the test does not look at the archive.
const QDate kDay(2026, 3, 5);

// Drives the history store against real files in a temporary folder and checks what is left on
// disk, either byte for byte or by loading it again. Cases come from the functions ending in
// _data, which Qt Test pairs with their test by name, so the two must be renamed together. Paths
// and the archive's date are passed in by the tests, which keeps archive names independent of the
// clock. The folder is shared by the whole run and emptied before each row, so no row may count on
// files from another.
class TestHistoryStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Absent at the start of each row, so a first append also has to create the folder. Archives
    // are looked for here, beside the history.
    QString cert_;
    // Lock and set-aside names are made by adding to this whole name, as in history.json.lock.
    QString history_file_;

    // The first set-aside name only; when it is taken, the store moves on to one ending in
    // .broken-2.
    QString broken(const QString& file) const { return file + QStringLiteral(".broken"); }

private slots:
    // Qt Test runs this before each data row, not just once per function. Without the removal, an
    // archive or set-aside copy from one row would change the names chosen in the next.
    void init()
    {
        QVERIFY(dir_.isValid());
        cert_ = QDir(dir_.path()).filePath(QStringLiteral("Desktop/certificates"));
        QDir(cert_).removeRecursively();
        history_file_ = QDir(cert_).filePath(QStringLiteral("history.json"));
    }

    void history_reads_only_arrays_and_never_touches_the_file_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        // Elements are counted whatever their type: a number and a string load beside the object,
        // giving 3.
        QTest::newRow("array") << QByteArray(R"([{"a": 1}, 5, "x"])") << 3;
        QTest::newRow("object") << QByteArray(R"({"a": 1})") << 0;
        QTest::newRow("damaged") << QByteArray("[{") << 0;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[]") << 0;
    }

    void history_reads_only_arrays_and_never_touches_the_file()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        // Runs before the file is written, so it covers the missing file, which reads as an empty
        // list and not as an error.
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_), Json::array());
        QVERIFY(write_bytes(history_file_, file));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), count);
        QCOMPARE(read_bytes(history_file_), file);
        // Loading alone must not set a bad file aside; that is left to the operations that change
        // the history.
        QVERIFY(!QFileInfo::exists(broken(history_file_)));
    }

    void first_entry_written_in_exact_format()
    {
        const Json e = tulvex::store::make_history_entry(
            QStringLiteral("05-03-2026 14:07"), QStringLiteral("सीता देवी"), QStringLiteral("05-03-2026"),
            QStringLiteral("C:\\out\\a.jpeg"), 97279);
        QVERIFY(tulvex::store::append_history_entry(e, history_file_, kDay));
        // Compares the whole file, so member order, two-space indent, unescaped Devanagari in
        // UTF-8 and the lack of a final newline are all fixed here. A change to any of them in the
        // writer fails this test.
        QCOMPARE(read_bytes(history_file_), QByteArray("[\n"
                                                       "  {\n"
                                                       "    \"created_at\": \"05-03-2026 14:07\",\n"
                                                       "    \"name\": \"सीता देवी\",\n"
                                                       "    \"date\": \"05-03-2026\",\n"
                                                       "    \"path\": \"C:\\\\out\\\\a.jpeg\",\n"
                                                       "    \"size_kb\": 94\n"
                                                       "  }\n"
                                                       "]"));
    }

    void empty_history_written_as_brackets()
    {
        QVERIFY(tulvex::store::save_history(Json::array(), history_file_, kDay));
        QCOMPARE(read_bytes(history_file_), QByteArray("[]"));
    }

    void size_in_whole_kb_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("kb");
        // 95 KB would be 97280 bytes, so one byte less must give 94: the size is cut down to whole
        // KB, never rounded up.
        QTest::newRow("one under the ceiling") << qint64(97279) << 94;
        QTest::newRow("1023") << qint64(1023) << 0;
        QTest::newRow("1024") << qint64(1024) << 1;
        QTest::newRow("zero") << qint64(0) << 0;
    }

    void size_in_whole_kb()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, kb);
        const Json e = tulvex::store::make_history_entry({}, {}, {}, {}, bytes);
        TULVEX_COMPARE_JSON(e.at("size_kb").get<int>(), kb);
    }

    void cap_keeps_newest_hundred_and_archives_the_rest_data()
    {
        QTest::addColumn<int>("existing");
        // Both the number of the oldest record left in the history and the count of records
        // archived, since numbering starts at 0. With 150 + 1 = 151 records, 51 leave (N0 to N50)
        // and N51 comes first.
        QTest::addColumn<int>("first_kept");
        QTest::newRow("99 + 1") << 99 << 0;
        QTest::newRow("100 + 1") << 100 << 1;
        QTest::newRow("150 by hand + 1") << 150 << 51;
    }

    void cap_keeps_newest_hundred_and_archives_the_rest()
    {
        QFETCH(int, existing);
        QFETCH(int, first_kept);
        // Written straight to disk because save_history would cut the 150 records to 100 before
        // the test began. The next check shows that loading does not apply the cap; only a write
        // does.
        QVERIFY(write_bytes(history_file_, tulvex::store::to_file_bytes(history_records(existing))));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), existing);

        // The archive month follows this date and not the records' own times: record 1 is stamped
        // January 2026, yet goes to the 2026-12 archive.
        const QDate today(2026, 12, 14);
        QVERIFY(tulvex::store::append_history_entry(history_record(999), history_file_, today));
        const Json list = tulvex::store::load_history(history_file_);
        QCOMPARE(static_cast<int>(list.size()), std::min(existing + 1, 100));
        TULVEX_COMPARE_JSON(list.front().at("name"),
                            Json(QStringLiteral("N%1").arg(first_kept).toStdString()));
        TULVEX_COMPARE_JSON(list.back().at("name"), Json("N999"));

        // Nothing is dropped: what left the history is in the month's archive, oldest first.
        const QString archive = QDir(cert_).filePath(QStringLiteral("history_archive_2026-12.json"));
        QCOMPARE(tulvex::store::history_archive_file(history_file_, today), archive);
        // The archive's name can be asked for at any time, but the file must appear only once a
        // record has to leave: 99 + 1 makes none.
        QCOMPARE(QFileInfo::exists(archive), first_kept > 0);
        if (first_kept > 0) {
            Json expected = history_records(first_kept);
            TULVEX_COMPARE_JSON(tulvex::store::load_history(archive), expected);
            // A second push adds to the same archive.
            QVERIFY(tulvex::store::append_history_entry(history_record(1000), history_file_, today));
            // The history is full by now, so one more append pushes out exactly its oldest record.
            // For 100 + 1 the archive grows from N0 to N0, N1; for 150 + 1 it gains N51 after N50.
            expected.push_back(history_record(first_kept));
            TULVEX_COMPARE_JSON(tulvex::store::load_history(archive), expected);
        }
    }

    void record_archived_before_a_failed_history_write_is_not_archived_again()
    {
        // The archive was written, then history.json could not be (a full disk): the history still
        // holds the record the archive already has.
        const QDate today(2026, 12, 14);
        const QString archive = tulvex::store::history_archive_file(history_file_, today);
        QVERIFY(write_bytes(history_file_, tulvex::store::to_file_bytes(history_records(100))));
        QVERIFY(write_bytes(archive, tulvex::store::to_file_bytes(Json::array({history_record(0)}))));
        // Makes 101 records, so record 0 has to leave again. The store must notice that the
        // archive already holds it and drop it from the history without adding a second copy.
        QVERIFY(tulvex::store::append_history_entry(history_record(999), history_file_, today));
        TULVEX_COMPARE_JSON(tulvex::store::load_history(archive), Json::array({history_record(0)}));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 100);
    }

    void full_archive_continues_in_a_new_part()
    {
        const QDate today(2026, 12, 14);
        // Spelled out and not taken from history_archive_file, whose answer depends on what is on
        // disk and moves to the next part once this one is full.
        const QString first = QDir(cert_).filePath(QStringLiteral("history_archive_2026-12.json"));
        // A valid archive of a busy month, over three quarters of what a store file may be.
        Json many = Json::array();
        // Adds records a thousand at a time because each size check serializes the whole list. The
        // numbers carry on from the current size, so no two records are alike. The size may
        // overshoot by up to one batch, and the file must still be small enough to load, which is
        // checked further down.
        while (tulvex::store::to_file_bytes(many).size() < 3 * 1024 * 1024 + 200 * 1024)
            for (int i = 0; i < 1000; ++i) many.push_back(history_record(static_cast<int>(many.size())));
        const QByteArray full = tulvex::store::to_file_bytes(many);
        QVERIFY(write_bytes(first, full));
        QVERIFY(write_bytes(history_file_, tulvex::store::to_file_bytes(history_records(100))));
        QVERIFY(tulvex::store::append_history_entry(history_record(999), history_file_, today));

        const QString second = QDir(cert_).filePath(QStringLiteral("history_archive_2026-12-2.json"));
        QCOMPARE(tulvex::store::history_archive_file(history_file_, today), second);
        QCOMPARE(read_bytes(first), full);  // untouched and still readable
        QCOMPARE(tulvex::store::load_history(first).size(), many.size());
        TULVEX_COMPARE_JSON(tulvex::store::load_history(second), Json::array({history_record(0)}));
        // A full archive is not a damaged one: it must stay under its own name and not be set
        // aside.
        QVERIFY(!QFileInfo::exists(broken(first)));
    }

    void save_does_not_shorten_the_callers_list()
    {
        // The cap applies to a direct save as well as to an append, but must work on the store's
        // own copy: the caller still holds 120 records while the file has 100.
        const Json list = history_records(120);
        QVERIFY(tulvex::store::save_history(list, history_file_, kDay));
        QCOMPARE(static_cast<int>(list.size()), 120);
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 100);
    }

    void unusable_history_set_aside_before_any_write_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("deleting");  // else appending
        // Cut off in the middle of a string, so it does not parse. The object rows below are valid
        // JSON of the wrong kind; both must be treated alike.
        QTest::newRow("damaged, append") << QByteArray("[{\"created_at\": \"01-01") << false;
        QTest::newRow("damaged, delete") << QByteArray("[{\"created_at\": \"01-01") << true;
        QTest::newRow("object, append") << QByteArray(R"({"a": 1})") << false;
        QTest::newRow("object, delete") << QByteArray(R"({"a": 1})") << true;
    }

    void unusable_history_set_aside_before_any_write()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, deleting);
        // An earlier set-aside copy is kept too.
        QVERIFY(write_bytes(broken(history_file_), "older"));
        QVERIFY(write_bytes(history_file_, file));
        // A delete finds nothing to match in an unusable file, yet must succeed and set the file
        // aside just as an append does.
        if (deleting)
            QVERIFY(
                tulvex::store::remove_history_entries(Json("/out/1.jpeg"), Json("x"), history_file_, kDay));
        else
            QVERIFY(tulvex::store::append_history_entry(history_record(1), history_file_, kDay));
        QCOMPARE(read_bytes(broken(history_file_)), QByteArray("older"));
        // With .broken taken, the copy goes to the next free name. The bytes must match the input
        // exactly, so that whatever was in the file can still be recovered by hand.
        QCOMPARE(read_bytes(history_file_ + QStringLiteral(".broken-2")), file);
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_),
                            deleting ? Json::array() : Json::array({history_record(1)}));
        // The lock must be gone after a successful change, or the next writer would have to wait
        // for it to go stale.
        QVERIFY(!QFileInfo::exists(history_file_ + QStringLiteral(".lock")));
    }

    void delete_matches_path_and_time_on_a_fresh_reading()
    {
        Json list = history_records(3);
        list.push_back(Json::array());      // not a record: kept
        list.push_back(history_record(1));  // same path and time as element 1: removed too
        QVERIFY(tulvex::store::save_history(list, history_file_, kDay));
        QVERIFY(tulvex::store::remove_history_entries(Json("/out/1.jpeg"), Json("01-01-2026 10:00"),
                                                      history_file_, kDay));
        // From 0, 1, 2, [], 1 both copies of record 1 go, wherever they stand, and the rest keep
        // their order. Entries are found by value, not by position, so a list that has changed
        // since the caller read it cannot make the wrong one go.
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_),
                            Json::array({history_record(0), history_record(2), Json::array()}));
        // Absent members match null.
        QVERIFY(tulvex::store::remove_history_entries(Json(nullptr), Json(nullptr), history_file_, kDay));
        // The empty array has neither a path nor a time, so both count as null and it is the one
        // removed. Records 0 and 2 have values there and stay.
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_),
                            Json::array({history_record(0), history_record(2)}));
    }

    void two_processes_appending_lose_nothing()
    {
        // Two copies of the program recording at once: every record ends up in the history or,
        // past the 100 kept, in the archive.
        constexpr int kEach = 80;
        QProcess first;
        QProcess second;
        // Both are started before either is waited for; waiting inside this loop would run them
        // one after the other and test nothing about sharing.
        for (QProcess* p : {&first, &second}) {
            p->setProgram(QStringLiteral(STORE_WRITER));
            // The last argument differs between the writers so that their record names do too,
            // which the count of distinct names relies on.
            p->setArguments({QStringLiteral("append"), history_file_, QString::number(kEach),
                             p == &first ? QStringLiteral("A") : QStringLiteral("B")});
            p->start();
        }
        for (QProcess* p : {&first, &second}) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        // The date must fall in the month the writers archive under. A missing archive loads as
        // empty, so a wrong month would show up as 100 records in all and not 160.
        Json all = tulvex::store::load_history(
            tulvex::store::history_archive_file(history_file_, QDate(2026, 1, 1)));
        for (const Json& e : tulvex::store::load_history(history_file_)) all.push_back(e);
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 100);
        QSet<QString> names;
        for (const Json& e : all) names.insert(QString::fromStdString(e.at("name").get<std::string>()));
        // 160 records are expected: 100 in the history and 60 in the archive. The total alone
        // could hide a lost record behind one stored twice, so the distinct names must come to 160
        // as well.
        QCOMPARE(static_cast<int>(all.size()), 2 * kEach);
        QCOMPARE(static_cast<int>(names.size()), 2 * kEach);
    }

    void every_left_lock_gives_way_data()
    {
        // What the lock file holds: Qt's "pid, program, host" lines; %1 is replaced by a pid.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("owner");  // "", "dead" (a finished process) or "live" (a hung one)
        QTest::addColumn<int>("age_s");      // how long ago the lock was last written
        // The lock has to name this machine for its pid to mean anything here; a pid from another
        // host cannot be looked up, which is what the synced desktop row covers.
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("empty, from a power cut") << QByteArray() << QString() << 600;
        QTest::newRow("garbage") << QByteArray("\x01\xff\xfenot a lock") << QString() << 600;
        // No pid can be read from this and its age is zero, so it can only give way by growing
        // stale during the append.
        QTest::newRow("garbage, just written") << QByteArray("\x01\xff\xfenot a lock") << QString() << 0;
        QTest::newRow("another PC on a synced desktop")
            << QByteArray("4242\ntulvex\nanother-pc\n") << QString() << 600;
        QTest::newRow("a copy that died")
            << QByteArray("%1\ntrue\n" + host + "\n") << QStringLiteral("dead") << 0;
        QTest::newRow("a copy that hangs")
            << QByteArray("%1\nsleep\n" + host + "\n") << QStringLiteral("live") << 0;
    }

    void every_left_lock_gives_way()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, owner);
        QFETCH(int, age_s);
        QProcess process;
        if (!owner.isEmpty()) {
            const bool dead = owner == QStringLiteral("dead");
            process.start(dead ? QStringLiteral("true") : QStringLiteral("sleep"),
                          dead ? QStringList() : QStringList{QStringLiteral("600")});
            QVERIFY(process.waitForStarted(30000));
            // The pid is filled in while the process counts as running, because QProcess reports 0
            // once it has finished.
            content.replace("%1", QByteArray::number(process.processId()));
            // The finished process must be waited for, so that its pid no longer belongs to
            // anything when the store looks it up.
            if (owner == QStringLiteral("dead"))
                QVERIFY(process.waitForFinished(30000));
        }
        QVERIFY(QDir().mkpath(cert_));
        const QString lock_file = history_file_ + QStringLiteral(".lock");
        QVERIFY(write_bytes(lock_file, content));
        QFile lock(lock_file);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it, so the
        // lock's content survives.
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-age_s),
                                 QFileDevice::FileModificationTime));
        lock.close();

        const auto entry = tulvex::store::make_history_entry(
            QStringLiteral("01-01-2026 10:00"), QStringLiteral("राम"), {}, QStringLiteral("/out/a"), 1024);
        const tulvex::platform::WriteStatus written =
            // A lock of a hung copy, or just written, gives way once stale: soon, for the test.
            tulvex::store::append_history_entry(entry, history_file_, QDate(2026, 1, 1), {300, 15000});
        QVERIFY2(written, qPrintable(written.detail));
        const Json history = tulvex::store::load_history(history_file_);
        // Must come before the index below: QCOMPARE leaves the function on a mismatch, so element
        // 0 is read only when it exists.
        QCOMPARE(static_cast<int>(history.size()), 1);
        QCOMPARE(QString::fromStdString(history[0].at("name").get<std::string>()), QStringLiteral("राम"));
        QVERIFY(!QFileInfo::exists(lock_file));
        // Only the hung row still has a process here, a sleep of ten minutes. If a check above
        // fails and returns early, QProcess's destructor ends it instead.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }

    // Something that is no lock file where the lock goes: taken away when nothing is lost by it,
    // otherwise named in the failure, at once and without touching what it holds.
    void lock_that_is_no_file_data()
    {
        QTest::addColumn<QString>("what");
        // Whether the new record gets saved, not whether the obstacle stays: where this is true,
        // the obstacle must be gone afterwards.
        QTest::addColumn<bool>("kept");
        QTest::newRow("an empty folder") << QStringLiteral("folder") << true;
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << true;
        // Only the link itself may be removed; the file it points to must keep its content.
        QTest::newRow("a link to a file elsewhere") << QStringLiteral("link") << true;
        QTest::newRow("a link to nothing") << QStringLiteral("dangling") << true;
        QTest::newRow("a folder with a file in it") << QStringLiteral("full folder") << false;
    }

    void lock_that_is_no_file()
    {
        QFETCH(QString, what);
        QFETCH(bool, kept);
        QVERIFY(QDir().mkpath(cert_));
        const QString lock_file = history_file_ + QStringLiteral(".lock");
        const QString elsewhere = QDir(cert_).filePath(QStringLiteral("elsewhere.txt"));
        QVERIFY(write_bytes(elsewhere, "keep me"));
        if (what == QStringLiteral("folder") || what == QStringLiteral("full folder"))
            QVERIFY(QDir().mkpath(lock_file));
        if (what == QStringLiteral("full folder"))
            QVERIFY(write_bytes(QDir(lock_file).filePath(QStringLiteral("note.txt")), "mine"));
        // Opening a FIFO normally blocks until the other end is opened too, so a store that simply
        // tried to read this lock could hang.
        if (what == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(lock_file).constData(), 0600), 0);
        if (what == QStringLiteral("link"))
            QVERIFY(QFile::link(elsewhere, lock_file));
        if (what == QStringLiteral("dangling"))
            QVERIFY(QFile::link(QDir(cert_).filePath(QStringLiteral("gone")), lock_file));

        const auto entry = tulvex::store::make_history_entry(
            QStringLiteral("01-01-2026 10:00"), QStringLiteral("राम"), {}, QStringLiteral("/out/a"), 1024);
        const tulvex::platform::WriteStatus written =
            tulvex::store::append_history_entry(entry, history_file_, kDay);
        // Checked on each row before they part ways, since the neighbouring file must survive
        // whether the append succeeds or not.
        QCOMPARE(read_bytes(elsewhere), QByteArray("keep me"));
        if (kept) {
            QVERIFY2(written, qPrintable(written.detail));
            QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 1);
            // exists follows links and reports false for one that points to nothing, so a dangling
            // link left behind would go unnoticed without the isSymLink check.
            QVERIFY(!QFileInfo(lock_file).isSymLink() && !QFileInfo::exists(lock_file));
            return;
        }
        QVERIFY(!written);
        QCOMPARE(written.cause, tulvex::platform::WriteCause::InTheWay);
        // The path is compared in native separators, the form a user would see. It must appear
        // both in the status and in the explained message, so the user can find the folder and
        // move it.
        QVERIFY2(written.detail.contains(QDir::toNativeSeparators(lock_file)), qPrintable(written.detail));
        QVERIFY(tulvex::words::explain(written).contains(QDir::toNativeSeparators(lock_file)));
        // Refusing must leave the folder's content as it was; emptying it to make room for the
        // lock would lose someone's file.
        QCOMPARE(read_bytes(QDir(lock_file).filePath(QStringLiteral("note.txt"))), QByteArray("mine"));
    }
};

// Supplies main with a QCoreApplication, which needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "test_history_store.moc"
