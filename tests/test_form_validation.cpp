// Form validation: the order of the checks and every message, ages, and strict date parsing.

#include <QTest>

#include "form/date_format.h"
#include "form/validation.h"
#include "words/explain.h"

using tulvex::form::Customer;

namespace {

// Passed to explain() as the current moment. The expected date messages show this day as their
// example, so changing it means changing kDate and the literal in
// date_message_uses_the_configured_format() too.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));

// A form that passes every check, so a row that spoils one field fails for that field alone. The
// values are positional and must follow the member order of Customer; a swap of two strings would
// still compile.
Customer valid()
{
    return {QStringLiteral("सीता देवी"),  QStringLiteral("राम प्रसाद"), QStringLiteral("45"),
            QStringLiteral("गृहिणी"),     QStringLiteral("लखनऊ"),      QStringLiteral("लखनऊ"),
            QStringLiteral("05-03-2026")};
}

// %1 takes the label of the blank field, filled in by each row.
const QString kRequired = QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: '%1'");
const QString kNumeric = QStringLiteral("उम्र केवल अंकों (Numbers) में भरें।");
const QString kRange = QStringLiteral("उम्र 1 से 150 के बीच होनी चाहिए।");
const QString kDate = QStringLiteral("कृपया दिनांक इस प्रारूप (format) में भरें: 05-03-2026");

}  // namespace

// Makes Customer known to Qt's meta-type system, which addColumn<Customer> and QFETCH go through.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Customer)

