// The settings file: what is read, what is set aside, and the exact bytes written.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "store/history_store.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/json_compare.h"
#include "support/store_contents.h"

using tulvex::store::Json;
namespace keys = tulvex::store::keys;
using tulvex::testing::read_bytes;
using tulvex::testing::write_bytes;

namespace {

// CERT, SIGN and SCANNER are placeholders that the test for a missing file replaces with the paths
// of that run. The replacement is case-sensitive, so the lower-case member names, such as
// scanner_exe and signature_dir, are left alone. The text has no newline after its last brace,
// because it is compared byte for byte with the file written.
const QByteArray kDefaultFileTemplate =
    "{\n"
    "  \"output_dir\": \"CERT\",\n"
    "  \"last_selected_dir\": \"CERT\",\n"
    "  \"signature_dir\": \"SIGN\",\n"
    "  \"scanner_exe\": \"SCANNER\",\n"
    "  \"scanner_profile\": \"Brother DCP-B7640DW\",\n"
    "  \"scanner_driver\": \"wia\",\n"
    "  \"scanner_device\": \"\",\n"
    "  \"scanner_dpi\": \"300\",\n"
    "  \"scanner_bitdepth\": \"gray\",\n"
    "  \"save_to_default\": true,\n"
    "  \"embed_signature\": true,\n"
    "  \"auto_copy_residence\": true,\n"
    "  \"keep_browser_ready\": true,\n"
    "  \"live_letter\": true,\n"
    "  \"date_format\": \"%d-%m-%Y\",\n"
    "  \"max_output_kb\": 95,\n"
    "  \"first_setup_complete\": false,\n"
    "  \"last_values\": {}\n"
    "}";

// A customised file as the program writes it: every key in its place, folders elsewhere, the
// scanner set up, a hand-kept number, and the form's last values in Hindi.
const QByteArray kCustomisedFile =
    "{\n"
    "  \"output_dir\": \"D:\\\\प्रमाण पत्र\",\n"
    "  \"last_selected_dir\": \"D:\\\\पुराने\",\n"
    "  \"signature_dir\": \"D:\\\\sign\",\n"
    "  \"scanner_exe\": \"C:\\\\NAPS2\\\\NAPS2.Console.exe\",\n"
    "  \"scanner_profile\": \"Canon LiDE 300\",\n"
    "  \"scanner_driver\": \"twain\",\n"
    "  \"scanner_device\": \"Canon LiDE 300\",\n"
    "  \"scanner_dpi\": \"600\",\n"
    "  \"scanner_bitdepth\": \"color\",\n"
    "  \"save_to_default\": false,\n"
    "  \"embed_signature\": false,\n"
    "  \"auto_copy_residence\": true,\n"
    "  \"keep_browser_ready\": false,\n"
    "  \"live_letter\": false,\n"
    "  \"date_format\": \"%d/%m/%Y\",\n"
    "  \"max_output_kb\": 90,\n"
    "  \"first_setup_complete\": true,\n"
    "  \"last_values\": {\n"
    "    \"name\": \"राम कुमार\",\n"
    "    \"father_or_husband_name\": \"श्याम लाल\",\n"
    "    \"age\": \"35\",\n"
    "    \"occupation\": \"किसान\",\n"
    "    \"residence\": \"ग्राम सरैया, जिला बस्ती\",\n"
    "    \"place\": \"बस्ती\",\n"
    "    \"date\": \"05/03/2026\"\n"
    "  }\n"
    "}";

// The names come out in the order the object holds them, so comparing two such lists checks the
// order of members as well as which ones are present.
QStringList keys_of(const Json& object)
{
    QStringList keys;
    for (const auto& item : object.items()) keys << QString::fromStdString(item.key());
    return keys;
}

// A settings document whose last_values is `depth` arrays deep.
QByteArray deeply_nested(int depth)
{
    // A depth of 2 gives {"last_values": [[]]}. The outer object adds a level of its own, so the
    // document nests one deeper than `depth`.
    return QByteArray(R"({"last_values": )") + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
}

}  // namespace

