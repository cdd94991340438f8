// The rendering parts that need no browser: file naming, the page template, browser discovery,
// the browser's command lines and environment, and the preview window.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <map>

#include "common/resource_path.h"
#include "form/names.h"
#include "generate/output_naming.h"
#include "gui/look.h"
#include "gui/preview_window.h"
#include "gui/wrapping_label.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "render/browser_capture.h"
#include "render/browser_discovery.h"
#include "render/browser_session.h"
#include "render/page_template.h"
#include "render/sealed_page.h"
#include "support/files.h"
#include "support/percent_reference_cases.h"

using namespace tulvex;

namespace {

// The returned function owns its copy of the map, so it stays usable after the caller's map is
// gone. An unknown name gives nullopt, which keeps "not set" distinct from "set to an empty text".
std::function<std::optional<QString>(const QString&)> env_of(std::map<QString, QString> vars)
{
    return [vars](const QString& name) -> std::optional<QString> {
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<QString>(it->second);
    };
}

// Binds the real expansion code to a made-up environment, so the results do not depend on the
// variables of the machine that runs the tests.
std::function<QString(const QString&)> expand_with(std::map<QString, QString> vars)
{
    return [lookup = env_of(std::move(vars))](const QString& text) {
        return platform::expand_percent_references(text, lookup);
    };
}

// The values are given by position, so their order must follow the order of the fields in the
// struct. Each caller gets a fresh copy and overwrites just the fields its case is about.
render::RenderContext sample_context()
{
    return {{QStringLiteral("सीता देवी"), QStringLiteral("राम प्रसाद"), QStringLiteral("42"),
             QStringLiteral("गृहिणी"), QStringLiteral("लखनऊ"), QStringLiteral("लखनऊ"),
             QStringLiteral("05-03-2026")},
            std::nullopt,
            {}};
}

}  // namespace