class TestFormValidation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this first to fill the table, then runs checks_in_order() once for each row.
    // Rows with a single fault pin a message; rows with two faults pin which check comes first.
    void checks_in_order_data()
    {
        QTest::addColumn<Customer>("values");
        QTest::addColumn<QString>("title");  // empty: the form passes
        QTest::addColumn<QString>("text");

        // Each call starts from a fresh valid() and changes only that copy, so rows cannot affect
        // one another. The values must be streamed in the order and with the types of the columns
        // above.
        auto row = [](const char* name, auto change, const QString& title, const QString& text) {
            Customer v = valid();
            change(v);
            QTest::newRow(name) << v << title << text;
        };
        const QString err = QStringLiteral("त्रुटि");
        const QString incomplete = QStringLiteral("नाम अधूरा है");
        const QString bad_date = QStringLiteral("दिनांक ग़लत है");

        row(
            "valid", [](Customer&) {}, QString(), QString());
        // Blanks alone count as missing, so this gives the required-field message and not the one
        // for an incomplete name.
        row(
            "name of spaces is missing", [](Customer& v) { v.name = QStringLiteral("   "); }, err,
            kRequired.arg(QStringLiteral("नाम (Name)")));
        row(
            "name and occupation empty: name first",
            [](Customer& v) {
                v.name.clear();
                v.occupation.clear();
            },
            err, kRequired.arg(QStringLiteral("नाम (Name)")));
        row(
            "father missing", [](Customer& v) { v.father_or_husband_name.clear(); }, err,
            kRequired.arg(QStringLiteral("पिता/पति का नाम")));
        row(
            "occupation missing", [](Customer& v) { v.occupation = QStringLiteral("\t"); }, err,
            kRequired.arg(QStringLiteral("व्यवसाय")));
        row(
            "residence missing", [](Customer& v) { v.residence.clear(); }, err,
            kRequired.arg(QStringLiteral("निवासी")));
        row(
            "place missing", [](Customer& v) { v.place.clear(); }, err,
            kRequired.arg(QStringLiteral("स्थान")));
        // Both fields are blank and the date is reported: a blank age is not caught together with
        // the other required fields but later, with a message of its own (see "age missing").
        row(
            "date missing before age",
            [](Customer& v) {
                v.date.clear();
                v.age.clear();
            },
            err, kRequired.arg(QStringLiteral("दिनांक")));
        row(
            "one-letter name", [](Customer& v) { v.name = QStringLiteral("क"); }, incomplete,
            QStringLiteral("कृपया आवेदक का पूरा नाम भरें।"));
        // One letter to the eye but two code points, क and its vowel sign. It passes where the
        // bare क above fails, so the minimum is not counted in visible letters as the maximum
        // further down is.
        row(
            "consonant with vowel sign passes", [](Customer& v) { v.name = QStringLiteral("कि"); }, QString(),
            QString());
        // Two code points as well, yet without any consonant or vowel letter to carry them, so
        // length alone does not make a name.
        row(
            "vowel signs only", [](Customer& v) { v.name = QStringLiteral("ीू"); }, incomplete,
            QStringLiteral("कृपया आवेदक का पूरा नाम भरें।"));
        row(
            "digits only", [](Customer& v) { v.name = QStringLiteral("12"); }, incomplete,
            QStringLiteral("कृपया आवेदक का पूरा नाम भरें।"));
        row(
            "father of vowel signs only", [](Customer& v) { v.father_or_husband_name = QStringLiteral("ाे"); },
            incomplete, QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।"));
        // The raw text has three characters; the blanks around it must not count towards the
        // minimum.
        row(
            "one-letter father", [](Customer& v) { v.father_or_husband_name = QStringLiteral(" R "); },
            incomplete, QStringLiteral("कृपया पिता/पति का पूरा नाम भरें।"));
        row(
            "age missing", [](Customer& v) { v.age = QStringLiteral("  "); }, err,
            QStringLiteral("कृपया उम्र भरें।"));
        // This row and the next three pin both ends of the range: 0 and 151 fail, 1 and 150 pass.
        row(
            "age 0", [](Customer& v) { v.age = QStringLiteral("0"); }, err, kRange);
        row(
            "age 1", [](Customer& v) { v.age = QStringLiteral("1"); }, QString(), QString());
        row(
            "age 150", [](Customer& v) { v.age = QStringLiteral("150"); }, QString(), QString());
        row(
            "age 151", [](Customer& v) { v.age = QStringLiteral("151"); }, err, kRange);
        row(
            "age 007", [](Customer& v) { v.age = QStringLiteral("007"); }, QString(), QString());
        row(
            "age +45", [](Customer& v) { v.age = QStringLiteral("+45"); }, QString(), QString());
        // A sign followed by digits is a well-formed number, so -3 gets the range message;
        // kNumeric is for text that is no whole number at all, such as "45.5" or a lone sign.
        row(
            "age -3 is out of range", [](Customer& v) { v.age = QStringLiteral("-3"); }, err, kRange);
        row(
            "age 45.5", [](Customer& v) { v.age = QStringLiteral("45.5"); }, err, kNumeric);
        row(
            "age 4 5", [](Customer& v) { v.age = QStringLiteral("4 5"); }, err, kNumeric);
        row(
            "age Devanagari digits", [](Customer& v) { v.age = QStringLiteral("४५"); }, QString(), QString());
        row(
            "age two signs", [](Customer& v) { v.age = QStringLiteral("+-4"); }, err, kNumeric);
        row(
            "age sign only", [](Customer& v) { v.age = QStringLiteral("-"); }, err, kNumeric);
        // More digits than a 64-bit integer can hold. The text is still numeric, so a failed
        // conversion must end in the range message and not in kNumeric.
        row(
            "age huge", [](Customer& v) { v.age = QStringLiteral("99999999999999999999999"); }, err, kRange);
        row(
            "date without zeros", [](Customer& v) { v.date = QStringLiteral("5-3-2026"); }, QString(),
            QString());
        row(
            "date padded", [](Customer& v) { v.date = QStringLiteral("  05-03-2026 "); }, QString(),
            QString());
        row(
            "date in Devanagari digits", [](Customer& v) { v.date = QStringLiteral("०५-०३-२०२६"); },
            QString(), QString());
        // The text fits the pattern, but the calendar has no such day; it gets the same message as
        // a text of the wrong shape.
        row(
            "31 February", [](Customer& v) { v.date = QStringLiteral("31-02-2026"); }, bad_date, kDate);
        row(
            "slashes", [](Customer& v) { v.date = QStringLiteral("05/03/2026"); }, bad_date, kDate);
        row(
            "two-digit year", [](Customer& v) { v.date = QStringLiteral("05-03-26"); }, bad_date, kDate);
        // The format has to account for the whole text; a correct date followed by anything but
        // blanks is refused.
        row(
            "trailing letter", [](Customer& v) { v.date = QStringLiteral("05-03-2026 x"); }, bad_date, kDate);
        // Lengths in letters as the operator sees them: a consonant with its vowel sign or nukta
        // is one letter, a heap of marks on one letter is no text.
        const QString long_text = QStringLiteral("'%1' में अधिकतम %2 अक्षर हो सकते हैं।");
        const QString too_long = QStringLiteral("विवरण बहुत लंबा है (Too long)");
        // 120 UTF-16 units that count as 60 letters, exactly the limit. A check on QString::size()
        // would refuse this name.
        row(
            "a name of 60 letters with vowel signs",
            [](Customer& v) { v.name = QStringLiteral("सी").repeated(60); }, QString(), QString());
        row(
            "a name of 60 letters with nukta and vowel signs",
            [](Customer& v) { v.name = QStringLiteral("ज\u093Cा").repeated(60); }, QString(), QString());
        // Each क्षि is four code points, 120 in all. The row holds whether a conjunct counts as
        // one letter or as its two consonants, since that gives 30 or 60.
        row(
            "a name of conjuncts", [](Customer& v) { v.name = QStringLiteral("क्षि").repeated(30); },
            QString(), QString());
        row(
            "a name of 61 letters", [](Customer& v) { v.name = QStringLiteral("सी").repeated(61); }, too_long,
            long_text.arg(QStringLiteral("नाम (Name)")).arg(60));
        // By letters this is a single one, well under 60, so the letter count alone would let it
        // through. It must still be refused, with the ordinary message for the limit.
        row(
            "a letter under 500 marks",
            [](Customer& v) { v.name = QStringLiteral("र") + QString(500, QChar(0x093C)); }, too_long,
            long_text.arg(QStringLiteral("नाम (Name)")).arg(60));
        row(
            "a name of two million letters", [](Customer& v) { v.name = QString(2000000, QChar(u'क')); },
            too_long, long_text.arg(QStringLiteral("नाम (Name)")).arg(60));
        // Three code points to a letter, 450 in all, counted as 150. The residence has this higher
        // limit, while the name stops at 60.
        row(
            "an address of 150 letters, each with two marks",
            [](Customer& v) { v.residence = QStringLiteral("गाँ").repeated(150); }, QString(), QString());
        row(
            "an address of 151 letters", [](Customer& v) { v.residence = QString(151, QChar(u'क')); },
            too_long, long_text.arg(QStringLiteral("निवासी")).arg(150));
        // Both values are filled but malformed, and the age is reported. For blank fields the
        // order is the reverse: a missing date comes before a missing age.
        row(
            "age checked before date",
            [](Customer& v) {
                v.age = QStringLiteral("x");
                v.date = QStringLiteral("?");
            },
            err, kNumeric);
    }

    void checks_in_order()
    {
        QFETCH(Customer, values);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const auto problem = tulvex::form::validate_form(values, QStringLiteral("%d-%m-%Y"));
        // An empty title in the row stands for a form that passes, so the presence of a problem is
        // compared with it before any wording is looked at.
        QCOMPARE(problem.has_value(), !title.isEmpty());
        if (problem) {
            // The message is built from the format used for validation, because the date message
            // shows an example written in that format.
            const auto told = tulvex::words::explain(*problem, QStringLiteral("%d-%m-%Y"), kNow);
            QCOMPARE(told.title, title);
            QCOMPARE(told.text, text);
        }
    }

    void date_message_uses_the_configured_format()
    {
        Customer v = valid();
        // Correct for %d-%m-%Y but not for the format used here, as the separators must match. The
        // message then has to show kNow's day with slashes.
        v.date = QStringLiteral("05-03-2026");
        const auto problem = tulvex::form::validate_form(v, QStringLiteral("%d/%m/%Y"));
        QVERIFY(problem.has_value());
        QCOMPARE(tulvex::words::explain(*problem, QStringLiteral("%d/%m/%Y"), kNow).text,
                 QStringLiteral("कृपया दिनांक इस प्रारूप (format) में भरें: 05/03/2026"));
    }

    // Rows for parse(): a format, a text and the moment it must give. Parts the format does not
    // name take defaults, midnight for the time and, as "32 numbers, found" shows, January 1900
    // for the month and year.
    void parse_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: must not parse
        // A default-constructed QDateTime is invalid, which parse() reads as "no result expected".
        const QDateTime none;
        QTest::newRow("leap day") << QStringLiteral("%d-%m-%Y") << QStringLiteral("29-02-2024")
                                  << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        QTest::newRow("no leap day") << QStringLiteral("%d-%m-%Y") << QStringLiteral("29-02-2026") << none;
        // Taking two digits for both day and month (11, 12) leaves 026, too short for the year.
        // The parser has to step back to month 1 and year 2026. 1 November 2026 would also fit the
        // digits, so the row fixes that the longer day wins.
        QTest::newRow("adjacent numbers") << QStringLiteral("%d%m%Y") << QStringLiteral("1112026")
                                          << QDateTime(QDate(2026, 1, 11), QTime(0, 0));
        QTest::newRow("month names any case") << QStringLiteral("%d %B %Y") << QStringLiteral("5 MARCH 2026")
                                              << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        // One blank in the format covers the two spaces and the tab alike; the next row shows that
        // it cannot match nothing.
        QTest::newRow("blank matches a run") << QStringLiteral("%d %b %Y") << QStringLiteral("5  Mar\t2026")
                                             << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("blank needs one") << QStringLiteral("%d %b %Y") << QStringLiteral("5Mar 2026") << none;
        // 12 am is the hour 0, so 12:30 am becomes 00:30.
        QTest::newRow("12-hour clock")
            << QStringLiteral("%d-%m-%Y %I:%M %p") << QStringLiteral("05-03-2026 12:30 am")
            << QDateTime(QDate(2026, 3, 5), QTime(0, 30));
        // Two-digit years follow the POSIX rule: 00 to 68 fall in the 2000s and 69 to 99 in the
        // 1900s, so 68 is the last one to give 20xx.
        QTest::newRow("short year") << QStringLiteral("%d.%m.%y") << QStringLiteral("5.3.68")
                                    << QDateTime(QDate(2068, 3, 5), QTime(0, 0));
        // 31 days of January and 28 of February leave 5 for March: 64 - 59 = 5.
        QTest::newRow("day of year") << QStringLiteral("%Y %j") << QStringLiteral("2026 64")
                                     << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("day 13") << QStringLiteral("%d-%m-%Y") << QStringLiteral("05-13-2026") << none;
        QTest::newRow("three-digit day")
            << QStringLiteral("%d-%m-%Y") << QStringLiteral("005-03-2026") << none;
        // %Y takes four digits, and the 0 left over makes the text fail.
        QTest::newRow("five-digit year")
            << QStringLiteral("%d-%m-%Y") << QStringLiteral("05-03-20260") << none;
        QTest::newRow("second 61 is no time") << QStringLiteral("%S") << QStringLiteral("61") << none;
        QTest::newRow("percent literal") << QStringLiteral("%d%%%m%%%Y") << QStringLiteral("5%3%2026")
                                         << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        // This character takes two UTF-16 units in a QString, so the literal has to match as a
        // surrogate pair.
        QTest::newRow("literal outside the basic plane")
            << QStringLiteral("%d \U0001F642 %m %Y") << QStringLiteral("5 \U0001F642 3 2026")
            << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("unsupported directive") << QStringLiteral("%d-%Q") << QStringLiteral("05-x") << none;
        QTest::newRow("empty text") << QStringLiteral("%d-%m-%Y") << QString() << none;
        // Every split of a row of digits among repeated numbers is tried only once: before, 28
        // of them against 57 digits took minutes, 32 several more.
        QTest::newRow("32 numbers, one digit too many")
            << QString(QStringLiteral("%d")).repeated(32) << QString(65, QChar(u'1')) << none;
        // 64 digits give each of the 32 fields exactly two, so the only split is 11 every time.
        // With 65, as in the row above, no split can use up all the digits.
        QTest::newRow("32 numbers, found")
            << QString(QStringLiteral("%d")).repeated(32) << QString(64, QChar(u'1'))
            << QDateTime(QDate(1900, 1, 11), QTime(0, 0));
        // Each run of four blanks could be divided in many ways, and the final x makes every one
        // of them fail, so this also exercises the limit on repeated attempts.
        QTest::newRow("blank runs and numbers")
            << QString(QStringLiteral("%d %m ")).repeated(10).trimmed()
            << QString(QStringLiteral("1 1    ")).repeated(10) + QStringLiteral("x") << none;
        QTest::newRow("text longer than any date")
            << QStringLiteral("%d") << QString(300, QChar(u'1')) << none;
    }

    void parse()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = tulvex::form::parse_date(format, text);
        // Whether a result exists is compared first; the value is read only when there is one.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void date_styles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("usable");
        QTest::newRow("default") << QStringLiteral("%d-%m-%Y") << true;
        QTest::newRow("slashes, year first") << QStringLiteral("%Y/%m/%d") << true;
        QTest::newRow("month name, short year") << QStringLiteral("%d %B %y") << true;
        QTest::newRow("with the time") << QStringLiteral("%d.%m.%Y %H:%M") << true;
        QTest::newRow("plain text") << QStringLiteral("abc") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no year") << QStringLiteral("%d-%m") << false;
        QTest::newRow("no day") << QStringLiteral("%m/%Y") << false;
        // %A names a weekday, which does not fix a day of the month, so the style still lacks its
        // day.
        QTest::newRow("weekday is no day") << QStringLiteral("%A %m %Y") << false;
        QTest::newRow("unknown directive") << QStringLiteral("%d-%m-%Q") << false;
        QTest::newRow("lone percent") << QStringLiteral("%d-%m-%Y%") << false;
        // The fields are complete and the added x's are plain literals; only the length of 68
        // characters makes this style unusable.
        QTest::newRow("too long") << QStringLiteral("%d-%m-%Y") + QString(60, QChar(u'x')) << false;
        QTest::newRow("fields run together") << QStringLiteral("%d%m%Y") << true;
        // %j settles day and month together, so neither %d nor %m is needed.
        QTest::newRow("day of the year") << QStringLiteral("%j/%Y") << true;
    }

    void date_styles()
    {
        QFETCH(QString, style);
        QFETCH(bool, usable);
        const QDate today(2026, 3, 5);
        // The day is handed in and not taken from the clock, so the outcome does not depend on
        // when the test runs.
        const auto problem = tulvex::form::date_style_problem(style, today);
        QCOMPARE(!problem.has_value(), usable);
        if (problem)
            QVERIFY(!tulvex::words::explain(*problem).isEmpty());
        // The style in force is the stored one exactly when it can serve.
        QCOMPARE(tulvex::form::date_format_in_force(style, today),
                 usable ? style : QStringLiteral("%d-%m-%Y"));
    }
};

// Runs the tests without a QGuiApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormValidation)
#include "test_form_validation.moc"
