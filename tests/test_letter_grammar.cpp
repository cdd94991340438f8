// The letter written for its person, without a browser: every shipped kind in each relation's
// grammar on the page its template makes (no slashed pair once a relation is chosen, the wording
// for both, each pair kept on one line, when none is), the caste letter of a wife naming her
// father, and the rules of the relation and of a year.

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "form/extra_fields.h"
#include "form/relation.h"
#include "form/validation.h"
#include "letters/letter_kind.h"
#include "render/page_template.h"
#include "setup/job_builder.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/job_cases.h"
#include "support/told.h"
#include "words/explain.h"
#include "words/words.h"

using tulvex::form::Relation;

namespace {

// The clock handed to the validators and the job builder, so no result depends on the day the
// tests run. Its year, 2026, is later than the 2025 letter date used in a_year_field, which lets
// that test tell the letter's year from the clock's.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));
const QString kDateStyle = QStringLiteral("%d-%m-%Y");

// Two Devanagari words joined by a slash, as a printed form offers both.
const QRegularExpression kSlashedPair(QStringLiteral("[\\x{0900}-\\x{097F}]/[\\x{0900}-\\x{097F}]"));

// Resolves against the test executable's own directory, so the working directory does not matter.
// applicationDirPath() needs the application object to exist, so call this from a test slot and
// not from a static initializer.
QString folder_beside_the_tests(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// What a reader of the page sees.
QString text_of(const QString& html)
{
    // Parsing the HTML drops the tags, and simplified() turns each run of blanks and line breaks
    // into one space. An expected phrase therefore matches even where the template breaks the line
    // or wraps a word in a span.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

}  // namespace

// Lets a QTest data column hold a Relation, for addColumn and QFETCH below. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Relation)

class TestLetterGrammar : public QObject {
    Q_OBJECT

    std::vector<tulvex::letters::LetterKind> kinds_;

    // The page of `kind` for the sample customer in `relation`'s grammar, the kind's sample values
    // filled in (a wife's father among them).
    QString page_of(const QString& kind_id, Relation relation, const QString& relative)
    {
        const tulvex::letters::LetterKind* kind = tulvex::letters::find_kind(kinds_, kind_id);
        // An unknown kind, a template that does not load and refused values all end in an empty
        // string. The caller has to check for it, since QVERIFY returns without a value and cannot
        // be used in a function returning QString.
        if (kind == nullptr)
            return {};
        QString error;
        const QFileInfo file(kind->template_path);
        const auto page = tulvex::render::PageTemplate::load(file.path(), file.fileName(), &error);
        if (!page)
            return {};
        tulvex::form::Customer customer = tulvex::testing::sample_customer();
        customer.relation = tulvex::form::relation_word(relation);
        customer.father_or_husband_name = relative;
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(kind_id);
        // Set for every kind and relation, not just where it matters. The caste rows rely on this:
        // a wife's letter must print this name, while a son's or daughter's must still print
        // `relative` although this value is present.
        extras.insert(QStringLiteral("father_name"), QStringLiteral("रामदेव वर्मा"));
        // A result here means a refused value, so a page is rendered only from entries the form
        // itself would accept.
        if (tulvex::form::validate_extras(kind->fields, extras,
                                          tulvex::form::letter_facts(customer, kDateStyle, kNow)))
            return {};
        // The relation goes in twice, as the customer's word and as the argument to letter_values.
        // Both come from the same parameter and must agree, or the customer's part of the letter
        // and the kind's own fields could differ in grammar.
        return page->render({customer.normalized(), std::nullopt,
                             tulvex::form::letter_values(kind->fields, extras, relation)});
    }

private slots:
    // Qt Test runs this slot once before the others and skips them if it fails, so they can rely
    // on kinds_ being filled. They only read it afterwards.
    void initTestCase()
    {
        kinds_ = tulvex::letters::list_kinds(
            {folder_beside_the_tests(QStringLiteral("my_custom_form_template.html")),
             tulvex::words::general_title(), folder_beside_the_tests(QStringLiteral("letters")), QString()});
        // The general letter plus income, residence and caste from the letters folder. A kind
        // added there changes this count and should also join the list in
        // every_kind_in_each_persons_grammar_data.
        QCOMPARE(kinds_.size(), std::size_t{4});
        for (const auto& kind : kinds_)
            QVERIFY2(kind.usable(), qPrintable(kind.id + u' ' + tulvex::testing::told(kind)));
    }

    void every_kind_in_each_persons_grammar_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Relation>("relation");
        const struct {
            Relation relation;
            const char* name;
        } relations[] = {{Relation::Son, "son"},
                         {Relation::Daughter, "daughter"},
                         {Relation::Wife, "wife"},
                         {Relation::Unstated, "not chosen"}};
        // Four kinds by four relations give 16 rows, labelled such as "caste, wife", so a failure
        // names the exact combination.
        for (const char* kind : {"general", "income", "residence", "caste"})
            for (const auto& relation : relations)
                QTest::addRow("%s, %s", kind, relation.name)
                    << QString::fromLatin1(kind) << relation.relation;
    }

    // Renders one kind for one relation and checks the wording twice over: the right form must be
    // there and the wrong one must not. Rows without a chosen relation take the first branch and
    // return early, because the later checks forbid the very pairs that branch requires.
    void every_kind_in_each_persons_grammar()
    {
        QFETCH(QString, kind);
        QFETCH(Relation, relation);
        // Typed with the mark for a deceased person but without "श्री". The page is expected to
        // put it in between, so "स्व. रामशंकर सिंह" becomes "स्व. श्री रामशंकर सिंह" in the checks
        // below.
        const QString html = page_of(kind, relation, QStringLiteral("स्व. रामशंकर सिंह"));
        QVERIFY(!html.isEmpty());
        const QString text = text_of(html);
        if (relation == Relation::Unstated) {
            // The letter's wording for both, as before, each pair on one line.
            for (const char* pair : {"पुत्र/पुत्री/पत्नी", "करता/करती", "होऊँगा/होऊँगी", "रहा/रही"}) {
                // The plain text shows that a reader sees the pair, but it has lost the markup.
                // The second check therefore looks in the HTML for the span whose class marks the
                // pair.
                QVERIFY2(text.contains(QString::fromUtf8(pair)), pair);
                QVERIFY2(html.contains(QStringLiteral("<span class=\"pair\">") + QString::fromUtf8(pair) +
                                       QStringLiteral("</span>")),
                         pair);
            }
            QVERIFY(text.contains(QStringLiteral("पुत्र/पुत्री/पत्नी स्व. श्री रामशंकर सिंह,")));
            if (kind == QStringLiteral("caste")) {
                QVERIFY(html.contains(QStringLiteral("<span class=\"pair\">का/की</span> सदस्य")));
                QVERIFY(text.contains(QStringLiteral("मेरे पिता/पति स्व. श्री रामशंकर सिंह भी इसी जाति के हैं।")));
            }
            return;
        }
        // The pattern needs a Devanagari character on both sides of the slash, so a slash between
        // Latin letters or ASCII digits does not count. The message quotes 80 characters starting
        // 40 before the match, and max() keeps that start from going below 0 when the match is
        // near the beginning.
        QVERIFY2(!text.contains(kSlashedPair),
                 qPrintable(text.mid(std::max<qsizetype>(0, text.indexOf(kSlashedPair) - 40), 80)));
        const bool woman = tulvex::form::is_woman(relation);
        const QString word = tulvex::form::relation_word(relation);
        QVERIFY2(text.contains(word + QStringLiteral(" स्व. श्री रामशंकर सिंह,")), qPrintable(text));
        // Column 0 holds the masculine wording and column 1 the feminine, which is how `woman`
        // picks the index below.
        const QString forms[][2] = {{QStringLiteral("घोषणा करता हूँ"), QStringLiteral("घोषणा करती हूँ")},
                                    {QStringLiteral("भागी होऊँगा"), QStringLiteral("भागी होऊँगी")},
                                    {QStringLiteral("प्रस्तुत कर रहा हूँ"), QStringLiteral("प्रस्तुत कर रही हूँ")}};
        for (const auto& form : forms) {
            QVERIFY2(text.contains(form[woman ? 1 : 0]), qPrintable(form[woman ? 1 : 0]));
            // Without this, a page that printed both forms in different places would pass.
            QVERIFY(!text.contains(form[woman ? 0 : 1]));
        }
        if (kind == QStringLiteral("caste")) {
            QVERIFY(text.contains(woman ? QStringLiteral("(उपजाति पटेल) की सदस्य हूँ")
                                        : QStringLiteral("(उपजाति पटेल) का सदस्य हूँ")));
            // Caste comes from the father: a wife's letter names hers, not her husband.
            QVERIFY2(text.contains(relation == Relation::Wife
                                       ? QStringLiteral("मेरे पिता श्री रामदेव वर्मा भी इसी जाति के हैं।")
                                       : QStringLiteral("मेरे पिता स्व. श्री रामशंकर सिंह भी इसी जाति के हैं।")),
                     qPrintable(text));
            // The category in Hindi, "वर्ग" once.
            QVERIFY(text.contains(QStringLiteral("उत्तर प्रदेश में अन्य पिछड़ा वर्ग में सम्मिलित है")));
            // The Hindi category alone is not enough: the English abbreviation in brackets must
            // not reach the letter as well.
            QVERIFY(!text.contains(QStringLiteral("(OBC)")));
        }
    }

    // Renders the income letter twice from one set of values, changed in between, to cover the
    // singular and plural sentence and the optional financial year. The values go straight to
    // letter_values, without the validate_extras step that page_of takes first.
    void one_member_and_the_year_of_the_income()
    {
        const tulvex::letters::LetterKind* kind =
            tulvex::letters::find_kind(kinds_, QStringLiteral("income"));
        QVERIFY(kind != nullptr);
        QString error;
        const QFileInfo file(kind->template_path);
        const auto page = tulvex::render::PageTemplate::load(file.path(), file.fileName(), &error);
        QVERIFY(page);
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(QStringLiteral("income"));
        extras.insert(QStringLiteral("family_members"), QStringLiteral("1"));
        const QString one = text_of(page->render({tulvex::testing::sample_customer(), std::nullopt,
                                                  tulvex::form::letter_values(kind->fields, extras)}));
        // One member changes both the adverb and the verb: "केवल 1 सदस्य है" here, against "कुल 5
        // सदस्य हैं" for five below.
        QVERIFY2(one.contains(QStringLiteral("परिवार में केवल 1 सदस्य है।")), qPrintable(one));
        // The year before the verb, "मात्र" after the amount in words.
        QVERIFY2(one.contains(
                     QStringLiteral("वित्तीय वर्ष 2025-26 में मेरे परिवार की सभी स्रोतों से कुल वार्षिक आय ₹ 1,25,000 "
                                    "(एक लाख पच्चीस हज़ार रुपये मात्र) है।")),
                 qPrintable(one));
        extras.insert(QStringLiteral("family_members"), QStringLiteral("5"));
        // The key is removed, not set to an empty text, so this covers a value that was never
        // given. The income sentence must then start at "मेरे परिवार", with no year label left
        // behind.
        extras.remove(QStringLiteral("financial_year"));
        const QString five = text_of(page->render({tulvex::testing::sample_customer(), std::nullopt,
                                                   tulvex::form::letter_values(kind->fields, extras)}));
        QVERIFY(five.contains(QStringLiteral("परिवार में कुल 5 सदस्य हैं।")));
        QVERIFY(five.contains(QStringLiteral("मेरे परिवार की सभी स्रोतों से कुल वार्षिक आय ₹ 1,25,000")));
        QVERIFY(!five.contains(QStringLiteral("वित्तीय वर्ष")));
    }

    void relation_values_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("पुत्र") << QStringLiteral("पुत्र") << true;
        // Surrounding blanks are forgiven, whereas the slashed wording below is refused even
        // though a letter with no relation chosen prints it.
        QTest::newRow("पुत्री with blanks") << QStringLiteral(" पुत्री ") << true;
        QTest::newRow("पत्नी") << QStringLiteral("पत्नी") << true;
        QTest::newRow("not chosen") << QString() << true;
        QTest::newRow("English") << QStringLiteral("daughter") << false;
        QTest::newRow("the slashed wording") << QStringLiteral("पुत्र/पुत्री") << false;
        QTest::newRow("पति") << QStringLiteral("पति") << false;
    }

