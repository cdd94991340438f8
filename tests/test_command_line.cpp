// The command-line front end through the installed program's launcher, with Debian's Chromium:
//   tulvex --generate JOB.json [--output-dir DIR]
//   tulvex --check-letter FOLDER

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "cli/command_line.h"
#include "cli/job_file.h"
#include "platform/conventions.h"
#include "store/history_store.h"
#include "support/files.h"
#include "support/job_cases.h"
#include "support/processes.h"

namespace {

// The first customer gives the age as text and has no signature. The second gives the age as a
// number and carries the word SIGNATURE, which write_jobs turns into the path of a real picture.
// One run therefore covers both forms of age, and a letter with and without a signature.
const QString kCustomers = QStringLiteral(R"([
  {"name": "सुनीता देवी", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "42", "occupation": "गृहिणी",
   "residence": "ग्राम क्षेत्रपाल, प्रयागराज", "place": "प्रयागराज", "date": "05-03-2026"},
  {"name": "Ram Kumar", "father_or_husband_name": "Shyam Lal", "age": 35, "occupation": "Kisan",
   "residence": "Prayagraj", "place": "Prayagraj", "date": "06-03-2026", "signature": "SIGNATURE"}
])");

// What one run of the program left behind. The tests compare `lines` with the jobs by position,
// and use `output` and `errors` when the text itself matters.
struct Run {
    // Stays -1 when the program did not start, did not end in time or crashed, so it cannot be
    // mistaken for the 0, 1 or 2 the tests expect.
    int status = -1;
    // One object for each line of standard output that is not empty. A line that is not a JSON
    // object still counts, as an empty object, so an empty list means that nothing but line breaks
    // was printed.
    QList<QJsonObject> lines;
    QString output;
    QString errors;
};

// The shipped letter kinds, beside the program.
QString shipped_kind(const char* id)
{
    // Takes the launcher's folder and adds letters/ and the id, so the kinds tested are the ones
    // installed with the program and not copies in the source tree.
    return QFileInfo(QStringLiteral(TULVEX_LAUNCHER_PATH))
        .dir()
        .filePath(QStringLiteral("letters/") + QLatin1String(id));
}

// The general letter's opening and footer, which every kind's template must write.
const QByteArray kCustomerPart =
    "<html><body style=\"margin:0;width:800px\"><p>{{name}} {{father_or_husband_name}} {{age}} "
    "{{occupation}} "
    "{{residence}} {{place}} {{date}}</p>{{#sign_base64}}<img src=\"{{{sign_base64}}}\">{{/sign_base64}}";

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;

    // Only joins the paths: nothing is created, so the result can also name a file that a test
    // expects to be absent.
    QString home(const QString& relative) const { return QDir(home_->path()).filePath(relative); }

    // Runs the launcher to its end and gathers its results. It checks nothing itself, so a caller
    // must compare `status` first: after a failed start or a timeout the other members are empty.
    Run run(const QStringList& arguments, const QString& working_folder = {})
    {
        QProcess program;
        if (!working_folder.isEmpty())
            program.setWorkingDirectory(working_folder);
        // Starts from the whole environment of the test, so PATH and the like still reach the
        // launcher. Only the home folder and the display settings differ.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_->path());
        // No display at all: the front end must not need one.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform chosen for the test run itself, such as offscreen, would otherwise be
        // inherited and could hide that the program needs a display.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TULVEX_LAUNCHER_PATH), arguments);
        Run result;
        // The limit is five minutes, since a run may start a browser for several letters. On a
        // timeout the result goes back with status -1, and the QProcess destructor then kills the
        // program.
        if (!program.waitForFinished(300000))
            return result;
        // After a crash exitCode() means nothing, so -1 is put in its place.
        result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        // Reading empties the process's buffer, so the bytes are kept once and used for both the
        // plain text and the JSON lines.
        const QByteArray output = program.readAllStandardOutput();
        result.output = QString::fromUtf8(output);
        // The split is made on bytes, before decoding. In UTF-8 the newline byte is never part of
        // a longer character, so Hindi text cannot be cut in two. The last newline leaves an empty
        // piece, which is dropped.
        for (const QByteArray& line : output.split('\n'))
            if (!line.isEmpty())
                result.lines << QJsonDocument::fromJson(line).object();
        result.errors = QString::fromUtf8(program.readAllStandardError());
        return result;
    }

    // The job file at `relative` in the home folder, its SIGNATURE a picture beside it.
    QString write_jobs(const QString& text, const QString& relative = QStringLiteral("jobs.json"))
    {
        // A white sheet with a dark blue wave on it, as a scanned signature might look. The wave
        // strays at most 40 rows from row 100 and is 7 pixels thick, so it stays within rows 57 to
        // 143 of the 200 and setPixelColor never falls outside the picture.
        QImage signature(600, 200, QImage::Format_RGB888);
        signature.fill(Qt::white);
        for (int x = 50; x < 550; ++x)
            for (int d = -3; d <= 3; ++d)
                signature.setPixelColor(x, 100 + static_cast<int>(40 * std::sin(x / 40.0)) + d,
                                        QColor(20, 20, 90));
        // The picture goes into the job file's own folder, so a job path with Hindi letters and
        // spaces gives a signature path that has them too.
        const QString path = home(relative);
        const QString picture = QFileInfo(path).dir().filePath(QStringLiteral("sign.png"));
        // An empty path is the sign of failure here and below. Callers pass it on unchecked, and
        // the run then fails on its status.
        if (!QDir().mkpath(QFileInfo(path).path()) || !signature.save(picture, "PNG"))
            return {};
        QString jobs = text;
        // The match is case-sensitive, so the "signature" key is left alone and only the value in
        // capitals changes. Text without that word passes through as it is.
        jobs.replace(QStringLiteral("SIGNATURE"), picture);
        return tulvex::testing::write_bytes(path, jobs.toUtf8()) ? path : QString();
    }

