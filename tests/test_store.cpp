// Settings and history files: what is read, what is set aside, and the exact bytes written.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "store/history_store.h"
#include "store/settings_store.h"
#include "store/settings_values.h"
#include "support/files.h"
#include "support/json_compare.h"

using tulvex::store::Json;
using tulvex::testing::read_bytes;
using tulvex::testing::write_bytes;

namespace {

const QByteArray kDefaultFileTemplate =
    "{\n"
    "  \"output_dir\": \"CERT\",\n"
    "  \"last_selected_dir\": \"CERT\",\n"
    "  \"signature_dir\": \"SIGN\",\n"
    "  \"scanner_exe\": \"C:\\\\Program Files\\\\NAPS2\\\\NAPS2.Console.exe\",\n"
    "  \"scanner_profile\": \"Brother DCP-B7640DW\",\n"
    "  \"scanner_driver\": \"wia\",\n"
    "  \"scanner_device\": \"\",\n"
    "  \"scanner_dpi\": \"300\",\n"
    "  \"scanner_bitdepth\": \"gray\",\n"
    "  \"save_to_default\": true,\n"
    "  \"embed_signature\": true,\n"
    "  \"auto_copy_residence\": true,\n"
    "  \"date_format\": \"%d-%m-%Y\",\n"
    "  \"max_output_kb\": 95,\n"
    "  \"first_setup_complete\": false,\n"
    "  \"last_values\": {}\n"
    "}";

QStringList keys_of(const Json& object)
{
    QStringList keys;
    for (const auto& item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

Json entry(int n)
{
    return tulvex::store::make_history_entry(QStringLiteral("01-01-2026 10:00"),
                                             QStringLiteral("N%1").arg(n), QStringLiteral("01-01-2026"),
                                             QStringLiteral("/out/%1.jpeg").arg(n), 50 * 1024);
}

// A settings document whose last_values is `depth` arrays deep.
QByteArray deeply_nested(int depth)
{
    return QByteArray(R"({"last_values": )") + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

Json entries(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(entry(i));
    return list;
}

}  // namespace

class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString cert_;
    QString settings_file_;
    QString history_file_;
    Json defaults_;

    QString broken(const QString& file) const { return file + QStringLiteral(".broken"); }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        cert_ = QDir(dir_.path()).filePath(QStringLiteral("Desktop/certificates"));
        QDir(cert_).removeRecursively();
        settings_file_ = QDir(cert_).filePath(QStringLiteral("settings.json"));
        history_file_ = QDir(cert_).filePath(QStringLiteral("history.json"));
        defaults_ = tulvex::store::default_settings(cert_, QDir(cert_).filePath(QStringLiteral("sign")));
    }

    void missing_file_writes_defaults_in_exact_format()
    {
        const Json settings = tulvex::store::load_settings(defaults_, settings_file_);
        TULVEX_COMPARE_JSON(settings, defaults_);
        QByteArray expected = kDefaultFileTemplate;
        expected.replace("CERT", cert_.toUtf8()).replace("SIGN", (cert_ + QStringLiteral("/sign")).toUtf8());
        QCOMPARE(read_bytes(settings_file_), expected);
        QVERIFY(!QFileInfo::exists(broken(settings_file_)));
    }

    void load_cases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("set_aside");
        QTest::addColumn<QString>("key");           // a key to check in the result ("" for none)
        QTest::addColumn<QByteArray>("value_json");  // its expected value, as JSON

        QTest::newRow("unknown member dropped")
            << QByteArray(R"({"bogus": 1, "scanner_driver": "twain"})") << false
            << QStringLiteral("scanner_driver") << QByteArray(R"("twain")");
        QTest::newRow("number kept as number")
            << QByteArray(R"({"scanner_dpi": 600})") << false << QStringLiteral("scanner_dpi")
            << QByteArray("600");
        QTest::newRow("wrong types passed on")
            << QByteArray(R"({"output_dir": [1, 2], "embed_signature": "no"})") << false
            << QStringLiteral("output_dir") << QByteArray("[1,2]");
        QTest::newRow("last_values missing stays empty object")
            << QByteArray(R"({"first_setup_complete": true})") << false << QStringLiteral("last_values")
            << QByteArray("{}");
        QTest::newRow("array ignored") << QByteArray("[]") << false << QString() << QByteArray();
        QTest::newRow("text ignored") << QByteArray(R"("x")") << false << QString() << QByteArray();
        QTest::newRow("null ignored") << QByteArray("null") << false << QString() << QByteArray();
        QTest::newRow("truncated") << QByteArray("{\"scanner_dpi\": \"30") << true << QString() << QByteArray();
        QTest::newRow("empty file") << QByteArray() << true << QString() << QByteArray();
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"scanner_dpi\": \"600\"}") << true << QString() << QByteArray();
        QTest::newRow("invalid UTF-8 in text")
            << QByteArray("{\"scanner_device\": \"\xC3\x28\"}") << true << QString() << QByteArray();
        QTest::newRow("trailing garbage")
            << QByteArray(R"({"scanner_dpi": "600"} x)") << true << QString() << QByteArray();
        QTest::newRow("nesting too deep")
            << deeply_nested(5000)
            << true << QString() << QByteArray();
    }

    void load_cases()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, set_aside);
        QFETCH(QString, key);
        QFETCH(QByteArray, value_json);

        QVERIFY(write_bytes(settings_file_, file));
        const Json settings = tulvex::store::load_settings(defaults_, settings_file_);

        QCOMPARE(keys_of(settings), keys_of(defaults_));
        if (!key.isEmpty())
            TULVEX_COMPARE_JSON(settings.at(key.toStdString()), Json::parse(value_json.toStdString()));
        if (key.isEmpty())
            TULVEX_COMPARE_JSON(settings, defaults_);
        QCOMPARE(QFileInfo::exists(broken(settings_file_)), set_aside);
        if (set_aside)
            QCOMPARE(read_bytes(broken(settings_file_)), file);
        // The file is rewritten in every case and reads back as the record.
        QCOMPARE(read_bytes(settings_file_), tulvex::store::to_file_bytes(settings));
    }

    void members_follow_table_order_whatever_the_file_order()
    {
        QVERIFY(write_bytes(settings_file_, R"({"last_values": {"name": "A"}, "output_dir": "/x"})"));
        const Json settings = tulvex::store::load_settings(defaults_, settings_file_);
        QCOMPARE(keys_of(settings), keys_of(defaults_));
        TULVEX_COMPARE_JSON(settings.at("output_dir"), Json("/x"));
        TULVEX_COMPARE_JSON(settings.at("last_values").at("name"), Json("A"));
    }

    void older_broken_copy_is_replaced()
    {
        QVERIFY(write_bytes(broken(settings_file_), "old damage"));
        QVERIFY(write_bytes(settings_file_, "{new damage"));
        tulvex::store::load_settings(defaults_, settings_file_);
        QCOMPARE(read_bytes(broken(settings_file_)), QByteArray("{new damage"));
    }

    void unreadable_settings_path_is_set_aside()
    {
        // A folder where the file should be cannot be opened as a file.
        QVERIFY(QDir().mkpath(settings_file_));
        tulvex::store::load_settings(defaults_, settings_file_);
        QVERIFY(QFileInfo(broken(settings_file_)).isDir());
        QVERIFY(QFileInfo(settings_file_).isFile());
    }

    void hindi_and_backslashes_written_as_json_requires()
    {
        Json settings = defaults_;
        settings["last_values"] = Json::object({{"name", "राम कुमार"}});
        settings["output_dir"] = "C:\\Users\\ऑपरेटर";
        QVERIFY(tulvex::store::save_settings(settings, settings_file_));
        const QByteArray bytes = read_bytes(settings_file_);
        QVERIFY(bytes.contains("\"name\": \"राम कुमार\""));
        QVERIFY(bytes.contains(R"("output_dir": "C:\\Users\\ऑपरेटर")"));
        QVERIFY(!bytes.contains("\\u"));
        QVERIFY(!bytes.endsWith('\n'));
        TULVEX_COMPARE_JSON(tulvex::store::load_settings(defaults_, settings_file_), settings);
    }

    void save_fails_when_folder_cannot_be_made()
    {
        const QString blocker = QDir(dir_.path()).filePath(QStringLiteral("plainfile"));
        QVERIFY(write_bytes(blocker, "x"));
        QVERIFY(!tulvex::store::save_settings(defaults_, blocker + QStringLiteral("/sub/settings.json")));
    }

    void truthiness_of_hand_edited_values_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QByteArray("{}") << true;
        QTest::newRow("false") << QByteArray(R"({"k": false})") << false;
        QTest::newRow("null") << QByteArray(R"({"k": null})") << false;
        QTest::newRow("zero") << QByteArray(R"({"k": 0})") << false;
        QTest::newRow("zero float") << QByteArray(R"({"k": 0.0})") << false;
        QTest::newRow("empty text") << QByteArray(R"({"k": ""})") << false;
        QTest::newRow("text false is text") << QByteArray(R"({"k": "false"})") << true;
        QTest::newRow("empty list") << QByteArray(R"({"k": []})") << false;
        QTest::newRow("list") << QByteArray(R"({"k": [0]})") << true;
        QTest::newRow("number") << QByteArray(R"({"k": -2})") << true;
    }

    void truthiness_of_hand_edited_values()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, expected);
        TULVEX_COMPARE_JSON(tulvex::store::truthy(Json::parse(record.toStdString()), "k", true), expected);
    }

    void text_values_of_hand_edited_types()
    {
        const Json record = Json::parse(R"({"s": "a/b", "n": 600, "f": 1.5, "l": ["x"], "o": {}, "z": null})");
        const QString fallback = QStringLiteral("fb");
        QCOMPARE(tulvex::store::text_value(record, "s", fallback), QStringLiteral("a/b"));
        QCOMPARE(tulvex::store::text_value(record, "n", fallback), QStringLiteral("600"));
        QCOMPARE(tulvex::store::text_value(record, "f", fallback), QStringLiteral("1.5"));
        for (const char* key : {"l", "o", "z", "missing"})
            QCOMPARE(tulvex::store::text_value(record, key, fallback), fallback);
    }

    // History

    void history_reads_only_arrays_and_never_touches_the_file_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::newRow("array") << QByteArray(R"([{"a": 1}, 5, "x"])") << 3;
        QTest::newRow("object") << QByteArray(R"({"a": 1})") << 0;
        QTest::newRow("damaged") << QByteArray("[{") << 0;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[]") << 0;
    }

    void history_reads_only_arrays_and_never_touches_the_file()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_), Json::array());
        QVERIFY(write_bytes(history_file_, file));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), count);
        QCOMPARE(read_bytes(history_file_), file);
        QVERIFY(!QFileInfo::exists(broken(history_file_)));
    }

    void first_entry_written_in_exact_format()
    {
        const Json e = tulvex::store::make_history_entry(
            QStringLiteral("05-03-2026 14:07"), QStringLiteral("सीता देवी"), QStringLiteral("05-03-2026"),
            QStringLiteral("C:\\out\\a.jpeg"), 97279);
        QVERIFY(tulvex::store::append_history_entry(e, history_file_));
        QCOMPARE(read_bytes(history_file_),
                 QByteArray("[\n"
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
        QVERIFY(tulvex::store::save_history(Json::array(), history_file_));
        QCOMPARE(read_bytes(history_file_), QByteArray("[]"));
    }

    void size_in_whole_kb_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("kb");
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

    void cap_keeps_newest_hundred_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("first_kept");
        QTest::newRow("99 + 1") << 99 << 0;
        QTest::newRow("100 + 1") << 100 << 1;
        QTest::newRow("150 by hand + 1") << 150 << 51;
    }

    void cap_keeps_newest_hundred()
    {
        QFETCH(int, existing);
        QFETCH(int, first_kept);
        QVERIFY(write_bytes(history_file_, tulvex::store::to_file_bytes(entries(existing))));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), existing);

        QVERIFY(tulvex::store::append_history_entry(entry(999), history_file_));
        const Json list = tulvex::store::load_history(history_file_);
        QCOMPARE(static_cast<int>(list.size()), std::min(existing + 1, 100));
        TULVEX_COMPARE_JSON(list.front().at("name"), Json(QStringLiteral("N%1").arg(first_kept).toStdString()));
        TULVEX_COMPARE_JSON(list.back().at("name"), Json("N999"));
    }

    void save_does_not_shorten_the_callers_list()
    {
        const Json list = entries(120);
        QVERIFY(tulvex::store::save_history(list, history_file_));
        QCOMPARE(static_cast<int>(list.size()), 120);
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 100);
    }

    void damaged_history_set_aside_before_next_record()
    {
        QVERIFY(write_bytes(broken(history_file_), "older"));
        QVERIFY(write_bytes(history_file_, "[{\"created_at\": \"01-01"));
        QVERIFY(tulvex::store::append_history_entry(entry(1), history_file_));
        QCOMPARE(read_bytes(broken(history_file_)), QByteArray("[{\"created_at\": \"01-01"));
        QCOMPARE(static_cast<int>(tulvex::store::load_history(history_file_).size()), 1);
    }

    void non_array_history_replaced_without_copy()
    {
        QVERIFY(write_bytes(history_file_, R"({"a": 1})"));
        QVERIFY(tulvex::store::append_history_entry(entry(1), history_file_));
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_), Json::array({entry(1)}));
        QVERIFY(!QFileInfo::exists(broken(history_file_)));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"