    // The same rule for the window's choice and a job's "relation".
    void relation_values()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        tulvex::form::Customer customer = tulvex::testing::sample_customer();
        customer.relation = typed;
        const auto problem = tulvex::form::validate_form(customer, kDateStyle);
        // validate_form gives back a problem or nothing, so acceptance is the absence of a value.
        // Only the relation differs between rows, which means the rest of the sample customer has
        // to stay valid for the accepted rows to pass.
        QCOMPARE(!problem.has_value(), accepted);
        if (problem) {
            QCOMPARE(problem->field, tulvex::form::Field::Relation);
            // The message is compared whole, so a change to the field's label or to the list of
            // allowed words has to be repeated here.
            QCOMPARE(tulvex::words::explain(*problem, kDateStyle, kNow).text,
                     QStringLiteral("'संबंध (Relation)' इनमें से एक हो: पुत्र, पुत्री, पत्नी।"));
        }
    }

    // The one job builder over the shared table: the fault, and the field it is about.
    void the_job_table_in_the_builder()
    {
        QTemporaryDir folders;
        // A plain loop instead of data rows: the first failing case ends the test and the later
        // ones do not run. Several checks pass job_case.name as their message so the case can be
        // identified.
        for (const auto& job_case : tulvex::testing::job_cases()) {
            tulvex::JobRequest request = tulvex::testing::case_request(job_case);
            request.kind = tulvex::letters::find_kind(kinds_, job_case.kind);
            QVERIFY(request.kind != nullptr);
            request.output_dir = QDir(folders.path()).filePath(QStringLiteral("out"));
            request.signature_dir = QDir(folders.path()).filePath(QStringLiteral("sign"));
            request.now = kNow;
            // The result holds either a Job or a JobProblem. get_if gives null for a Job, and that
            // must agree with whether the table lists a fault for the case.
            const auto built = tulvex::build_job(request);
            const auto* problem = std::get_if<tulvex::JobProblem>(&built);
            QVERIFY2((problem != nullptr) == job_case.fault.has_value(), job_case.name);
            if (problem == nullptr) {
                const auto& job = std::get<tulvex::generate::Job>(built);
                QCOMPARE(job.kind.id, job_case.kind);
                // The job's path uses the platform's separators, so the folder is converted the
                // same way before the prefixes are compared.
                QVERIFY(job.output_path.startsWith(QDir::toNativeSeparators(request.output_dir)));
                continue;
            }
            QCOMPARE(problem->fault, *job_case.fault);
            // A problem points to a field of the main form or to one of the kind's extra fields.
            // The table says which: when `field` is set, `form` is read, otherwise `extra` is read
            // and its key compared. A new faulty case has to fit one of the two.
            if (job_case.field)
                QCOMPARE(problem->form->field, *job_case.field);
            else
                QCOMPARE(problem->extra->field.key, job_case.extra_key);
            QVERIFY2(tulvex::words::explain(*problem, request).text.contains(job_case.told), job_case.name);
        }
        // The folder rules, which a command line checks once before all its jobs.
        tulvex::JobRequest request = tulvex::testing::case_request(tulvex::testing::job_cases().front());
        request.kind = &kinds_.front();
        request.now = kNow;
        // Output and signature folder are made the same on purpose, which is the first folder
        // fault. std::get throws if a Job comes back instead, and that fails the test too.
        request.output_dir = request.signature_dir = QDir(folders.path()).filePath(QStringLiteral("sign"));
        auto built = tulvex::build_job(request);
        QCOMPARE(std::get<tulvex::JobProblem>(built).fault, tulvex::JobFault::OutputIsSignatureFolder);
        // signature_dir still names "sign", so the previous fault no longer applies. The output
        // path is then created as an ordinary file before building, and a file cannot serve as the
        // output folder.
        request.output_dir = QDir(folders.path()).filePath(QStringLiteral("a file"));
        QVERIFY(tulvex::testing::write_bytes(request.output_dir, "x"));
        built = tulvex::build_job(request);
        QCOMPARE(std::get<tulvex::JobProblem>(built).fault, tulvex::JobFault::OutputTakesNoFiles);
    }

    void a_year_field_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");  // empty: accepted
        // One message shared by the three malformed entries: "998", "1,998" and "सन 1998". A
        // grouped number is refused, not read as 1998, while Devanagari digits are accepted as
        // digits.
        const QString four = QStringLiteral("'कब से (वर्ष) (Living since)' में वर्ष चार अंकों में भरें (जैसे 1998)।");
        QTest::newRow("a year") << QStringLiteral("1998") << QString();
        QTest::newRow("in Devanagari digits") << QStringLiteral("१९९८") << QString();
        QTest::newRow("the letter's own year") << QStringLiteral("2025") << QString();
        QTest::newRow("after the letter's year")
            << QStringLiteral("2090")
            << QStringLiteral("'कब से (वर्ष) (Living since)' में पत्र के वर्ष (2025) के बाद का वर्ष नहीं हो सकता।");
        // The closest refused year, next to the accepted 2025. It is also the year of kNow, so a
        // check against the clock instead of the letter's date would wrongly let it through.
        QTest::newRow("the year after")
            << QStringLiteral("2026")
            << QStringLiteral("'कब से (वर्ष) (Living since)' में पत्र के वर्ष (2025) के बाद का वर्ष नहीं हो सकता।");
        QTest::newRow("three digits") << QStringLiteral("998") << four;
        QTest::newRow("grouped") << QStringLiteral("1,998") << four;
        QTest::newRow("with letters") << QStringLiteral("सन 1998") << four;
        // 1899 lies just under the lower limit of 1900 and gets the range message, not the one
        // about four digits.
        QTest::newRow("before the first year")
            << QStringLiteral("1899")
            << QStringLiteral("'कब से (वर्ष) (Living since)' में वर्ष 1900 से 2025 के बीच होना चाहिए।");
    }

    // The residence's "since": a year, of four digits, not after the letter's date (16-12-2025
    // here, though the clock says 2026).
    void a_year_field()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        const tulvex::letters::LetterKind* kind =
            tulvex::letters::find_kind(kinds_, QStringLiteral("residence"));
        QVERIFY(kind != nullptr);
        tulvex::form::Customer customer = tulvex::testing::sample_customer();
        customer.date = QStringLiteral("16-12-2025");
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(QStringLiteral("residence"));
        extras.insert(QStringLiteral("since_year"), typed);
        // Taken after customer.date is set, because the letter's year, 2025, comes from that date.
        // The same facts go to explain() below, whose text names that year.
        const auto facts = tulvex::form::letter_facts(customer, kDateStyle, kNow);
        const auto found = tulvex::form::validate_extras(kind->fields, extras, facts);
        // An empty `problem` column stands for an accepted year, so a fault must be found exactly
        // when the row carries a message.
        QCOMPARE(found.has_value(), !problem.isEmpty());
        if (found) {
            QCOMPARE(found->field.key, QStringLiteral("since_year"));
            QCOMPARE(tulvex::words::explain(*found, facts).text, problem);
        }
    }
};

// Unlike a guiless main, this one creates a GUI application object, which suits text_of and its
// QTextDocument from Qt Gui. The moc file included next is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestLetterGrammar)
#include "test_letter_grammar.moc"