// Checks the settings and history files by writing bytes to disk, loading them, and comparing
// three things: the record returned, the bytes now in the file, and the ".broken" copy beside it.
// The tests share one temporary directory, and init() clears the certificate folder in it before
// each test and each data row. Settings::load writes the file back as it reads, while
// Settings::read leaves it alone, so the tests use whichever the case is about.
class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // These paths lie under dir_ and are worked out again by init(), so a test can count on their
    // values but not on the files being there.
    QString cert_;
    QString settings_file_;
    QString history_file_;
    QString sign_;
    // The whole record expected when nothing usable is stored. It also serves as the reference for
    // the order of members.
    Json defaults_;

    // The suffix goes after the whole name, so settings.json becomes settings.json.broken in the
    // same folder.
    QString broken(const QString& file) const { return file + QStringLiteral(".broken"); }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees files left by the row before.
    void init()
    {
        QVERIFY(dir_.isValid());
        cert_ = QDir(dir_.path()).filePath(QStringLiteral("Desktop/certificates"));
        // Removes settings, history, broken copies and FIFOs left by an earlier test. The folder
        // is not made again here, so a test that calls mkfifo has to create it first. Files placed
        // elsewhere in dir_, such as bin and plainfile, stay until the whole run ends.
        QDir(cert_).removeRecursively();
        settings_file_ = QDir(cert_).filePath(QStringLiteral("settings.json"));
        history_file_ = QDir(cert_).filePath(QStringLiteral("history.json"));
        sign_ = QDir(cert_).filePath(QStringLiteral("sign"));
        defaults_ = tulvex::testing::default_settings_json(cert_, sign_);
    }

    void missing_file_writes_defaults_in_exact_format()
    {
        // Neither the file nor its folder exists at this point, so this call has to create both as
        // well as return the defaults.
        const Json settings = tulvex::testing::load_settings_json(cert_, sign_, settings_file_);
        TULVEX_COMPARE_JSON(settings, defaults_);
        QByteArray expected = kDefaultFileTemplate;
        // The replacement covers every occurrence, so CERT is filled in for both output_dir and
        // last_selected_dir.
        expected.replace("CERT", cert_.toUtf8()).replace("SIGN", (cert_ + QStringLiteral("/sign")).toUtf8());
#ifdef Q_OS_WIN
        // Four backslashes in this literal are two in the bytes, which is how JSON writes a single
        // one.
        expected.replace("SCANNER", "C:\\\\Program Files\\\\NAPS2\\\\NAPS2.Console.exe");
#else
        // No scanner console program on the test machine's PATH: none is made up.
        expected.replace("SCANNER", "");
#endif
        QCOMPARE(read_bytes(settings_file_), expected);
        // A file that was never there is not a damaged one, so nothing is set aside.
        QVERIFY(!QFileInfo::exists(broken(settings_file_)));
    }

    void scanner_program_default_is_the_one_on_path()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the install path as the default");
#else
        // Outside the certificate folder, so init() does not remove it. It does not disturb later
        // tests, because PATH is put back when this one ends.
        const QString bin = QDir(dir_.path()).filePath(QStringLiteral("bin"));
        const QString program = QDir(bin).filePath(QStringLiteral("NAPS2.Console"));
        QVERIFY(write_bytes(program, "#!/bin/sh\n"));
        // The execute permission makes this small file count as a program. The test looks only for
        // its path and does not run it.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // A failed QCOMPARE returns from the function at once, so the old PATH is restored by a
        // guard and not by a last line that might be skipped.
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        // The new folder goes in front, so its program is found even on a machine that has another
        // of the same name.
        qputenv("PATH", bin.toLocal8Bit() + ':' + path);
        // Built after PATH has changed, so the lookup for the default sees the new folder.
        const tulvex::store::Settings settings(cert_, sign_);
        QCOMPARE(settings.get(tulvex::store::keys::scanner_exe), program);
