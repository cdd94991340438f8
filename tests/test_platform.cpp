// Observable variables and their bindings, the action guard and its log, background work that
// throws, texts relayed from workers, resource lookup and the program's icon.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common/resource_path.h"
#include "gui/look.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/console_notes.h"
#include "platform/dialogs.h"
#include "platform/freed_memory.h"
#include "platform/text_relay.h"
#include "platform/variables.h"
#include "platform/write_status.h"
#include "support/files.h"
#include "words/explain.h"
#include "words/words.h"

using tulvex::platform::BoolVar;
using tulvex::platform::TextVar;

// Runs Qt Test slots against the platform layer, the resource lookup and the window icon. A slot
// whose name ends in _data fills a table, and Qt Test then calls the slot of the same name once
// per row, where QFETCH copies the row's columns into locals. The two declarations let FolderFacts
// and WriteCause be used as column types. Several slots change state of the whole process (message
// handler, exception log, current folder, application icon), so they reset it first or put it back
// before their last checks. Results from workers and dialogs arrive through the event loop, which
// the waiting macros or the box itself must turn.
Q_DECLARE_METATYPE(tulvex::platform::FolderFacts)
Q_DECLARE_METATYPE(tulvex::platform::WriteCause)

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    // Three ways to leave the box. The Esc row has no button, so -1 serves as a marker and the key
    // itself is sent.
    void yes_no_buttons_in_hindi_data()
    {
        QTest::addColumn<int>("press");  // the button's index in the box: 0 yes, 1 no, -1 Esc
        QTest::addColumn<bool>("answer");
        QTest::newRow("हाँ") << 0 << true;
        QTest::newRow("नहीं") << 1 << false;
        QTest::newRow("Esc is no") << -1 << false;
    }

    // ask_yes_no blocks until the box closes, so the press is queued on a zero timer beforehand
    // and fires inside the box's loop. The lambda fills locals by reference, which works because
    // this function is still waiting in ask_yes_no at that moment. In the row with press 1 the No
    // button is clicked and the answer must be false.
    void yes_no_buttons_in_hindi()
    {
        QFETCH(int, press);
        QFETCH(bool, answer);
        QStringList texts;
        QString default_text;
        // Runs once the box's own event loop is up.
        QTimer::singleShot(0, [&] {
            // The box is created inside ask_yes_no, which hands out no pointer to it; while it
            // runs it is the active modal widget and can be picked up from there.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            const QPushButton* yes = qobject_cast<QPushButton*>(box->button(QMessageBox::Yes));
            const QPushButton* no = qobject_cast<QPushButton*>(box->button(QMessageBox::No));
            // Read before the press: once the press closes the box, its buttons can no longer be
            // relied on.
            texts = {yes->text(), no->text()};
            // The default button is what Enter would press, so its text tells which answer a bare
            // Enter gives.
            default_text = box->defaultButton()->text();
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(press == 0 ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        tulvex::platform::QtDialogs dialogs(tulvex::words::yes(), tulvex::words::no());
        QCOMPARE(dialogs.ask_yes_no(nullptr, QStringLiteral("प्रश्न"), QStringLiteral("क्या आगे बढ़ें?")), answer);
        QCOMPARE(texts, (QStringList{QStringLiteral("हाँ (Yes)"), QStringLiteral("नहीं (No)")}));
        QCOMPARE(default_text, QStringLiteral("नहीं (No)"));
    }

    // A normal start draws many Hindi labels; Qt's note on each fallback from Arial's stand-in
    // is dropped, and nothing else is.
    void font_fallback_notes_are_dropped()
    {
        // Static because a Qt message handler is a plain function pointer: the lambda can convert
        // to one only if it captures nothing, so it needs storage it can reach without a capture.
        static QStringList seen;
        seen.clear();
        // Installed before the filter, since the filter passes on what it keeps to the handler it
        // found. The returned handler is Qt Test's own and is needed again below.
        const QtMessageHandler test_handler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { seen << message; });
        tulvex::platform::drop_font_fallback_notes();
        tulvex::platform::drop_font_fallback_notes();  // twice: still one filter, calling what was there
        // Showing and grabbing the label forces its Devanagari text to be laid out and painted, so
        // real fallback notes have a chance to appear besides the imitation sent below.
        QLabel label(QStringLiteral("हस्ताक्षर स्कैन करें"));
        label.show();
        label.grab();
        qWarning("  OpenType support missing for \"Liberation Sans\", script 11");  // as Qt words it
        qWarning("the printer is out of paper");
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave later slots with this handler. It also takes the filter out of the way.
        qInstallMessageHandler(test_handler);
        QCOMPARE(seen, QStringList{QStringLiteral("the printer is out of paper")});
    }

    // Two sets, one signal: "a" equals the present value and stays quiet, "b" differs and is
    // announced. Without this rule a two-way binding would echo each change back and forth.
    void text_var_notifies_only_on_change()
    {
        TextVar var(QStringLiteral("a"));
        QSignalSpy spy(&var, &TextVar::changed);
        var.set(QStringLiteral("a"));
        var.set(QStringLiteral("b"));
        QCOMPARE(spy.count(), 1);
        // The signal carries the new text as its first argument, so a listener need not ask the
        // variable for it.
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("b"));
    }

    void entry_binding_is_two_way()
    {
        TextVar var(QStringLiteral("राम"));
        QLineEdit entry;
        // Binding copies the variable into the entry at once; the next check sees the text before
        // anything has changed.
        tulvex::platform::bind(&entry, &var);
        QCOMPARE(entry.text(), QStringLiteral("राम"));

        var.set(QStringLiteral("सीता"));
        QCOMPARE(entry.text(), QStringLiteral("सीता"));

        entry.setFocus();
        // Moves the cursor to the end without selecting (false), so the typed x is appended to the
        // text and does not replace it.
        entry.end(false);
        QTest::keyClicks(&entry, QStringLiteral("x"));
        QCOMPARE(var.get(), QStringLiteral("सीताx"));
    }

    // The label only follows its variable, while the check box is tested in both directions: the
    // click turns the flag from true to false, then setting the flag to true must tick the box
    // again.
    void label_and_check_box_bindings()
    {
        TextVar status(QStringLiteral("तैयार (Ready)"));
        QLabel label;
        tulvex::platform::bind(&label, &status);
        QCOMPARE(label.text(), QStringLiteral("तैयार (Ready)"));
        status.set(QStringLiteral("done"));
        QCOMPARE(label.text(), QStringLiteral("done"));

        BoolVar flag(true);
        QCheckBox box;
        tulvex::platform::bind(&box, &flag);
        QVERIFY(box.isChecked());
        box.click();
        QVERIFY(!flag.get());
        flag.set(true);
        QVERIFY(box.isChecked());
    }

    // An exception that got past the guard would leave this slot before the last action, so
    // reaching after = true shows that both throws were held back and that the guard still runs an
    // ordinary action.
    void guard_contains_escaping_exceptions()
    {
        bool after = false;
        tulvex::platform::run_guarded("throws", [] { throw std::runtime_error("boom"); });
        // An int does not derive from std::exception, so only a catch-all handler can stop it.
        tulvex::platform::run_guarded("throws int", [] { throw 7; });
        tulvex::platform::run_guarded("fine", [&] { after = true; });
        QVERIFY(after);
    }

    void guard_writes_escaped_exceptions_to_the_log()
    {
        QTemporaryDir dir;
        const QString log = QDir(dir.path()).filePath(QStringLiteral("errors.log"));
        tulvex::platform::set_exception_log(log);
        tulvex::platform::run_guarded("save_button", [] { throw std::length_error("too long"); });
        // Takes the log file out of use for the rest of the process. The second throw then has to
        // leave no trace in the file, which is read only after both actions have run.
        tulvex::platform::set_exception_log(QString());
        tulvex::platform::run_guarded("not logged", [] { throw std::length_error("elsewhere"); });
        const QString text = QString::fromUtf8(tulvex::testing::read_bytes(log));
        // The line names the action in quotes, then the exception's type, then its message; the
        // type must be the thrown one, std::length_error, and not its base class.
        QVERIFY2(text.contains(QStringLiteral("'save_button': std::length_error: too long")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("elsewhere")));
    }

    void background_work_that_throws_is_its_failure()
    {
        // What a task throws comes back as that task's result, through the caller's conversion;
        // the program goes on, and the next task runs as usual.
        tulvex::platform::Background background(2);
        // Passed to run with the tasks that have a callback. The callbacks change results and
        // void_failures without a lock, so this slot relies on them running on its own thread
        // while the waiting macros turn the event loop.
        QObject context;
        QStringList results;
        auto deliver = [&results](const QString& result) { results << result; };
        // Gives a failure the same type as a normal result, so both come out through deliver. For
        // throw 42 the text handed in is "int", and the delivered result becomes "failed: int".
        auto as_failure = [](const QString& what) -> QString { return QStringLiteral("failed: ") + what; };
        background.run(
            &context,
            [](const tulvex::platform::StopToken&) -> QString { throw std::runtime_error("bad field"); },
            deliver, as_failure);
        background.run(
            &context, [](const tulvex::platform::StopToken&) -> QString { throw 42; }, deliver, as_failure);
        background.run(
            &context, [](const tulvex::platform::StopToken&) { return QStringLiteral("fine"); }, deliver,
            as_failure);
        // Work that returns nothing has a separate callback for success and for failure. Exactly
        // one failure is expected, and the success callback fails the test if it runs.
        int void_failures = 0;
        background.run(
            &context, [](const tulvex::platform::StopToken&) { throw std::logic_error("no result"); },
            [] { QFAIL("a task that threw is not done"); },
            [&void_failures](const QString&) { ++void_failures; });
        // Work without a result to deliver: logged, nothing more.
        background.start([](const tulvex::platform::StopToken&) { throw std::runtime_error("ignored"); });
        // Three tasks deliver a string: two as converted failures and one as "fine". The count
        // reaches three only if a throwing task neither loses its result nor stops the tasks after
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(void_failures, 1, 30000);
        // Two workers may finish in either order, so the list is sorted first. "fa" sorts before
        // "fi", and "failed: int" before "failed: std", which gives the expected order below.
        results.sort();
        QCOMPARE(results, (QStringList{QStringLiteral("failed: int"),
                                       QStringLiteral("failed: std::runtime_error: bad field"),
                                       QStringLiteral("fine")}));
        // Covers the task given to start as well, which delivers nothing that could be waited for
        // above.
        QVERIFY(background.wait_for_done(30000));
    }

    void relayed_texts_arrive_in_order_on_the_relay_thread()
    {
        // Two workers post at once; every text arrives on the GUI thread, each worker's in the
        // order it posted them, and what is still waiting when the relay goes is dropped.
        constexpr int kEach = 500;
        // Parent of the relay: resetting this pointer deletes the relay as its child, so the raw
        // relay pointer must not be used after that.
        auto owner = std::make_unique<QObject>();
        QStringList got;
        bool all_on_gui_thread = true;
        auto* relay = new tulvex::platform::TextRelay(
            [&](const QString& text) {
                got << text;
                all_on_gui_thread = all_on_gui_thread && QThread::currentThread() == qApp->thread();
            },
            owner.get());
        // Takes the relay pointer by value and numbers its texts, so worker a posts a0 to a499 and
        // worker b posts b0 to b499.
        auto writer = [relay](char name) {
            for (int i = 0; i < kEach; ++i)
                relay->post(QString(QChar::fromLatin1(name)) + QString::number(i));
        };
        std::thread first(writer, 'a');
        std::thread second(writer, 'b');
        // Both workers have ended before the relay is destroyed further down, so no thread can
        // post to a deleted object.
        first.join();
        second.join();
        // Waiting turns the event loop, which lets the queued texts through: 2 x 500 = 1000 in
        // total.
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 2 * kEach, 60000);
        QVERIFY(all_on_gui_thread);
        // How the two workers interleave is not fixed. Each one's texts are therefore picked out
        // by their first letter and compared with that worker's own sequence, which also catches a
        // lost or doubled text.
        for (const char name : {'a', 'b'}) {
            QStringList expected;
            for (int i = 0; i < kEach; ++i) expected << QString(QChar::fromLatin1(name)) + QString::number(i);
            const QStringList from_writer =
                got.filter(QRegularExpression(QStringLiteral("^") + QChar::fromLatin1(name)));
            QCOMPARE(from_writer, expected);
        }

        // Posted from the GUI thread with no turn of the event loop before the owner goes, so it
        // is still queued when the relay is deleted. Flushing the posted events afterwards must
        // leave the count at 1000.
        relay->post(QStringLiteral("late"));
        owner.reset();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(got.size(), 2 * kEach);
    }

    // These kernel file systems report no free blocks although nothing is used up, so a bare look
    // at free space would take them for full disks. The third row asks the same about a folder
    // that does not exist yet.
    void folders_that_cannot_hold_files_are_not_full_disks_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("/proc") << QStringLiteral("/proc/self");
        QTest::newRow("/sys") << QStringLiteral("/sys/kernel");
        QTest::newRow("not yet made, under /proc") << QStringLiteral("/proc/self/out/declarations");
    }

    void folders_that_cannot_hold_files_are_not_full_disks()
    {
        QFETCH(QString, folder);
        QVERIFY(!tulvex::platform::disk_nearly_full(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("x.jpeg")));
        // The open has to fail first: status_after_write is then asked about a file that really
        // could not be written, and must find a cause other than a full disk.
        QVERIFY(!file.open(QIODevice::WriteOnly));
        const auto status = tulvex::platform::status_after_write(file, folder, 1000);
        QVERIFY(!status.disk_full());
        QVERIFY(!tulvex::words::explain(status).contains(QStringLiteral("Disk full")));
    }

    // The rows also fix which fact wins when several hold at once, so reordering the tests inside
    // cause_of will show up here.
    void write_failure_causes_data()
    {
        using tulvex::platform::FolderFacts;
        using tulvex::platform::WriteCause;
        QTest::addColumn<FolderFacts>("facts");
        QTest::addColumn<WriteCause>("cause");
        QTest::addColumn<QString>("told");
        //                                   exists read_only writable denied nearly_full
        QTest::newRow("ordinary failure") << FolderFacts{true, false, true, false, false} << WriteCause::Other
                                          << QStringLiteral("(Cannot write)");
        QTest::newRow("full disk") << FolderFacts{true, false, true, false, true} << WriteCause::DiskFull
                                   << QStringLiteral("(Disk full)");
        // The folder is missing and the disk nearly full: the full disk is reported, since making
        // the folder would not help.
        QTest::newRow("full disk, folder not made") << FolderFacts{false, false, true, false, true}
                                                    << WriteCause::DiskFull << QStringLiteral("(Disk full)");
        // Here read_only, not writable and denied hold together, and read_only decides.
        QTest::newRow("read-only mount") << FolderFacts{true, true, false, true, false}
                                         << WriteCause::ReadOnly << QStringLiteral("(Read-only)");
        // Denied is enough for NoPermission even though the folder claims to be writable; the next
        // row shows that a folder that is not writable is enough as well.
        QTest::newRow("refused by the system")
            << FolderFacts{true, false, true, true, false} << WriteCause::NoPermission
            << QStringLiteral("(No permission)");
        QTest::newRow("not writable for this account")
            << FolderFacts{true, false, false, false, false} << WriteCause::NoPermission
            << QStringLiteral("(No permission)");
        QTest::newRow("folder gone") << FolderFacts{false, false, true, false, false} << WriteCause::Missing
                                     << QStringLiteral("(Path missing)");
    }

    void write_failure_causes()
    {
        QFETCH(tulvex::platform::FolderFacts, facts);
        QFETCH(tulvex::platform::WriteCause, cause);
        QFETCH(QString, told);
        QCOMPARE(tulvex::platform::cause_of(facts), cause);
        // The status is put together by hand, so the wording is tested without a real disk
        // failure. The cause and folder are set after failure() so that they replace whatever it
        // chose.
        tulvex::platform::WriteStatus status =
            tulvex::platform::WriteStatus::failure(QStringLiteral("raw reason"));
        status.cause = cause;
        status.folder = QStringLiteral("/srv/out");
        const QString text = tulvex::words::explain(status);
        QVERIFY2(text.contains(told), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nफ़ोल्डर (Folder): ") +
                               QDir::toNativeSeparators(QStringLiteral("/srv/out"))),
                 qPrintable(text));
        // The system's words only on the last, detail line.
        QVERIFY2(text.endsWith(QStringLiteral("\nविवरण (Details): raw reason")), qPrintable(text));
    }

    void a_write_into_a_missing_folder_says_so()
    {
        QTemporaryDir dir;
        // A plain file used as if it were a folder. Opening below it fails for another reason than
        // opening below a name that is absent, yet both must be told as a missing path.
        const QString blocked = dir.filePath(QStringLiteral("a_file"));
        QVERIFY(tulvex::testing::write_bytes(blocked, "x"));
        for (const QString& folder :
             {dir.filePath(QStringLiteral("gone/out")), QString(blocked + QStringLiteral("/out"))}) {
            QFile file(QDir(folder).filePath(QStringLiteral("x.jpeg")));
            QVERIFY(!file.open(QIODevice::WriteOnly));
            const auto status = tulvex::platform::status_after_write(file, folder, 1000);
            QCOMPARE(status.cause, tulvex::platform::WriteCause::Missing);
            const QString text = tulvex::words::explain(status);
            QVERIFY2(text.contains(QStringLiteral("(Path missing)")) &&
                         text.contains(QDir::toNativeSeparators(folder)),
                     qPrintable(text));
        }
    }

    void a_freed_capture_sized_block_stays_for_the_next_letter()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitizer's own allocator stands in for the C library's here");
