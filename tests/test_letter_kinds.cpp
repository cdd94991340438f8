// Letter kinds without a browser: the description and template checks, the amount in words,
// the kinds' own fields and values, and how the kinds are gathered from the shipped and the
// operator's folders.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "cli/check_letter.h"
#include "form/date_format.h"
#include "form/extra_fields.h"
#include "form/names.h"
#include "form/text.h"
#include "letters/letter_kind.h"
#include "letters/page_rules.h"
#include "letters/template_check.h"
#include "render/page_template.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/told.h"

using tulvex::form::ExtraField;
using tulvex::form::ExtraKind;
using tulvex::form::ExtraValues;
using tulvex::letters::Description;
using tulvex::letters::LetterKind;

namespace {

// A set moment instead of the clock. The expected texts are worked out from it, such as the sample
// date 05-03-2026 in the date message and in the longest values, so changing it means changing
// those strings too.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));
const QString kDateStyle = QStringLiteral("%d-%m-%Y");

// The customer's seven and the signature, as every template must use them.
const QByteArray kCustomerPart =
    "{{name}} {{father_or_husband_name}} {{age}} {{occupation}} {{residence}} {{place}} {{date}} "
    "{{#sign_base64}}<img src=\"{{{sign_base64}}}\">{{/sign_base64}} ";

// A description with a required amount and an optional text.
Description income_description()
{
    // The template rows lean on the differences between these three fields. Income is required and
    // an amount, so it must be used and also offers income_words. Father is a name, so it offers
    // father_late. Note is plain text and offers neither, which is why note_words and note_late
    // must come back as unknown.
    Description d;
    d.title = QStringLiteral("आय");
    ExtraField income;
    income.key = QStringLiteral("income");
    income.label = QStringLiteral("आय");
    income.kind = ExtraKind::Amount;
    income.required = true;
    // Neither kind nor required is set here. The rows treat note as an optional text, so they
    // depend on the defaults of ExtraField; a changed default would show up as failures in the
    // template checks.
    ExtraField note;
    note.key = QStringLiteral("note");
    note.label = QStringLiteral("टिप्पणी");
    ExtraField father;
    father.key = QStringLiteral("father");
    father.label = QStringLiteral("पिता");
    father.kind = ExtraKind::Name;
    d.fields = {income, note, father};
    return d;
}

QString shipped_folder()
{
    // The shipped kinds are read from a folder beside the test program, so the build has to place
    // them there before the tests run. applicationDirPath() also needs the application object,
    // which the main macro at the end of the file creates.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("letters"));
}

bool write_kind(const QString& folder, const QByteArray& description, const QByteArray& page)
{
    // The steps run left to right and stop at the first failure: the folder with its parents, then
    // the description, then the page. Callers wrap the result in QVERIFY, so a fixture that could
    // not be written ends the test there instead of looking like a rejected kind. The last part of
    // the folder's path becomes the kind's id.
    return QDir().mkpath(folder) &&
           tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("letter.json")), description) &&
           tulvex::testing::write_bytes(QDir(folder).filePath(QStringLiteral("template.html")), page);
}

