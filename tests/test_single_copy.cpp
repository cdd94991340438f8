// One window program per working folder: a second copy is told and brings the first forward;
// locks left by crashes, power cuts or another computer never keep the program from starting.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/first_copy.h"
#include "platform/single_copy.h"
#include "support/fake_dialogs.h"
#include "support/files.h"

using tulvex::platform::SingleCopy;

class TestSingleCopy : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Copies given the same pair of folders compete for one lock. The temporary folder lives as
    // long as the test object, so all tests share these paths.
    QString scope_;
    QString locks_;

private slots:
    void init()
    {
        // Runs before every test function and every data row; clearing the lock folder keeps one
        // row's leftovers from deciding the next.
        QVERIFY(dir_.isValid());
        scope_ = dir_.filePath(QStringLiteral("Desktop/certificates"));
        locks_ = dir_.filePath(QStringLiteral("cache/tulvex"));
        QDir(locks_).removeRecursively();
    }

    void second_copy_is_told_and_first_comes_forward()
    {
        SingleCopy first(scope_, locks_);
        QVERIFY(first.claim());
        // The spy must listen before the second copy asks, or the signal could pass uncounted.
        // `first` stays in scope throughout, which keeps its claim alive.
        QSignalSpy forward(&first, &SingleCopy::come_forward_asked);

        tulvex::testing::FakeDialogs dialogs;
        SingleCopy second(scope_, locks_);
        QVERIFY(!tulvex::may_open_window(second, dialogs));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, QStringLiteral("info"));
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Tulvex पहले से खुला है (Already running)"));
        // The request reaches the first copy through the event loop, which this macro keeps
        // running while it waits. It goes on as soon as the count is 1; 30 seconds is only the
        // ceiling.
        QTRY_COMPARE_WITH_TIMEOUT(forward.count(), 1, 30000);

        // Another working folder is another program's business.
        SingleCopy elsewhere(dir_.filePath(QStringLiteral("other")), locks_);
        QVERIFY(elsewhere.claim());
    }

    void the_lock_goes_with_the_first_copy()
    {
        {
            // The inner block ends the first copy's life, and its destructor has to give up the
            // lock for the next claim to succeed.
            SingleCopy first(scope_, locks_);
            QVERIFY(first.claim());
        }
        tulvex::testing::FakeDialogs dialogs;
        SingleCopy next(scope_, locks_);
        QVERIFY(tulvex::may_open_window(next, dialogs));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void leftover_locks_do_not_stand_in_the_way_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A lock holds three lines: process number, program name, computer name. Using this
        // machine's real name makes the last two file rows look local, so the process number and
        // program have to settle them.
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("empty, from a power cut") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xff garbage");
        QTest::newRow("another computer's name") << QByteArray("1\ntest_single_copy\nanother-pc\n");
        QTest::newRow("a program that died") << QByteArray("@dead\ntest_single_copy\n" + host + "\n");
        QTest::newRow("its number now another program's") << QByteArray("@live\ntulvex\n" + host + "\n");
        QTest::newRow("a folder") << QByteArray("@folder");
        // Differs from the empty folder in that a plain directory removal fails while something is
        // inside.
        QTest::newRow("a folder with a file in it") << QByteArray("@full folder");
    }

    void leftover_locks_do_not_stand_in_the_way()
    {
        QFETCH(QByteArray, content);
        // Built before the leftover exists, because it supplies the path where the leftover must
        // lie; it claims only at the end.
        SingleCopy probe(scope_, locks_);
        QProcess other;
        if (content.startsWith("@dead")) {
            other.start(QStringLiteral("/bin/true"));
            QVERIFY(other.waitForFinished(60000));
            // QProcess reports 0 once its program has ended, and 999999 is then written instead.
            content.replace("@dead", QByteArray::number(other.processId() > 0 ? other.processId() : 999999));
        }
        if (content.startsWith("@live")) {
            // Sleeps long enough to be running during the claim: the number is in use, but by a
            // program other than the one the lock names.
            other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
            QVERIFY(other.waitForStarted(60000));
            content.replace("@live", QByteArray::number(other.processId()));
        }
        if (content.startsWith("@folder") || content.startsWith("@full folder"))
            QVERIFY(QDir().mkpath(probe.lock_path()));
        if (content.startsWith("@full folder"))
            QVERIFY(tulvex::testing::write_bytes(QDir(probe.lock_path()).filePath(QStringLiteral("x")), "x"));
        // By now "@dead" and "@live" have become numbers, so only the folder rows still begin with
        // "@" and are skipped.
        if (!content.startsWith("@"))
            QVERIFY(tulvex::testing::write_bytes(probe.lock_path(), content));
        tulvex::testing::FakeDialogs dialogs;
        QVERIFY(tulvex::may_open_window(probe, dialogs));
        QVERIFY(dialogs.shown.isEmpty());
        // Ends the sleeper of the "@live" row; in the other rows nothing is running.
        other.kill();
        other.waitForFinished(60000);
    }
};

// No window is opened, as the dialogs are fakes, but the core application is still needed for the
// event loop.
QTEST_GUILESS_MAIN(TestSingleCopy)
#include "test_single_copy.moc"