class TestRenderParts : public QObject {
    Q_OBJECT

private slots:
    void safe_filename_parts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // A run of blanks becomes one underscore, not one for each blank.
        QTest::newRow("two blanks") << QStringLiteral("Ram  Kumar") << QStringLiteral("Ram_Kumar");
        QTest::newRow("punctuation dropped")
            << QStringLiteral("Sita Devi (W/o Ram)") << QStringLiteral("Sita_Devi_Wo_Ram");
        // Devanagari vowel signs are combining marks, not letters, to Unicode. A filter that let
        // through only letters and digits would strip them and change the name.
        QTest::newRow("vowel signs kept") << QStringLiteral("सीता देवी") << QStringLiteral("सीता_देवी");
        QTest::newRow("conjuncts with virama") << QStringLiteral("प्रिया सिंह") << QStringLiteral("प्रिया_सिंह");
        QTest::newRow("two conjuncts in a word") << QStringLiteral("ज्ञानेन्द्र") << QStringLiteral("ज्ञानेन्द्र");
        // The nukta is a code point of its own here and must come out as it went in, neither
        // dropped nor merged into the letter before it.
        QTest::newRow("nukta as its own mark")
            << QStringLiteral("ज\u093Cाकिर") << QStringLiteral("ज\u093Cाकिर");
        QTest::newRow("mixed scripts")
            << QStringLiteral("Sita सीता (W/o राम)") << QStringLiteral("Sita_सीता_Wo_राम");
        // The vowel sign belongs to the bracket, which is dropped. Kept alone, it would start the
        // name with nothing to sit on, so it goes too.
        QTest::newRow("mark whose letter was dropped") << QStringLiteral("(ि)राम") << QStringLiteral("राम");
        QTest::newRow("only vowel signs") << QStringLiteral("ीू") << QStringLiteral("FALLBACK");
        // Slashes are removed, not replaced, so the date's digits run together; the hyphens in the
        // next row stay.
        QTest::newRow("slashes in a date") << QStringLiteral("05/06/2024") << QStringLiteral("05062024");
        QTest::newRow("blanks around") << QStringLiteral("  05-06-2024 ") << QStringLiteral("05-06-2024");
        QTest::newRow("age with a blank") << QStringLiteral("35 ") << QStringLiteral("35");
        QTest::newRow("Devanagari digits kept") << QStringLiteral("४५") << QStringLiteral("४५");
        // Dots, both kinds of slash and the colon all go, so the result cannot climb out of its
        // folder or name a drive.
        QTest::newRow("path tricks dropped") << QStringLiteral("../..\\x:y") << QStringLiteral("xy");
        QTest::newRow("only punctuation") << QStringLiteral("?!.") << QStringLiteral("FALLBACK");
        QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("FALLBACK");
        // At most three marks stay on one letter. The vowel sign after the 500 nuktas is a mark of
        // the same letter and falls under the same cap, so what follows the three is the next
        // letter, म.
        QTest::newRow("a letter under 500 marks")
            << QStringLiteral("र") + QString(500, QChar(0x093C)) + QStringLiteral("ाम")
            << QStringLiteral("र") + QString(3, QChar(0x093C)) + QStringLiteral("म");
    }

    void safe_filename_parts()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(make_safe_filename_part(value, QStringLiteral("FALLBACK")), expected);
    }

    void long_names_are_cut_between_letters_data()
    {
        QTest::addColumn<QString>("cluster");  // what the name repeats
        QTest::newRow("vowel sign") << QStringLiteral("सी");
        QTest::newRow("conjunct and vowel sign") << QStringLiteral("क्षि");
        QTest::newRow("nukta and vowel sign") << QStringLiteral("ज\u093Cा");
    }

    // However long the name, the cut falls where a letter with all its marks ends.
    void long_names_are_cut_between_letters()
    {
        QFETCH(QString, cluster);
        // The ending takes 23 bytes. Even the shortest cluster, 6 bytes in UTF-8, gives 240 bytes
        // at 40 repeats, so 263 in all: over the limit of 250, and a cut is needed in each round.
        // Stepping through eight lengths guards against a result that is right for one length by
        // luck.
        for (int repeat = 40; repeat < 48; ++repeat) {
            const QString name = cluster.repeated(repeat);
            const QString file =
                compose_output_file_name(name, QStringLiteral("35"), QStringLiteral("05-06-2024"), 457);
            QVERIFY(file.toUtf8().size() <= 250);
            // If the ending had been damaged, indexOf() would give -1 and left() would then return
            // the whole file name, which fails the startsWith() check below.
            const QString kept = file.left(file.indexOf(QStringLiteral("_35_05-06-2024_457.jpeg")));
            QVERIFY(!kept.isEmpty());
            QVERIFY(name.startsWith(kept));
            // What was cut off must not begin with a mark: that would mean its letter stayed in
            // the file name without it.
            const QString rest = name.mid(kept.size());
            QVERIFY2(rest.isEmpty() || !QChar::isMark(rest.at(0).unicode()), qPrintable(kept));
        }
        // A single letter too long for the room left keeps its marks.
        const QString one = compose_output_file_name(QStringLiteral("सी"), QString(500, QChar(u'9')),
                                                     QStringLiteral("05-06-2024"), 457);
        // The age fills far more than the room there is, yet the name keeps its letter together
        // with its vowel sign, and the age still gets its first digit in.
        QVERIFY(one.startsWith(QStringLiteral("सी_9")));
        // Parts that were never cleaned, each one letter under a thousand marks: cut inside it.
        const QString heavy = QStringLiteral("र") + QString(1000, QChar(0x093C));
        // Each part is 3 + 3000 = 3003 bytes in UTF-8, so a single letter with its marks already
        // passes the limit. Cutting between letters cannot help here; the length limit wins over
        // keeping marks together.
        const QString cut = compose_output_file_name(heavy, heavy, heavy, 457);
        QVERIFY2(cut.toUtf8().size() <= 250, qPrintable(QString::number(cut.toUtf8().size())));
        QVERIFY(cut.startsWith(QStringLiteral("र")));
        // The number and the extension are never what gets shortened; they tell the files apart
        // and say what they are.
        QVERIFY(cut.endsWith(QStringLiteral("_457.jpeg")));
    }

    void unique_output_path()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("Ram_Kumar_35_05-06-2024_457.jpeg");
        // A free name is used as it is; a number is added only when something is in the way.
        QCOMPARE(make_unique_output_path(dir.path(), name), QDir(dir.path()).filePath(name));
        QVERIFY(testing::write_bytes(QDir(dir.path()).filePath(name), "x"));
        QCOMPARE(make_unique_output_path(dir.path(), name),
                 QDir(dir.path()).filePath(QStringLiteral("Ram_Kumar_35_05-06-2024_457_1.jpeg")));
        // A folder of that name blocks it just as a file does, so the search moves on from _1 to
        // _2.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ram_Kumar_35_05-06-2024_457_1.jpeg")));
        QCOMPARE(make_unique_output_path(dir.path(), name),
                 QDir(dir.path()).filePath(QStringLiteral("Ram_Kumar_35_05-06-2024_457_2.jpeg")));
        // A name that is nothing but a dot and letters has no stem to put the number behind. The
        // whole text counts as the stem, and the number goes to the very end.
        QVERIFY(testing::write_bytes(QDir(dir.path()).filePath(QStringLiteral(".jpeg")), "x"));
        QCOMPARE(make_unique_output_path(dir.path(), QStringLiteral(".jpeg")),
                 QDir(dir.path()).filePath(QStringLiteral(".jpeg_1")));
    }

    void template_escapes_typed_text_and_shows_signature_only_when_set()
    {
        const QFileInfo shipped(resource_path(QStringLiteral("my_custom_form_template.html")));
        // Uses the letter that is shipped, not a sample, so an edit to it that drops a field or an
        // escape shows up here.
        QVERIFY2(shipped.isFile(), qPrintable(shipped.filePath()));
        QString error;
        const auto page = render::PageTemplate::load(shipped.path(), shipped.fileName(), &error);
        QVERIFY2(page.has_value(), qPrintable(error));

        render::RenderContext context = sample_context();
        // Holds the characters that HTML would read as markup: the ampersand and both angle
        // brackets.
        context.customer.name = QStringLiteral("A & B <C>");
        const QString without = page->render(context);
        QVERIFY(without.contains(QStringLiteral("A &amp; B &lt;C&gt;")));
        QVERIFY(!without.contains(QStringLiteral("<C>")));
        QVERIFY(without.contains(QStringLiteral("राम प्रसाद")));
        QVERIFY(without.contains(QStringLiteral("05-03-2026")));
        // Without a signature the whole picture element has to be absent; an empty one would show
        // as a broken picture in the letter.
        QVERIFY(!without.contains(QStringLiteral("<img")));

        context.sign_base64 = QStringLiteral("data:image/jpeg;base64,/9j/4AAQ+abc=");
        const QString with = page->render(context);
        // The slashes, the plus and the equals sign of the data address must arrive unchanged,
        // with none of them turned into an entity.
        QVERIFY(with.contains(QStringLiteral("<img src=\"data:image/jpeg;base64,/9j/4AAQ+abc=\"")));
        QVERIFY(with.contains(QStringLiteral("Content-Security-Policy")));
    }

    void sealed_page_puts_the_program_first_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("before");  // what stays in front of the program's head
        QTest::newRow("a doctype") << QStringLiteral("<!DOCTYPE html>\n<html><body>x</body></html>")
                                   << QStringLiteral("<!DOCTYPE html>");
        // A byte order mark, blanks and comments may stand before the doctype, and its case does
        // not matter. They stay in front with it, because the doctype must still be the first
        // markup a browser finds.
        QTest::newRow("a mark, blanks and a comment first")
            << QStringLiteral("\uFEFF \n<!-- letter --><!doctype HTML><p>x</p>")
            << QStringLiteral("\uFEFF \n<!-- letter --><!doctype HTML>");
        // With no doctype to stay behind, the program's head goes to the very beginning.
        QTest::newRow("no doctype") << QStringLiteral("<p>x</p>") << QString();
        // Once text has come first, a later doctype no longer counts as one, so this page is
        // handled like a page without any.
        QTest::newRow("text before the doctype") << QStringLiteral("x<!DOCTYPE html><p>x</p>") << QString();
    }

    void sealed_page_puts_the_program_first()
    {
        QFETCH(QString, page);
        QFETCH(QString, before);
        const QString sealed = render::sealed_page(page);
        // A policy given in a meta element governs only what comes after it, so this head has to
        // stand before all of the page's own content.
        const QString head =
            QStringLiteral(
                "<meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" content=\"") +
            render::kPagePolicy + QStringLiteral("\">");
        // Compares the whole text, so that the insertion is shown to change nothing else. For a
        // plain "<p>x</p>" the first part is empty and the result is the head followed by the
        // entire page.
        QCOMPARE(sealed, before + head + page.mid(before.size()));
    }

    // Whatever spelling the template's http-equiv has, only the program's is left; a typed value
    // that says it reads as typed in the letter.
    void sealed_page_leaves_only_the_programs_order()
    {
        QTemporaryDir dir;
        // Two spellings on purpose: one quoted in the usual case, one in mixed case without
        // quotes. A search for a single fixed spelling would miss the second, which would send the
        // page elsewhere.
        QVERIFY(testing::write_bytes(
            QDir(dir.path()).filePath(QStringLiteral("p.html")),
            "<!DOCTYPE html><meta http-equiv=\"Content-Security-Policy\" content=\"default-src *\">"
            "<META HTTP-Equiv=refresh content=\"0;url=file:///etc/passwd\"><p>{{name}}</p>"));
        QString error;
        const auto page = render::PageTemplate::load(dir.path(), QStringLiteral("p.html"), &error);
        QVERIFY2(page.has_value(), qPrintable(error));
        render::RenderContext context = sample_context();
        context.customer.name = QStringLiteral("HTTP-EQUIV=refresh");
        const QString sealed = render::sealed_page(page->render(context));
        // The count ignores case and covers the typed name as well. It comes to one only if the
        // typed text no longer spells the word literally in the source.
        QCOMPARE(sealed.count(QStringLiteral("http-equiv"), Qt::CaseInsensitive), 1);
        QVERIFY(sealed.contains(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") +
                                render::kPagePolicy));
        // Reads the page as a reader would see it, with entities decoded, to show that the name
        // was written in another form and not altered or dropped.
        QTextDocument shown;
        shown.setHtml(sealed);
        QVERIFY2(shown.toPlainText().contains(QStringLiteral("HTTP-EQUIV=refresh")),
                 qPrintable(shown.toPlainText()));
    }

    void honorifics_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("relative");  // as the letter writes a relative (a father, a husband)
        QTest::addColumn<QString>("bare");      // as it writes the declarant's own name
        QTest::addColumn<QString>("refused");   // why the checks refuse it as a relative; empty: they take it
        const auto row = [](const char* name, const char* typed, const char* relative, const char* bare,
                            const char* refused = "") {
            QTest::newRow(name) << QString::fromUtf8(typed) << QString::fromUtf8(relative)
                                << QString::fromUtf8(bare) << QString::fromUtf8(refused);
        };
        row("श्री", "श्री राम प्रसाद", "श्री राम प्रसाद", "राम प्रसाद");
        row("श्रीमान", "श्रीमान रामशंकर", "श्री रामशंकर", "रामशंकर");
        row("श्री with a dot", "श्री. राम प्रसाद", "श्री राम प्रसाद", "राम प्रसाद");
        row("Shri", "Shri Ram Prasad", "श्री Ram Prasad", "Ram Prasad");
        row("Sri. without a blank", "Sri.Ram", "श्री Ram", "Ram");
        row("Mr.", "Mr. Ram Lal", "श्री Ram Lal", "Ram Lal");
        row("Mr without a dot", "Mr Ram Lal", "श्री Ram Lal", "Ram Lal");
        // A woman's honorific: off her own name; before a father's or husband's, refused.
        row("श्रीमती", "श्रीमती कमला देवी", "कमला देवी", "कमला देवी", "a woman");
        row("श्रीमति as often misspelt", "श्रीमति सुनीता देवी", "सुनीता देवी", "सुनीता देवी", "a woman");
        row("सुश्री", "सुश्री सुनीता देवी", "सुनीता देवी", "सुनीता देवी", "a woman");
        row("कु.", "कु. सुनीता", "सुनीता", "सुनीता", "a woman");
        row("कुमारी", "कुमारी सुनीता", "सुनीता", "सुनीता", "a woman");
        row("SMT. in capitals", "SMT.Kamla", "Kamla", "Kamla", "a woman");
        row("Smt. before a nukta", "Smt. ज़ैनब ख़ातून", "ज़ैनब ख़ातून", "ज़ैनब ख़ातून", "a woman");
        row("स्व.", "स्व. रामशंकर सिंह", "स्व. श्री रामशंकर सिंह", "स्व. रामशंकर सिंह");
        row("स्व without a dot", "स्व रामशंकर", "स्व. श्री रामशंकर", "स्व. रामशंकर");
        row("स्व० with a zero", "स्व० रामशंकर", "स्व. श्री रामशंकर", "स्व. रामशंकर");
        row("स्वर्गीय श्री", "स्वर्गीय श्री रामप्रकाश नारायण", "स्वर्गीय श्री रामप्रकाश नारायण",
            "स्वर्गीय रामप्रकाश नारायण");
        row("श्री before स्व.", "श्री स्व. रामशंकर", "स्व. श्री रामशंकर", "स्व. रामशंकर");
        // "Late" is written as the letter's own mark.
        row("Late Shri", "Late Shri Ram Prasad", "स्व. श्री Ram Prasad", "स्व. Ram Prasad");
        row("Late before a Hindi name", "Late रामशंकर सिंह", "स्व. श्री रामशंकर सिंह", "स्व. रामशंकर सिंह");
        row("late in lower case", "late. श्री रामशंकर", "स्व. श्री रामशंकर", "स्व. रामशंकर");
        // A doctor's title stands where "श्री" would: one title.
        row("डॉ.", "डॉ. अजय सिंह", "डॉ. अजय सिंह", "डॉ. अजय सिंह");
        row("श्री डॉ.", "श्री डॉ. अजय सिंह", "डॉ. अजय सिंह", "डॉ. अजय सिंह");
        row("डा. without the chandra", "डा. अजय सिंह", "डॉ. अजय सिंह", "डॉ. अजय सिंह");
        row("Dr. after Late", "Late Dr. Ajay Singh", "स्व. डॉ. Ajay Singh", "स्व. डॉ. Ajay Singh");
        // The letter's own "मैं," before the name, as the old label invited.
        row("मैं,", "मैं, सुनीता देवी", "श्री सुनीता देवी", "सुनीता देवी");
        row("मैं, श्रीमती", "मैं , श्रीमती सुनीता देवी", "सुनीता देवी", "सुनीता देवी", "a woman");
        row("a name that begins alike", "श्रीराम वर्मा", "श्री श्रीराम वर्मा", "श्रीराम वर्मा");
        row("स्वरूप", "स्वरूप लाल", "श्री स्वरूप लाल", "स्वरूप लाल");
        row("कुसुम", "कुसुम लता", "श्री कुसुम लता", "कुसुम लता");
        row("डाल चंद", "डाल चंद", "श्री डाल चंद", "डाल चंद");
        row("Srinivas", "Srinivas Rao", "श्री Srinivas Rao", "Srinivas Rao");
        row("Drona", "Drona Singh", "श्री Drona Singh", "Drona Singh");
        row("Miss as a name's start", "Mishra Ji", "श्री Mishra Ji", "Mishra Ji");
        // An honorific alone names no one: the checks ask for the whole name.
        row("only the honorific", "श्री", "श्री", "श्री", "no name");
        row("only the late mark and श्री", "स्व. श्री", "स्व. श्री", "स्व. श्री", "no name");
        row("only Shri", "Shri", "Shri", "Shri", "no name");
        row("only श्रीमती", "श्रीमती", "श्रीमती", "श्रीमती", "no name, a woman");
        row("in the middle", "राम श्री प्रसाद", "श्री राम श्री प्रसाद", "राम श्री प्रसाद");
        row("blanks around", "  श्री   राम  ", "श्री राम", "राम");
    }

    // One honorific in the right order: none before the declarant's own name (the letter says
    // "मैं, …"), "श्री" or a doctor's title before a relative's, after the mark of one who has died.
    void honorifics()
    {
        QFETCH(QString, typed);
        QFETCH(QString, relative);
        QFETCH(QString, bare);
        QFETCH(QString, refused);
        QCOMPARE(form::relative_name(typed), relative);
        QCOMPARE(form::bare_name(typed), bare);
        QCOMPARE(form::names_someone(typed), !refused.contains(QStringLiteral("no name")));
        QCOMPARE(form::split_honorifics(typed).woman, refused.contains(QStringLiteral("a woman")));
        // Written once, a name the checks take reads the same written again: the letter is made
        // from what the job holds.
        if (refused.isEmpty()) {
            QCOMPARE(form::relative_name(form::bare_name(typed)), relative);
            QCOMPARE(form::bare_name(bare), bare);
        }
    }

    // The shipped letter writes both as the table says: the name in the sentence and under the
    // signature, the relative once, with no "श्री" of its own in front.
    void the_letter_writes_names_with_one_honorific()
    {
        const QFileInfo shipped(resource_path(QStringLiteral("my_custom_form_template.html")));
        QString error;
        const auto page = render::PageTemplate::load(shipped.path(), shipped.fileName(), &error);
        QVERIFY2(page.has_value(), qPrintable(error));
        render::RenderContext context = sample_context();
        // Both names are typed in the awkward way, one with an honorific that must go and one with
        // its words in the wrong order, so a template that printed the raw fields would fail.
        context.customer.name = QStringLiteral("श्रीमती सीता देवी");
        context.customer.father_or_husband_name = QStringLiteral("श्री स्व. रामशंकर सिंह");
        QTextDocument shown;
        shown.setHtml(page->render(context));
        // Line breaks and runs of blanks from the layout are folded into single blanks, so that a
        // sentence can be searched for in one piece.
        const QString text = shown.toPlainText().simplified();
        QVERIFY2(text.contains(QStringLiteral("मैं, सीता देवी,")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("पुत्र/पुत्री/पत्नी स्व. श्री रामशंकर सिंह,")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("श्रीमती")));
        QVERIFY(!text.contains(QStringLiteral("श्री स्व.")));
        // The last words of the letter are the name under the signature, which shows that this
        // second place uses the bare form too.
        QVERIFY2(text.endsWith(QStringLiteral("सीता देवी")), qPrintable(text));
    }

    void typed_values_are_never_template_text()
    {
        QTemporaryDir dir;
        QVERIFY(testing::write_bytes(QDir(dir.path()).filePath(QStringLiteral("p.html")),
                                     "<p>{{place}}|{{>place}}|{{{place}}}</p>"));
        QString error;
        const auto page = render::PageTemplate::load(dir.path(), QStringLiteral("p.html"), &error);
        QVERIFY(page.has_value());
        render::RenderContext context = sample_context();
        context.customer.place = QStringLiteral("{{>place}}{{name}}");
        const render::FilledPage filled = page->fill(context);
        // Escaped in its element; a partial finds nothing; written unescaped, the value is not there
        // as page text at all.
        QVERIFY2(filled.html.startsWith(QStringLiteral(
                     "<p><tulvex-value data-field=\"place\">{{&gt;place}}{{name}}</tulvex-value>||")),
                 qPrintable(filled.html));
        QCOMPARE(filled.html.count(QStringLiteral("{{")), 2);
        QCOMPARE(filled.html.count(QStringLiteral("{{>place}}")), 0);
        QCOMPARE(filled.shown.size(), std::size_t{1});
        QCOMPARE(filled.shown[0].key, QStringLiteral("place"));
        QCOMPARE(filled.shown[0].text, context.customer.place);
    }

    void template_failures_data()
    {
        QTest::addColumn<QByteArray>("text");  // empty: no file at all
        QTest::addColumn<QString>("error_part");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("page.html");
        QTest::newRow("unclosed section") << QByteArray("<p>{{#name}}x</p>") << QStringLiteral("name");
        QTest::newRow("unclosed tag") << QByteArray("<p>{{name</p>") << QStringLiteral("");
    }

    void template_failures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error_part);
        QTemporaryDir dir;
        if (!text.isEmpty())
            QVERIFY(testing::write_bytes(QDir(dir.path()).filePath(QStringLiteral("page.html")), text));
        QString error;
        // A broken template has to be refused when it is loaded, before any customer's data is put
        // into it.
        QVERIFY(!render::PageTemplate::load(dir.path(), QStringLiteral("page.html"), &error).has_value());
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(error_part), qPrintable(error));
    }

    void discovery_order_and_duplicates()
    {
        // The last entry is the first one again, spelled with a detour through "..", so comparing
        // the plain texts would not find the duplicate.
        const QStringList candidates{QStringLiteral("/opt/edge/msedge"), QStringLiteral("%HOMEDIR%/chrome"),
                                     QStringLiteral("%NOPE%/brave"),
                                     QStringLiteral("/opt/edge/../edge/msedge")};
        // Holds a repeat of a candidate, a browser that is not on the disk, a new one and an empty
        // entry; only the new one may add to the result.
        const QStringList registry{QStringLiteral("/opt/edge/msedge"), QStringLiteral("/opt/gone/chrome"),
                                   QStringLiteral("/opt/reg/brave"), QString()};
        const QSet<QString> existing{QStringLiteral("/opt/edge/msedge"), QStringLiteral("/home/op/chrome"),
                                     QStringLiteral("/opt/edge/../edge/msedge"),
                                     QStringLiteral("/opt/reg/brave"), QStringLiteral("%NOPE%/brave")};
        QStringList checked;
        // Notes each path it is asked about, so the test can also see what was looked up and not
        // just what was found.
        const auto exists = [&](const QString& path) {
            checked << path;
            return existing.contains(path);
        };
        // Candidates come first in their own order, then the registry's. Of the eight entries four
        // remain: the "..", the repeated Edge, the missing Chrome and the empty entry drop out.
        const QStringList found =
            render::discover_browsers(candidates, registry, exists,
                                      expand_with({{QStringLiteral("HOMEDIR"), QStringLiteral("/home/op")}}));
        // An unset variable stays literal (and here even "exists"), the same file twice is listed once.
        QCOMPARE(found, (QStringList{QStringLiteral("/opt/edge/msedge"), QStringLiteral("/home/op/chrome"),
                                     QStringLiteral("%NOPE%/brave"), QStringLiteral("/opt/reg/brave")}));
        // An empty registry value must be dropped before the disk is asked, not merely turn out
        // not to exist.
        QVERIFY(!checked.contains(QString()));
        QVERIFY(render::discover_browsers({}, {}, exists, expand_with({})).isEmpty());
    }

    // The same table is held against Windows' own expansion under Wine (tests/win32).
    void percent_references_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        for (const auto& row : testing::kPercentReferenceCases)
            QTest::newRow(row.name) << QString::fromUtf16(row.text) << QString::fromUtf16(row.expected);
    }

    void percent_references()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // USERPROFILE is the one variable known here; a reference to any other name meets an unset
        // variable.
        QCOMPARE(
            platform::expand_percent_references(
                text, env_of({{QStringLiteral("USERPROFILE"), QString::fromUtf16(testing::kUserProfile)}})),
            expected);
    }

    void linux_candidates_follow_the_family_order()
    {
        const QStringList candidates = render::browser_candidates();
#ifndef Q_OS_WIN
        // The headless shell first, where it is installed; then as before.
        QCOMPARE(candidates.indexOf(QStringLiteral("/usr/bin/chromium-headless-shell")), 0);
        QVERIFY(candidates.indexOf(QStringLiteral("/usr/bin/microsoft-edge")) <
                candidates.indexOf(QStringLiteral("/usr/bin/google-chrome")));
        QVERIFY(candidates.indexOf(QStringLiteral("/usr/bin/google-chrome-stable")) <
                candidates.indexOf(QStringLiteral("/usr/bin/chromium")));
        QVERIFY(candidates.indexOf(QStringLiteral("/snap/bin/chromium")) <
                candidates.indexOf(QStringLiteral("/usr/bin/brave-browser")));
#else
        QCOMPARE(candidates.size(), 10);
#endif
    }

    // What each way of starting the browser must ask of it, whatever the order: its own profile,
    // headless, no address outside the page resolved, the capture's size and file; the page comes
    // last, the one argument that is no option.
    void command_lines_ask_what_a_capture_needs()
    {
        const QString profile = QStringLiteral("/tmp/decl_browser_prof_ab12");
        const QString png = QStringLiteral("/home/op/Desktop/certificates/sign/raw_decl_1_123.png");
        const QString uri = QStringLiteral("file:///x.html");
        const struct {
            const char* name;
            QStringList arguments;
            QString headless;
            bool one_shot;
        } lines[] = {
            {"main", render::main_capture_arguments(profile, png, uri), QStringLiteral("--headless=new"),
             true},
            {"fallback", render::fallback_capture_arguments(profile, png, uri), QStringLiteral("--headless"),
             true},
            {"session", render::session_arguments(QStringLiteral("/usr/bin/chromium"), profile),
             QStringLiteral("--headless=new"), false},
            // A headless shell is headless already and knows no --headless=new.
            {"session of a headless shell",
             render::session_arguments(QStringLiteral("/usr/bin/chromium-headless-shell"), profile),
             QString(), false},
        };
        const bool sandboxed = platform::browser_sandbox_off() == platform::SandboxOff::None;
        for (const auto& line : lines) {
            const QStringList& args = line.arguments;
            if (line.headless.isEmpty())
                QVERIFY2(!args.join(u' ').contains(QStringLiteral("--headless")), line.name);
            else
                QVERIFY2(args.contains(line.headless), line.name);
            QVERIFY2(args.contains(QStringLiteral("--user-data-dir=") + profile), line.name);
            QVERIFY2(args.contains(QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND")), line.name);
            QVERIFY2(args.contains(QStringLiteral("--no-first-run")), line.name);
            // The renderer keeps its sandbox wherever it can have one.
            QVERIFY2(args.contains(QStringLiteral("--no-sandbox")) != sandboxed, line.name);
            if (!line.one_shot) {
                QVERIFY2(args.contains(QStringLiteral("--remote-debugging-pipe")), line.name);
                continue;
            }
            QVERIFY2(args.contains(QStringLiteral("--window-size=800,1050")), line.name);
            QVERIFY2(args.contains(QStringLiteral("--screenshot=") + png), line.name);
            QCOMPARE(args.back(), uri);
            for (const QString& arg : args.mid(0, args.size() - 1))
                QVERIFY2(arg.startsWith(QStringLiteral("--")), qPrintable(arg));
        }
        // The new headless mode waits for the page's fonts and pictures; the old one has no budget.
        QVERIFY(render::main_capture_arguments(profile, png, uri)
                    .contains(QStringLiteral("--virtual-time-budget=3000")));
    }

    void file_uri_is_absolute_and_encoded()
    {
        QTemporaryDir dir;
        const QString page = QDir(dir.path()).filePath(QStringLiteral("मेरा फ़ोल्डर/temp decl.html"));
        // The file has to exist, because canonicalFilePath() further down gives an empty text for
        // one that does not.
        QVERIFY(testing::write_bytes(page, "<p></p>"));
        const QString uri = render::page_file_uri(page);
        QVERIFY(uri.startsWith(QStringLiteral("file:///")));
        QVERIFY(uri.contains(QStringLiteral("temp%20decl.html")));
        QVERIFY(uri.contains(QStringLiteral("%E0%A4%AE")));  // म in UTF-8
        // A raw blank would split or spoil the address; the Hindi folder name covers the
        // characters outside ASCII.
        QVERIFY(!uri.contains(QChar(u' ')));
        // Decoding must lead back to the same file. The canonical path is compared because the
        // temporary folder may itself be reached through a link.
        QCOMPARE(QUrl(uri).toLocalFile(), QFileInfo(page).canonicalFilePath());
    }

    void browser_temporary_files_go_to_the_run_folder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("used");
        // This path is 37 characters long, which leaves room for the names the browser adds below
        // it; the last row's is 85.
        QTest::newRow("the usual run folder")
            << QStringLiteral("/tmp/tulvex-root/run-0123456789abcdef") << true;
        QTest::newRow("none") << QString() << false;
        // Too long for the browser's socket there: it would not start at all.
        QTest::newRow("too long for a socket") << QStringLiteral("/tmp/") + QString(80, QChar(u'r')) << false;
    }

    void browser_temporary_files_go_to_the_run_folder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, used);
        QProcessEnvironment env;
        // TMPDIR is set beforehand while TEMP and TMP are not, so a refused folder can be shown to
        // overwrite nothing and to add nothing.
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        render::use_temp_folder(env, folder);
        for (const QString& name :
             {QStringLiteral("TMPDIR"), QStringLiteral("TEMP"), QStringLiteral("TMP")}) {
            // All three names are changed together or none is; a mixture would spread the
            // browser's files over two places.
            if (used)
                QCOMPARE(env.value(name), folder);
            else
                QCOMPARE(env.value(name),
                         name == QStringLiteral("TMPDIR") ? QStringLiteral("/tmp") : QString());
        }
    }

    void browser_environment_drops_qt_lookups()
    {
        // Set in the test's own process, because that is the environment browser_environment()
        // starts from.
        qputenv("QT_PLUGIN_PATH", "/somewhere");
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/elsewhere");
        // The counterpart: a variable that has nothing to do with Qt's lookups must pass through.
        qputenv("TULVEX_KEEP_ME", "1");
        const QProcessEnvironment env = render::browser_environment();
        QVERIFY(!env.contains(QStringLiteral("QT_PLUGIN_PATH")));
        QVERIFY(!env.contains(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH")));
        QCOMPARE(env.value(QStringLiteral("TULVEX_KEEP_ME")), QStringLiteral("1"));
        // Taken back at once: the window tests later in this same process would otherwise inherit
        // the wrong plugin folder.
        qunsetenv("QT_PLUGIN_PATH");
        qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    }

    void preview_headline_by_the_ceiling_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("kb");
        QTest::addColumn<QString>("colour");
        QTest::newRow("at the ceiling") << qint64(97280) << QStringLiteral("95") << QStringLiteral("#059669");
        // 97280 / 1024 is exactly 95, and one byte more still shows as 95. The colour has to turn
        // all the same, so it must be decided on the bytes and not on the rounded figure.
        QTest::newRow("one byte over") << qint64(97281) << QStringLiteral("95") << QStringLiteral("#DC2626");
        // Shown KB are rounded down: 1023 bytes are not yet one.
        QTest::newRow("1023 bytes") << qint64(1023) << QStringLiteral("0") << QStringLiteral("#059669");
    }

    void preview_headline_by_the_ceiling()
    {
        QFETCH(qint64, size);
        QFETCH(QString, kb);
        QFETCH(QString, colour);
        // The look holds for the whole application and has to be in place before the headline's
        // colour is read.
        gui::apply_look();
        QTemporaryDir dir;
        const QString jpeg = QDir(dir.path()).filePath(QStringLiteral("out.jpeg"));
        QImage picture(792, 1039, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QVERIFY(picture.save(jpeg, "JPEG"));
        QWidget owner;
        // The size is handed over separately from the picture, so each row can claim any number of
        // bytes without a file of that length.
        gui::PreviewWindow window(&owner, jpeg, size, 97280);
        window.show();
        QCOMPARE(window.size(), QSize(540, 640));
        QCOMPARE(window.windowTitle(), QStringLiteral("घोषणा-पत्र प्रीव्यू (Preview)"));
        auto* headline = window.findChild<QLabel*>(QStringLiteral("headline"));
        QCOMPARE(headline->text(),
                 QStringLiteral("घोषणा-पत्र तैयार है (%1 KB - UP eDistrict Compliant)").arg(kb));
        // Styling reaches a widget's palette when it is polished; asked for earlier, the colour
        // could still be the default.
        headline->ensurePolished();
        QCOMPARE(headline->palette().color(headline->foregroundRole()), QColor(colour));
        // 792 x 1039 fitted into 460 x 460: 350.7 rounded to the closer proportion.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("picture"))->pixmap().size(), QSize(351, 460));
        QCOMPARE(window.findChild<gui::WrappingLabel*>(QStringLiteral("preview_path"))->text(),
                 QDir::toNativeSeparators(jpeg));

        // The spies are attached before the clicks, as they record only what is emitted from then
        // on.
        QSignalSpy open_file(&window, &gui::PreviewWindow::open_file_requested);
        QSignalSpy open_folder(&window, &gui::PreviewWindow::open_folder_requested);
        QSignalSpy print(&window, &gui::PreviewWindow::print_requested);
        const QStringList names{QStringLiteral("open_file_button"), QStringLiteral("open_folder_button"),
                                QStringLiteral("print_button")};
        for (const QString& name : names) {
            auto* button = window.findChild<QPushButton*>(name);
            QVERIFY2(button != nullptr, qPrintable(name));
            button->click();
        }
        // One signal from each after all three clicks: no button is left unconnected, and none
        // sets off another's action as well.
        QCOMPARE(open_file.count(), 1);
        QCOMPARE(open_folder.count(), 1);
        QCOMPARE(print.count(), 1);

        // The print button is off while a print job runs, so a second click cannot start another,
        // and it must come back afterwards.
        window.set_printing(true);
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("print_button"))->isEnabled());
        window.set_printing(false);
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("print_button"))->isEnabled());
    }

    void preview_wraps_a_long_path_whole()
    {
        QTemporaryDir dir;
        QString folder = dir.path();
        // The long names are joined by underscores, with no blank in them, so wrapping at blanks
        // alone would find no place to break.
        for (int i = 0; i < 6; ++i) folder += QStringLiteral("/प्रमाण_पत्र_फ़ोल्डर_बहुत_लंबा_नाम_%1").arg(i);
        QVERIFY(QDir().mkpath(folder));
        const QString jpeg = folder + QStringLiteral("/रामकुमार_उर्फ़_बहुत_लंबा_नाम_35.jpeg");
        QImage picture(100, 130, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QVERIFY(picture.save(jpeg, "JPEG"));
        QWidget owner;
        gui::PreviewWindow window(&owner, jpeg, 5000, 97280);
        window.show();
        // Widths and heights are settled only once the window is really laid out; the checks below
        // would otherwise read early values.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* path = window.findChild<gui::WrappingLabel*>(QStringLiteral("preview_path"));
        // The label keeps the full path as its text; it is neither shortened nor given line breaks
        // of its own.
        QCOMPARE(path->text(), QDir::toNativeSeparators(jpeg));
        QVERIFY(path->width() <= 500);
        QVERIFY(path->line_count() > 1);
        // The label must be as tall as its wrapped lines need at this width, or the end of the
        // path, the file name, would be clipped.
        QVERIFY(path->height() >= path->heightForWidth(path->width()));
    }

    void preview_of_a_missing_file_shows_its_name()
    {
        QWidget owner;
        gui::PreviewWindow window(&owner, QStringLiteral("/nonexistent/Ram_35.jpeg"), 5000, 97280);
        // With no picture to load there is no picture label at all, and a label with the bare file
        // name, without its folders, takes its place.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("picture")), nullptr);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("picture_name"))->text(),
                 QStringLiteral("Ram_35.jpeg"));
    }
};

// Unlike a test without windows, this one needs a full application object: the preview tests
// create widgets and pixmaps.
QTEST_MAIN(TestRenderParts)
#include "test_render_parts.moc"
