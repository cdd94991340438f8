// The History window (listing, open, folder, delete) and the About window.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/tulvex_app.h"
#include "store/history_store.h"
#include "support/app_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "windows/about_window.h"
#include "windows/history_window.h"

using tulvex::store::Json;

namespace {

Json entry(const QString& created_at, const QString& name, const QString& path, int kb = 50)
{
    Json e = Json::object();
    e["created_at"] = created_at.toStdString();
    e["name"] = name.toStdString();
    e["date"] = "05-03-2026";
    e["path"] = path.toStdString();
    e["size_kb"] = kb;
    return e;
}

QPushButton* button(QWidget* window, const QString& text)
{
    return tulvex::testing::child_with_text<QPushButton>(window, text);
}

}  // namespace

class TestHistoryAbout : public tulvex::testing::AppFixture {
    Q_OBJECT

    void start()
    {
        tulvex::AppServices services = base_services();
        create_app(std::move(services));
    }

    void write_history(const Json& list) { QVERIFY(tulvex::store::save_history(list, paths_.history_file)); }

    QWidget* open_history()
    {
        app_->open_history_window();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("पुराने फ़ॉर्म (History)") && w->isVisible())
                return w;
        }
        return nullptr;
    }

    QString out(const QString& name) const { return QDir(paths_.cert_dir).filePath(name); }