#endif
    }

    void customised_file_kept_byte_for_byte()
    {
        // Read and written back unchanged.
        QVERIFY(write_bytes(settings_file_, kCustomisedFile));
        // load() also writes the file back, so the comparison on the next line checks the writer
        // as much as the reader.
        tulvex::store::Settings loaded = tulvex::store::Settings::load(cert_, sign_, settings_file_);
        QCOMPARE(read_bytes(settings_file_), kCustomisedFile);

        // The same file made from the defaults through the typed setters, as the windows save it.
        tulvex::store::Settings made(cert_, sign_);
        // The text settings share one key type and fit one table. The flags are set singly below.
        const std::pair<tulvex::store::Key<QString>, QString> texts[] = {
            {keys::output_dir, QStringLiteral("D:\\प्रमाण पत्र")},
            {keys::last_selected_dir, QStringLiteral("D:\\पुराने")},
            {keys::signature_dir, QStringLiteral("D:\\sign")},
            {keys::scanner_exe, QStringLiteral("C:\\NAPS2\\NAPS2.Console.exe")},
            {keys::scanner_profile, QStringLiteral("Canon LiDE 300")},
            {keys::scanner_driver, QStringLiteral("twain")},
            {keys::scanner_device, QStringLiteral("Canon LiDE 300")},
            {keys::scanner_dpi, QStringLiteral("600")},
            {keys::scanner_bitdepth, QStringLiteral("color")},
            {keys::date_format, QStringLiteral("%d/%m/%Y")},
        };
        for (const auto& [setting, value] : texts) made.set(setting, value);
        // auto_copy_residence is not set here, because the customised file keeps its default of
        // true.
        made.set(keys::save_to_default, false);
        made.set(keys::embed_signature, false);
        made.set(keys::keep_browser_ready, false);
        made.set(keys::live_letter, false);
        made.set(keys::first_setup_complete, true);
        // The form's values are taken from the loaded file, so the two sides hold the same members
        // in the same order.
        made.set_last_values(loaded.last_values());
        // The size setting is kept as written, not set by the program.
        QByteArray expected = kCustomisedFile;
        // `made` started from the defaults and so carries 95, where the hand-kept file has 90. The
        // expected text is changed to match before the comparison.
        expected.replace("\"max_output_kb\": 90", "\"max_output_kb\": 95");
        QCOMPARE(made.file_bytes(), expected);

        // One change touches one line.
        loaded.set(keys::scanner_dpi, QStringLiteral("300"));
        QVERIFY(loaded.save(settings_file_).ok);
        QByteArray changed = kCustomisedFile;
        // The hand-kept 90 for max_output_kb is still expected here, since `loaded` came from the
        // file and saving must not put the default in its place.
        changed.replace("\"scanner_dpi\": \"600\"", "\"scanner_dpi\": \"300\"");
        QCOMPARE(read_bytes(settings_file_), changed);
    }

    // The rows fall into two groups. Text that parses as JSON is accepted or ignored without a
    // broken copy, even when its shape is wrong. Bytes the parser refuses are set aside and the
    // defaults take over.
    void load_cases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("set_aside");
        QTest::addColumn<QString>("key");            // a key to check in the result ("" for none)
        QTest::addColumn<QByteArray>("value_json");  // its expected value, as JSON

        QTest::newRow("unknown member dropped")
            << QByteArray(R"({"bogus": 1, "scanner_driver": "twain"})") << false
            << QStringLiteral("scanner_driver") << QByteArray(R"("twain")");
        // The stored form stays a number and is not turned into the text "600". Only Settings::get
        // turns it into text, as text_values_of_hand_edited_types() shows.
        QTest::newRow("number kept as number") << QByteArray(R"({"scanner_dpi": 600})") << false
                                               << QStringLiteral("scanner_dpi") << QByteArray("600");
        QTest::newRow("wrong types passed on")
            << QByteArray(R"({"output_dir": [1, 2], "embed_signature": "no"})") << false
            << QStringLiteral("output_dir") << QByteArray("[1,2]");
        QTest::newRow("last_values missing stays empty object")
            << QByteArray(R"({"first_setup_complete": true})") << false << QStringLiteral("last_values")
            << QByteArray("{}");
        // This and the next two rows are valid JSON but not an object. The defaults apply and the
        // file is overwritten with them, with no copy kept.
        QTest::newRow("array ignored") << QByteArray("[]") << false << QString() << QByteArray();
        QTest::newRow("text ignored") << QByteArray(R"("x")") << false << QString() << QByteArray();
        QTest::newRow("null ignored") << QByteArray("null") << false << QString() << QByteArray();
        // Nothing is salvaged from a file cut off in the middle: the "30" already read is dropped
        // and the whole record is the default one.
        QTest::newRow("truncated") << QByteArray("{\"scanner_dpi\": \"30") << true << QString()
                                   << QByteArray();
        // A file of zero bytes is not valid JSON and is set aside, unlike a file that does not
        // exist.
        QTest::newRow("empty file") << QByteArray() << true << QString() << QByteArray();
        // The three bytes EF BB BF are the UTF-8 byte-order mark. The object after them would
        // parse by itself, so the mark alone causes the refusal.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF{\"scanner_dpi\": \"600\"}") << true << QString() << QByteArray();
        // C3 opens a two-byte UTF-8 sequence, but 28 is an ordinary "(" and cannot continue it.
        QTest::newRow("invalid UTF-8 in text")
            << QByteArray("{\"scanner_device\": \"\xC3\x28\"}") << true << QString() << QByteArray();
        QTest::newRow("trailing garbage")
            << QByteArray(R"({"scanner_dpi": "600"} x)") << true << QString() << QByteArray();
        QTest::newRow("nesting too deep") << deeply_nested(5000) << true << QString() << QByteArray();
        // 511 arrays inside the outer object make 512 levels, which are still accepted. The row
        // checks scanner_dpi, which the file does not hold, and so expects its default.
        QTest::newRow("nesting at the limit")
            << deeply_nested(511) << false << QStringLiteral("scanner_dpi") << QByteArray(R"("300")");
        // The filler alone is 4,194,304 bytes, and the text around it adds 31. The JSON is valid,
        // so only its size can cause the refusal.
        QTest::newRow("larger than 4 MB") << QByteArray("{\"scanner_dpi\": \"600\", \"x\": \"") +
                                                 QByteArray(4 * 1024 * 1024, 'a') + QByteArray("\"}")
                                          << true << QString() << QByteArray();
        // "name" keeps its first position, before "age", but takes the later value "B".
        QTest::newRow("repeated key: first place, last value")
            << QByteArray(R"({"last_values": {"name": "A", "age": "1", "name": "B"}})") << false
            << QStringLiteral("last_values") << QByteArray(R"({"name": "B", "age": "1"})");
    }

    void load_cases()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, set_aside);
        QFETCH(QString, key);
        QFETCH(QByteArray, value_json);

        QVERIFY(write_bytes(settings_file_, file));
        const Json settings = tulvex::testing::load_settings_json(cert_, sign_, settings_file_);

        // Whatever the file held, the record has exactly the default members in the default order.
        // This check is what proves that the "bogus" member was dropped.
        QCOMPARE(keys_of(settings), keys_of(defaults_));
        if (!key.isEmpty())
            TULVEX_COMPARE_JSON(settings.at(key.toStdString()), Json::parse(value_json.toStdString()));
        // Rows that name no member expect the complete default record.
        if (key.isEmpty())
            TULVEX_COMPARE_JSON(settings, defaults_);
        QCOMPARE(QFileInfo::exists(broken(settings_file_)), set_aside);
        // The copy must hold the original bytes exactly, so that the user's text can still be
        // recovered from it.
        if (set_aside)
            QCOMPARE(read_bytes(broken(settings_file_)), file);
        // The file is rewritten in every case and reads back as the record.
        QCOMPARE(read_bytes(settings_file_), tulvex::store::to_file_bytes(settings));
    }

    void members_follow_table_order_whatever_the_file_order()
    {
        // last_values comes first in this file, yet the loaded record has to put output_dir back
        // in its usual place.
        QVERIFY(write_bytes(settings_file_, R"({"last_values": {"name": "A"}, "output_dir": "/x"})"));
        const Json settings = tulvex::testing::load_settings_json(cert_, sign_, settings_file_);
        QCOMPARE(keys_of(settings), keys_of(defaults_));
        TULVEX_COMPARE_JSON(settings.at("output_dir"), Json("/x"));
        TULVEX_COMPARE_JSON(settings.at("last_values").at("name"), Json("A"));
    }

    void many_keys_read_in_file_order()
    {
        // 200,000 members in one object: read in linear time, order and values kept.
        QByteArray file = R"({"scanner_dpi": "600", "last_values": {)";
        // Members run from "k0": 0 to "k199999": 199999, with no comma before the first. Each
        // takes at most 18 bytes, so the file stays near 3.6 million bytes, below the 4 MB at
        // which load_cases() expects a refusal. Raising the count much further would test that
        // limit instead.
        for (int i = 0; i < 200000; ++i)
            file +=
                (i ? "," : "") + QByteArray("\"k") + QByteArray::number(i) + "\": " + QByteArray::number(i);
        file += "}}";
        const auto parsed = tulvex::store::parse_json(file);
        QVERIFY(parsed.has_value());
        const Json& members = parsed->at("last_values");
        QCOMPARE(static_cast<int>(members.size()), 200000);
        int i = 0;
        for (const auto& item : members.items()) {
            // The position, the key and the value must agree, so the member at index 2 has to be
            // "k2" with the value 2. A swapped, lost or changed member fails at its index.
            if (item.key() != "k" + std::to_string(i) || item.value() != i)
                QFAIL(qPrintable(QStringLiteral("member %1 out of order").arg(i)));
            ++i;
        }
        // The same bytes also go through the whole load, which has to accept them and still find
        // scanner_dpi.
        QVERIFY(write_bytes(settings_file_, file));
        TULVEX_COMPARE_JSON(
            tulvex::testing::load_settings_json(cert_, sign_, settings_file_).at("scanner_dpi"), Json("600"));
    }

    void parser_agrees_with_the_library_data()
    {
        QTest::addColumn<QByteArray>("text");
        // 18446744073709551615 is the largest unsigned 64-bit integer, and it must not be turned
        // into a rounded floating-point number.
        QTest::newRow("scalars") << QByteArray(
            R"([null, true, false, -1, 18446744073709551615, 1.5e3, "x\u00e9"])");
        QTest::newRow("nested") << QByteArray(
            R"({"a": [{"b": {}}, [], [[1]]], "c": {"d": [2, {"e": "f"}]}})");
        // After an inner object closes, the parser must go back to the array around it, or the
        // later elements would land in the wrong container.
        QTest::newRow("object in array after object") << QByteArray(R"([{"a": 1}, {"b": 2}, 3])");
        QTest::newRow("empty containers") << QByteArray(R"({"": [], "o": {}})");
        // A bare number is a valid root for the parser. That a settings file must hold an object
        // is decided by the loader, as the "ignored" rows of load_cases_data() show.
        QTest::newRow("scalar root") << QByteArray("42");
    }

    void parser_agrees_with_the_library()
    {
        QFETCH(QByteArray, text);
        const auto parsed = tulvex::store::parse_json(text);
        QVERIFY(parsed.has_value());
        TULVEX_COMPARE_JSON(*parsed, Json::parse(text.toStdString()));
        // Comparing the written bytes also catches a difference in member order or in the form of
        // a number.
        QCOMPARE(tulvex::store::to_file_bytes(*parsed),
                 tulvex::store::to_file_bytes(Json::parse(text.toStdString())));
    }

    void fifo_is_set_aside_unread()
    {
        // Opening a FIFO for reading would block until someone writes to it.
        QVERIFY(QDir().mkpath(cert_));
        // mkfifo returns 0 on success. It does not create folders, which is why the certificate
        // folder is made first.
        QCOMPARE(::mkfifo(QFile::encodeName(settings_file_).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(history_file_).constData(), 0600), 0);
        const Json settings = tulvex::testing::load_settings_json(cert_, sign_, settings_file_);
        TULVEX_COMPARE_JSON(settings, defaults_);
        // An ordinary file now stands where the FIFO was, so later reads of the settings cannot
        // block.
        QVERIFY(QFileInfo(settings_file_).isFile());
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_), Json::array());
        // The history starts again with this one record, which shows that the FIFO no longer
        // blocks the path.
        QVERIFY(tulvex::store::append_history_entry(tulvex::testing::history_record(1), history_file_,
                                                    QDate(2026, 3, 5)));
        TULVEX_COMPARE_JSON(tulvex::store::load_history(history_file_),
                            Json::array({tulvex::testing::history_record(1)}));
        // exists() only looks up the name and does not open the FIFO, so this check cannot block.
        QVERIFY(QFileInfo::exists(broken(history_file_)));
    }

    // Settings as read from a hand-edited file holding `text`.
    tulvex::store::Settings stored(const QByteArray& text)
    {
        // The function returns a Settings object, so it cannot use QVERIFY, which leaves with a
        // plain return. A failed write stops the whole run instead.
        if (!write_bytes(settings_file_, text))
            qFatal("cannot write the settings file");
        // read() and not load(), so the file keeps the hand-edited text and a test can look at it
        // afterwards.
        return tulvex::store::Settings::read(cert_, sign_, settings_file_);
    }

    void numeric_folder_acts_as_its_default()
    {
        // A number and a null cannot name a folder, so those two settings give the certificate
        // folder, while the valid one between them is used as written.
        const auto settings =
            stored(R"({"output_dir": 2024, "signature_dir": "/s", "last_selected_dir": null})");
        QCOMPARE(settings.get(keys::output_dir), cert_);
        QCOMPARE(settings.get(keys::signature_dir), QStringLiteral("/s"));
        QCOMPARE(settings.get(keys::last_selected_dir), cert_);
    }

    void older_broken_copy_is_replaced()
    {
        // A copy from an earlier failure is already in place. Only the newest damage is kept, so
        // the move has to succeed although the target exists.
        QVERIFY(write_bytes(broken(settings_file_), "old damage"));
        QVERIFY(write_bytes(settings_file_, "{new damage"));
        tulvex::testing::load_settings_json(cert_, sign_, settings_file_);
        QCOMPARE(read_bytes(broken(settings_file_)), QByteArray("{new damage"));
    }

    void unreadable_settings_path_is_set_aside()
    {
        // A folder where the file should be cannot be opened as a file.
        QVERIFY(QDir().mkpath(settings_file_));
        tulvex::testing::load_settings_json(cert_, sign_, settings_file_);
        // The broken path is now a folder, so the obstacle itself was moved aside and was not
        // emptied or copied.
        QVERIFY(QFileInfo(broken(settings_file_)).isDir());
        QVERIFY(QFileInfo(settings_file_).isFile());
    }

    void hindi_and_backslashes_written_as_json_requires()
    {
        Json settings = defaults_;
        settings["last_values"] = Json::object({{"name", "राम कुमार"}});
        // One backslash in the value becomes two in the file, as the raw literal below expects.
        settings["output_dir"] = "C:\\Users\\ऑपरेटर";
        QVERIFY(tulvex::store::write_json_file(settings_file_, settings));
        const QByteArray bytes = read_bytes(settings_file_);
        QVERIFY(bytes.contains("\"name\": \"राम कुमार\""));
        QVERIFY(bytes.contains(R"("output_dir": "C:\\Users\\ऑपरेटर")"));
        // The search is case-sensitive, so the "\Users" in the path does not match. A folder
        // starting with a lower-case u would make this check fail.
        QVERIFY(!bytes.contains("\\u"));
        QVERIFY(!bytes.endsWith('\n'));
        TULVEX_COMPARE_JSON(tulvex::testing::load_settings_json(cert_, sign_, settings_file_), settings);
    }

    void save_fails_when_folder_cannot_be_made()
    {
        // An ordinary file cannot have folders below it, so creating "sub" under it fails whatever
        // rights the user running the test has.
        const QString blocker = QDir(dir_.path()).filePath(QStringLiteral("plainfile"));
        QVERIFY(write_bytes(blocker, "x"));
        QVERIFY(!tulvex::store::Settings(cert_, sign_).save(blocker + QStringLiteral("/sub/settings.json")));
    }

    // Empty or zero values count as false and other values as true. The text "false" is therefore
    // true, because it is text that is not empty.
    void truthiness_of_hand_edited_values_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        // A null byte array marks the row in which the member is left out altogether. The test
        // tells it apart with isNull().
        QTest::newRow("absent") << QByteArray() << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("zero float") << QByteArray("0.0") << false;
        QTest::newRow("empty text") << QByteArray(R"("")") << false;
        QTest::newRow("text false is text") << QByteArray(R"("false")") << true;
        QTest::newRow("empty list") << QByteArray("[]") << false;
        QTest::newRow("empty record") << QByteArray("{}") << false;
        QTest::newRow("list") << QByteArray("[0]") << true;
        QTest::newRow("number") << QByteArray("-2") << true;
    }

    void truthiness_of_hand_edited_values()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        // embed_signature defaults to true, so an absent value reads true.
        const QByteArray text = value.isNull() ? QByteArray("{}") : "{\"embed_signature\": " + value + "}";
        QCOMPARE(stored(text).get(tulvex::store::keys::embed_signature), expected);
    }

    // A text setting accepts a stored number and gives it as text. Lists, objects, null and true
    // are not converted, and the default "300" is used.
    void text_values_of_hand_edited_types_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray(R"("a/b")") << QStringLiteral("a/b");
        QTest::newRow("whole number") << QByteArray("600") << QStringLiteral("600");
        QTest::newRow("fraction") << QByteArray("1.5") << QStringLiteral("1.5");
        for (const char* other : {"[\"x\"]", "{}", "null", "true"})
            QTest::newRow(other) << QByteArray(other) << QStringLiteral("300");
    }

    void text_values_of_hand_edited_types()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const auto settings = stored("{\"scanner_dpi\": " + value + "}");
        QCOMPARE(settings.get(tulvex::store::keys::scanner_dpi), expected);
        // Read, not rewritten: the hand-edited value stays in the file.
        QVERIFY(read_bytes(settings_file_).contains(value));
    }

    void letter_kind_keys_only_once_chosen()
    {
        tulvex::store::Settings settings(cert_, sign_);
        const QByteArray before = settings.file_bytes();
        QVERIFY(!before.contains("last_kind"));
        QVERIFY(settings.last_kind().isEmpty() && settings.last_extra().isEmpty());

        settings.set_last_kind(QStringLiteral("income"));
        settings.set_last_extra({{QStringLiteral("annual_income"), QStringLiteral("1,25,000")},
                                 {QStringLiteral("income_source"), QStringLiteral("खेती")}});
        QVERIFY(settings.save(settings_file_).ok);
        // After every key of the table, so the older keys keep their lines.
        const QByteArray written = read_bytes(settings_file_);
        // chopped(2) drops the final newline and brace, so every earlier line must be unchanged
        // and the new members may only follow after them.
        QVERIFY(written.startsWith(before.chopped(2)));
        QVERIFY(
            written.endsWith("\"last_kind\": \"income\",\n  \"last_extra\": {\n    \"annual_income\": "
                             "\"1,25,000\",\n    \"income_source\": \"खेती\"\n  }\n}"));

        const auto loaded = tulvex::store::Settings::load(cert_, sign_, settings_file_);
        QCOMPARE(loaded.last_kind(), QStringLiteral("income"));
        QCOMPARE(loaded.last_extra().value(QStringLiteral("income_source")), QStringLiteral("खेती"));
        QCOMPARE(read_bytes(settings_file_), written);

        // Back to the defaults: no kind was chosen.
        tulvex::store::Settings reset = loaded;
        reset.reset();
        // The two members have to disappear from the file again, not stay behind with empty
        // values.
        QCOMPARE(reset.file_bytes(), before);
    }

    void letter_kind_keys_of_hand_edited_types()
    {
        // last_kind must be text, so the number 5 reads as no kind at all. Inside last_extra a
        // number is turned into text, and the list under "b" is left out without affecting its
        // neighbours.
        const auto settings = stored(R"({"last_kind": 5, "last_extra": {"a": 12, "b": ["x"], "c": "t"}})");
        QVERIFY(settings.last_kind().isEmpty());
        QCOMPARE(settings.last_extra(),
                 (tulvex::form::ExtraValues{{QStringLiteral("a"), QStringLiteral("12")},
                                            {QStringLiteral("c"), QStringLiteral("t")}}));
        QVERIFY(stored(R"({"last_extra": "x"})").last_extra().isEmpty());
    }
};

// These tests need no window system, so the program starts with a core application object only.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
