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

// The clock is fixed at 5 March 2026 and handed to every call that takes the time, so what the
// tests expect does not shift with the day they are run.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));
// Percent codes, not Qt's own dd-MM-yyyy notation. In this style a date typed as 5-3-2026 comes
// out as 05-03-2026.
const QString kDateStyle = QStringLiteral("%d-%m-%Y");

// Two Devanagari words joined by a slash, as a printed form offers both.
const QRegularExpression kSlashedPair(QStringLiteral("[\\x{0900}-\\x{097F}]/[\\x{0900}-\\x{097F}]"));

// Resolved from the folder of the test program, not from the current directory, so the tests can
// be started from anywhere. The application object must already exist, which rules out a call from
// a static initialiser. It serves for a single file as well as for a folder.
QString folder_beside_the_tests(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// What a reader of the page sees.
QString text_of(const QString& html)
{
    // The document drops the tags and decodes the entities, and simplified() turns each run of
    // blanks and line ends into one blank. Expected phrases can therefore run across elements, as
    // "स्थान: प्रयागराज दिनांक" does. Markup is lost on the way, so a check on a tag has to look
    // at the HTML itself.
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

}  // namespace

// Lets a Relation be stored in a column of a test table and fetched back. It has to stand outside
// any namespace and before the first addColumn<Relation>.
Q_DECLARE_METATYPE(Relation)

class TestLetterGrammar : public QObject {
    Q_OBJECT

    std::vector<tulvex::letters::LetterKind> kinds_;

    // The page of `kind` for the sample customer in `relation`'s grammar, the kind's sample values
    // filled in (a wife's father among them).
    QString page_of(const QString& kind_id, Relation relation, const QString& relative)
    {
        // The pointer leads into kinds_, which is filled once in initTestCase and left alone
        // afterwards. Refilling or growing that vector during a test would leave such pointers
        // dangling.
        const tulvex::letters::LetterKind* kind = tulvex::letters::find_kind(kinds_, kind_id);
        // Qt's check macros leave a function with a bare return, so they cannot be used in one
        // that returns a string. Each failure here, an unknown kind, a template that does not load
        // or values that are refused, gives an empty page instead, and the caller has to check for
        // it.
        if (kind == nullptr)
            return {};
        QString error;
        // The loader takes the folder and the file name separately, so the kind's single path is
        // split here.
        const QFileInfo file(kind->template_path);
        const auto page = tulvex::render::PageTemplate::load(file.path(), file.fileName(), &error);
        if (!page)
            return {};
        tulvex::form::Customer customer = tulvex::testing::sample_customer();
        // The relation enters the page twice: as a word in the customer here, and as the enum
        // given to letter_values below. Both must come from the same value, or the introduction
        // and the verbs could disagree about the person.
        customer.relation = tulvex::form::relation_word(relation);
        customer.father_or_husband_name = relative;
        tulvex::form::ExtraValues extras = tulvex::testing::sample_extras(kind_id);
        // Put in for every relation, not just for a wife. That gives the caste checks their force:
        // a son's or daughter's letter has this name at hand and must still write the relative
        // from the customer.
        extras.insert(QStringLiteral("father_name"), QStringLiteral("रामदेव वर्मा"));
        // A returned problem means the values were refused. Stopping here keeps a page from being
        // made of values that the rules would not let through.
        if (tulvex::form::validate_extras(kind->fields, extras,
                                          tulvex::form::letter_facts(customer, kDateStyle, kNow)))
            return {};
        return page->render({customer.normalized(), std::nullopt,
                             tulvex::form::letter_values(kind->fields, extras, relation)});
    }

private slots:
    // Qt Test runs this once before the first test, and a failed check here keeps the tests from
    // running at all. They rely on that when they look up a kind in the list.
    void initTestCase()
    {
        kinds_ = tulvex::letters::list_kinds(
            {folder_beside_the_tests(QStringLiteral("my_custom_form_template.html")),
             tulvex::words::general_title(), folder_beside_the_tests(QStringLiteral("letters")), QString()});
        // The four are general, income, residence and caste, the ids that the tables below go
        // through. A new shipped kind has to be added to those loops as well as to this number.
        // The braces give the literal the type of size(), because QCOMPARE wants both sides alike.
        QCOMPARE(kinds_.size(), std::size_t{4});
        for (const auto& kind : kinds_)
            QVERIFY2(kind.usable(), qPrintable(kind.id + u' ' + tulvex::testing::told(kind)));
    }

    // Qt Test pairs this table with the test of the same name and runs that test once for each
    // row. Four kinds in four relations give 16 rows, labelled like "caste, wife".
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
        for (const char* kind : {"general", "income", "residence", "caste"})
            for (const auto& relation : relations)
                QTest::addRow("%s, %s", kind, relation.name)
                    << QString::fromLatin1(kind) << relation.relation;
    }

    // One late relative is used in every row. He is passed as "स्व. रामशंकर सिंह" and must be
    // written "स्व. श्री रामशंकर सिंह", so the respectful word goes after the mark of a late
    // person and not before it.
    void every_kind_in_each_persons_grammar()
    {
        QFETCH(QString, kind);
        QFETCH(Relation, relation);
        const QString html = page_of(kind, relation, QStringLiteral("स्व. रामशंकर सिंह"));
        // Catches the empty page that page_of gives on failure. Without this check, those below
        // that only want words to be absent would pass on a page with nothing on it.
        QVERIFY(!html.isEmpty());
        const QString text = text_of(html);
        if (relation == Relation::Unstated) {
            // The letter's wording for both, as before, each pair on one line.
            for (const char* pair : {"पुत्र/पुत्री/पत्नी", "करता/करती", "का/की", "होऊँगा/होऊँगी", "रहा/रही"}) {
                // Each pair is looked for twice: in the text, as the reader sees it, and in the
                // HTML, inside its span. The text alone would still pass if the span were lost.
                QVERIFY2(text.contains(QString::fromUtf8(pair)), pair);
                QVERIFY2(html.contains(QStringLiteral("<span class=\"pair\">") + QString::fromUtf8(pair) +
                                       QStringLiteral("</span>")),
                         pair);
            }
            QVERIFY(text.contains(QStringLiteral("पुत्र/पुत्री/पत्नी स्व. श्री रामशंकर सिंह,")));
            QVERIFY(text.contains(QStringLiteral("दंड का/की भागी होऊँगा/होऊँगी")));
            // The caste letter has two more places that depend on the person: the membership, and
            // the relative, who is "पिता/पति" while the relation is open. His being late also puts
            // the verb in the past, "थे", even with no relation chosen.
            if (kind == QStringLiteral("caste")) {
                QVERIFY(html.contains(QStringLiteral("<span class=\"pair\">का/की</span> सदस्य")));
                QVERIFY(text.contains(QStringLiteral("मेरे पिता/पति स्व. श्री रामशंकर सिंह भी इसी जाति के थे।")));
            }
            // The checks that follow demand a page without slashed pairs, the opposite of what was
            // just verified.
            return;
        }
        // The message shows 80 characters, starting 40 before the first pair. A pair at position
        // 10 would give a start of -30, and no pair at all gives -1 - 40 = -41; max() brings both
        // to 0.
        QVERIFY2(!text.contains(kSlashedPair),
                 qPrintable(text.mid(std::max<qsizetype>(0, text.indexOf(kSlashedPair) - 40), 80)));
        const bool woman = tulvex::form::is_woman(relation);
        const QString word = tulvex::form::relation_word(relation);
        QVERIFY2(text.contains(word + QStringLiteral(" स्व. श्री रामशंकर सिंह,")), qPrintable(text));
        // The first column is the man's wording and the second the woman's. For a daughter form[1]
        // must be on the page and form[0] must not, so a letter that mixes both grammars fails
        // even though the right words are in it.
        const QString forms[][2] = {{QStringLiteral("घोषणा करता हूँ"), QStringLiteral("घोषणा करती हूँ")},
                                    {QStringLiteral("दंड का भागी होऊँगा"), QStringLiteral("दंड की भागी होऊँगी")},
                                    {QStringLiteral("प्रस्तुत कर रहा हूँ"), QStringLiteral("प्रस्तुत कर रही हूँ")}};
        for (const auto& form : forms) {
            QVERIFY2(text.contains(form[woman ? 1 : 0]), qPrintable(form[woman ? 1 : 0]));
            QVERIFY(!text.contains(form[woman ? 0 : 1]));
        }
        // The sample's sub-caste stands in brackets between the noun and its postposition, so "का"
        // or "की" is checked together with "सदस्य" after it: the gender is the declarant's.
        if (kind == QStringLiteral("caste")) {
            QVERIFY(text.contains(woman ? QStringLiteral("(उपजाति पटेल) की सदस्य हूँ")
                                        : QStringLiteral("(उपजाति पटेल) का सदस्य हूँ")));
            // Caste comes from the father: a wife's letter names hers, not her late husband, and
            // speaks of a late father in the past.
            QVERIFY2(text.contains(relation == Relation::Wife
                                       ? QStringLiteral("मेरे पिता श्री रामदेव वर्मा भी इसी जाति के हैं।")
                                       : QStringLiteral("मेरे पिता स्व. श्री रामशंकर सिंह भी इसी जाति के थे।")),
                     qPrintable(text));
            // The category in Hindi, "वर्ग" once.
            QVERIFY(text.contains(QStringLiteral("उत्तर प्रदेश की अन्य पिछड़ा वर्ग सूची में सम्मिलित है")));
            // The short form in brackets belongs to the choice offered on the form, and the letter
            // has to leave it out.
            QVERIFY(!text.contains(QStringLiteral("(OBC)")));
        }
    }

    // One set of values is rendered twice: first with one member and a financial year, then with
    // five members and no year. Both the singular and plural sentences and the optional year are
    // covered this way.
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
        // Takes the place of the sample's own number of members. The amount is still the sample's,
        // which is why both pages expect ₹ 1,25,000, grouped in the Indian way as one lakh
        // twenty-five thousand.
        extras.insert(QStringLiteral("family_members"), QStringLiteral("1"));
        const QString one = text_of(page->render({tulvex::testing::sample_customer(), std::nullopt,
                                                  tulvex::form::letter_values(kind->fields, extras)}));
        QVERIFY2(one.contains(QStringLiteral("परिवार में केवल 1 सदस्य है।")), qPrintable(one));
        // One member's income is the declarant's own, from every source.
        QVERIFY(one.contains(QStringLiteral("ऊपर लिखी आय में सभी स्रोतों से मेरी पूरी आय सम्मिलित है;")));
        // The plural form would betray a sentence about the other members left standing beside the
        // singular one.
        QVERIFY(!one.contains(QStringLiteral("सदस्यों")));
        // The year before the verb, "मात्र" after the amount in words.
        QVERIFY2(one.contains(
                     QStringLiteral("वित्तीय वर्ष 2025-26 में मेरे परिवार की सभी स्रोतों से कुल वार्षिक आय ₹ 1,25,000 "
                                    "(एक लाख पच्चीस हज़ार रुपये मात्र) है।")),
                 qPrintable(one));
        extras.insert(QStringLiteral("family_members"), QStringLiteral("5"));
        // The values go straight to letter_values without validate_extras, so this looks at the
        // wording alone. With no year the whole phrase has to go, its label "वित्तीय वर्ष"
        // included, and the sentence starts at "मेरे परिवार".
        extras.remove(QStringLiteral("financial_year"));
        const QString five = text_of(page->render({tulvex::testing::sample_customer(), std::nullopt,
                                                   tulvex::form::letter_values(kind->fields, extras)}));
        QVERIFY(five.contains(QStringLiteral("परिवार में कुल 5 सदस्य हैं।")));
        QVERIFY(five.contains(QStringLiteral("ऊपर लिखी आय में परिवार के सभी सदस्यों की आय सम्मिलित है;")));
        QVERIFY(five.contains(QStringLiteral("मेरे परिवार की सभी स्रोतों से कुल वार्षिक आय ₹ 1,25,000")));
        QVERIFY(!five.contains(QStringLiteral("वित्तीय वर्ष")));
    }

    // Letters as operators type them by habit, through the one job builder: the filled page has the
    // letter's words and none of the wrong ones, and the file and the history record are named by
    // the name the letter writes.
    void letters_as_typed_by_habit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QStringList>("typed");    // "key=value": a customer's field or the kind's
        QTest::addColumn<QStringList>("present");  // in the page's text
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("named");  // the name the file and the record start with
        // Rows list only what differs from the sample letter, and an empty `typed` means the
        // sample as it is. The name defaults to the sample customer's, so a row that types another
        // person's name must give the last argument too. Relation and name are read as UTF-8
        // because they are in Hindi; the kind is a plain ASCII id.
        const auto row = [](const QByteArray& name, const char* kind, const char* relation, QStringList typed,
                            QStringList present, QStringList absent, const char* named = "सुनीता देवी") {
            QTest::newRow(name.constData()) << QString::fromLatin1(kind) << QString::fromUtf8(relation)
                                            << typed << present << absent << QString::fromUtf8(named);
        };
        const QString her_penalty = QStringLiteral("दंड की भागी होऊँगी");
        const QString his_penalty = QStringLiteral("दंड का भागी होऊँगा");
        for (const char* kind : {"general", "income", "residence", "caste"}) {
            const QByteArray k(kind);
            // Just the start "दंड का" is forbidden, which rejects both the man's wording and the
            // open pair "दंड का/की" in a woman's letter.
            row(k + ", daughter's penalty", kind, "पुत्री", {}, {her_penalty}, {QStringLiteral("दंड का")});
            row(k + ", wife's penalty", kind, "पत्नी", {}, {her_penalty}, {QStringLiteral("दंड का")});
            row(k + ", son's penalty", kind, "पुत्र", {}, {his_penalty}, {QStringLiteral("दंड की")});
            // With no relation the slashed sentence must be there and neither finished one may be.
            // The two do not clash: "दंड का/की भागी" contains neither "दंड का भागी" nor "दंड की
            // भागी".
            row(k + ", the penalty for both", kind, "", {}, {QStringLiteral("दंड का/की भागी होऊँगा/होऊँगी")},
                {his_penalty, her_penalty});
        }

        const QString late_father = QStringLiteral("मेरे पिता स्व. श्री रामशंकर सिंह भी इसी जाति के थे।");
        row("caste, a son's late father", "caste", "पुत्र",
            {QStringLiteral("father_or_husband_name=स्व. रामशंकर सिंह")},
            {QStringLiteral("पुत्र स्व. श्री रामशंकर सिंह,"), late_father}, {QStringLiteral("जाति के हैं")});
        // The English word is turned into "स्व." and moved before "श्री". It also has to count as
        // the mark of a late father, or the verb would stay "हैं".
        row("caste, a daughter's father typed Late", "caste", "पुत्री",
            {QStringLiteral("father_or_husband_name=Late रामशंकर सिंह")},
            {QStringLiteral("पुत्री स्व. श्री रामशंकर सिंह,"), late_father},
            {QStringLiteral("Late"), QStringLiteral("जाति के हैं")});
        // The mirror of the next row: the husband is living and the father late. The tense must
        // follow father_name, while the introduction names the husband without "स्व.".
        row("caste, a wife's late father", "caste", "पत्नी",
            {QStringLiteral("father_or_husband_name=रामशंकर सिंह"),
             QStringLiteral("father_name=स्व. रामदेव वर्मा")},
            {QStringLiteral("पत्नी श्री रामशंकर सिंह,"),
             QStringLiteral("मेरे पिता स्व. श्री रामदेव वर्मा भी इसी जाति के थे।")},
            {QStringLiteral("जाति के हैं")});
        // Her late husband does not make her living father's caste a thing of the past.
        row("caste, a wife's living father beside her late husband", "caste", "पत्नी",
            {QStringLiteral("father_or_husband_name=स्व. रामशंकर सिंह"),
             QStringLiteral("father_name=रामदेव वर्मा")},
            {QStringLiteral("पत्नी स्व. श्री रामशंकर सिंह,"),
             QStringLiteral("मेरे पिता श्री रामदेव वर्मा भी इसी जाति के हैं।")},
            {QStringLiteral("जाति के थे")});
        row("caste, a living father", "caste", "पुत्र", {},
            {QStringLiteral("मेरे पिता श्री रामकृष्ण प्रसाद भी इसी जाति के हैं।")}, {QStringLiteral("जाति के थे")});
        // The full word "स्वर्गीय" is kept as typed, not shortened to "स्व.", and has the same
        // effect on the verb.
        row("caste, a late relative and no relation", "caste", "",
            {QStringLiteral("father_or_husband_name=स्वर्गीय रामशंकर सिंह")},
            {QStringLiteral("मेरे पिता/पति स्वर्गीय श्री रामशंकर सिंह भी इसी जाति के थे।")},
            {QStringLiteral("जाति के हैं")});
        // A caste is on a category's list, with one "में".
        row("caste, OBC", "caste", "पुत्र", {},
            {QStringLiteral("जो उत्तर प्रदेश की अन्य पिछड़ा वर्ग सूची में सम्मिलित है।")},
            {QStringLiteral("प्रदेश में"), QStringLiteral("(OBC)")});
        // The bracketed "(SC)" of the choice is dropped, and "सूची में" has the sentence's one
        // "में"; the forbidden "प्रदेश में" would be a second.
        row("caste, SC", "caste", "पुत्री", {QStringLiteral("category=अनुसूचित जाति (SC)")},
            {QStringLiteral("जो उत्तर प्रदेश की अनुसूचित जाति सूची में सम्मिलित है।")}, {QStringLiteral("प्रदेश में")});
        row("caste, ST", "caste", "पत्नी", {QStringLiteral("category=अनुसूचित जनजाति (ST)")},
            {QStringLiteral("जो उत्तर प्रदेश की अनुसूचित जनजाति सूची में सम्मिलित है।")}, {QStringLiteral("प्रदेश में")});

        row("income, one member", "income", "पुत्री", {QStringLiteral("family_members=1")},
            {QStringLiteral("परिवार में केवल 1 सदस्य है।"),
             QStringLiteral("ऊपर लिखी आय में सभी स्रोतों से मेरी पूरी आय सम्मिलित है;")},
            {QStringLiteral("सभी सदस्यों")});
        row("income, five members", "income", "पुत्री", {},
            {QStringLiteral("परिवार में कुल 5 सदस्य हैं।"),
             QStringLiteral("ऊपर लिखी आय में परिवार के सभी सदस्यों की आय सम्मिलित है;")},
            {QStringLiteral("मेरी पूरी आय")});

        // One script of digits, whatever the keyboard gave.
        row("income, Devanagari digits", "income", "पुत्री",
            {QStringLiteral("age=४२"), QStringLiteral("date=०५-०३-२०२६"),
             QStringLiteral("financial_year=२०२५-२६"), QStringLiteral("family_members=०४"),
             QStringLiteral("annual_income=१,२५,०००")},
            {QStringLiteral("उम्र 42 वर्ष"), QStringLiteral("दिनांक: 05-03-2026"),
             QStringLiteral("वित्तीय वर्ष 2025-26 में"), QStringLiteral("कुल 4 सदस्य हैं"),
             QStringLiteral("₹ 1,25,000")},
            {QStringLiteral("४"), QStringLiteral("२"), QStringLiteral("०")});
        row("residence, a year in Devanagari digits", "residence", "पुत्र", {QStringLiteral("since_year=१९९८")},
            {QStringLiteral("वर्ष 1998 से")}, {QStringLiteral("१९९८")});

        // Numbers written as the numbers they are, a date in its style.
        row("an age with a sign and zeros", "general", "पुत्री", {QStringLiteral("age=+042")},
            {QStringLiteral("उम्र 42 वर्ष")}, {QStringLiteral("+042"), QStringLiteral("042")});
        // Thirty zeros and then 42 make 32 characters, which must still be read as the number 42.
        row("an age padded to the field's limit", "general", "पुत्री",
            {QStringLiteral("age=") + QString(30, u'0') + QStringLiteral("42")},
            {QStringLiteral("उम्र 42 वर्ष")}, {QStringLiteral("042")});
        // The forbidden text cannot match the right answer by accident: "05-03-2026" contains
        // "5-03-2026", but not "5-3-2026".
        row("a date without its zeros", "general", "पुत्री", {QStringLiteral("date=5-3-2026")},
            {QStringLiteral("दिनांक: 05-03-2026")}, {QStringLiteral("5-3-2026")});

        // Honorifics typed by habit.
        row("श्रीमति before her own name", "general", "पत्नी", {QStringLiteral("name=श्रीमति सुनीता देवी")},
            {QStringLiteral("मैं, सुनीता देवी, पत्नी")}, {QStringLiteral("श्रीमति")});
        row("कु. before her own name", "income", "पुत्री", {QStringLiteral("name=कु. सुनीता देवी")},
            {QStringLiteral("मैं, सुनीता देवी, पुत्री")}, {QStringLiteral("कु.")});
        row("सुश्री before her own name", "residence", "पुत्री", {QStringLiteral("name=सुश्री सुनीता देवी")},
            {QStringLiteral("मैं, सुनीता देवी, पुत्री")}, {QStringLiteral("सुश्री")});
        // This row uses another person's name, so the expected name is given at the end. "Smt" is
        // forbidden without its dot, to catch a title that was only half removed.
        row("Smt. before her own name", "general", "पत्नी", {QStringLiteral("name=Smt. ज़ैनब ख़ातून")},
            {QStringLiteral("मैं, ज़ैनब ख़ातून, पत्नी")}, {QStringLiteral("Smt")}, "ज़ैनब ख़ातून");
        row("a doctor for a father", "general", "पुत्री",
            {QStringLiteral("father_or_husband_name=डॉ. अजय सिंह")}, {QStringLiteral("पुत्री डॉ. अजय सिंह,")},
            {QStringLiteral("श्री डॉ.")});
        // The title is put into Hindi and takes the place of "श्री" instead of following it. Both
        // places that write the father are checked, the introduction and the caste sentence.
        row("a doctor typed with श्री", "caste", "पुत्र",
            {QStringLiteral("father_or_husband_name=श्री Dr. अजय सिंह")},
            {QStringLiteral("पुत्र डॉ. अजय सिंह,"), QStringLiteral("मेरे पिता डॉ. अजय सिंह भी इसी जाति के हैं।")},
            {QStringLiteral("श्री डॉ."), QStringLiteral("Dr.")});
        // The letter supplies "मैं," and the comma after the name itself. Typed ones must be
        // stripped from the two ends of the name, or the page would read "मैं, मैं, सुनीता
        // देवी,,".
        row("the letter's own मैं, typed in the name", "general", "पुत्री",
            {QStringLiteral("name=मैं, सुनीता देवी,")}, {QStringLiteral("मैं, सुनीता देवी, पुत्री")},
            {QStringLiteral("मैं, मैं"), QStringLiteral(",,")});

        // The letter's own "," and "।" after a value are not doubled.
        row("a comma and a danda typed at the end", "general", "पुत्र",
            {QStringLiteral("name=रमेश कुमार,"), QStringLiteral("place=प्रयागराज।"),
             QStringLiteral("residence=ग्राम क्षेत्रपाल, प्रयागराज ,")},
            {QStringLiteral("मैं, रमेश कुमार, पुत्र"), QStringLiteral("निवासी ग्राम क्षेत्रपाल, प्रयागराज, सत्यनिष्ठा"),
             QStringLiteral("स्थान: प्रयागराज दिनांक")},
            {QStringLiteral(",,"), QStringLiteral(", ,"), QStringLiteral("।।"), QStringLiteral("प्रयागराज।")},
            "रमेश कुमार");
    }

    // A row's entries are laid over the sample letter, the result goes through build_job, and the
    // page is rendered from the job that comes back. What is checked is therefore what the builder
    // made of the typing, not the typing itself.
    void letters_as_typed_by_habit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, relation);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, named);
        QTemporaryDir folders;
        tulvex::LetterSnapshot request;
        request.customer = tulvex::testing::sample_customer();
        request.customer.relation = relation;
        request.extras = tulvex::testing::sample_extras(kind);
        // Set before the row's entries are applied, so that a row with its own father_name
        // replaces it, as the two rows about a wife's father do.
        request.extras.insert(QStringLiteral("father_name"), QStringLiteral("रामदेव वर्मा"));
        for (const QString& entry : typed) {
            // The key ends at the first "=", and the value is everything after it, so a value may
            // hold further "=" signs or commas.
            const QString key = entry.section(u'=', 0, 0);
            const QString value = entry.section(u'=', 1);
            bool customer_field = false;
            for (const auto& field : tulvex::form::kCustomerFields) {
                if (key == QLatin1String(field.key)) {
                    // The table gives a pointer to the member that belongs to the key, so a typed
                    // field is set without a chain of comparisons for each name.
                    request.customer.*field.member = value;
                    customer_field = true;
                }
            }
            // A key that is not a customer's belongs to the kind, such as since_year or category.
            if (!customer_field)
                request.extras.insert(key, value);
        }
        request.kind = tulvex::letters::find_kind(kinds_, kind);
        QVERIFY(request.kind != nullptr);
        request.signature_dir = QDir(folders.path()).filePath(QStringLiteral("sign"));
        request.date_format = kDateStyle;
        request.now = kNow;
        const auto built = tulvex::build_job(request, QDir(folders.path()).filePath(QStringLiteral("out")));
        // The result holds either a problem or a job. QFAIL leaves the test here with the
        // operator's own message, so the std::get below is reached only when there is a job.
        if (const auto* problem = std::get_if<tulvex::JobProblem>(&built))
            QFAIL(qPrintable(tulvex::words::explain(*problem, request).text));
        const auto& job = std::get<tulvex::generate::Job>(built);
        QString error;
        const QFileInfo file(job.kind.template_path);
        const auto page = tulvex::render::PageTemplate::load(file.path(), file.fileName(), &error);
        QVERIFY2(page, qPrintable(error));
        // The relation comes from the row's text, and one that yields no value is treated as
        // Unstated, which gives the wording for both.
        const QString text =
            text_of(page->render({job.customer, std::nullopt,
                                  tulvex::form::letter_values(
                                      job.kind.fields, job.extras,
                                      tulvex::form::relation_from(relation).value_or(Relation::Unstated))}));
        for (const QString& words : present)
            QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral("\n") + text));
        for (const QString& words : absent)
            QVERIFY2(!text.contains(words), qPrintable(words + QStringLiteral("\n") + text));
        // The history records job.customer's name; the file is named by it, its age and date too.
        QCOMPARE(job.customer.name, named);
        // Blanks in the name become underscores, so "सुनीता देवी" must give a file starting
        // "सुनीता_देवी_". The copy is needed because replace() changes the string it is called on.
        const QString file_name = QFileInfo(job.output_path).fileName();
        QVERIFY2(file_name.startsWith(QString(named).replace(u' ', u'_') + u'_'), qPrintable(file_name));
        // The underscores on both sides make this a match of whole parts: with the age 42, a file
        // that kept "042" would not contain "_42_".
        QVERIFY2(file_name.contains(QStringLiteral("_") + job.customer.age + QStringLiteral("_") +
                                    job.customer.date + u'_'),
                 qPrintable(file_name));
    }

    void relation_values_data()
    {
        // Three words are allowed, and leaving the relation open is valid too. Blanks around a
        // word are forgiven, but a translation, a slashed pair or another Hindi word for a
        // relative is not.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("पुत्र") << QStringLiteral("पुत्र") << true;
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
        // The rest of the form is the valid sample, so a problem found here can only come from the
        // relation; the field check below confirms it.
        const auto problem = tulvex::form::validate_form(customer, kDateStyle);
        QCOMPARE(!problem.has_value(), accepted);
        if (problem) {
            QCOMPARE(problem->field, tulvex::form::Field::Relation);
            QCOMPARE(tulvex::words::explain(*problem, kDateStyle, kNow).text,
                     QStringLiteral("'संबंध (Relation)' के लिए इनमें से एक चुनें: पुत्र, पुत्री, पत्नी।"));
        }
    }

    // The one job builder over the shared table: the fault, and the field it is about.
    void the_job_table_in_the_builder()
    {
        QTemporaryDir folders;
        // The cases run in one loop rather than as rows, so the first failure ends the test. The
        // case's name is given as the message where the check allows one, to tell which it was.
        for (const auto& job_case : tulvex::testing::job_cases()) {
            tulvex::LetterSnapshot request = tulvex::testing::case_request(job_case);
            request.kind = tulvex::letters::find_kind(kinds_, job_case.kind);
            QVERIFY(request.kind != nullptr);
            const QString output_dir = QDir(folders.path()).filePath(QStringLiteral("out"));
            request.signature_dir = QDir(folders.path()).filePath(QStringLiteral("sign"));
            request.now = kNow;
            const auto built = tulvex::build_job(request, output_dir);
            const auto* problem = std::get_if<tulvex::JobProblem>(&built);
            // Compares two yes-or-no answers, so it fails both when a fault is missed and when a
            // good letter is refused.
            QVERIFY2((problem != nullptr) == job_case.fault.has_value(), job_case.name);
            if (problem == nullptr) {
                const auto& job = std::get<tulvex::generate::Job>(built);
                QCOMPARE(job.kind.id, job_case.kind);
                // The builder gives paths with the platform's separators, so the folder is
                // converted before the comparison.
                QVERIFY(job.output_path.startsWith(QDir::toNativeSeparators(output_dir)));
                continue;
            }
            QCOMPARE(problem->fault, *job_case.fault);
            // A fault concerns either a field of the form or one of the kind's own, and just the
            // matching half of the problem is read. A case with no form field must therefore name
            // its extra key.
            if (job_case.field)
                QCOMPARE(problem->form->field, *job_case.field);
            else
                QCOMPARE(problem->extra->field.key, job_case.extra_key);
            QVERIFY2(tulvex::words::explain(*problem, request).text.contains(job_case.told), job_case.name);
        }
        // The folder rules, which a command line checks once before all its jobs.
        tulvex::LetterSnapshot request = tulvex::testing::case_request(tulvex::testing::job_cases().front());
        request.kind = &kinds_.front();
        request.now = kNow;
        request.signature_dir = QDir(folders.path()).filePath(QStringLiteral("sign"));
        // Letters may not be written into the folder that holds the signatures. If the builder
        // accepted it, std::get would throw and the test would still fail.
        auto built = tulvex::build_job(request, request.signature_dir);
        QCOMPARE(std::get<tulvex::JobProblem>(built).fault, tulvex::JobFault::OutputIsSignatureFolder);
        // An ordinary file stands where the output folder should be, so no letter could be saved
        // under that path.
        const QString a_file = QDir(folders.path()).filePath(QStringLiteral("a file"));
        QVERIFY(tulvex::testing::write_bytes(a_file, "x"));
        built = tulvex::build_job(request, a_file);
        QCOMPARE(std::get<tulvex::JobProblem>(built).fault, tulvex::JobFault::OutputTakesNoFiles);
    }

    void a_year_field_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");  // empty: accepted
        // Shared by the three rows that are not four plain digits. The other refusals have
        // messages of their own, so each row also shows which rule caught the year.
        const QString four = QStringLiteral("'किस वर्ष से (Living since)' में वर्ष चार अंकों में भरें (जैसे 1998)।");
        QTest::newRow("a year") << QStringLiteral("1998") << QString();
        QTest::newRow("in Devanagari digits") << QStringLiteral("१९९८") << QString();
        QTest::newRow("the letter's own year") << QStringLiteral("2025") << QString();
        QTest::newRow("after the letter's year")
            << QStringLiteral("2090")
            << QStringLiteral("'किस वर्ष से (Living since)' में पत्र के वर्ष (2025) के बाद का वर्ष नहीं हो सकता।");
        // 2026 is the current year by the test's clock, yet it is refused, because the limit is
        // the year of the letter, 2025. The row for 2025 above shows that the limit itself is
        // allowed.
        QTest::newRow("the year after")
            << QStringLiteral("2026")
            << QStringLiteral("'किस वर्ष से (Living since)' में पत्र के वर्ष (2025) के बाद का वर्ष नहीं हो सकता।");
        QTest::newRow("three digits") << QStringLiteral("998") << four;
        // A comma is accepted in an amount such as 1,25,000 but not in a year, even though four
        // digits would remain without it.
        QTest::newRow("grouped") << QStringLiteral("1,998") << four;
        QTest::newRow("with letters") << QStringLiteral("सन 1998") << four;
        QTest::newRow("before the first year")
            << QStringLiteral("1899")
            << QStringLiteral("'किस वर्ष से (Living since)' में वर्ष 1900 से 2025 के बीच होना चाहिए।");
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
        // The same facts serve the check and the message, so the year named to the operator is the
        // one the value was judged by.
        const auto facts = tulvex::form::letter_facts(customer, kDateStyle, kNow);
        const auto found = tulvex::form::validate_extras(kind->fields, extras, facts);
        // An empty expected message stands for an accepted year. This comparison comes first, so
        // when a problem was found there is also a text to compare it with.
        QCOMPARE(found.has_value(), !problem.isEmpty());
        if (found) {
            QCOMPARE(found->field.key, QStringLiteral("since_year"));
            QCOMPARE(tulvex::words::explain(*found, facts).text, problem);
        }
    }
};

// The variant with a GUI application is needed because text_of builds a QTextDocument, which works
// with fonts. No window is opened by the tests here.
QTEST_MAIN(TestLetterGrammar)
#include "test_letter_grammar.moc"