private slots:
    // Qt Test calls this before each test function and again before each row of its data, so no
    // row sees another's history, settings or letters. Replacing the pointer deletes the previous
    // folder with its contents.
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
    }

    // The plain successful run: no --output-dir is given, so the letters must land in the folder
    // named by the stored settings.
    void two_customers_make_two_declarations()
    {
        // The operator's settings are read (their output folder), never written.
        const QString settings_file = home(QStringLiteral("Desktop/certificates/settings.json"));
        // OUT is replaced below by a folder in the temporary home. The "bogus" key is one that a
        // program rewriting its settings might drop, which the byte comparison at the end would
        // show.
        const QByteArray settings = R"({"output_dir": "OUT", "scanner_profile": "Office", "bogus": 1})";
        QByteArray stored = settings;
        stored.replace("OUT", home(QStringLiteral("declarations")).toUtf8());
        QVERIFY(tulvex::testing::write_bytes(settings_file, stored));

        // Operators' folders often have Hindi names with spaces.
        const Run result = run(
            {QStringLiteral("--generate"), write_jobs(kCustomers, QStringLiteral("मेरे काम/नया job.json"))});
        QCOMPARE(result.status, 0);
        // One line for each job, in the order of the file. The loop below relies on that order.
        QCOMPARE(result.lines.size(), 2);
        QStringList made;
        for (int i = 0; i < 2; ++i) {
            const QJsonObject& line = result.lines[i];
            // Jobs are numbered from 1 in the output, while the list here counts from 0.
            QCOMPARE(line.value(QStringLiteral("job")).toInt(), i + 1);
            QVERIFY2(!line.contains(QStringLiteral("error")),
                     qPrintable(line.value(QStringLiteral("error")).toString()));
            const QString path = line.value(QStringLiteral("path")).toString();
            QCOMPARE(QFileInfo(path).path(), home(QStringLiteral("declarations")));
            // The size is read as a double because QJsonValue::toInt() is meant for int values. A
            // double holds whole numbers exactly up to 2^53, far above any letter's size.
            QCOMPARE(QFileInfo(path).size(),
                     static_cast<qint64>(line.value(QStringLiteral("bytes")).toDouble()));
            // 97280 bytes is 95 × 1024, the upper limit for a finished letter.
            QVERIFY(QFileInfo(path).size() <= 97280);
            QCOMPARE(QImage(path).width(), 792);
            made << path;
        }
        // The name, the age and the date lead the file name, with the space in "Ram Kumar" written
        // as an underscore. Only the start is compared, as more follows the date.
        QVERIFY(QFileInfo(made[1]).fileName().startsWith(QStringLiteral("Ram_Kumar_35_06-03-2026_")));
        // The history is read back through the program's own store code. Its entries stand in the
        // order in which the letters were made, so entry 1 must carry the path of the second job.
        const auto history =
            tulvex::store::load_history(home(QStringLiteral("Desktop/certificates/history.json")));
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(history[0].at("name").get<std::string>()),
                 QStringLiteral("सुनीता देवी"));
        QCOMPARE(QString::fromStdString(history[1].at("path").get<std::string>()), made[1]);
        // Compared byte for byte, so even a rewrite with the same meaning but another order or
        // spacing would fail.
        QCOMPARE(tulvex::testing::read_bytes(settings_file), stored);
    }

    // One bad job must not stop the next: the first lacks "place", the second names a signature
    // picture that does not exist, and the third is complete. The run ends with 1 although a
    // letter was made.
    void failed_jobs_report_and_the_others_are_made()
    {
        const QString jobs = QStringLiteral(R"([
          {"name": "Ram Kumar", "father_or_husband_name": "Shyam Lal", "age": "35", "occupation": "Kisan",
           "residence": "Prayagraj", "date": "05-03-2026"},
          {"name": "Sita Devi", "father_or_husband_name": "Ram Lal", "age": "40", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "signature": "/no/such/sign.png"},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026"}
        ])");
        // A folder with a Hindi name and a space that does not exist yet, so the program has to
        // create it.
        const QString output = home(QStringLiteral("घोषणा पत्र"));
        const Run result =
            run({QStringLiteral("--generate"), write_jobs(jobs), QStringLiteral("--output-dir"), output});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), 3);
        QCOMPARE(result.lines[0].value(QStringLiteral("error")).toString(),
                 QStringLiteral("त्रुटि: कृपया अनिवार्य फ़ील्ड भरें: 'स्थान'"));
        // Only the fixed beginning is compared, because the details after it are the underlying
        // error's own words.
        QVERIFY(result.lines[1]
                    .value(QStringLiteral("error"))
                    .toString()
                    .startsWith(QStringLiteral("त्रुटि: हस्ताक्षर को प्रोसेस करने में त्रुटि।\nविवरण (Details): ")));
        QCOMPARE(QFileInfo(result.lines[2].value(QStringLiteral("path")).toString()).path(), output);
        // Counting the files shows that the two failed jobs left no letter behind, not even a
        // partial one. The history count that follows shows that they left no record either.
        QCOMPARE(QDir(output).entryList({QStringLiteral("*.jpeg")}).size(), 1);
        QCOMPARE(
            tulvex::store::load_history(home(QStringLiteral("Desktop/certificates/history.json"))).size(),
            std::size_t(1));
        // Nothing written where the interface keeps its settings.
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("Desktop/certificates/settings.json"))));
    }

    // Each row is a job with one field "v" and the text it must become. The rows sit around the
    // points where a number loses digits when it passes through a double.
    void job_numbers_are_written_as_given_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("text");  // "-" for a number that cannot be read exactly
        QTest::newRow("text") << QByteArray(R"({"v": "सीता"})") << QStringLiteral("सीता");
        QTest::newRow("whole number") << QByteArray(R"({"v": 1234567})") << QStringLiteral("1234567");
        QTest::newRow("fraction") << QByteArray(R"({"v": 12.5})") << QStringLiteral("12.5");
        QTest::newRow("negative") << QByteArray(R"({"v": -35})") << QStringLiteral("-35");
        // A double cannot hold this number and would turn it into 9007199254740992, so the row
        // fails if whole numbers ever pass through floating point.
        QTest::newRow("2^53 + 1, whole")
            << QByteArray(R"({"v": 9007199254740993})") << QStringLiteral("9007199254740993");
        // 18446744073709551615 is 2^64 - 1, the last whole number an unsigned 64-bit integer can
        // hold. The next row is one more and must be refused, not rounded.
        QTest::newRow("largest unsigned 64 bits")
            << QByteArray(R"({"v": 18446744073709551615})") << QStringLiteral("18446744073709551615");
        QTest::newRow("beyond 64 bits")
            << QByteArray(R"({"v": 18446744073709551616})") << QStringLiteral("-");
        // A whole value written with an exponent is read as floating point, and one this large is
        // refused because its exact digits are no longer certain.
        QTest::newRow("exponent") << QByteArray(R"({"v": 1e20})") << QStringLiteral("-");
        QTest::newRow("small fraction") << QByteArray(R"({"v": 0.1})") << QStringLiteral("0.1");
        // A missing field and a null both read as empty text, which is not a refusal. Whether the
        // field may be empty is a matter for the checks that follow the reading.
        QTest::newRow("missing") << QByteArray(R"({})") << QString();
        QTest::newRow("null") << QByteArray(R"({"v": null})") << QString();
    }

    // Never "1.23457e+06": a number in a job is written as it was given, or refused.
    void job_numbers_are_written_as_given()
    {
        // This test calls the reading function directly, without starting the program, so its rows
        // are quick and need no browser.
        QFETCH(QByteArray, job);
        QFETCH(QString, text);
        // The optional keeps two outcomes apart: no value means a number that cannot be given
        // exactly, while an empty string means that nothing was filled in.
        const std::optional<QString> read =
            tulvex::cli::job_field_text(tulvex::store::parse_json(job).value(), "v");
        if (text == QStringLiteral("-"))
            QVERIFY(!read.has_value());
        else
            QCOMPARE(read.value(), text);
    }

    // Checks through a whole run that a number is either read exactly or refused by its field's
    // name, and that a signature path must name an ordinary file.
    void numbers_as_given_and_paths_that_are_not_files()
    {
        const QString fifo = home(QStringLiteral("sign.fifo"));
        // Opening a pipe for reading blocks until somebody writes to it, and here nobody does. The
        // program must see what the path is before opening it, or the run would hang until the
        // time limit in run().
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString jobs = QStringLiteral(R"([
          {"name": 1234567, "father_or_husband_name": "Shyam Lal", "age": 35, "occupation": "Kisan",
           "residence": 12.5, "place": "Prayagraj", "date": "05-03-2026"},
          {"name": "Ram", "father_or_husband_name": "Shyam Lal", "age": 35, "occupation": "Kisan",
           "residence": 1.5e18, "place": "Prayagraj", "date": "05-03-2026"},
          {"name": "Sita", "father_or_husband_name": "Ram Lal", "age": "40", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "signature": "FIFO"}
        ])");
        // FIFO is filled in here on a copy, since `jobs` is const. write_jobs looks only for
        // SIGNATURE and finds none in this text.
        const Run result = run({QStringLiteral("--generate"),
                                write_jobs(QString(jobs).replace(QStringLiteral("FIFO"), fifo)),
                                QStringLiteral("--output-dir"), home(QStringLiteral("out"))});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), 3);
        // Read exactly, and then no name: a name needs a letter.
        QCOMPARE(result.lines[0].value(QStringLiteral("error")).toString(),
                 QStringLiteral("नाम अधूरा है: कृपया आवेदक का पूरा नाम भरें।"));
        // No job succeeded, so the history file must not even have been created.
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("Desktop/certificates/history.json"))));
        // 1.5e18 would fit in 64 bits, but it is written with an exponent and lies far above 2^53,
        // so it is refused. The message names the field by its key in the job file.
        QCOMPARE(result.lines[1].value(QStringLiteral("error")).toString(),
                 QStringLiteral("\"residence\" is a number too large to be read exactly; give it as text"));
        QCOMPARE(
            result.lines[2].value(QStringLiteral("error")).toString(),
            QStringLiteral("त्रुटि (Error): हस्ताक्षर का पाथ किसी फ़ाइल का नहीं है (not a file): %1").arg(fifo));
    }

    // `kind` picks the set-up in refused_before_any_job, and `message` is a part of what must
    // appear on standard error.
    void refused_before_any_job_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("job file that is a pipe") << QStringLiteral("fifo") << QStringLiteral("not a file");
        QTest::newRow("job file of 17 MB")
            << QStringLiteral("large") << QStringLiteral("is larger than a job file can be");
        QTest::newRow("output folder that is the signature folder")
            << QStringLiteral("sign") << QStringLiteral("is the signature folder");
        QTest::newRow("output folder that is a file")
            << QStringLiteral("file") << QStringLiteral("cannot take files");
    }

    // Faults that concern the whole run, not one customer. They must be found before the first
    // job, so there is no JSON line, the status is 2 instead of 1, and the reason goes to standard
    // error.
    void refused_before_any_job()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Starts from two good customers and a usable output folder, so that the one thing changed
        // below is the only reason for a refusal.
        QString jobs = write_jobs(kCustomers);
        QString output = home(QStringLiteral("out"));
        if (kind == QStringLiteral("fifo")) {
            jobs = home(QStringLiteral("jobs.fifo"));
            QVERIFY(::mkfifo(QFile::encodeName(jobs).constData(), 0600) == 0);
        } else if (kind == QStringLiteral("large")) {
            // Blanks between brackets are a valid, empty job list, so only the size can be the
            // reason for refusing it.
            QVERIFY(tulvex::testing::write_bytes(jobs, "[" + QByteArray(17 * 1024 * 1024, ' ') + "]"));
        } else if (kind == QStringLiteral("file")) {
            // A plain file now stands where the output folder should be.
            QVERIFY(tulvex::testing::write_bytes(output, "not a folder"));
        } else {
            // The "sign" row. Letters written here would end up among the stored signatures.
            output = home(QStringLiteral("Desktop/certificates/sign"));
        }
        const Run result = run({QStringLiteral("--generate"), jobs, QStringLiteral("--output-dir"), output});
        QCOMPARE(result.status, 2);
        QVERIFY(result.lines.isEmpty());
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        // Also holds where the folder was never created or is a plain file, since listing such a
        // path gives an empty list.
        QVERIFY(QDir(output).entryList({QStringLiteral("*.jpeg")}).isEmpty());
    }

    // The job table, as a job file asks it: the same letters made and the same refusals, in the
    // same words, as the window's.
    void the_job_table_from_a_job_file()
    {
        const auto cases = tulvex::testing::job_cases();
        tulvex::store::Json jobs = tulvex::store::Json::array();
        for (const auto& job_case : cases) {
            const tulvex::LetterSnapshot request = tulvex::testing::case_request(job_case);
            tulvex::store::Json job = tulvex::store::Json::object();
            for (const auto& field : tulvex::form::kCustomerFields)
                job[field.key] = (request.customer.*field.member).toStdString();
            job["kind"] = job_case.kind.toStdString();
            tulvex::store::Json extra = tulvex::store::Json::object();
            for (auto it = request.extras.begin(); it != request.extras.end(); ++it)
                extra[it.key().toStdString()] = it.value().toStdString();
            job["extra"] = extra;
            jobs.push_back(job);
        }
        const QString output = home(QStringLiteral("out"));
        const Run result = run({QStringLiteral("--generate"),
                                write_jobs(QString::fromUtf8(tulvex::store::to_file_bytes(jobs))),
                                QStringLiteral("--output-dir"), output});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), static_cast<qsizetype>(cases.size()));
        // A refused job leaves no file: only the jobs made are in the folder.
        const auto made = std::count_if(cases.begin(), cases.end(), [](const auto& c) { return !c.fault; });
        QCOMPARE(QDir(output).entryList({QStringLiteral("*.jpeg")}, QDir::Files).size(),
                 static_cast<qsizetype>(made));
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QJsonObject& line = result.lines[static_cast<qsizetype>(i)];
            if (!cases[i].fault) {
                QVERIFY2(QFileInfo(line.value(QStringLiteral("path")).toString()).isFile(), cases[i].name);
                continue;
            }
            QVERIFY2(line.value(QStringLiteral("error")).toString().contains(cases[i].told),
                     qPrintable(QString::fromLatin1(cases[i].name) + u' ' +
                                line.value(QStringLiteral("error")).toString()));
        }
    }

    // What an operator met: every field has a length, an amount a grouping, and a declaration
    // whose record was not kept makes the run fail.
    void small_faults_data()
    {
        QTest::addColumn<QString>("job");    // one customer's job, its own values in place of ours
        QTest::addColumn<QString>("error");  // a part of the job's error; empty: made
        QTest::addColumn<bool>("recorded");
        const QString base = QStringLiteral(
            R"({"name": "NAME", "father_or_husband_name": "रामकृष्ण", "age": "42", "occupation": "गृहिणी",)"
            R"( "residence": "प्रयागराज", "place": "प्रयागराज", "date": "05-03-2026"EXTRA})");
        const auto job = [&](const QString& name, const QString& extra = {}) {
            return QString(base)
                .replace(QStringLiteral("NAME"), name)
                .replace(QStringLiteral("EXTRA"), extra);
        };
        QTest::newRow("a name of two million letters")
            << job(QString(2000000, u'क')) << QStringLiteral("'नाम (Name)' में अधिकतम 60 अक्षर हो सकते हैं।")
            << false;
        QTest::newRow("a name of one letter under 500 marks")
            << job(QStringLiteral("र") + QString(500, QChar(0x093C))) << QStringLiteral("अधिकतम 60 अक्षर")
            << false;
        QTest::newRow("an amount of commas between digits")
            << job(QStringLiteral("सुनीता"),
                   QStringLiteral(
                       R"~(, "kind": "income", "extra": {"annual_income": "1,2,5", "income_source": "खेती", "family_members": "4"})~"))
            << QStringLiteral("राशि केवल अंकों में भरें") << false;
        QTest::newRow("a record that cannot be kept") << job(QStringLiteral("सुनीता")) << QString() << false;
    }

    void small_faults()
    {
        QFETCH(QString, job);
        QFETCH(QString, error);
        QFETCH(bool, recorded);
        const QString history = home(QStringLiteral("Desktop/certificates/history.json"));
        // The row's empty error text doubles as the switch for the case where the letter is made
        // but its record is not.
        const bool unkept = error.isEmpty();
        if (unkept) {
            // Where the history's lock goes, a folder of the operator's that is no lock.
            QVERIFY(QDir().mkpath(history + QStringLiteral(".lock")));
            // A file inside keeps the folder from being removed as if it were an empty leftover
            // lock, and stands for something of the operator's that must not be deleted.
            QVERIFY(tulvex::testing::write_bytes(history + QStringLiteral(".lock/keep.txt"), "mine"));
        }
        const QString output = home(QStringLiteral("out"));
        const Run result =
            run({QStringLiteral("--generate"), write_jobs(QStringLiteral("[") + job + QStringLiteral("]")),
                 QStringLiteral("--output-dir"), output});
        // Also 1 for the letter that was made: a missing record makes the run fail, so a calling
        // script cannot overlook it.
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), 1);
        const QJsonObject& line = result.lines[0];
        if (unkept) {
            // The line carries both the path and history_error, so the operator still gets the
            // letter and learns which path stood in the way.
            QVERIFY(QFileInfo(line.value(QStringLiteral("path")).toString()).isFile());
            QVERIFY2(line.value(QStringLiteral("history_error"))
                         .toString()
                         .contains(history + QStringLiteral(".lock")),
                     qPrintable(line.value(QStringLiteral("history_error")).toString()));
        } else {
            QVERIFY2(line.value(QStringLiteral("error")).toString().contains(error),
                     qPrintable(line.value(QStringLiteral("error")).toString()));
            QVERIFY(QDir(output).entryList({QStringLiteral("*.jpeg")}).isEmpty());
        }
        QCOMPARE(!tulvex::store::load_history(history).empty(), recorded);
    }

    // The letters as an officer reads them: the JPEGs read back by an outside reader (Tesseract's
    // Hindi model), which sees a slashed pair where there is one.
    void letters_read_back_in_the_persons_grammar()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty(),
                 "Tesseract is needed (scripts/deps.sh --test installs it)");
        const QString jobs = QStringLiteral(R"~([
          {"name": "सुनीता देवी", "relation": "पुत्री", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "22",
           "occupation": "छात्रा", "residence": "ग्राम क्षेत्रपाल, प्रयागराज", "place": "प्रयागराज", "date": "05-03-2026"},
          {"name": "श्रीमती कमला देवी", "relation": "पत्नी", "father_or_husband_name": "स्व. रामशंकर सिंह", "age": "52",
           "occupation": "गृहिणी", "residence": "ग्राम क्षेत्रपाल, प्रयागराज", "place": "प्रयागराज", "date": "05-03-2026",
           "kind": "caste", "extra": {"caste": "कुर्मी", "category": "अन्य पिछड़ा वर्ग (OBC)", "father_name": "रामदेव वर्मा"}},
          {"name": "सुनीता देवी", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "22", "occupation": "छात्रा",
           "residence": "ग्राम क्षेत्रपाल, प्रयागराज", "place": "प्रयागराज", "date": "05-03-2026"},
          {"name": "सुनीता देवी", "relation": "पुत्री", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "22",
           "occupation": "छात्रा", "residence": "ग्राम क्षेत्रपाल", "place": "प्रयागराज", "date": "16-12-2025",
           "kind": "residence", "extra": {"since_year": "2090", "tehsil": "सदर", "district": "प्रयागराज"}},
          {"name": "सुनीता देवी", "relation": "बेटी", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "22",
           "occupation": "छात्रा", "residence": "ग्राम क्षेत्रपाल", "place": "प्रयागराज", "date": "05-03-2026"}
        ])~");
        const QString output = home(QStringLiteral("out"));
        const Run result =
            run({QStringLiteral("--generate"), write_jobs(jobs), QStringLiteral("--output-dir"), output});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), 5);
        const auto read_back = [&](int job) {
            const QString path = result.lines[job].value(QStringLiteral("path")).toString();
            QProcess reader;
            reader.start(QStringLiteral("tesseract"),
                         {path, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("hin")});
            return reader.waitForFinished(300000)
                       ? QString::fromUtf8(reader.readAllStandardOutput()).simplified()
                       : QString();
        };
        const QRegularExpression slashed_pair(QStringLiteral("[\\x{0900}-\\x{097F}]/[\\x{0900}-\\x{097F}]"));

        const QString daughter = read_back(0);
        QVERIFY2(daughter.contains(QStringLiteral("पुत्री श्री रामकृष्ण प्रसाद")), qPrintable(daughter));
        for (const char* form : {"घोषणा करती हूँ", "दंड की भागी होऊँगी", "प्रस्तुत कर रही हूँ"})
            QVERIFY2(daughter.contains(QString::fromUtf8(form)), form);
        QVERIFY2(!daughter.contains(slashed_pair), qPrintable(daughter));

        const QString wife = read_back(1);
        QVERIFY2(wife.contains(QStringLiteral("मैं, कमला देवी, पत्नी स्व. श्री रामशंकर सिंह")), qPrintable(wife));
        QVERIFY2(wife.contains(QStringLiteral("मेरे पिता श्री रामदेव वर्मा भी इसी जाति के हैं")), qPrintable(wife));
        QVERIFY(wife.contains(QStringLiteral("की सदस्य हूँ")));
        QVERIFY(wife.contains(QStringLiteral("अन्य पिछड़ा वर्ग सूची में सम्मिलित है")));
        QVERIFY(!wife.contains(QStringLiteral("श्रीमती")));
        QVERIFY2(!wife.contains(slashed_pair), qPrintable(wife));
        // The file says which letter it is, and the file and the record name her as the letter
        // does, without the "श्रीमती" typed by habit.
        QVERIFY(QFileInfo(result.lines[1].value(QStringLiteral("path")).toString())
                    .fileName()
                    .startsWith(QStringLiteral("कमला_देवी_52_05-03-2026_caste_")));
        const auto history =
            tulvex::store::load_history(home(QStringLiteral("Desktop/certificates/history.json")));
        QCOMPARE(history.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(history[1].at("name").get<std::string>()),
                 QStringLiteral("कमला देवी"));

        // No relation: the wording for both, which the reader does see.
        const QString both = read_back(2);
        QVERIFY2(both.contains(QStringLiteral("करता/करती")), qPrintable(both));

        QCOMPARE(result.lines[3].value(QStringLiteral("error")).toString(),
                 QStringLiteral(
                     "वर्ष ग़लत है: 'किस वर्ष से (Living since)' में पत्र के वर्ष (2025) के बाद का वर्ष नहीं हो सकता।"));
        QCOMPARE(result.lines[4].value(QStringLiteral("error")).toString(),
                 QStringLiteral("त्रुटि: 'संबंध (Relation)' के लिए इनमें से एक चुनें: पुत्र, पुत्री, पत्नी।"));
    }

    void two_letter_kinds_and_refused_jobs_in_one_run()
    {
        const QString jobs = QStringLiteral(R"~([
          {"name": "सुनीता देवी", "father_or_husband_name": "रामकृष्ण प्रसाद", "age": "42", "occupation": "गृहिणी",
           "residence": "ग्राम क्षेत्रपाल", "place": "प्रयागराज", "date": "05-03-2026", "kind": "income",
           "extra": {"annual_income": 125000, "income_source": "खेती", "family_members": "4"}},
          {"name": "Ram Kumar", "father_or_husband_name": "Shyam Lal", "age": 35, "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "06-03-2026", "kind": "caste",
           "extra": {"caste": "कुर्मी", "category": "अन्य पिछड़ा वर्ग (OBC)"}},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": "pension"},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": "caste",
           "extra": {"caste": "कुर्मी", "category": "अन्य पिछड़ा वर्ग (OBC)", "religion": "x"}},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": "income",
           "extra": {"income_source": "खेती", "family_members": 4}},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": "income",
           "extra": {"annual_income": 1e20, "income_source": "खेती", "family_members": 4}},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": "caste",
           "extra": {"caste": "कुर्मी", "category": "कोई और"}},
          {"name": "Gita Devi", "father_or_husband_name": "Hari Lal", "age": "41", "occupation": "Kisan",
           "residence": "Prayagraj", "place": "Prayagraj", "date": "05-03-2026", "kind": 3}
        ])~");
        const QString output = home(QStringLiteral("out"));
        const Run result =
            run({QStringLiteral("--generate"), write_jobs(jobs), QStringLiteral("--output-dir"), output});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.lines.size(), 8);
        for (int i : {0, 1})
            QVERIFY2(result.lines[i].contains(QStringLiteral("path")),
                     qPrintable(result.lines[i].value(QStringLiteral("error")).toString()));
        const QString errors[] = {
            QStringLiteral("there is no letter kind \"pension\""),
            QStringLiteral("the letter kind \"caste\" has no field \"religion\""),
            QStringLiteral("त्रुटि: कृपया अनिवार्य फ़ील्ड भरें: 'वार्षिक पारिवारिक आय (Annual income)'"),
            QStringLiteral("\"annual_income\" is a number too large to be read exactly; give it as text"),
            QStringLiteral("त्रुटि: 'वर्ग (Category)' के लिए सूची में से एक चुनें: अनुसूचित जाति (SC), "
                           "अनुसूचित जनजाति (ST), अन्य पिछड़ा वर्ग (OBC)।"),
            QStringLiteral("\"kind\" must be a letter kind's name"),
        };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(result.lines[i + 2].value(QStringLiteral("error")).toString(), errors[i]);
        QCOMPARE(QDir(output).entryList({QStringLiteral("*.jpeg")}).size(), 2);
        const auto history =
            tulvex::store::load_history(home(QStringLiteral("Desktop/certificates/history.json")));
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(history[0].value("kind", ""), "income");
        QCOMPARE(history[1].value("kind", ""), "caste");
        for (int i : {0, 1})
            QVERIFY(QFileInfo(result.lines[i].value(QStringLiteral("path")).toString()).size() <= 97280);
    }

    // `which` selects the folder that check_letter prepares, and `found` lists the parts that its
    // printed report must contain.
    void check_letter_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("found");  // parts of what it prints
        // Made once in each person's grammar.
        const QStringList shipped_ok{QStringLiteral("letter kind income: आय स्व-घोषणा (Income declaration)"),
                                     QStringLiteral("description: ok, 4 field(s)"),
                                     QStringLiteral("template: ok"),
                                     QStringLiteral("no relation chosen: "),
                                     QStringLiteral("पुत्र: "),
                                     QStringLiteral("पुत्री: "),
                                     QStringLiteral("पत्नी: "),
                                     QStringLiteral("phase 1"),
                                     QStringLiteral(": ok\n")};
        // As tab completion types it, and from inside the folder.
        QTest::newRow("a shipped kind, a slash after it") << QStringLiteral("income/") << 0 << shipped_ok;
        // The report must still name the kind "income", so the id has to come from the real folder
        // and not from the text of the argument.
        QTest::newRow("a shipped kind as .") << QStringLiteral(".") << 0 << shipped_ok;
        QTest::newRow("script in the page")
            << QStringLiteral("script") << 1
            << QStringList{QStringLiteral("FAILED"), QStringLiteral("script is not allowed")};
        QTest::newRow("a refresh to another page")
            << QStringLiteral("refresh") << 1
            << QStringList{QStringLiteral("FAILED"), QStringLiteral("refresh")};
        QTest::newRow("a shipped kind") << QStringLiteral("income") << 0 << shipped_ok;
        QTest::newRow("an undeclared variable")
            << QStringLiteral("undeclared") << 1
            << QStringList{QStringLiteral("FAILED"), QStringLiteral("unknown variable \"salary\"")};
        // The report must reach the second phase before it fails, which shows that the first phase
        // was tried and was not enough.
        QTest::newRow("a page of noise")
            << QStringLiteral("noise") << 1
            << QStringList{QStringLiteral("longest values, signed, no relation chosen: "),
                           QStringLiteral("phase 2"), QStringLiteral("FAILED")};
        // No branch of check_letter creates this folder, and the report has to name the file it
        // looked for.
        QTest::newRow("no folder") << QStringLiteral("missing") << 1
                                   << QStringList{QStringLiteral("FAILED"), QStringLiteral("letter.json")};
    }

    // tulvex --check-letter FOLDER: the kind's files and a letter with its longest values.
    void check_letter()
    {
        QFETCH(QString, which);
        QFETCH(int, status);
        QFETCH(QStringList, found);
        // The place for a kind made by the test. The rows for the shipped kind replace it below.
        QString folder = home(QStringLiteral("letters/") + which);
        // Creates the folder and then both files, stopping at the first step that fails. It sees
        // `folder` by reference, so it uses the path as it stands when called.
        const auto write = [&](const QByteArray& description, const QByteArray& page) {
            return QDir().mkpath(folder) &&
                   tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("letter.json")),
                                                description) &&
                   tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("template.html")), page);
        };
        // Set only for the "." row. Left empty, run() keeps the test's own working folder.
        QString working_folder;
        if (which == QStringLiteral("income")) {
            folder = shipped_kind("income");
        } else if (which == QStringLiteral("income/")) {
            folder = shipped_kind("income") + QStringLiteral("/");
        } else if (which == QStringLiteral(".")) {
            working_folder = shipped_kind("income");
            folder = QStringLiteral(".");
        } else if (which == QStringLiteral("script")) {
            // The customer part is complete, so the page lacks nothing that is required and the
            // script is the only thing to complain about.
            QVERIFY(write(R"({"title": "सूचना"})",
                          kCustomerPart + "<script>fetch('http://127.0.0.1:9/')</script>"));
        } else if (which == QStringLiteral("refresh")) {
            QVERIFY(
                write(R"({"title": "सूचना"})",
                      kCustomerPart + "<meta http-equiv=\"refresh\" content=\"0;url=file:///etc/passwd\">"));
        } else if (which == QStringLiteral("undeclared")) {
            // The description declares no fields, so {{salary}} has nothing to refer to. It must
            // be reported, not printed as an empty space.
            QVERIFY(write(R"({"title": "वेतन"})", kCustomerPart + "{{salary}}</body></html>"));
        } else if (which == QStringLiteral("noise")) {
            // Dense letters of every colour fill a tall page: no first-phase JPEG holds them.
            QByteArray noise;
            // A fixed seed gives the same page on each run, so the outcome cannot vary by chance.
            QRandomGenerator random(29);
            for (int i = 0; i < 3000; ++i) {
                // The colour is padded to six digits, since a small number gives fewer: 0x1a2b
                // becomes "001a2b". Without the zeros the style would not be a valid colour.
                noise += "<b style=\"color:#" +
                         QByteArray::number(random.bounded(0x1000000), 16).rightJustified(6, '0') + "\">";
                // 3000 groups of 12 make 36000 letters. Sharp edges in ever-changing colours are
                // what JPEG compresses worst.
                for (int letter = 0; letter < 12; ++letter) noise += char('A' + random.bounded(26));
                noise += "</b>";
            }
            QVERIFY(write(R"({"title": "शोर"})",
                          kCustomerPart +
                              "<div style=\"font-size:9px;line-height:9px;word-break:break-all\">" + noise +
                              "</div></body></html>"));
        }
        const Run result = run({QStringLiteral("--check-letter"), folder}, working_folder);
        QCOMPARE(result.status, status);
        // The full report is shown on a failure, as one missing part says little without the rest.
        for (const QString& part : found) QVERIFY2(result.output.contains(part), qPrintable(result.output));
        // Nothing recorded, nothing kept in the working folder.
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("Desktop/certificates/history.json"))));
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("Desktop/certificates/settings.json"))));
    }

    // An ordinary user's letters are drawn by a renderer in its sandbox: no browser process is
    // started with --no-sandbox, and every renderer seen runs under a seccomp filter. As root the
    // program is run as nobody; a system without user namespaces cannot sandbox it at all.
    void an_ordinary_users_renderer_keeps_its_sandbox()
    {
        if (tulvex::platform::browser_sandbox_off() == tulvex::platform::SandboxOff::NoUserNamespaces)
            QSKIP("this system allows no user namespaces: the browser cannot have its sandbox");
        const bool root = ::geteuid() == 0;
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (root && setpriv.isEmpty())
            QSKIP("running as root without setpriv to become an ordinary user");
        // A home the ordinary user may write in.
        QVERIFY(::chmod(QFile::encodeName(home_->path()).constData(), 0777) == 0);
        QString jobs = QStringLiteral("[");
        for (int i = 0; i < 6; ++i)
            jobs += QStringLiteral(R"(%1{"name": "सुनीता देवी", "father_or_husband_name": "रामकृष्ण प्रसाद",
                "age": "4%2", "occupation": "गृहिणी", "residence": "प्रयागराज", "place": "प्रयागराज",
                "date": "05-03-2026"})")
                        .arg(i ? QStringLiteral(",") : QString())
                        .arg(i);
        jobs += u']';
        const QString job_file = write_jobs(jobs);
        QVERIFY(!job_file.isEmpty());
        for (const QString& made : {home(QString()), QFileInfo(job_file).path()})
            QVERIFY(::chmod(QFile::encodeName(made).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(job_file).constData(), 0666) == 0);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_->path());
        environment.remove(QStringLiteral("TMPDIR"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        const QStringList arguments{QStringLiteral("--generate"), job_file, QStringLiteral("--output-dir"),
                                    home(QStringLiteral("out"))};
        if (root)
            program.start(setpriv,
                          QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                      QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                      QStringLiteral(TULVEX_LAUNCHER_PATH)} +
                              arguments);
        else
            program.start(QStringLiteral(TULVEX_LAUNCHER_PATH), arguments);
        QVERIFY(program.waitForStarted());
        // What the browser's processes are, sampled for as long as the program runs.
        int renderers = 0;
        QSet<qint64> unsandboxed;
        QSet<qint64> without_filter;
        while (program.state() != QProcess::NotRunning) {
            for (const qint64 pid : tulvex::testing::descendants_with(program.processId(), QByteArray())) {
                const QByteArray command_line =
                    tulvex::testing::read_bytes(QStringLiteral("/proc/%1/cmdline").arg(pid));
                if (command_line.contains("--no-sandbox"))
                    unsandboxed << pid;
                if (!command_line.contains("--type=renderer"))
                    continue;
                const QByteArray status =
                    tulvex::testing::read_bytes(QStringLiteral("/proc/%1/status").arg(pid));
                const qsizetype at = status.indexOf("\nSeccomp:");
                if (at < 0)
                    continue;  // gone meanwhile
                ++renderers;
                if (status.mid(at + 9, 3).trimmed() != "2")
                    without_filter << pid;
            }
            program.waitForFinished(20);
        }
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QDir(home(QStringLiteral("out"))).entryList({QStringLiteral("*.jpeg")}).size(), 6);
        QVERIFY2(renderers > 0, "no renderer was seen while the letters were made");
        QVERIFY2(unsandboxed.isEmpty(), "a browser process was started with --no-sandbox");
        QVERIFY2(without_filter.isEmpty(), "a renderer ran without its seccomp filter");
    }

    // Command lines that cannot lead to a run. A job file that does not exist belongs here too,
    // since no job can be read from it.
    void usage_errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no job file") << QStringList{QStringLiteral("--generate")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")};
        QTest::newRow("missing job file")
            << QStringList{QStringLiteral("--generate"), QStringLiteral("/no/jobs.json")};
        QTest::newRow("check without a folder") << QStringList{QStringLiteral("--check-letter")};
        QTest::newRow("check of two folders")
            << QStringList{QStringLiteral("--check-letter"), QStringLiteral("a"), QStringLiteral("b")};
    }

    // Status 2 with nothing on standard output lets a calling script tell a wrong command from a
    // job that failed. The explanation goes to standard error only.
    void usage_errors()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY(result.lines.isEmpty());
        QVERIFY(!result.errors.isEmpty());
    }
};

// The test itself needs no display either: QImage works with a plain core application. The class
// is declared in this .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