#elif defined(__GLIBC__)
        // Has to come before the allocation, because it changes how the C library treats large
        // blocks from then on.
        QVERIFY(tulvex::platform::keep_freed_memory_for_reuse());
        // A decoded capture (800 x 1300, four bytes a pixel) comes from the heap, not a mapping of
        // its own that is unmapped when freed.
        const std::size_t mappings = mallinfo2().hblks;
        // 800 x 1300 x 4 is 4,160,000 bytes, far above glibc's default limit of 128 KiB for giving
        // a block its own mapping. hblks counts such mappings, so an unchanged count means the
        // block came from the heap.
        void* block = std::malloc(800 * 1300 * 4);
        QVERIFY(block != nullptr);
        QCOMPARE(mallinfo2().hblks, mappings);
        std::free(block);
        tulvex::platform::return_freed_memory();
#else
        // Other C libraries have no such setting here, and the call must say so by returning
        // false.
        QVERIFY(!tulvex::platform::keep_freed_memory_for_reuse());
#endif
    }

    // Both functions look at the exception being handled, so they must be called inside the catch
    // block. Catching with an ellipsis gives them no typed object to start from.
    void exception_kind_and_message()
    {
        try {
            throw std::out_of_range("index 9");
        } catch (...) {
            QCOMPARE(QString::fromStdString(tulvex::platform::current_exception_kind()),
                     QStringLiteral("std::out_of_range"));
            QCOMPARE(QString::fromStdString(tulvex::platform::current_exception_message()),
                     QStringLiteral("index 9"));
        }
    }

    void resource_lookup_order()
    {
        QTemporaryDir dir;
        const QString first = QDir(dir.path()).filePath(QStringLiteral("first"));
        const QString second = QDir(dir.path()).filePath(QStringLiteral("second"));
        const QString fallback = QDir(dir.path()).filePath(QStringLiteral("fallback"));
        // Neither folder has been created yet, so write_bytes also has to make the parent folder.
        // The folder called first stays absent for the first lookup, which must pass over it.
        QVERIFY(tulvex::testing::write_bytes(QDir(second).filePath(QStringLiteral("t.html")), "2"));

        // Only in the later folder: found there.
        QCOMPARE(tulvex::find_resource({first, second}, fallback, QStringLiteral("t.html")),
                 QDir(second).filePath(QStringLiteral("t.html")));
        // In both: the earlier folder wins.
        QVERIFY(tulvex::testing::write_bytes(QDir(first).filePath(QStringLiteral("t.html")), "1"));
        QCOMPARE(tulvex::find_resource({first, second}, fallback, QStringLiteral("t.html")),
                 QDir(first).filePath(QStringLiteral("t.html")));
        // Nowhere: the fallback path, unchecked.
        QCOMPARE(tulvex::find_resource({first, second}, fallback, QStringLiteral("none.ico")),
                 QDir(fallback).filePath(QStringLiteral("none.ico")));
    }

    void resource_found_in_current_folder()
    {
        QTemporaryDir dir;
        QVERIFY(
            tulvex::testing::write_bytes(QDir(dir.path()).filePath(QStringLiteral("only_here.txt")), "x"));
        // The current folder belongs to the whole process. It is put back right after the lookup
        // and before the comparison, so a failure cannot leave later slots in a temporary folder
        // that is about to be deleted.
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QString found = tulvex::resource_path(QStringLiteral("only_here.txt"));
        QDir::setCurrent(before);
        QCOMPARE(found, QDir(dir.path()).filePath(QStringLiteral("only_here.txt")));
    }

    // The second lookup names a file that is nowhere and still gets a path beside the core
    // library: that folder is the fallback, and the caller has to cope with a path that may not
    // exist.
    void shipped_icon_found_beside_core_library()
    {
        QCOMPARE(tulvex::resource_path(QStringLiteral("favicon.ico")),
                 QDir(tulvex::core_module_dir()).filePath(QStringLiteral("favicon.ico")));
        QCOMPARE(tulvex::resource_path(QStringLiteral("no_such_file.ico")),
                 QDir(tulvex::core_module_dir()).filePath(QStringLiteral("no_such_file.ico")));
    }

    void icon_applied_from_every_size_of_the_ico()
    {
        // Cleared first, so the sizes found below can only come from this call and not from an
        // earlier slot.
        QApplication::setWindowIcon(QIcon());
        tulvex::gui::apply_stable_icon(QStringLiteral("favicon.ico"));
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)), "all icon sizes");
        // Every window shows it without being given it.
        QWidget window;
        // A widget without an icon of its own reports the application's, so equal sizes show that
        // setting it once on the application is enough.
        QCOMPARE(window.windowIcon().availableSizes(), sizes);
    }

    // Each bad case must leave the application icon empty and raise nothing. The current folder is
    // moved to the temporary one because the icon is given by bare name and is looked up there.
    void missing_or_bad_icon_is_silent()
    {
        QApplication::setWindowIcon(QIcon());
        tulvex::gui::apply_stable_icon(QStringLiteral("no_such_icon.ico"));
        QVERIFY(QApplication::windowIcon().availableSizes().isEmpty());

        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QVERIFY(tulvex::testing::write_bytes(QDir(dir.path()).filePath(QStringLiteral("garbage.ico")),
                                             "not an icon"));
        tulvex::gui::apply_stable_icon(QStringLiteral("garbage.ico"));
        QVERIFY(QApplication::windowIcon().availableSizes().isEmpty());

        // A PNG under an .ico name is still taken, through the picture route.
        QImage picture(24, 24, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(dir.path()).filePath(QStringLiteral("picture.ico")), "PNG"));
        tulvex::gui::apply_stable_icon(QStringLiteral("picture.ico"));
        QDir::setCurrent(before);
        QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
    }
};

// Makes a QApplication, which the widgets above need, and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