ExtraField field(const char* key, ExtraKind kind, bool required, qint64 min = 0,
                 qint64 max = tulvex::form::kLargestAmount)
{
    // The label repeats the key so that an expected message can be written straight from the key,
    // as in 'income' or 'members' in the validation rows. Both limits are set whatever the kind
    // is; without arguments the range runs from 0 to the largest amount.
    ExtraField f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromLatin1(key);
    f.kind = kind;
    f.required = required;
    f.min = min;
    f.max = max;
    return f;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills a table, and the slot of the same name then runs once per row, reading the columns by
// name with QFETCH. The name and type in QFETCH must match the addColumn call exactly. The tests
// share nothing but the constants and helpers above, and those that need files write them into a
// temporary folder of their own.
class TestLetterKinds : public QObject {
    Q_OBJECT

private slots:
    void description_checks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");  // a part of the problem; empty: accepted

        // Puts one or more field objects, joined by commas, into a description whose title is
        // sound, so that a row's fault lies in its fields. The stated return type matters where
        // Qt's string builder is on: there + yields a lazy expression that would refer to
        // temporaries gone after the return. The raw strings use ~ as delimiter because the title
        // ends in a bracket followed by a quote, which would end a plain raw string early.
        const auto with_field = [](const QByteArray& field) -> QByteArray {
            return QByteArray(R"~({"title": "आय (Income)", "fields": [)~") + field + "]}";
        };
        QTest::newRow("title only") << QByteArray(R"~({"title": "आय (Income)"})~") << QString();
        // A length of 200 and an amount of 999999999 sit exactly on their limits and must pass.
        // The rows "length 201" and "amount of a hundred crore" go one step over the same limits.
        QTest::newRow("every kind")
            << with_field(
                   R"({"key": "a", "label": "A", "kind": "text", "required": true, "max_length": 200},
               {"key": "b", "label": "B", "kind": "number", "min": 1, "max": 30},
               {"key": "c", "label": "C", "kind": "amount", "max": 999999999},
               {"key": "d", "label": "D", "kind": "date"},
               {"key": "e", "label": "E", "kind": "choice", "choices": ["x", "y"]})")
            << QString();
        QTest::newRow("not JSON") << QByteArray("{title: x}") << QStringLiteral("not a JSON object");
        // Sound JSON, but the outermost value has to be an object, so a list gets the same answer
        // as text that cannot be parsed at all.
        QTest::newRow("a list") << QByteArray("[]") << QStringLiteral("not a JSON object");
        QTest::newRow("missing title") << QByteArray(R"({"fields": []})") << QStringLiteral("title missing");
        // Blanks do not count as a title, and the number in the next row is not turned into text.
        // Both end as a missing title instead of as a kind with an odd name in the list.
        QTest::newRow("empty title") << QByteArray(R"({"title": "  "})") << QStringLiteral("title missing");
        QTest::newRow("title a number") << QByteArray(R"({"title": 5})") << QStringLiteral("title missing");
        // An entry that is not known is refused and not passed over. Otherwise a slip such as
        // "feilds" would give a kind that loads well but has lost its fields.
        QTest::newRow("unknown entry")
            << QByteArray(R"({"title": "t", "feilds": []})") << QStringLiteral("unknown entry");
        QTest::newRow("fields not a list")
            << QByteArray(R"({"title": "t", "fields": {}})") << QStringLiteral("fields must be an array");
        // Builds f0 to f8 with distinct keys, a comma before each one but the first. Nine sound
        // fields break no rule but the count, whose limit is 8.
        QByteArray nine;
        for (int i = 0; i < 9; ++i)
            nine += (i ? "," : "") + QByteArray("{\"key\": \"f") + QByteArray::number(i) +
                    "\", \"label\": \"L\", \"kind\": \"text\"}";
        QTest::newRow("nine fields") << with_field(nine) << QStringLiteral("at most 8 fields");
        QTest::newRow("unknown field kind") << with_field(R"({"key": "a", "label": "A", "kind": "money"})")
                                            << QStringLiteral("unknown field kind");
        // The two fields differ in label and kind and still clash. The key alone names the value
        // in the template, so two fields with one key could not be told apart there.
        QTest::newRow("duplicate key") << with_field(R"({"key": "a", "label": "A", "kind": "text"},
                                                        {"key": "a", "label": "B", "kind": "date"})")
                                       << QStringLiteral("duplicate key");
        QTest::newRow("key in capitals") << with_field(R"({"key": "Income", "label": "A", "kind": "text"})")
                                         << QStringLiteral("starting with a letter");
        QTest::newRow("key a customer's") << with_field(R"({"key": "name", "label": "A", "kind": "text"})")
                                          << QStringLiteral("reserved name");
        QTest::newRow("key the signature's")
            << with_field(R"({"key": "sign_base64", "label": "A", "kind": "text"})")
            << QStringLiteral("reserved name");
        // Reserved although no amount field called x is declared here. An amount field yields a
        // second value under its key with _words added, and a name field one with _late added, so
        // a field of such a name could collide with a derived value.
        QTest::newRow("key like an amount's words")
            << with_field(R"({"key": "x_words", "label": "A", "kind": "text"})")
            << QStringLiteral("reserved name");
        QTest::newRow("key like a name's late mark")
            << with_field(R"({"key": "father_late", "label": "A", "kind": "text"})")
            << QStringLiteral("reserved name");
        QTest::newRow("missing label")
            << with_field(R"({"key": "a", "kind": "text"})") << QStringLiteral("label missing");
        // The text "yes" is not read as true. The entry has to be a JSON boolean.
        QTest::newRow("required as text")
            << with_field(R"({"key": "a", "label": "A", "kind": "text", "required": "yes"})")
            << QStringLiteral("must be true or false");
        QTest::newRow("misspelt entry")
            << with_field(R"({"key": "a", "label": "A", "kind": "text", "requried": true})")
            << QStringLiteral("unknown entry for a text field");
        // Which entries are known depends on the field's kind: max_length belongs to a text and is
        // unknown for an amount. The expected words have to match the message letter for letter,
        // its article included.
        QTest::newRow("length limit on an amount")
            << with_field(R"({"key": "a", "label": "A", "kind": "amount", "max_length": 5})")
            << QStringLiteral("unknown entry for a amount field");
        // This row and the next two stand just outside the range of 1 to 200 or between two whole
        // numbers. JSON has no separate integer type, so 2.5 must be refused outright and not cut
        // down to 2.
        QTest::newRow("length 0") << with_field(
                                         R"({"key": "a", "label": "A", "kind": "text", "max_length": 0})")
                                  << QStringLiteral("a whole number from 1 to 200");
        QTest::newRow("length 201") << with_field(
                                           R"({"key": "a", "label": "A", "kind": "text", "max_length": 201})")
                                    << QStringLiteral("a whole number from 1 to 200");
        QTest::newRow("length 2.5") << with_field(
                                           R"({"key": "a", "label": "A", "kind": "text", "max_length": 2.5})")
                                    << QStringLiteral("a whole number from 1 to 200");
        QTest::newRow("min above max")
            << with_field(R"({"key": "a", "label": "A", "kind": "number", "min": 5, "max": 4})")
            << QStringLiteral("min above max");
        // One above 999999999, the largest amount that can be written in words. amount_in_words
        // gives an empty text from 1000000000 on, so a field allowing more could ask for a letter
        // with no words in it.
        QTest::newRow("amount of a hundred crore")
            << with_field(R"({"key": "a", "label": "A", "kind": "amount", "max": 1000000000})")
            << QStringLiteral("a whole number from 0 to 999999999");
        // The expected part stops after the lower bound, so the row holds whatever upper bound the
        // message goes on to name.
        QTest::newRow("negative minimum")
            << with_field(R"({"key": "a", "label": "A", "kind": "number", "min": -1})")
            << QStringLiteral("a whole number from 0");
        QTest::newRow("no choices") << with_field(
                                           R"({"key": "a", "label": "A", "kind": "choice", "choices": []})")
                                    << QStringLiteral("1 to 20 choices");
        // A choice field without the entry is treated like one with an empty list: either way
        // there would be nothing to pick.
        QTest::newRow("choices missing") << with_field(R"({"key": "a", "label": "A", "kind": "choice"})")
                                         << QStringLiteral("1 to 20 choices");
        // Starts with c0 and appends c1 to c20, which makes 21 distinct choices, one over the
        // limit of 20. Being distinct, they cannot trip the rule about equal choices first.
        QByteArray many = "\"c0\"";
        for (int i = 1; i < 21; ++i) many += ", \"c" + QByteArray::number(i) + "\"";
        QTest::newRow("21 choices")
            << with_field(R"({"key": "a", "label": "A", "kind": "choice", "choices": [)" + many + "]}")
            << QStringLiteral("1 to 20 choices");
        // The second choice differs by a leading blank alone. Choices are compared after trimming,
        // so x and blank-x are the same to the operator and to the check.
        QTest::newRow("the same choice twice")
            << with_field(R"({"key": "a", "label": "A", "kind": "choice", "choices": ["x", " x"]})")
            << QStringLiteral("choices must be distinct");
        QTest::newRow("a choice not text")
            << with_field(R"({"key": "a", "label": "A", "kind": "choice", "choices": [1]})")
            << QStringLiteral("choices must be distinct");
    }

    void description_checks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        tulvex::letters::Problem found;
        // Parsing returns an empty optional on failure and puts the reason into found. The
        // accepted branch prints that reason when a sound description is refused, and the other
        // branch also pins the fault to Description, so that a failure of another sort with
        // similar wording does not pass.
        const auto description = tulvex::letters::parse_description(json, &found);
        if (problem.isEmpty()) {
            QVERIFY2(description.has_value(), qPrintable(found.detail));
        } else {
            QVERIFY(!description);
            QCOMPARE(found.fault, tulvex::letters::KindFault::Description);
            QVERIFY2(found.detail.contains(problem), qPrintable(found.detail));
        }
    }

    void description_keeps_the_fields_limits()
    {
        const auto d = tulvex::letters::parse_description(
            R"~({"title": " आय  (Income) ", "fields": [
                {"key": "members", "label": "सदस्य", "kind": "number", "required": true, "min": 1, "max": 30},
                {"key": "note", "label": "टिप्पणी", "kind": "text", "max_length": 40},
                {"key": "category", "label": "वर्ग", "kind": "choice", "choices": ["क", "ख"]}]})~",
            nullptr);
        // QVERIFY leaves the test when it fails, so the lines below can read through d without
        // checking it again.
        QVERIFY(d);
        // The title was given with a blank at either end and two in the middle. The outer ones are
        // dropped and the inner pair becomes one.
        QCOMPARE(d->title, QStringLiteral("आय (Income)"));
        QCOMPARE(d->fields.size(), std::size_t{3});
        QCOMPARE(d->fields[0].kind, ExtraKind::Number);
        QVERIFY(d->fields[0].required);
        // The limits must arrive in the field they were written for: 1 and 30 on the number, 40 on
        // the text. The required mark is checked both ways, set on members and left out on note.
        QCOMPARE(d->fields[0].min, 1);
        QCOMPARE(d->fields[0].max, 30);
        QCOMPARE(d->fields[1].max_length, 40);
        QVERIFY(!d->fields[1].required);
        // The list stands in extra parentheses because QCOMPARE is a macro: the commas inside the
        // braces would otherwise be taken as separating its arguments.
        QCOMPARE(d->fields[2].choices, (QStringList{QStringLiteral("क"), QStringLiteral("ख")}));
    }

    void template_checks_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("problem");  // a part of the problem; empty: accepted

        // Uses the required amount in both its forms and the optional text. A row that appends
        // something to the customer's part and these fields has met every demand for use, so the
        // problem it expects comes from the appended piece.
        const QByteArray fields = "{{income}} {{income_words}} {{note}}";
        QTest::newRow("every value") << kCustomerPart + fields << QString();
        // Only required fields have to appear. Note and father are left out here without
        // complaint, while the later row that leaves out income is refused.
        QTest::newRow("optional field unused") << kCustomerPart + "{{income}}" << QString();
        // Using income_words counts as using income, so a letter may give an amount in words
        // without the digits.
        QTest::newRow("amount in words only") << kCustomerPart + "{{income_words}}" << QString();
        QTest::newRow("optional field in a section")
            << kCustomerPart + "{{income}}{{#note}}({{note}}){{/note}}{{^note}}-{{/note}}" << QString();
        // A Mustache comment ends at the first closing pair of braces, so the name salary lies
        // inside it and must not be reported as unknown. The second pair is left over as plain
        // text and passes.
        QTest::newRow("comment") << kCustomerPart + "{{income}}{{! {{salary}} }}" << QString();
        // One who has died is spoken of in the past: the relative, and a kind's name field.
        QTest::newRow("a late relative") << kCustomerPart +
                                                "{{income}} के {{#relative_late}}थे{{/relative_late}}"
                                                "{{^relative_late}}हैं{{/relative_late}}"
                                         << QString();
        QTest::newRow("a late name field")
            << kCustomerPart +
                   "{{income}}{{#father}}{{father}} के {{#father_late}}थे{{/father_late}}"
                   "{{^father_late}}हैं{{/father_late}}{{/father}}"
            << QString();
        // The late mark is a flag for choosing between two wordings. It can open a section or an
        // inverted one, but printing it would put the bare flag into the letter.
        QTest::newRow("a late relative as a value")
            << kCustomerPart + fields + "{{relative_late}}" << QStringLiteral("a section, not a value");
        QTest::newRow("a text that cannot be late")
            << kCustomerPart + fields + "{{#note_late}}x{{/note_late}}"
            << QStringLiteral("unknown variable \"note_late\"");
        QTest::newRow("undeclared variable")
            << kCustomerPart + fields + " {{salary}}" << QStringLiteral("unknown variable \"salary\"");
        // A name that opens a section is looked up like one that is printed. A mistyped section
        // would otherwise stay empty in every letter without a word to the operator.
        QTest::newRow("undeclared section") << kCustomerPart + fields + "{{#salary}}x{{/salary}}"
                                            << QStringLiteral("unknown variable \"salary\"");
        // The whole dotted name is looked up. That name itself is a known value does not make
        // name.first one.
        QTest::newRow("dotted name") << kCustomerPart + fields + "{{name.first}}"
                                     << QStringLiteral("unknown variable \"name.first\"");
        QTest::newRow("words of a text")
            << kCustomerPart + fields + "{{note_words}}" << QStringLiteral("unknown variable \"note_words\"");
        QTest::newRow("required field unused")
            << kCustomerPart + "{{note}}" << QStringLiteral("required values not used: income");
        // The customer's part is spelt out here, since one value has to be missing. The signature
        // stands outside any section in this row and still counts as used; the message names the
        // father's or husband's name alone.
        QTest::newRow("customer value unused")
            << QByteArray(
                   "{{name}} {{age}} {{occupation}} {{residence}} {{place}} {{date}} {{{sign_base64}}}") +
                   fields
            << QStringLiteral("required values not used: father_or_husband_name");
        QTest::newRow("signature unused") << QByteArray(
                                                 "{{name}} {{father_or_husband_name}} {{age}} {{occupation}} "
                                                 "{{residence}} {{place}} {{date}} ") +
                                                 fields
                                          << QStringLiteral("required values not used: sign_base64");
        // Three braces and the ampersand in the next row are Mustache's two ways to write a value
        // without escaping. What an operator types could then become markup in the page, so both
        // forms are refused for any value but the signature.
        QTest::newRow("field unescaped")
            << kCustomerPart + fields + "{{{note}}}" << QStringLiteral("only sign_base64 may be unescaped");
        QTest::newRow("field unescaped with &")
            << kCustomerPart + fields + "{{& note}}" << QStringLiteral("only sign_base64 may be unescaped");
        QTest::newRow("signature escaped")
            << kCustomerPart + fields + "{{sign_base64}}" << QStringLiteral("write the signature unescaped");
        QTest::newRow("partial") << kCustomerPart + fields + "{{> note}}"
                                 << QStringLiteral("partials are not allowed");
        // After a change of delimiters the tags would no longer be written in braces, and a reader
        // looking for braces would miss the values that follow.
        QTest::newRow("delimiters") << kCustomerPart + fields + "{{=<% %>=}}"
                                    << QStringLiteral("changing delimiters is not allowed");
        QTest::newRow("section left open")
            << kCustomerPart + fields + "{{#note}}" << QStringLiteral("section not closed");
        // The section that is open at this point is note. A closing tag for income matches nothing
        // open, although income is a known name.
        QTest::newRow("section closed wrongly")
            << kCustomerPart + fields + "{{#note}}{{/income}}" << QStringLiteral("section not opened");
        QTest::newRow("tag left open")
            << kCustomerPart + fields + "{{note" << QStringLiteral("a tag is not closed");
        // The byte 0xFF does not occur anywhere in valid UTF-8, so this one byte is enough to make
        // the whole page unreadable as text.
        QTest::newRow("not UTF-8") << kCustomerPart + fields + "\xff" << QStringLiteral("not UTF-8");

        // Read as the browser reads the filled page: a tag that vanishes or a value that lands inside
        // markup would make another page than the one checked.
        QTest::newRow("a comment splitting a tag's name")
            << kCustomerPart + fields + "<scr{{!x}}ipt>alert(1)</script>"
            << QStringLiteral("inside the tag <scr>");
        // With the two comments gone the page holds an iframe with a src pointing at a file
        // elsewhere. Neither word stands whole in the template, so a search of the raw text would
        // not find them; the check has to refuse the tag for being split.
        QTest::newRow("comments splitting a frame and its address")
            << kCustomerPart + fields + "<ifr{{!x}}ame s{{!x}}rc=\"../../history.json\">"
            << QStringLiteral("inside the tag");
        // Removing the comment joins "on" and "error" into an event handler. The src is an empty
        // data address, so nothing else in the tag is at fault.
        QTest::newRow("a comment splitting a handler's name")
            << kCustomerPart + fields + "<img src=\"data:,\" on{{!x}}error=\"x()\">"
            << QStringLiteral("inside the tag <img>");
        QTest::newRow("a comment right after <")
            << kCustomerPart + fields + "<{{!x}}script>x</script>" << QStringLiteral("right after \"<\"");
        // An empty section writes nothing, so the angle bracket and the word script meet in the
        // filled page. A section edge right after the bracket is therefore refused, just like a
        // comment there.
        QTest::newRow("a closed section joining < and a name")
            << kCustomerPart + fields + "<{{#note}}{{/note}}script>x</script>"
            << QStringLiteral("right after");
        // The value would supply the name of the closing tag. No name has been read yet when the
        // value begins, which is why the expected text shows the tag with an empty name.
        QTest::newRow("a value after </")
            << kCustomerPart + fields + "</{{note}}>" << QStringLiteral("inside the tag </>");
        // The page differs with the value. When note is filled, the comment opens and swallows the
        // script; when it is empty, the opening is not written and the script stands live. A
        // section that ends inside an HTML comment is refused so that both fillings have the same
        // structure.
        QTest::newRow("a section opening a comment")
            << kCustomerPart + fields + "{{#note}}<!--{{/note}}<script>x</script>-->"
            << QStringLiteral("{{/note}} inside an HTML comment");
        // The attribute would be there or not depending on the value. Sections have to enclose
        // whole elements, as the accepted row at the end of this table does.
        QTest::newRow("a section around half a tag")
            << kCustomerPart + fields + "<b{{#note}} onclick=\"x()\"{{/note}}>b</b>"
            << QStringLiteral("inside the tag <b>");
        QTest::newRow("a value in a style attribute")
            << kCustomerPart + fields + "<p style=\"color:{{note}}\">x</p>"
            << QStringLiteral("inside the attribute style of <p>");
        // Refused even though a title attribute only shows text. Typed values belong between
        // elements and not in attributes; the signature in the src of an img is the exception.
        QTest::newRow("a value in a title attribute")
            << kCustomerPart + fields + "<p title=\"{{note}}\">x</p>"
            << QStringLiteral("inside the attribute title");
        QTest::newRow("a value in a style element")
            << kCustomerPart + fields + "<style>p { color: {{note}} }</style>"
            << QStringLiteral("inside a style");
        // Style and title share one message, since the content of either is not ordinary page
        // markup. Matching its first words is enough here.
        QTest::newRow("a value in the page's title")
            << kCustomerPart + fields + "<title>{{note}}</title>" << QStringLiteral("inside a style, title");
        QTest::newRow("the signature in another attribute")
            << kCustomerPart + fields + "<p style=\"background:url({{{sign_base64}}})\">x</p>"
            << QStringLiteral("the signature goes only into <img src");
        // The signature has to be the whole of the src. With an x before it the result would no
        // longer be the address that the signature holds.
        QTest::newRow("the signature beside other text in src")
            << kCustomerPart + fields + "<img src=\"x{{{sign_base64}}}\">"
            << QStringLiteral("the signature goes only");
        QTest::newRow("the program's own element")
            << kCustomerPart + fields + "<tulvex-value data-field=\"name\">राम</tulvex-value>"
            << QStringLiteral("the program's own element");
        // The script stands inside a section and is written whole, so no tag is split. It is found
        // because the section's content is read as part of the page.
        QTest::newRow("script the filled page makes")
            << kCustomerPart + fields + "{{#note}}<script>x</script>{{/note}}"
            << QStringLiteral("script is not allowed");
        // HTML treats a comment opening followed at once by a closing bracket as a complete, empty
        // comment. The script after it is live, and the later arrow is mere text.
        QTest::newRow("a comment ended early by <!-->")
            << kCustomerPart + fields + "<!--><script>x</script>-->"
            << QStringLiteral("script is not allowed");
        // Either state of note gives a balanced paragraph, with the b element when it is filled
        // and the i element when it is empty. This is the pattern that values and sections may
        // follow.
        QTest::newRow("values and sections between elements")
            << kCustomerPart + fields + "<p>{{#note}}<b>{{note}}</b>{{/note}}{{^note}}<i>-</i>{{/note}}</p>"
            << QString();
    }

    void template_checks()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, problem);
        // The page is judged against the description with income, note and father, which decides
        // which names are known and which are required. An empty result means the template is
        // accepted.
        const auto found = tulvex::letters::template_problem(page, income_description());
        if (problem.isEmpty()) {
            // The message may be evaluated even when the check passes, and found is empty then, so
            // the text is read only if there is one.
            QVERIFY2(!found, found ? qPrintable(found->detail) : "");
        } else {
            QVERIFY(found);
            QVERIFY2(found->detail.contains(problem), qPrintable(found->detail));
        }
    }

    void page_rules_data()
    {
        // These rows go straight to the rules for markup, with no description beside them. A name
        // such as place is therefore not looked up; what counts is where it stands in the page.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("problem");  // a part of the problem; empty: a document only

        // Gathers the things that must stay allowed: a content policy, a style with a picture
        // given as data, a link within the page and the signature as a source. The title attribute
        // begins with "on" in its value, which must not be taken for an event handler, since
        // handlers are known by the attribute's name.
        QTest::newRow("the shipped kind's sort of page")
            << QStringLiteral(
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-"
                   "Policy\" content=\"default-src 'none'\"><style>.a { background: "
                   "url(data:image/png;base64,"
                   "AA==) } p { color: #111 }</style></head><body><p title=\"on top\" class=\"value\">"
                   "{{name}} a<b>b</b></p><a href=\"#end\">x</a>{{#sign_base64}}<img "
                   "src=\"{{{sign_base64}}}\""
                   " alt=\"\">{{/sign_base64}}</body></html>")
            << QString();
        QTest::newRow("a picture given as data")
            << QStringLiteral("<img src=\"data:image/png;base64,AA==\">") << QString();
        // The references stand for d (100) and a (hexadecimal 61), so the address reads data: once
        // decoded. Addresses are judged in decoded form, which lets this one pass and catches the
        // script address written the same way further down.
        QTest::newRow("data: written with a reference")
            << QStringLiteral("<img src=\"&#100;at&#x61;:image/png;base64,AA==\">") << QString();
        QTest::newRow("script") << QStringLiteral("<p>x</p><SCRIPT>1</SCRIPT>")
                                << QStringLiteral("script is not allowed");
        // Commented markup is refused as well, so commenting a script out does not make the
        // template acceptable.
        QTest::newRow("script in a comment")
            << QStringLiteral("<!-- <script>x</script> -->") << QStringLiteral("script is not allowed");
        QTest::newRow("event handler")
            << QStringLiteral("<svg onload=\"x()\"></svg>") << QStringLiteral("script is not allowed");
        // A slash separates attributes in HTML just as a blank does, so onerror is an attribute of
        // its own here. The picture itself is given as data and would pass.
        QTest::newRow("handler after a slash")
            << QStringLiteral("<img/src=\"data:,\"/onerror=x()>") << QStringLiteral("script is not allowed");
        // Browsers drop leading blanks and tabs inside an address, so this reads as a javascript
        // address. The check has to drop them too before it looks at the scheme.
        QTest::newRow("javascript address") << QStringLiteral("<a href=\" java\tscript:x()\">x</a>")
                                            << QStringLiteral("script is not allowed");
        // Decoding gives the letter a for the first reference and a colon for the second, which
        // makes the scheme whole again.
        QTest::newRow("javascript with references")
            << QStringLiteral("<a href=\"jav&#x61;script&colon;x()\">x</a>")
            << QStringLiteral("script is not allowed");
        // The data address does not help here: a picture may be given as data, a frame may not be
        // used at all.
        QTest::newRow("iframe") << QStringLiteral("<iframe src=\"data:text/html,x\"></iframe>")
                                << QStringLiteral("frames are not allowed");
        QTest::newRow("object") << QStringLiteral("<object data=\"x.pdf\"></object>")
                                << QStringLiteral("frames are not allowed");
        QTest::newRow("embed") << QStringLiteral("<embed src=\"x.swf\">")
                               << QStringLiteral("frames are not allowed");
        QTest::newRow("base") << QStringLiteral("<base href=\"http://x/\">")
                              << QStringLiteral("base is not allowed");
        QTest::newRow("refresh") << QStringLiteral(
                                        "<meta http-equiv=refresh content=\"0;url=file:///etc/passwd\">")
                                 << QStringLiteral("refresh");
        // Names and the value of http-equiv are compared without regard to case, and single quotes
        // serve as well as double ones. The row before has no quotes around the order at all.
        QTest::newRow("refresh in capitals, quoted once")
            << QStringLiteral("<META HTTP-EQUIV='Refresh' CONTENT='5'>") << QStringLiteral("refresh");
        // The content policy in the first row passes while this order does not, so http-equiv is
        // not open to whatever a browser may understand there.
        QTest::newRow("a cookie order") << QStringLiteral("<meta http-equiv=\"set-cookie\" content=\"a=b\">")
                                        << QStringLiteral("http-equiv orders are not allowed");
        QTest::newRow("picture from the net") << QStringLiteral("<img src=\"http://127.0.0.1:9/x\">")
                                              << QStringLiteral("outside addresses are not allowed");
        // An address that begins with two slashes borrows the scheme of the page that holds it, so
        // having no scheme does not make it local.
        QTest::newRow("picture without a scheme") << QStringLiteral("<img src=//example.org/x>")
                                                  << QStringLiteral("outside addresses are not allowed");
        // A relative address counts as outside too. The page has to carry its pictures within
        // itself, and a logo lying next to the template is no part of it.
        QTest::newRow("a file beside the page") << QStringLiteral("<img src=\"logo.png\">")
                                                << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("another file") << QStringLiteral("<img src=\"file:///etc/passwd\">")
                                      << QStringLiteral("outside addresses are not allowed");
        // When a reference cannot be decoded, the address cannot be shown to be data, and it is
        // refused instead of being let through on a guess.
        QTest::newRow("a reference it cannot read") << QStringLiteral("<img src=\"&Dopf;ata:x\">")
                                                    << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("srcset") << QStringLiteral("<img srcset=\"x.png 1x\">")
                                << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("style sheet") << QStringLiteral("<link rel=stylesheet href=x.css>")
                                     << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("style with an address")
            << QStringLiteral("<style>body { background: url('http://x/y.png') }</style>")
            << QStringLiteral("outside addresses are not allowed");
        // In CSS the escape \72 is the letter r, hexadecimal 72, and the blank after it only ends
        // the escape. The word therefore reads url, and the address in it must be found. The
        // doubled backslash is C++ spelling for one.
        QTest::newRow("style with an escaped address")
            << QStringLiteral("<style>body { background: u\\72 l(http://x/y.png) }</style>")
            << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("style import") << QStringLiteral("<style>@import \"x.css\";</style>")
                                      << QStringLiteral("@import is not allowed");
        // image-set takes a bare string as an address, with no url around it, so looking for url
        // alone would miss this one.
        QTest::newRow("style attribute")
            << QStringLiteral("<div style=\"background-image:image-set('x.png' 1x)\"></div>")
            << QStringLiteral("outside addresses are not allowed");
        // A typed value would decide where the picture is loaded from. What an operator enters as
        // a place must not become an address.
        QTest::newRow("typed value as an address") << QStringLiteral("<img src=\"{{place}}\">")
                                                   << QStringLiteral("a typed value used as an address");
        QTest::newRow("<!--> ends the comment at once")
            << QStringLiteral("<!--><script>x</script>") << QStringLiteral("script is not allowed");
        QTest::newRow("<!---> ends it too") << QStringLiteral("<!---><img src=\"x.png\">")
                                            << QStringLiteral("outside addresses are not allowed");
        QTest::newRow("--!> ends a comment")
            << QStringLiteral("<!-- a --!><iframe></iframe>") << QStringLiteral("frames are not allowed");
        // Inside svg a style element is parsed as markup and not as raw text, so the img would be
        // a real element there. Refusing markup in any style spares the check from having to know
        // which of the two parsings applies.
        QTest::newRow("markup in a style element")
            << QStringLiteral("<style>p{}</style><svg><style><img src=x></style></svg>")
            << QStringLiteral("markup inside <style> is not allowed");
        QTest::newRow("a tag in the title")
            << QStringLiteral("<title><script>x</script></title>") << QStringLiteral("script is not allowed");
        // U+00A0 and U+3000 are blanks to Unicode but not to HTML, where they are text. A reader
        // that skipped them as white space would see another page than the browser does, and the
        // script after them still has to be found.
        QTest::newRow("blanks the browser takes for text before a script")
            << QStringLiteral("\u00a0\u3000<script>x</script>") << QStringLiteral("script is not allowed");
        // The angle brackets stand inside a quoted value, where they open no tag. The row keeps
        // the check from searching the text blindly for the word.
        QTest::newRow("an attribute value that looks like a tag")
            << QStringLiteral("<p title=\"<script>\">x</p>") << QString();
        // After plaintext the browser reads everything to the end as text, with no way to close
        // it. The element itself is refused, ahead of the script that follows.
        QTest::newRow("plaintext") << QStringLiteral("<plaintext><script>")
                                   << QStringLiteral("plaintext is not allowed");
        // With script switched off a browser parses the content of noscript as ordinary elements,
        // so the picture in it is judged like any other.
        QTest::newRow("noscript is markup with script off")
            << QStringLiteral("<noscript><img src=\"x.png\"></noscript>")
            << QStringLiteral("outside addresses are not allowed");
    }

    void page_rules()
    {
        QFETCH(QString, page);
        QFETCH(QString, problem);
        const auto found = tulvex::letters::page_problem(page);
        if (problem.isEmpty()) {
            // value_or gives an empty text when there is no problem. The message can be evaluated
            // on success too, where reading through the empty optional would be undefined.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            QVERIFY2(found->contains(problem), qPrintable(*found));
        }
    }

    // The kind check tells of them, and so does the general template an operator edited.
    void kinds_that_would_be_more_than_a_page_are_refused()
    {
        // Markup that breaks the page rules has to be caught on both ways in: read_kind for a
        // folder with description and template, and general_kind for the single general template.
        // Each is given a page that uses every customer value, so that the added script or refresh
        // is what gets reported.
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("notice"));
        QVERIFY(write_kind(folder, R"~({"title": "सूचना (Notice)"})~",
                           kCustomerPart + "<script>fetch('x')</script>"));
        QVERIFY(tulvex::testing::told(tulvex::letters::read_kind(QStringLiteral("notice"), folder))
                    .contains(QStringLiteral("script is not allowed")));
        const QString general = QDir(dir.path()).filePath(QStringLiteral("general.html"));
        QVERIFY(tulvex::testing::write_bytes(general,
                                             kCustomerPart + "<meta http-equiv=\"refresh\" content=\"0\">"));
        QVERIFY(tulvex::testing::told(tulvex::letters::general_kind(general, QStringLiteral("general")))
                    .contains(QStringLiteral("refresh")));
        // A missing one is told when a letter is made, as it always was.
        QVERIFY(tulvex::letters::general_kind(QDir(dir.path()).filePath(QStringLiteral("none.html")),
                                              QStringLiteral("general"))
                    .usable());
    }

    void amount_in_words_data()
    {
        // The values are written as qint64 with braces because the type streamed into a row has to
        // be the type of its column; a plain literal would be an int.
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << qint64{0} << QStringLiteral("0") << QStringLiteral("शून्य रुपये");
        // One is the only amount here with the singular ending. Zero takes the plural, and so does
        // 101, although its last word is one.
        QTest::newRow("1") << qint64{1} << QStringLiteral("1") << QStringLiteral("एक रुपया");
        QTest::newRow("11") << qint64{11} << QStringLiteral("11") << QStringLiteral("ग्यारह रुपये");
        QTest::newRow("99") << qint64{99} << QStringLiteral("99") << QStringLiteral("निन्यानबे रुपये");
        QTest::newRow("100") << qint64{100} << QStringLiteral("100") << QStringLiteral("एक सौ रुपये");
        QTest::newRow("101") << qint64{101} << QStringLiteral("101") << QStringLiteral("एक सौ एक रुपये");
        QTest::newRow("1,000") << qint64{1000} << QStringLiteral("1,000") << QStringLiteral("एक हज़ार रुपये");
        QTest::newRow("1,00,000") << qint64{100000} << QStringLiteral("1,00,000")
                                  << QStringLiteral("एक लाख रुपये");
        QTest::newRow("1,25,000") << qint64{125000} << QStringLiteral("1,25,000")
                                  << QStringLiteral("एक लाख पच्चीस हज़ार रुपये");
        QTest::newRow("10,00,00,000")
            << qint64{100000000} << QStringLiteral("10,00,00,000") << QStringLiteral("दस करोड़ रुपये");
        // Indian grouping takes three digits from the right and then two at a time: 20304056
        // splits into 2, 03, 04 and 056. In words that is two crore, three lakh, four thousand and
        // fifty-six; the hundreds digit is 0, so no hundred is named.
        QTest::newRow("2,03,04,056") << qint64{20304056} << QStringLiteral("2,03,04,056")
                                     << QStringLiteral("दो करोड़ तीन लाख चार हज़ार छप्पन रुपये");
        QTest::newRow("largest") << qint64{999999999} << QStringLiteral("99,99,99,999")
                                 << QStringLiteral("निन्यानबे करोड़ निन्यानबे लाख निन्यानबे हज़ार नौ सौ निन्यानबे रुपये");
        // The two functions part ways here. Grouping still writes the digits, while the words come
        // back empty, because the table of units ends below a hundred crore. The negative row is
        // split the same way.
        QTest::newRow("over the largest")
            << qint64{1000000000} << QStringLiteral("1,00,00,00,000") << QString();
        QTest::newRow("negative") << qint64{-5} << QStringLiteral("-5") << QString();
    }

    void amount_in_words()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, digits);
        QFETCH(QString, words);
        QCOMPARE(tulvex::form::indian_grouping(amount), digits);
        QCOMPARE(tulvex::form::amount_in_words(amount), words);
    }

    void every_number_below_a_hundred_has_its_own_word()
    {
        // Starts at 2 because the amount 1 ends in the singular form and would fail the check on
        // the ending. The range from 2 to 99 holds 98 numbers.
        std::set<QString> words;
        for (qint64 n = 2; n < 100; ++n) {
            const QString text = tulvex::form::amount_in_words(n);
            // The ending is checked first because the next step cuts it off by length: a blank and
            // five code units make the 6 that chopped removes. Any blank still left would lie
            // within the number's own word.
            QVERIFY(text.endsWith(QStringLiteral(" रुपये")));
            // One word each: no number below a hundred is made of two.
            QVERIFY2(!text.chopped(6).contains(u' '), qPrintable(text));
            words.insert(text);
        }
        // A set keeps equal texts once, so 98 entries prove that no two numbers share a word. A
        // word copied to the wrong place in the table would make the count smaller.
        QCOMPARE(words.size(), std::size_t{98});
    }

    void amount_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("amount");  // -1: not an amount
        QTest::newRow("plain") << QStringLiteral("125000") << qint64{125000};
        QTest::newRow("Indian grouping") << QStringLiteral("1,25,000") << qint64{125000};
        // Both habits of grouping are accepted and give the same amount, as the digits alone carry
        // the value once the groups are found to be consistent.
        QTest::newRow("western grouping") << QStringLiteral("125,000") << qint64{125000};
        QTest::newRow("rupee sign") << QStringLiteral("₹ 1,25,000") << qint64{125000};
        QTest::newRow("रु.") << QStringLiteral("रु. 500") << qint64{500};
        QTest::newRow("Devanagari digits") << QStringLiteral("१२५०००") << qint64{125000};
        QTest::newRow("paise") << QStringLiteral("1250.50") << qint64{-1};
        QTest::newRow("minus") << QStringLiteral("-5") << qint64{-1};
        QTest::newRow("words") << QStringLiteral("एक लाख") << qint64{-1};
        QTest::newRow("only a sign") << QStringLiteral("₹") << qint64{-1};
        // Twenty digits do not fit into 64 bits. The result is 1000000000, one above the largest
        // amount, and not "no amount", so the range check can answer that the figure is too big
        // instead of claiming it is not a number.
        QTest::newRow("beyond the largest") << QStringLiteral("99999999999999999999") << qint64{1000000000};
        QTest::newRow("crores the Indian way") << QStringLiteral("1,00,00,000") << qint64{10000000};
        QTest::newRow("millions the Western way") << QStringLiteral("1,250,000") << qint64{1250000};
        QTest::newRow("Devanagari digits grouped") << QStringLiteral("१,२५,०००") << qint64{125000};
        // Commas are not simply stripped. Groups of one digit fit neither way of grouping, and
        // reading this as 125 could hide a slip in typing.
        QTest::newRow("commas between digits") << QStringLiteral("1,2,5") << qint64{-1};
        QTest::newRow("a group too short") << QStringLiteral("12,50") << qint64{-1};
        // The last two groups have three digits each, as in the West, but 1,25 before them is
        // Indian. One number has to keep to one system.
        QTest::newRow("groups mixed") << QStringLiteral("1,25,000,000") << qint64{-1};
        QTest::newRow("a comma at the end") << QStringLiteral("125000,") << qint64{-1};
        QTest::newRow("blanks between digits") << QStringLiteral("1 25 000") << qint64{-1};
    }

    void amount_as_typed()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, amount);
        const auto parsed = tulvex::form::parse_amount(typed);
        // A failed parse becomes -1 for the comparison. That cannot be confused with a real
        // result, since a typed minus is refused.
        QCOMPARE(parsed.value_or(-1), amount);
    }

    void extra_values_data()
    {
        QTest::addColumn<ExtraValues>("values");
        QTest::addColumn<QString>("key");  // the field the problem is about; empty: accepted
        QTest::addColumn<QString>("text");

        // The keys and values are made to fit the fields that extra_values() builds: income from 1
        // to 9999999, members from 1 to 30, a date, two choices and a note of at most five
        // letters. The two places have to be changed together.
        const ExtraValues good{{QStringLiteral("income"), QStringLiteral("1,25,000")},
                               {QStringLiteral("members"), QStringLiteral("4")},
                               {QStringLiteral("since"), QStringLiteral("01-01-2000")},
                               {QStringLiteral("category"), QStringLiteral("अन्य पिछड़ा वर्ग")},
                               {QStringLiteral("note"), QStringLiteral("abc")}};
        // Copies the good values and replaces one of them, so a row built this way has a single
        // wrong entry. The capture by reference holds because the lambda is used only while good
        // is in scope.
        const auto with = [&](const char* key, const QString& value) {
            ExtraValues v = good;
            v.insert(QString::fromLatin1(key), value);
            return v;
        };
        QTest::newRow("all good") << good << QString() << QString();
        // The keys for since, category and note are absent altogether. A missing key counts as an
        // empty value, which an optional field accepts.
        QTest::newRow("optional ones empty") << ExtraValues{{QStringLiteral("income"), QStringLiteral("5")},
                                                            {QStringLiteral("members"), QStringLiteral("1")}}
                                             << QString() << QString();
        QTest::newRow("required amount missing")
            << ExtraValues{} << QStringLiteral("income") << QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: 'income'");
        QTest::newRow("required of blanks")
            << with("income", QStringLiteral("   ")) << QStringLiteral("income")
            << QStringLiteral("कृपया अनिवार्य फ़ील्ड भरें: 'income'");
        QTest::newRow("amount in words")
            << with("income", QStringLiteral("एक लाख")) << QStringLiteral("income")
            << QStringLiteral("'income' में राशि केवल अंकों में भरें (जैसे 1,25,000)।");
        // 1,00,00,000 is 10000000, one above the field's maximum of 9999999. The message writes
        // its bounds with Indian grouping, so that maximum appears as 99,99,999.
        QTest::newRow("amount above its range")
            << with("income", QStringLiteral("1,00,00,000")) << QStringLiteral("income")
            << QStringLiteral("'income' ₹1 से ₹99,99,999 के बीच होनी चाहिए।");
        QTest::newRow("amount zero under a minimum of one")
            << with("income", QStringLiteral("0")) << QStringLiteral("income")
            << QStringLiteral("'income' ₹1 से ₹99,99,999 के बीच होनी चाहिए।");
        // The parser hands over 1000000000 for these twenty digits, which is above the field's
        // maximum, so the operator is told the range and not that the entry is no amount.
        QTest::newRow("digits beyond what a letter writes")
            << with("income", QStringLiteral("99999999999999999999")) << QStringLiteral("income")
            << QStringLiteral("'income' ₹1 से ₹99,99,999 के बीच होनी चाहिए।");
        QTest::newRow("number with letters")
            << with("members", QStringLiteral("4a")) << QStringLiteral("members")
            << QStringLiteral("'members' केवल अंकों (Numbers) में भरें।");
        QTest::newRow("number out of range")
            << with("members", QStringLiteral("31")) << QStringLiteral("members")
            << QStringLiteral("'members' 1 से 30 के बीच होना चाहिए।");
        // The sample in the message is the moment in the facts written in the date style, here 5
        // March 2026 as 05-03-2026, and not a constant text.
        QTest::newRow("no date") << with("since", QStringLiteral("2000")) << QStringLiteral("since")
                                 << QStringLiteral("कृपया 'since' इस प्रारूप (format) में भरें: 05-03-2026");
        QTest::newRow("not a choice")
            << with("category", QStringLiteral("कोई और")) << QStringLiteral("category")
            << QStringLiteral("'category' के लिए सूची में से एक चुनें: सामान्य, अन्य पिछड़ा वर्ग।");
        QTest::newRow("text too long") << with("note", QStringLiteral("abcdef")) << QStringLiteral("note")
                                       << QStringLiteral("'note' में अधिकतम 5 अक्षर हो सकते हैं।");
        // Seven or more characters were typed, but the blanks around them go before the letters
        // are counted, which leaves exactly five.
        QTest::newRow("text of five letters with blanks around")
            << with("note", QStringLiteral("  abcde  ")) << QString() << QString();
        // Letters as the operator sees them: five of nine code points are five.
        QTest::newRow("five letters with vowel signs and a nukta")
            << with("note", QStringLiteral("खेती ज\u093Cमी")) << QString() << QString();
        // Counted as the reader sees them: four syllables in the first word, the blank, and one
        // syllable after it make six, one over the limit. A vowel sign or nukta belongs to its
        // letter and adds nothing.
        QTest::newRow("six letters with vowel signs")
            << with("note", QStringLiteral("खेतीबाड़ी का")) << QStringLiteral("note")
            << QStringLiteral("'note' में अधिकतम 5 अक्षर हो सकते हैं।");
        // Income is no amount and members is empty though required. One problem is reported, the
        // one of the field that is declared first.
        QTest::newRow("first problem in the fields' order")
            << ExtraValues{{QStringLiteral("income"), QStringLiteral("x")},
                           {QStringLiteral("members"), QString()}}
            << QStringLiteral("income") << QStringLiteral("'income' में राशि केवल अंकों में भरें (जैसे 1,25,000)।");
    }

    void extra_values()
    {
        QFETCH(ExtraValues, values);
        QFETCH(QString, key);
        QFETCH(QString, text);
        ExtraField note = field("note", ExtraKind::Text, false);
        note.max_length = 5;
        ExtraField category = field("category", ExtraKind::Choice, false);
        category.choices = {QStringLiteral("सामान्य"), QStringLiteral("अन्य पिछड़ा वर्ग")};
        // The order of this list decides which problem is told first when several values are
        // wrong.
        const std::vector<ExtraField> fields{field("income", ExtraKind::Amount, true, 1, 9999999),
                                             field("members", ExtraKind::Number, true, 1, 30),
                                             field("since", ExtraKind::Date, false), category, note};
        const tulvex::form::LetterFacts facts{kDateStyle, kNow};
        // Validation returns the field and the fault, and explain turns them into the operator's
        // words. Both get the same facts, so a date judged in one style is not explained in
        // another. The key and the text are compared separately: the key says which field is
        // meant, the text what is shown.
        const auto problem = tulvex::form::validate_extras(fields, values, facts);
        if (key.isEmpty()) {
            QVERIFY2(!problem, problem ? qPrintable(tulvex::words::explain(*problem, facts).text) : "");
        } else {
            QVERIFY(problem);
            QCOMPARE(problem->field.key, key);
            QCOMPARE(tulvex::words::explain(*problem, facts).text, text);
        }
    }

    void values_written_for_the_letter()
    {
        // With a relation listed, the field is asked for only when the customer is described by
        // that relation, here a wife. The second comparison below uses a son to show it left
        // empty.
        ExtraField father = field("father", ExtraKind::Name, true);
        father.relations = {QStringLiteral("पत्नी")};
        ExtraField category = field("category", ExtraKind::Choice, true);
        category.choices = {QStringLiteral("अन्य पिछड़ा वर्ग (OBC)"), QStringLiteral("सामान्य")};
        const std::vector<ExtraField> fields{field("income", ExtraKind::Amount, true),
                                             field("spare", ExtraKind::Amount, false),
                                             field("members", ExtraKind::Number, true),
                                             field("alone", ExtraKind::Number, true),
                                             field("note", ExtraKind::Text, false),
                                             field("since", ExtraKind::Year, true),
                                             father,
                                             category,
                                             field("from", ExtraKind::Date, false)};
        // The input is untidy on purpose: a rupee sign, blanks around a value, Devanagari digits,
        // a leading zero, an invisible direction mark, a trailing comma. The key stray belongs to
        // no field and must turn up in neither result, while spare is a field with nothing typed
        // for it.
        const ExtraValues typed{{QStringLiteral("income"), QStringLiteral(" ₹125000 ")},
                                {QStringLiteral("members"), QStringLiteral("०४")},
                                {QStringLiteral("alone"), QStringLiteral("1")},
                                {QStringLiteral("note"), QStringLiteral("  a\u202E  b २०२५-२६ ।")},
                                {QStringLiteral("since"), QStringLiteral("१९९८")},
                                {QStringLiteral("father"), QStringLiteral("श्री स्व. रामशंकर सिंह,")},
                                {QStringLiteral("category"), QStringLiteral("अन्य पिछड़ा वर्ग (OBC)")},
                                {QStringLiteral("from"), QStringLiteral("२-१-2027")},
                                {QStringLiteral("stray"), QStringLiteral("x")}};
        // Pairs come in the order of the fields, a derived value right after its own. An amount
        // brings _words and a name brings _late. A number brings _one, filled for 1 and empty for
        // 4, so a template can choose the singular. An empty amount still gives both its pairs, so
        // the template finds every name it may use.
        std::vector<std::pair<QString, QString>> expected{
            {QStringLiteral("income"), QStringLiteral("1,25,000")},
            {QStringLiteral("income_words"), QStringLiteral("एक लाख पच्चीस हज़ार रुपये")},
            {QStringLiteral("spare"), QString()},
            {QStringLiteral("spare_words"), QString()},
            {QStringLiteral("members"), QStringLiteral("4")},
            {QStringLiteral("members_one"), QString()},
            {QStringLiteral("alone"), QStringLiteral("1")},
            {QStringLiteral("alone_one"), QStringLiteral("1")},
            // One script of digits, and no "।" of its own before the letter's.
            {QStringLiteral("note"), QStringLiteral("a b 2025-26")},
            {QStringLiteral("since"), QStringLiteral("1998")},
            {QStringLiteral("father"), QStringLiteral("स्व. श्री रामशंकर सिंह")},
            {QStringLiteral("father_late"), QStringLiteral("1")},
            // The bracket is the operator's; the letter's sentence is Hindi.
            {QStringLiteral("category"), QStringLiteral("अन्य पिछड़ा वर्ग")},
            {QStringLiteral("from"), QStringLiteral("2-1-2027")},
        };
        QCOMPARE(tulvex::form::letter_values(fields, typed, tulvex::form::Relation::Wife), expected);
        // A field asked only of a wife is not in a son's letter.
        expected[10].second.clear();
        // Counting from income at 0, positions 10 and 11 are father and father_late. A pair
        // inserted earlier in the expected list would shift them. The pairs stay in place with
        // empty texts instead of disappearing.
        expected[11].second.clear();
        QCOMPARE(tulvex::form::letter_values(fields, typed, tulvex::form::Relation::Son), expected);
        // What a job takes: only the kind's keys, as the letter writes them, a date in its style.
        const ExtraValues kept = tulvex::form::letter_extras(fields, typed, QStringLiteral("%d-%m-%Y"));
        // The keys come back sorted, not in the order of the fields. Spare is absent because
        // nothing was typed for it, and stray because the kind does not know it. Derived values
        // such as income_words are not kept either.
        QCOMPARE(kept.keys(),
                 (QStringList{QStringLiteral("alone"), QStringLiteral("category"), QStringLiteral("father"),
                              QStringLiteral("from"), QStringLiteral("income"), QStringLiteral("members"),
                              QStringLiteral("note"), QStringLiteral("since")}));
        QCOMPARE(kept.value(QStringLiteral("note")), QStringLiteral("a b 2025-26"));
        // Here the style is applied, so 2-1-2027 gains its zeros. letter_values has no style to go
        // by and left the day and month as typed, with the digits brought into one script.
        QCOMPARE(kept.value(QStringLiteral("from")), QStringLiteral("02-01-2027"));
        // The trailing comma is gone, but the two honorifics keep the order in which they were
        // typed. Moving the late mark to the front is done by letter_values when the letter is
        // written.
        QCOMPARE(kept.value(QStringLiteral("father")), QStringLiteral("श्री स्व. रामशंकर सिंह"));
    }

    void kinds_from_both_folders()
    {
        QTemporaryDir home;
        const QString own = QDir(home.path()).filePath(QStringLiteral("letters"));
        const QString general = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("my_custom_form_template.html"));
        // One page serves both sound kinds below, as each declares a field since and nothing else.
        // The kind widow declares no fields, so its page with a husband in it refers to an unknown
        // value.
        const QByteArray page = kCustomerPart + "{{since}}";
        // The operator's own income letter, a new kind, one with a mistake, and a folder no kind
        // can be named after.
        QVERIFY(write_kind(
            QDir(own).filePath(QStringLiteral("income")),
            R"~({"title": "मेरी आय (My income)", "fields": [{"key": "since", "label": "S", "kind": "date"}]})~",
            page));
        QVERIFY(write_kind(
            QDir(own).filePath(QStringLiteral("pension")),
            R"~({"title": "पेंशन (Pension)", "fields": [{"key": "since", "label": "S", "kind": "date"}]})~",
            page));
        QVERIFY(write_kind(QDir(own).filePath(QStringLiteral("widow")), R"~({"title": "विधवा (Widow)"})~",
                           kCustomerPart + "{{husband}}"));
        // The description and page of this one are in order. The capitals and the blank in the
        // folder's name are what make it unusable.
        QVERIFY(write_kind(QDir(own).filePath(QStringLiteral("Old Letter")), R"({"title": "पुराना"})",
                           kCustomerPart));

        const std::vector<LetterKind> kinds =
            tulvex::letters::list_kinds({general, QStringLiteral("general"), shipped_folder(), own});
        QStringList ids;
        for (const LetterKind& kind : kinds) ids << kind.id;
        // The general kind leads, and the rest are sorted by id over both folders together.
        // Capitals sort before small letters, which puts Old Letter ahead of caste. Income exists
        // in both folders and is listed once.
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("general"), QStringLiteral("Old Letter"),
                              QStringLiteral("caste"), QStringLiteral("income"), QStringLiteral("pension"),
                              QStringLiteral("residence"), QStringLiteral("widow")}));
        // Returns a pointer that is null for an unknown id. The lines below read through it
        // without a test because the comparison of ids above has already ended the case if one of
        // them is missing.
        const auto kind = [&](const char* id) {
            return tulvex::letters::find_kind(kinds, QString::fromLatin1(id));
        };
        QVERIFY(kind("general")->usable());
        QCOMPARE(kind("general")->template_path, general);
        QVERIFY(kind("caste")->usable() && !kind("caste")->from_operator);
        QVERIFY(kind("residence")->usable());
        // The operator's income letter replaces ours.
        QVERIFY(kind("income")->usable() && kind("income")->from_operator);
        QCOMPARE(kind("income")->title, QStringLiteral("मेरी आय (My income)"));
        QCOMPARE(kind("income")->template_path, QDir(own).filePath(QStringLiteral("income/template.html")));
        QVERIFY(kind("pension")->usable());
        // Listed with the reason, never half-used.
        QVERIFY(!kind("widow")->usable());
        // The title survives a template that fails its check, so the list can show the operator
        // which letter is meant beside the reason.
        QCOMPARE(kind("widow")->title, QStringLiteral("विधवा (Widow)"));
        QVERIFY2(
            tulvex::testing::told(*kind("widow")).contains(QStringLiteral("unknown variable \"husband\"")),
            qPrintable(tulvex::testing::told(*kind("widow"))));
        QVERIFY(!kind("Old Letter")->usable());
        QCOMPARE(kind("Old Letter")->problem->fault, tulvex::letters::KindFault::FolderName);
        QVERIFY(kind("missing") == nullptr);
    }

    void broken_replacement_hides_the_shipped_kind()
    {
        // A replacement with a fault must not quietly give way to the shipped letter: the operator
        // would then get a text other than the one put in its place. The kind stays marked as the
        // operator's, is unusable, and its reason names the file that is absent.
        QTemporaryDir home;
        const QString own = QDir(home.path()).filePath(QStringLiteral("letters"));
        // A description only: the template is missing.
        QVERIFY(QDir().mkpath(QDir(own).filePath(QStringLiteral("caste"))));
        QVERIFY(tulvex::testing::write_bytes(QDir(own).filePath(QStringLiteral("caste/letter.json")),
                                             R"({"title": "जाति"})"));
        const auto kinds =
            tulvex::letters::list_kinds({QString(), QStringLiteral("general"), shipped_folder(), own});
        const LetterKind* caste = tulvex::letters::find_kind(kinds, QStringLiteral("caste"));
        QVERIFY(caste != nullptr);
        QVERIFY(caste->from_operator);
        QVERIFY(!caste->usable());
        QVERIFY2(tulvex::testing::told(*caste).contains(QStringLiteral("template.html")),
                 qPrintable(tulvex::testing::told(*caste)));
    }

    void every_shipped_kind_shows_every_value_it_is_filled_with()
    {
        const auto kinds =
            tulvex::letters::list_kinds({QString(), QStringLiteral("general"), shipped_folder(), QString()});
        // The general kind and the three shipped ones. Kinds with a fault are listed too, so the
        // count alone says nothing about them; the loop checks each of the three. The general one
        // is skipped because no template path was given for it here.
        QCOMPARE(kinds.size(), std::size_t{4});
        for (const LetterKind& kind : kinds) {
            if (kind.id == tulvex::letters::kGeneralKind)
                continue;
            QVERIFY2(kind.usable(), qPrintable(kind.id + QStringLiteral(": ") + tulvex::testing::told(kind)));
            // Without fields the loop over the values further down would have nothing to compare
            // and would pass without proving anything.
            QVERIFY(!kind.fields.empty());
            QString error;
            const QFileInfo file(kind.template_path);
            const auto page = tulvex::render::PageTemplate::load(file.path(), file.fileName(), &error);
            QVERIFY2(page, qPrintable(error));
            const ExtraValues longest = tulvex::letters::longest_values(kind.fields, kDateStyle, kNow);
            // The longest values have to be valid input themselves. If they broke a limit, the
            // page would be tested with a letter that no operator could ever ask for.
            QVERIFY(!tulvex::form::validate_extras(kind.fields, longest, {kDateStyle, kNow}));
            const auto values = tulvex::form::letter_values(kind.fields, longest);
            const QString html = page->render(
                {tulvex::letters::longest_customer(kDateStyle, kNow).normalized(), std::nullopt, values});
            // The template writes values escaped, so the text is escaped the same way before the
            // search. An empty value is found in any page; for a derived one such as the mark for
            // the number one, this check therefore proves nothing.
            for (const auto& [key, text] : values)
                QVERIFY2(html.contains(text.toHtmlEscaped()),
                         qPrintable(kind.id + QStringLiteral(": ") + key));
            // The customer's name is looked for in the form bare_name gives it, since that is how
            // it appears in the letter.
            QVERIFY(html.contains(
                tulvex::form::bare_name(tulvex::letters::longest_customer(kDateStyle, kNow).name)));
        }
    }

    // The kind check's letter on any day: its date and its year values come from one moment, so
    // the last day of a year, the first of the next, a leap day and years ahead all pass.
    void size_check_request_passes_on_any_day_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("style");
        const struct {
            const char* name;
            QDateTime now;
        } moments[] = {
            {"a day in spring", QDateTime(QDate(2026, 3, 5), QTime(10, 0))},
            {"the last moment of a year", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))},
            {"the first moment of a year", QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
            {"a leap day", QDateTime(QDate(2028, 2, 29), QTime(12, 0))},
            {"years ahead", QDateTime(QDate(2031, 6, 15), QTime(10, 0))},
            {"the last day of a year far ahead", QDateTime(QDate(2099, 12, 31), QTime(18, 0))},
        };
        // Six moments and three styles make 18 rows. The style goes in as an argument for %s and
        // not as part of the format, because its own percent signs would otherwise be read as
        // placeholders.
        for (const auto& moment : moments)
            for (const char* style : {"%d-%m-%Y", "%d %B %Y", "%Y/%m/%d"})
                QTest::addRow("%s, %s", moment.name, style) << moment.now << QString::fromLatin1(style);
    }

    void size_check_request_passes_on_any_day()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, style);
        const auto kinds =
            tulvex::letters::list_kinds({QString(), QStringLiteral("general"), shipped_folder(), QString()});
        QCOMPARE(kinds.size(), std::size_t{4});
        tulvex::store::Settings settings{QString(), QString()};
        settings.set(tulvex::store::keys::date_format, style);
        for (const LetterKind& kind : kinds) {
            // A field may be asked for only with certain relations, so each relation can lead to a
            // different set of values for the same kind. Going through all four makes sure that
            // none of these sets fails the check.
            for (const auto relation : {tulvex::form::Relation::Unstated, tulvex::form::Relation::Son,
                                        tulvex::form::Relation::Daughter, tulvex::form::Relation::Wife}) {
                const tulvex::LetterSnapshot request =
                    tulvex::cli::longest_snapshot(kind, relation, settings, now);
                QCOMPARE(request.date_format, style);
                // Reads the date back in the same style that wrote it and compares the day. This
                // catches a request dated by the clock instead of by the given moment, and a style
                // whose text cannot be parsed again.
                const auto dated = tulvex::form::parse_date(style, request.customer.date);
                QVERIFY2(dated, qPrintable(request.customer.date));
                QCOMPARE(dated->date(), now.date());
                const auto problem = tulvex::check_request(request);
                // The text for the failure is built only if there is a problem, since problem is
                // empty on success. It names the kind and the relation, because one row runs
                // through every pairing of them.
                QVERIFY2(!problem,
                         qPrintable(kind.id + QStringLiteral(", ") + request.customer.relation +
                                    QStringLiteral(": ") +
                                    (problem ? tulvex::testing::told(*problem, request) : QString())));
            }
        }
    }

    void longest_values_reach_each_limit()
    {
        // An uneven limit of 37, so a filler cut to some handy fixed length would be noticed. The
        // longest choice stands in the middle of its list, so neither taking the first nor taking
        // the last would give it.
        ExtraField text = field("t", ExtraKind::Text, true);
        text.max_length = 37;
        ExtraField choice = field("c", ExtraKind::Choice, true);
        choice.choices = {QStringLiteral("ab"), QStringLiteral("abcd"), QStringLiteral("abc")};
        const ExtraValues v = tulvex::letters::longest_values(
            {text, field("n", ExtraKind::Number, true, 1, 30), field("a", ExtraKind::Amount, true, 0, 125000),
             field("d", ExtraKind::Date, true), choice},
            kDateStyle, kNow);
        QCOMPARE(tulvex::form::letter_count(v.value(QStringLiteral("t"))), 37);
        // Normalizing drops outer blanks and joins inner ones. The count must still be 37
        // afterwards; a filler with blanks that vanish would reach the limit as typed and fall
        // short of it in the letter.
        QCOMPARE(tulvex::form::letter_count(tulvex::form::normalize_text(v.value(QStringLiteral("t")))), 37);
        QCOMPARE(v.value(QStringLiteral("n")), QStringLiteral("30"));
        // The largest value is written as the letter shows it. 125000 with its grouping is
        // 1,25,000, which is also wider on the page than the bare digits.
        QCOMPARE(v.value(QStringLiteral("a")), QStringLiteral("1,25,000"));
        QCOMPARE(v.value(QStringLiteral("d")), QStringLiteral("05-03-2026"));
        QCOMPARE(v.value(QStringLiteral("c")), QStringLiteral("abcd"));
    }
};

// Creates a QCoreApplication without any graphical part, so the tests run where there is no
// display. The moc file has to be included after it because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestLetterKinds)
#include "test_letter_kinds.moc"