private slots:
    void init()
    {
        QVERIFY(fresh_home());
    }

    void cleanup()
    {
        close_app();
    }

    void row_text_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("row");
        QTest::newRow("short name padded")
            << QByteArray(R"({"created_at": "05-03-2026 14:07", "name": "राम", "path": "/o/a.jpeg", "size_kb": 61})")
            << QStringLiteral("05-03-2026 14:07  |  राम                 |  61 KB  |  a.jpeg");
        QTest::newRow("long name whole")
            << QByteArray(R"({"created_at": "t", "name": "Abcdefghijklmnopqrstu", "path": "a.jpeg", "size_kb": 1})")
            << QStringLiteral("t  |  Abcdefghijklmnopqrstu  |  1 KB  |  a.jpeg");
        const QString empty_row = QStringLiteral("  |  ") + QString(18, QChar(u' ')) + QStringLiteral("  |   KB  |  ");
        QTest::newRow("not a record") << QByteArray("5") << empty_row;
        QTest::newRow("wrong member types")
            << QByteArray(R"({"created_at": 3, "name": ["x"], "path": null, "size_kb": "7"})")
            << empty_row;
    }

    void row_text()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, row);
        // Through the stored file, so the rows are read the way the window reads them.
        QVERIFY(tulvex::testing::write_bytes(paths_.history_file, "[" + element + "]"));
        const auto rows = tulvex::store::load_history_rows(paths_.history_file);
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(tulvex::windows::history_row_text(rows.front()), row);
    }

    void newest_sixty_newest_first_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("100 entries") << 100 << 60;
        QTest::newRow("3 entries") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
    }

    void newest_sixty_newest_first()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(entry(QStringLiteral("t%1").arg(i), QStringLiteral("N%1").arg(i), out(QStringLiteral("%1.jpeg").arg(i))));
        write_history(list);
        start();
        QWidget* window = open_history();
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(820, 400));
        auto* listbox = window->findChild<QListWidget*>(QStringLiteral("history_list"));
        QCOMPARE(listbox->count(), rows);
        if (rows > 0) {
            QVERIFY(listbox->item(0)->text().startsWith(QStringLiteral("t%1  |  N%1 ").arg(count - 1)));
            QVERIFY(listbox->item(rows - 1)->text().startsWith(QStringLiteral("t%1  |").arg(count - rows)));
        }
        // Nothing selected: every action does nothing.
        button(window, QStringLiteral("फ़ाइल खोलें"))->click();
        button(window, QStringLiteral("रिकॉर्ड हटाएं"))->click();
        QVERIFY(dialogs_.shown.isEmpty());
        QVERIFY(shell_.opened.isEmpty());
    }

    void deleted_image_warns_but_folder_opens()
    {
        write_history(Json::array({entry(QStringLiteral("t"), QStringLiteral("Ram"), out(QStringLiteral("gone.jpeg")))}));
        start();
        QWidget* window = open_history();
        auto* listbox = window->findChild<QListWidget*>(QStringLiteral("history_list"));
        listbox->setCurrentRow(0);
        button(window, QStringLiteral("फ़ाइल खोलें"))->click();
        QCOMPARE(dialogs_.shown.size(), 1);
        QCOMPARE(dialogs_.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(dialogs_.shown[0].owner, window);
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("फ़ाइल नहीं मिली"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("यह फ़ाइल हट चुकी है या स्थान बदल गया है।"));
        button(window, QStringLiteral("फ़ोल्डर खोलें"))->click();
        QCOMPARE(shell_.opened, QStringList{paths_.cert_dir});
    }

    void double_click_opens_the_file()
    {
        const QString jpeg = out(QStringLiteral("a.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(jpeg, "jpeg"));
        write_history(Json::array({entry(QStringLiteral("t"), QStringLiteral("Ram"), jpeg)}));
        start();
        QWidget* window = open_history();
        auto* listbox = window->findChild<QListWidget*>(QStringLiteral("history_list"));
        const QRect rect = listbox->visualItemRect(listbox->item(0));
        QTest::mouseClick(listbox->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(listbox->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(shell_.opened, QStringList{jpeg});
    }

    void delete_removes_the_record_and_keeps_the_file()
    {
        const QString jpeg = out(QStringLiteral("a.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(jpeg, "jpeg"));
        const Json a = entry(QStringLiteral("t1"), QStringLiteral("Ram"), jpeg);
        const Json b = entry(QStringLiteral("t2"), QStringLiteral("Sita"), out(QStringLiteral("b.jpeg")));
        write_history(Json::array({a, b}));
        start();
        QWidget* window = open_history();
        auto* listbox = window->findChild<QListWidget*>(QStringLiteral("history_list"));
        // A record made after the window opened.
        const Json c = entry(QStringLiteral("t3"), QStringLiteral("Gita"), out(QStringLiteral("c.jpeg")));
        write_history(Json::array({a, b, c}));

        listbox->setCurrentRow(1);  // Ram, the older one
        dialogs_.yes_no_answers.enqueue(false);
        button(window, QStringLiteral("रिकॉर्ड हटाएं"))->click();
        QCOMPARE(dialogs_.shown[0].title, QStringLiteral("रिकॉर्ड हटाएं"));
        QCOMPARE(dialogs_.shown[0].text, QStringLiteral("क्या आप 'Ram' का हिस्ट्री रिकॉर्ड हटाना चाहते हैं?"));
        QCOMPARE(listbox->count(), 2);

        dialogs_.yes_no_answers.enqueue(true);
        button(window, QStringLiteral("रिकॉर्ड हटाएं"))->click();
        TULVEX_COMPARE_JSON(tulvex::store::load_history(paths_.history_file), Json::array({b, c}));
        QCOMPARE(listbox->count(), 1);
        QVERIFY(listbox->item(0)->text().contains(QStringLiteral("Sita")));
        QVERIFY(QFileInfo::exists(jpeg));
    }

    void twins_both_leave_the_file_one_row_goes()
    {
        const Json twin = entry(QStringLiteral("t1"), QStringLiteral("Ram"), out(QStringLiteral("a.jpeg")));
        write_history(Json::array({twin, twin, Json(5)}));
        start();
        QWidget* window = open_history();
        auto* listbox = window->findChild<QListWidget*>(QStringLiteral("history_list"));
        QCOMPARE(listbox->count(), 3);
        listbox->setCurrentRow(1);
        dialogs_.yes_no_answers.enqueue(true);
        button(window, QStringLiteral("रिकॉर्ड हटाएं"))->click();
        TULVEX_COMPARE_JSON(tulvex::store::load_history(paths_.history_file), Json::array({Json(5)}));
        QCOMPARE(listbox->count(), 2);
    }

    void about_facts_in_order_and_link_colour()
    {
        start();
        app_->open_about_window();
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle().startsWith(QStringLiteral("सॉफ्टवेयर परिचय")) && w->isVisible())
                window = w;
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(560, 520));
        const QStringList labels{QStringLiteral("Version"),          QStringLiteral("Helpline / WhatsApp"),
                                 QStringLiteral("Brand / Org"),      QStringLiteral("Official Website"),
                                 QStringLiteral("Developer"),        QStringLiteral("Email"),
                                 QStringLiteral("Center / Location")};
        for (int i = 0; i < labels.size(); ++i) {
            auto* key = window->findChild<QLabel*>(QStringLiteral("fact_label_%1").arg(i));
            auto* value = window->findChild<QLabel*>(QStringLiteral("fact_value_%1").arg(i));
            QVERIFY(key && value);
            QCOMPARE(key->text(), labels[i]);
            QCOMPARE(value->styleSheet().contains(QStringLiteral("#1D4ED8")), labels[i] == QStringLiteral("Official Website"));
        }
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("fact_label_7")) == nullptr);
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("fact_value_0"))->text().startsWith(QStringLiteral("Tulvex v2.1 (")));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("fact_value_2"))->text(),
                 QStringLiteral("Morvane / Quorlith Automations"));

        window->findChild<QPushButton*>(QStringLiteral("chat_button"))->click();
        QCOMPARE(shell_.urls.size(), 1);
        QVERIFY(shell_.urls[0].startsWith(QStringLiteral("https://wa.me/")));
        button(window, QStringLiteral("बंद करें"))->click();
        QVERIFY(!window->isVisible() || QApplication::topLevelWidgets().indexOf(window) < 0);
    }

    void open_url_safely_falls_back_silently()
    {
        QVERIFY(tulvex::windows::open_url_safely(shell_, QStringLiteral("https://example.com")));
        QVERIFY(shell_.opened.isEmpty());

        shell_.url_succeed = false;
        QVERIFY(tulvex::windows::open_url_safely(shell_, QStringLiteral("https://example.com")));
        QCOMPARE(shell_.opened, QStringList{QStringLiteral("https://example.com")});

        shell_.succeed = false;
        QVERIFY(!tulvex::windows::open_url_safely(shell_, QStringLiteral("https://example.com")));
        QVERIFY(dialogs_.shown.isEmpty());
    }

    void link_colour_rule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("link");
        QTest::newRow("web address") << QStringLiteral("https://www.example.com") << true;
        QTest::newRow("brand word") << QStringLiteral("help@morvane.in") << true;
        QTest::newRow("capitalised brand") << QStringLiteral("Morvane / Quorlith Automations") << false;
        QTest::newRow("phone") << QStringLiteral("+91 99999 00000") << false;
    }

    void link_colour_rule()
    {
        QFETCH(QString, value);
        QFETCH(bool, link);
        QCOMPARE(tulvex::windows::is_link_value(value), link);
    }
};

QTEST_MAIN(TestHistoryAbout)
#include "test_history_about.moc"
