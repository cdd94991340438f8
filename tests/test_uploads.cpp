// The uploads of an application: a photographed page made into a document under the limit, the
// photograph at its exact size between its bounds, several pages as one PDF, the bad inputs, the
// presets in the settings and the steps of a page's preparation.
//   tulvex --shrink FILE... --to document|photo|signature [--limit-kb N] [--pdf] [--name NAME] --output-dir
//   DIR

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include "cli/command_line.h"
#include "generate/output_naming.h"
#include "imaging/document.h"
#include "imaging/image.h"
#include "imaging/upload_picture.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "support/document_photo.h"
#include "support/files.h"
#include "uploads/shrink.h"

using tulvex::imaging::Box;
using tulvex::imaging::Image;
using tulvex::testing::read_bytes;
using tulvex::testing::write_bytes;

namespace {

// What one run of the command left behind: its exit status, each line of standard output as a JSON
// object, and the text of standard error. The status starts at -1, which differs from the 0, 1 and
// 2 the tests expect.
struct Run {
    int status = -1;
    QList<QJsonObject> lines;
    QString errors;
};

// The page and its photographs are made once: drawing and noising a phone photo takes a second.
const QImage& page()
{
    static const QImage printed = tulvex::testing::printed_page();
    return printed;
}

// The first call also makes page(), since the photograph is taken of it. Both are shared by all
// tests through const references, so a test that needs another look has to build its own
// photograph.
const QByteArray& page_photo()
{
    static const QByteArray photo = tulvex::testing::photographed(page());
    return photo;
}

QString text_of(std::FILE* file)
{
    // The file has just been written through the same stream. Going back to the start finds the
    // text, and C also requires such a step between writing and reading.
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    // fread returns fewer bytes at the end of the file and then 0, which ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, static_cast<qsizetype>(n));
    // Decoded only when complete, because a Hindi letter takes several bytes and could be split
    // between two 4096-byte blocks.
    return QString::fromUtf8(bytes);
}

// Grey page of `w` x `h` with lines of dark "print" along the rows: blocks of a word's size with a
// heavy top row (the headline of Devanagari), gaps between words and between lines.
Image printed_lines(int w, int h)
{
    Image image(w, h, 1);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{235});
    // Each line is 20 rows high and the next begins 40 rows below, so print and gap have equal
    // height. On the 700 x 990 page used below, this gives 23 lines with tops from 40 to 920.
    for (int top = 40; top + 24 < h - 40; top += 40) {
        // Words of many widths, so their gaps line up from one line to the next no more than print's do.
        int word = 0;
        // In the first line, top is 40, so left starts at 30 + 17 = 47. The word is then 24 + 849
        // % 41 = 53 wide, and the next one starts at 47 + 53 + 14 = 114. Widths run from 24 to 64,
        // so a word that begins with 70 columns free stays inside the right margin.
        for (int left = 30 + top % 23; left + 70 < w - 30; left += word + 14) {
            word = 24 + (left * 7 + top * 13) % 41;
            for (int y = top; y < top + 20; ++y)
                for (int x = left; x < left + word; ++x) {
                    // The headline is solid, the letters below it strokes.
                    const bool ink =
                        y < top + 4 || (x % 7 < 2 && y < top + 16) || (y > top + 10 && x % 11 == 0);
                    // Pixels that are not ink keep the paper's 235. The solid rows are at the top
                    // of each word only, which makes it look different the right way up and upside
                    // down.
                    if (ink)
                        image.row(y)[x] = 30;
                }
        }
    }
    return image;
}

// The count is in clockwise quarter turns, the direction of Qt's rotation names, so 3 means one
// quarter anticlockwise. Zero and any number outside 1 to 3 give no turn.
QImageIOHandler::Transformations turn_of(int quarter_turns)
{
    switch (quarter_turns) {
        case 1: return QImageIOHandler::TransformationRotate90;
        case 2: return QImageIOHandler::TransformationRotate180;
        case 3: return QImageIOHandler::TransformationRotate270;
        default: return QImageIOHandler::TransformationNone;
    }
}

}  // namespace

// Runs the shrink command in-process against a temporary home folder, then checks the exit status,
// the JSON lines, the files written and the history records. init() gives each test and data row a
// new home, and shrink() passes its paths and a fixed clock to the command. The later tests skip
// the command line and call the settings, naming and imaging functions directly, on pictures drawn
// so that the right answer is known.
class TestUploads : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Settings and history paths below home_. shrink() hands them to the command, and the tests
    // use the same ones to prepare files and look at results.
    tulvex::AppPaths paths_;

    QString home(const QString& relative) const { return QDir(home_->path()).filePath(relative); }
    // This folder is not created by init(). usage_errors_make_nothing() relies on that when it
    // checks that the folder does not exist.
    QString out_dir() const { return home(QStringLiteral("out")); }

    // Runs the real command-line function in this process, with temporary files in place of its
    // output streams, and gathers what it produced into a Run.
    Run shrink(QStringList arguments)
    {
        tulvex::AppServices services;
        services.paths = paths_;
        // A fixed clock makes the results predictable: file names carry 03-01-2027 and history
        // records 03-01-2027 10:30.
        services.now = [] { return QDateTime(QDate(2027, 1, 3), QTime(10, 30)); };
        // The command line expects the program's name first, as in argv, so callers give only the
        // options that follow it.
        arguments.prepend(QStringLiteral("tulvex"));
        // tmpfile() makes a file that disappears when it is closed, so both streams have to be
        // read before the fclose calls below.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Run run;
        run.status = tulvex::run_command_line(arguments, services, out, err);
        // The final newline would leave an empty last part, which is skipped. A line that is not a
        // JSON object becomes an empty object, so it still counts in lines.size() and the checks
        // on its members fail.
        for (const QString& line : text_of(out).split(u'\n', Qt::SkipEmptyParts))
            run.lines << QJsonDocument::fromJson(line.toUtf8()).object();
        run.errors = text_of(err);
        std::fclose(out);
        std::fclose(err);
        return run;
    }

    // Inputs go to a folder apart from the output, so written_files() does not count them. An
    // empty path is returned when the write fails.
    QString write_file(const QString& name, const QByteArray& bytes)
    {
        const QString path = home(QStringLiteral("in/") + name);
        return write_bytes(path, bytes) ? path : QString();
    }

    // Hidden and system entries are listed too, so a temporary file left behind by a refused run
    // would show up. A folder that does not exist gives an empty list.
    QStringList written_files() const
    {
        return QDir(out_dir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes the files of
        // the test before. Pictures and records therefore never carry over.
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        paths_ = tulvex::AppPaths::for_home(home_->path());
    }

    // --- Through the command line ---------------------------------------------------------------

    void a_photographed_page_becomes_a_document_under_the_limit()
    {
        const QString photo = write_file(QStringLiteral("ration card.jpg"), page_photo());
        QVERIFY(page_photo().size() > 1000000);  // a phone's photo of a few MB
        const Run run = shrink({QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                QStringLiteral("document"), QStringLiteral("--name"),
                                QStringLiteral("सुनीता देवी"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 1);
        const QJsonObject line = run.lines.front();
        const QString path = line.value(QStringLiteral("path")).toString();
        // The space in the name becomes an underscore. The 1 is the page number, which a separate
        // document page carries even when there is only one.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("सुनीता_देवी_document_1_03-01-2027.jpeg"));
        const QByteArray bytes = read_bytes(path);
        // The size reported to the caller must be that of the finished file on disk.
        QCOMPARE(line.value(QStringLiteral("bytes")).toInteger(), bytes.size());
        // 97280 is 95 * 1024, the default document limit.
        QVERIFY2(bytes.size() <= 97280, qPrintable(QString::number(bytes.size())));
        const QImage saved = QImage::fromData(bytes, "JPEG");
        QCOMPARE(saved.width(), line.value(QStringLiteral("width")).toInt());
        QCOMPARE(saved.height(), line.value(QStringLiteral("height")).toInt());
        // The page's own proportions, upright, at a size small print still reads.
        QVERIFY(saved.width() >= tulvex::imaging::kLegibleShortSide && saved.height() > saved.width());
        // A4 is 297 by 210, a ratio of about 1.414. The tolerance accepts roughly 1.364 to 1.464,
        // so a page still carrying much of the table, or one squeezed out of shape, fails.
        QVERIFY(std::abs(static_cast<double>(saved.height()) / saved.width() - 297.0 / 210.0) < 0.05);
        // The table around the paper is gone: the page's corners are paper white.
        for (const QPoint corner : {QPoint(3, 3), QPoint(saved.width() - 4, 3), QPoint(3, saved.height() - 4),
                                    QPoint(saved.width() - 4, saved.height() - 4)})
            QVERIFY2(qGray(saved.pixel(corner)) > 240,
                     qPrintable(QString::number(qGray(saved.pixel(corner)))));
        // The violet stamp is still violet.
        bool violet = false;
        // Every second pixel in both directions is enough for a stamp of any visible size, and
        // both loops stop at the first match.
        for (int y = 0; y < saved.height() && !violet; y += 2)
            for (int x = 0; x < saved.width() && !violet; x += 2) {
                const QColor c = saved.pixelColor(x, y);
                // Violet needs blue well above green and red above green as well. A pen blue such
                // as (25, 45, 150) does not count, since its red is below its green.
                violet = c.blue() - c.green() > 60 && c.red() - c.green() > 15;
            }
        QVERIFY(violet);

        const std::vector<tulvex::store::HistoryRow> rows =
            tulvex::store::load_history_rows(paths_.history_file);
        // Exactly one record, as the history was empty when this test began.
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0].upload, QStringLiteral("document"));
        // The record keeps the name as typed, with its space. Only the file name gets the
        // underscore.
        QCOMPARE(rows[0].name, QStringLiteral("सुनीता देवी"));
        QCOMPARE(rows[0].created_at, QStringLiteral("03-01-2027 10:30"));
        QCOMPARE(QFileInfo(rows[0].path).fileName(), QFileInfo(path).fileName());
    }

    void photo_is_made_at_its_size_between_its_bounds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("exif_turn");
        QTest::newRow("portrait") << 3000 << 4000 << false;
        QTest::newRow("landscape") << 4000 << 3000 << false;
        // The pixels are stored turned and an EXIF tag says how to hold them. If the tag were
        // ignored, the checks for size and face would be looking at a person lying down.
        QTest::newRow("portrait stored sideways") << 3000 << 4000 << true;
    }

    void photo_is_made_at_its_size_between_its_bounds()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, exif_turn);
        const QString photo =
            write_file(QStringLiteral("photo.jpg"), tulvex::testing::phone_photo(width, height, exif_turn));
        const Run run = shrink({QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                QStringLiteral("photo"), QStringLiteral("--name"),
                                QStringLiteral("Ram Kumar"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 1);
        const QString path = run.lines.front().value(QStringLiteral("path")).toString();
        // A photograph has no page number in its name, unlike a document page.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Ram_Kumar_photo_03-01-2027.jpeg"));
        const QByteArray bytes = read_bytes(path);
        // Both bounds matter and both are inclusive: 20480 and 51200 bytes. A file that is too
        // small is as wrong here as one that is too large.
        QVERIFY2(bytes.size() >= 20 * 1024 && bytes.size() <= 50 * 1024,
                 qPrintable(QString::number(bytes.size())));
        const QImage saved = QImage::fromData(bytes, "JPEG");
        // The size is exact for portrait and landscape sources alike, so the picture has to be
        // cropped to this shape first, not only scaled.
        QCOMPARE(saved.size(), QSize(200, 230));
        // The person is upright and in the middle: the face's skin below the hair, on the centre line.
        const QColor face = saved.pixelColor(100, 100);
        // Skin is warm, with red clearly above blue. Background or hair at this point would mean a
        // wrong turn or an off-centre crop.
        QVERIFY2(face.red() > face.blue() + 40, qPrintable(face.name()));
        QCOMPARE(tulvex::store::load_history_rows(paths_.history_file).back().upload,
                 QStringLiteral("photo"));
    }

    void three_pages_become_one_pdf_under_the_limit()
    {
        // The three photographs differ in noise, tilt and direction, so each page has to be
        // straightened by itself before they are joined.
        tulvex::testing::PhotoLook sideways;
        sideways.sideways = true;
        sideways.seed = 9;
        tulvex::testing::PhotoLook other;
        other.seed = 5;
        other.tilt_degrees = -1.2;
        const QStringList files = {
            write_file(QStringLiteral("1.jpg"), page_photo()),
            write_file(QStringLiteral("2.jpg"), tulvex::testing::photographed(page(), sideways)),
            write_file(QStringLiteral("3.jpg"), tulvex::testing::photographed(page(), other))};
        const Run run =
            shrink(QStringList{QStringLiteral("--shrink")} + files +
                   QStringList{QStringLiteral("--to"), QStringLiteral("document"), QStringLiteral("--pdf"),
                               QStringLiteral("--name"), QStringLiteral("सुनीता देवी"),
                               QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 1);
        const QJsonObject line = run.lines.front();
        const QString path = line.value(QStringLiteral("path")).toString();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("सुनीता_देवी_document_03-01-2027.pdf"));
        // One output line stands for the whole PDF and lists its three sources.
        QCOMPARE(line.value(QStringLiteral("files")).toArray().size(), 3);
        const QByteArray bytes = read_bytes(path);
        // The limit is for the complete PDF and not for each page, so three pages share the 97280
        // bytes that a single page has in the first test.
        QVERIFY2(bytes.size() <= 97280, qPrintable(QString::number(bytes.size())));
        QVERIFY(bytes.startsWith("%PDF-"));

        // The pages read back: poppler renders each, upright and with print on it.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Without the tool the test fails and is not skipped, so the check of the finished pages
        // cannot drop out unnoticed.
        QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils, scripts/deps.sh --test) is needed");
        QProcess render;
        // 40 dots per inch is coarse but enough to find the heading and the paper, and it keeps
        // the three images small.
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), path,
                                home(QStringLiteral("back"))});
        // The wait is at most two minutes. It also returns false if the program could not be
        // started.
        QVERIFY(render.waitForFinished(120000));
        QCOMPARE(render.exitCode(), 0);
        // With fewer than ten pages pdftoppm numbers its files back-1, back-2 and so on. From ten
        // pages on it pads the numbers, and this pattern would no longer match.
        for (int n = 1; n <= 3; ++n) {
            const QImage back(home(QStringLiteral("back-%1.png").arg(n)));
            QVERIFY2(!back.isNull(), qPrintable(QString::number(n)));
            QVERIFY(back.height() > back.width());
            // The heading is near the top of each page: ink in the top fifth, on white paper.
            int ink_top = 0;
            // Counts dark pixels in the top fifth. A page that came out upside down would have the
            // heading at the other end, which the height and width check above cannot notice.
            for (int y = 0; y < back.height() / 5; ++y)
                for (int x = 0; x < back.width(); ++x) ink_top += qGray(back.pixel(x, y)) < 100 ? 1 : 0;
            QVERIFY2(ink_top > 50, qPrintable(QStringLiteral("page %1: %2").arg(n).arg(ink_top)));
            // Near the lower left corner there must be plain paper, so no strip of the table is
            // left there.
            QVERIFY(qGray(back.pixel(2, back.height() - 3)) > 240);
        }
        // One PDF makes one history record, however many pages went into it.
        QCOMPARE(tulvex::store::load_history_rows(paths_.history_file).size(), std::size_t{1});
    }

    void a_signature_is_cleaned_under_its_limit()
    {
        QImage picture(1600, 1200, QImage::Format_RGB888);
        // Paper as a camera sees it, with a grey value of about 200. The final check asks for more
        // than 245, so it has to be whitened and not only cropped.
        picture.fill(QColor(205, 200, 190));
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(20, 30, 110), 9));
        // The points are 4 pixels apart and the pen is 9 wide, so they merge into one wave. It is
        // about 1000 pixels long and swings 90 pixels up and down around row 600.
        for (int x = 300; x < 1300; x += 4)
            painter.drawPoint(x, 600 + static_cast<int>(90 * std::sin(x / 70.0)));
        // Painting must be finished before the picture is saved.
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 92);
        const QString file = write_file(QStringLiteral("sign.jpg"), jpeg);
        const Run run = shrink({QStringLiteral("--shrink"), file, QStringLiteral("--to"),
                                QStringLiteral("signature"), QStringLiteral("--name"),
                                QStringLiteral("Ram Kumar"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        const QString path = run.lines.front().value(QStringLiteral("path")).toString();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Ram_Kumar_signature_03-01-2027.jpeg"));
        const QByteArray bytes = read_bytes(path);
        // 20 * 1024 is 20480 bytes, the signature's own limit, far below that of a document.
        QVERIFY(bytes.size() <= 20 * 1024);
        const QImage saved = QImage::fromData(bytes, "JPEG");
        // Cropped to the stroke, the paper white.
        QVERIFY(saved.width() <= 300 && saved.height() <= 95);
        QVERIFY(qGray(saved.pixel(1, 1)) > 245);
    }

    // Each row pairs one faulty input with the cause code the command must report. The codes are
    // told apart by content, so several rows give text or a PDF the name of a picture.
    void bad_inputs_are_refused_with_their_cause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("cause");
        QImage one(1, 1, QImage::Format_RGB888);
        one.fill(Qt::white);
        QByteArray tiny;
        QBuffer tiny_buffer(&tiny);
        tiny_buffer.open(QIODevice::WriteOnly);
        one.save(&tiny_buffer, "PNG");
        const QStringList document = {QStringLiteral("--to"), QStringLiteral("document")};
        QTest::newRow("not an image")
            << QStringLiteral("notes.jpg") << QByteArray("Ration card of Sunita Devi\n") << document
            << QStringLiteral("not_a_picture");
        QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray() << document
                               << QStringLiteral("not_a_picture");
        // The first half of a real JPEG has a valid beginning, so the answer is "damaged" and not
        // "not_a_picture".
        QTest::newRow("truncated") << QStringLiteral("cut.jpg") << page_photo().left(page_photo().size() / 2)
                                   << document << QStringLiteral("damaged");
        QTest::newRow("1 x 1") << QStringLiteral("dot.png") << tiny << document
                               << QStringLiteral("too_small");
        // The same dot is given for a photograph, because the two purposes prepare their pictures
        // differently and each must refuse it.
        QTest::newRow("1 x 1 photo") << QStringLiteral("dot.png") << tiny
                                     << QStringList{QStringLiteral("--to"), QStringLiteral("photo")}
                                     << QStringLiteral("too_small");
        // 10000 x 7000 is 70 million pixels. The picture is refused as too large.
        QTest::newRow("70 MP") << QStringLiteral("huge.png") << tulvex::testing::png_declaring(10000, 7000)
                               << document << QStringLiteral("too_large");
        // A PDF gets a cause of its own, so the operator can be told what was given and not just
        // that it is no picture.
        QTest::newRow("a PDF as a picture")
            << QStringLiteral("card.jpg")
            << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n") << document
            << QStringLiteral("pdf_given");
        // Good input with an impossible limit: 8 KB is 8192 bytes for a full page. The command has
        // to give up and not write a page too small or too coarse to read.
        QTest::newRow("a page that cannot reach the limit legibly")
            << QStringLiteral("page.jpg") << page_photo()
            << QStringList{QStringLiteral("--to"), QStringLiteral("document"), QStringLiteral("--limit-kb"),
                           QStringLiteral("8")}
            << QStringLiteral("over_limit");
        QTest::newRow("a PDF that cannot reach the limit legibly")
            << QStringLiteral("page.jpg") << page_photo()
            << QStringList{QStringLiteral("--to"), QStringLiteral("document"), QStringLiteral("--pdf"),
                           QStringLiteral("--limit-kb"), QStringLiteral("8")}
            << QStringLiteral("over_limit");
        // Plain paper with no stroke on it. There is nothing to crop to, so the signature is
        // refused as having no ink.
        QImage paper(1200, 800, QImage::Format_RGB888);
        paper.fill(QColor(236, 234, 228));
        QByteArray blank;
        QBuffer blank_buffer(&blank);
        blank_buffer.open(QIODevice::WriteOnly);
        paper.save(&blank_buffer, "JPEG", 90);
        QTest::newRow("blank paper as a signature")
            << QStringLiteral("blank.jpg") << blank
            << QStringList{QStringLiteral("--to"), QStringLiteral("signature")} << QStringLiteral("no_ink");
    }

    void bad_inputs_are_refused_with_their_cause()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(QString, cause);
        // An earlier record, which the refusal must leave as it is.
        QVERIFY(tulvex::store::append_history_entry(
            tulvex::store::make_history_entry(QStringLiteral("02-01-2027 09:00"), QStringLiteral("Sita"),
                                              QStringLiteral("02-01-2027"), QStringLiteral("/out/sita.jpeg"),
                                              50000),
            paths_.history_file, QDate(2027, 1, 2)));
        // The exact bytes are kept, so even a rewrite with the same records in another layout
        // would be noticed at the end.
        const QByteArray history = read_bytes(paths_.history_file);
        const QString file = write_file(name, bytes);
        const Run run = shrink(QStringList{QStringLiteral("--shrink"), file} + options +
                               QStringList{QStringLiteral("--name"), QStringLiteral("सुनीता देवी"),
                                           QStringLiteral("--output-dir"), out_dir()});
        // Status 1 means the command was understood but a file could not be made. Mistakes in the
        // options themselves give 2.
        QCOMPARE(run.status, 1);
        // A refusal is reported on standard output as well, as one JSON line, so a calling program
        // reads results and errors in the same way.
        QCOMPARE(run.lines.size(), 1);
        const QJsonObject line = run.lines.front();
        QCOMPARE(line.value(QStringLiteral("cause")).toString(), cause);
        // The operator's words: Hindi, the title first.
        const QString error = line.value(QStringLiteral("error")).toString();
        QVERIFY2(error.startsWith(QStringLiteral("अपलोड फ़ाइल नहीं बनी")), qPrintable(error));
        // No path is given, because no file exists that it could point to.
        QVERIFY(!line.contains(QStringLiteral("path")));
        QVERIFY2(written_files().isEmpty(), qPrintable(written_files().join(u' ')));
        QCOMPARE(read_bytes(paths_.history_file), history);
    }

    void one_bad_page_leaves_the_others_but_spoils_a_pdf()
    {
        const QString good = write_file(QStringLiteral("good.jpg"), page_photo());
        const QString bad = write_file(QStringLiteral("bad.jpg"), QByteArray("not a picture"));
        // Separate documents are independent of each other: the good page is written although the
        // bad one makes the whole run end with status 1.
        Run run = shrink({QStringLiteral("--shrink"), good, bad, QStringLiteral("--to"),
                          QStringLiteral("document"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.lines.size(), 2);
        // No --name was given, so the file name starts with Applicant.
        QCOMPARE(written_files(), QStringList{QStringLiteral("Applicant_document_1_03-01-2027.jpeg")});
        // The lines follow the order of the inputs, so the second one belongs to the bad file. Its
        // message names page 2, counting from one.
        QCOMPARE(run.lines[1].value(QStringLiteral("file")).toString(), bad);
        QVERIFY(run.lines[1].value(QStringLiteral("error")).toString().contains(QStringLiteral("पन्ना 2")));

        // The file of the first run is deleted so that the empty list checked below proves that
        // the second run wrote nothing.
        QVERIFY(QFile::remove(QDir(out_dir()).filePath(written_files().front())));
        run =
            shrink({QStringLiteral("--shrink"), good, bad, QStringLiteral("--to"), QStringLiteral("document"),
                    QStringLiteral("--pdf"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 1);
        // A PDF is one result, so there is one line for it, carrying the cause of the page that
        // failed. A PDF without that page would be incomplete and is not written.
        QCOMPARE(run.lines.size(), 1);
        QCOMPARE(run.lines[0].value(QStringLiteral("cause")).toString(), QStringLiteral("not_a_picture"));
        QVERIFY(written_files().isEmpty());
    }

    void a_file_of_the_same_name_is_never_replaced()
    {
        // This is exactly the name the command would choose for these options and this date, so
        // the clash is certain.
        const QString taken = QDir(out_dir()).filePath(QStringLiteral("Ram_Kumar_photo_03-01-2027.jpeg"));
        QVERIFY(write_bytes(taken, "the operator's own file"));
        const QString photo =
            write_file(QStringLiteral("photo.jpg"), tulvex::testing::phone_photo(1200, 1600));
        const Run run = shrink({QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                QStringLiteral("photo"), QStringLiteral("--name"),
                                QStringLiteral("Ram Kumar"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        QCOMPARE(read_bytes(taken), QByteArray("the operator's own file"));
        // A number is added before the extension, and the reported path is the new name and not
        // the one that was taken.
        QCOMPARE(QFileInfo(run.lines.front().value(QStringLiteral("path")).toString()).fileName(),
                 QStringLiteral("Ram_Kumar_photo_03-01-2027_1.jpeg"));
    }

    void usage_errors_make_nothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The table is built before init() has made the home folder for its rows, so the real
        // output path is not known yet. The test replaces this word later.
        const QString out = QStringLiteral("OUT");
        QTest::newRow("no purpose") << QStringList{QStringLiteral("--shrink"), QStringLiteral("a.jpg"),
                                                   QStringLiteral("--output-dir"), out};
        QTest::newRow("unknown purpose")
            << QStringList{QStringLiteral("--shrink"), QStringLiteral("a.jpg"),        QStringLiteral("--to"),
                           QStringLiteral("aadhaar"),  QStringLiteral("--output-dir"), out};
        // The output folder must be named. No default is used in its place.
        QTest::newRow("no folder") << QStringList{QStringLiteral("--shrink"), QStringLiteral("a.jpg"),
                                                  QStringLiteral("--to"), QStringLiteral("photo")};
        QTest::newRow("no files") << QStringList{QStringLiteral("--shrink"), QStringLiteral("--to"),
                                                 QStringLiteral("photo"), QStringLiteral("--output-dir"),
                                                 out};
        // "95k" begins with a valid number, so this row makes sure that the whole text has to be
        // one.
        QTest::newRow("limit not a number")
            << QStringList{QStringLiteral("--shrink"),     QStringLiteral("a.jpg"),
                           QStringLiteral("--to"),         QStringLiteral("document"),
                           QStringLiteral("--limit-kb"),   QStringLiteral("95k"),
                           QStringLiteral("--output-dir"), out};
        // --pdf joins document pages and is refused for a photograph.
        QTest::newRow("pdf of photos") << QStringList{QStringLiteral("--shrink"),
                                                      QStringLiteral("a.jpg"),
                                                      QStringLiteral("--to"),
                                                      QStringLiteral("photo"),
                                                      QStringLiteral("--pdf"),
                                                      QStringLiteral("--output-dir"),
                                                      out};
    }

    void usage_errors_make_nothing()
    {
        QFETCH(QStringList, arguments);
        // Replaces the word inside any argument that contains it. The comparison is
        // case-sensitive, so --output-dir is not touched.
        arguments.replaceInStrings(QStringLiteral("OUT"), out_dir());
        const Run run = shrink(arguments);
        // 2 is the status for a command that was not understood. The input a.jpg does not exist
        // either, but the wrong options are reported first.
        QCOMPARE(run.status, 2);
        QVERIFY(run.lines.isEmpty());
        QVERIFY(run.errors.contains(QStringLiteral("--shrink FILE...")));
        // Not even the output folder may be created by a refused command.
        QVERIFY(!QFileInfo::exists(out_dir()));
    }

    // --- The presets --------------------------------------------------------------------------------

    void presets_are_kept_in_the_settings()
    {
        // A file from before the presets is written back as it was, and reads the defaults.
        const QByteArray before = tulvex::store::Settings(paths_.cert_dir, paths_.sign_dir).file_bytes();
        // Presets are written only once the user has set some, so files of users who never did
        // keep their old content.
        QVERIFY(!before.contains("upload_presets"));
        QVERIFY(write_bytes(paths_.settings_file, before));
        tulvex::store::Settings settings =
            tulvex::store::Settings::load(paths_.cert_dir, paths_.sign_dir, paths_.settings_file);
        QCOMPARE(read_bytes(paths_.settings_file), before);
        const tulvex::store::UploadPresets defaults = settings.upload_presets();
        QCOMPARE(defaults.list.size(), std::size_t{1});
        // The default of 95 KB gives 95 * 1024 = 97280 bytes, the limit the command-line tests
        // check.
        QCOMPARE(defaults.in_use().document_kb * 1024, 97280);
        QCOMPARE(QSize(defaults.in_use().photo_width, defaults.in_use().photo_height), QSize(200, 230));

        tulvex::store::UploadPresets presets = defaults;
        // Each limit differs from the default preset, so a value that was lost or taken from the
        // wrong preset shows up in the comparison.
        tulvex::store::UploadPreset portal;
        portal.name = QStringLiteral("e-District UP");
        portal.document_kb = 200;
        portal.photo_width = 140;
        portal.photo_height = 160;
        portal.photo_min_kb = 10;
        portal.photo_max_kb = 30;
        portal.signature_kb = 10;
        presets.list.push_back(portal);
        // The choice is stored by name, and in_use() finds the preset through it. The default
        // preset stays in the list beside the new one.
        presets.chosen = portal.name;
        settings.set_upload_presets(presets);
        QVERIFY(settings.save(paths_.settings_file));
        const QByteArray saved = read_bytes(paths_.settings_file);
        // The last two bytes, a newline and the closing brace, are left out. The presets have to
        // follow after the existing lines, which stay as they were.
        QVERIFY(saved.startsWith(before.left(before.size() - 2)));
        const tulvex::store::Settings again =
            tulvex::store::Settings::load(paths_.cert_dir, paths_.sign_dir, paths_.settings_file);
        // Loading writes the file back, and for a file the program wrote itself that must change
        // nothing.
        QCOMPARE(read_bytes(paths_.settings_file), saved);
        QCOMPARE(again.upload_presets(), presets);
        QCOMPARE(again.upload_presets().in_use(), portal);

        // The command line takes the chosen preset.
        const QString photo =
            write_file(QStringLiteral("photo.jpg"), tulvex::testing::phone_photo(1200, 1600));
        // Neither a preset nor a size is named here, so the values can only come from the settings
        // file just saved.
        const Run run = shrink({QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                QStringLiteral("photo"), QStringLiteral("--output-dir"), out_dir()});
        QCOMPARE(run.status, 0);
        const QByteArray bytes = read_bytes(run.lines.front().value(QStringLiteral("path")).toString());
        QCOMPARE(QImage::fromData(bytes, "JPEG").size(), QSize(140, 160));
        // The limits of the chosen preset are 10240 and 30720 bytes, both inclusive.
        QVERIFY(bytes.size() >= 10 * 1024 && bytes.size() <= 30 * 1024);
    }

    // Whatever the file holds, one usable preset must come out. A value that cannot be used falls
    // back to its default, 95 for the document and 20 for the photograph's minimum, and does not
    // spoil the rest of the preset.
    void hand_edited_presets_read_as_usable_values_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("document_kb");
        QTest::addColumn<int>("photo_min_kb");
        QTest::newRow("not an object") << QByteArray(R"("big")") << 1 << 95 << 20;
        // The chosen name "x" matches no preset, so the default one is in use.
        QTest::newRow("no list") << QByteArray(R"({"chosen": "x"})") << 1 << 95 << 20;
        QTest::newRow("numbers as text")
            << QByteArray(R"({"presets": [{"name": "a", "document_kb": "200"}]})") << 1 << 95 << 20;
        // Zero would allow no file at all and 99999999 is far too large, so neither is taken as
        // stored.
        QTest::newRow("out of range")
            << QByteArray(R"({"presets": [{"document_kb": 0, "photo_max_kb": 99999999}]})") << 1 << 95 << 20;
        // Each number is fine by itself, but 40 to 30 is an empty range, so the minimum goes back
        // to 20.
        QTest::newRow("minimum over maximum")
            << QByteArray(R"({"presets": [{"photo_min_kb": 40, "photo_max_kb": 30}]})") << 1 << 95 << 20;
        // Presets are chosen by name, so a name may occur only once. The first is kept, which
        // gives 50 and not 60.
        QTest::newRow("same name twice")
            << QByteArray(
                   R"({"presets": [{"name": "a", "document_kb": 50}, {"name": "a", "document_kb": 60}]})")
            << 1 << 50 << 20;
        // The number and the null are passed over, and the object after them still counts.
        QTest::newRow("elements of other types")
            << QByteArray(R"({"presets": [5, null, {"document_kb": 70}]})") << 1 << 70 << 20;
    }

    void hand_edited_presets_read_as_usable_values()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, count);
        QFETCH(int, document_kb);
        QFETCH(int, photo_min_kb);
        // The file holds nothing but the presets, and the other settings are left to their
        // defaults. It is opened with read(), so the test does not rewrite it.
        QVERIFY(write_bytes(paths_.settings_file, "{\"upload_presets\": " + stored + "}"));
        const auto presets =
            tulvex::store::Settings::read(paths_.cert_dir, paths_.sign_dir, paths_.settings_file)
                .upload_presets();
        QCOMPARE(static_cast<int>(presets.list.size()), count);
        QCOMPARE(presets.in_use().document_kb, document_kb);
        QCOMPARE(presets.in_use().photo_min_kb, photo_min_kb);
        // Checked in every row, since a photograph could not satisfy limits that cross.
        QVERIFY(presets.in_use().photo_min_kb <= presets.in_use().photo_max_kb);
    }

    // --- Names and records ----------------------------------------------------------------------------

    void names_keep_within_the_file_system_bytes()
    {
        // The letter U+0915 takes three bytes in UTF-8, so 200 of them make 600 bytes although the
        // text has little more than 200 characters. A limit counted in characters would let this
        // name through.
        const QString long_name = QString(200, QChar(0x0915)) + QStringLiteral("_देवी");
        const QString name = tulvex::compose_upload_file_name(
            long_name, QStringLiteral("document"), 12, QStringLiteral("03-01-2027"), QStringLiteral("jpeg"));
        // The fixed ending "_document_12_03-01-2027.jpeg" takes 28 of the 250 bytes. That leaves
        // 222, or at most 74 of these letters.
        QVERIFY(name.toUtf8().size() <= 250);
        // Only the person's name is shortened. Purpose, page number, date and extension must
        // survive in full, or pages could no longer be told apart.
        QVERIFY(name.endsWith(QStringLiteral("_document_12_03-01-2027.jpeg")));
        QVERIFY(name.startsWith(QChar(0x0915)));
        // Page 0 stands for a file without a page number, and the name then has no such part.
        QCOMPARE(tulvex::compose_upload_file_name(QStringLiteral("सुनीता_देवी"), QStringLiteral("photo"), 0,
                                                  QStringLiteral("03-01-2027"), QStringLiteral("jpeg")),
                 QStringLiteral("सुनीता_देवी_photo_03-01-2027.jpeg"));
    }

    void records_without_upload_read_as_declarations()
    {
        QVERIFY(write_bytes(
            paths_.history_file,
            R"([{"created_at": "01-01-2027 10:00", "name": "A", "date": "01-01-2027", "path": "/a.jpeg", "size_kb": 90},
                                {"created_at": "01-01-2027 11:00", "name": "B", "date": "01-01-2027", "path": "/b.jpeg", "size_kb": 40, "upload": "photo"},
                                {"created_at": "01-01-2027 12:00", "name": "C", "upload": 7}])"));
        const auto rows = tulvex::store::load_history_rows(paths_.history_file);
        // The third record has neither date, path nor size, yet it is kept as a row and not
        // dropped.
        QCOMPARE(rows.size(), std::size_t{3});
        QVERIFY(rows[0].upload.isEmpty());
        QCOMPARE(rows[1].upload, QStringLiteral("photo"));
        // The number 7 is not a purpose, so the record reads as if it had no upload member.
        QVERIFY(rows[2].upload.isEmpty());
    }

    // --- The steps of a page ----------------------------------------------------------------------------

    void quarter_turns_are_found_data()
    {
        QTest::addColumn<int>("turned");
        QTest::newRow("upright") << 0;
        QTest::newRow("a quarter clockwise") << 1;
        QTest::newRow("a quarter anticlockwise") << 3;
    }

    void quarter_turns_are_found()
    {
        QFETCH(int, turned);
        const Image upright = printed_lines(700, 990);
        const Image given = tulvex::imaging::oriented(upright, turn_of(turned));
        // The answer is the number of further quarter turns that bring the page upright, not the
        // turn it already has.
        const int turns = tulvex::imaging::upright_turns(given);
        // Both turns together must make full circles: a page turned by 1 needs 3 more, one turned
        // by 3 needs 1, and an upright page needs 0.
        QCOMPARE((turned + turns) % 4, 0);
    }

    void quarter_turns_of_the_printed_page()
    {
        // The real page, small as the survey sees it, each way round.
        const QImage small = page()
                                 .scaled(700, 990, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_Grayscale8);
        const Image upright = tulvex::imaging::from_qimage(small);
        // Covers the same three positions as the test above.
        for (const int turned : {0, 1, 3}) {
            const Image given = tulvex::imaging::oriented(upright, turn_of(turned));
            QCOMPARE((turned + tulvex::imaging::upright_turns(given)) % 4, 0);
        }
    }

    void the_paper_is_found_on_the_table_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("a photo on a table") << true;
        QTest::newRow("a scan") << false;
    }

    void the_paper_is_found_on_the_table()
    {
        QFETCH(bool, table);
        Image picture(600, 800, 1);
        // The whole picture is filled first. With 70 the surroundings are much darker than the
        // paper, and with 230 they are about as light, as in a scan that has no edge to find.
        std::fill(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint8_t>(table ? 70 : 230));
        // Left, top, right and bottom, where right and bottom lie one past the last pixel, as the
        // loops below use them.
        const Box paper{60, 50, 540, 730};
        // The paper's grey falls from 222 at its top left corner to 183 at the bottom right, and
        // the print is 40, darker than the table. A single threshold for dark pixels would
        // therefore cut holes into the page.
        for (int y = paper.top; y < paper.bottom; ++y)
            for (int x = paper.left; x < paper.right; ++x)
                // Paper lit from the top left, with print on it.
                picture.row(y)[x] =
                    static_cast<std::uint8_t>((y % 30 < 6 && x % 9 < 6) ? 40 : 225 - (x + y) / 30);
        const tulvex::imaging::PaperArea area = tulvex::imaging::find_paper(picture);
        QCOMPARE(area.found, table);
        // When no paper stands out, the box is the whole picture, so a caller can crop to it in
        // both cases.
        const Box expected = table ? paper : Box{0, 0, 600, 800};
        // The edges have to be exact to the pixel, not merely close.
        QCOMPARE(area.box, expected);
        // The print on the paper is paper; the table is not.
        QCOMPARE(area.mask[static_cast<std::size_t>(paper.top + 1) * 600 + paper.left + 1],
                 std::uint8_t{255});
        // The mask has one byte per pixel, row after row, at 600 to a row. This point, five pixels
        // in from the corner, is table in the first case and part of the page in the second.
        QCOMPARE(area.mask[5 * 600 + 5], static_cast<std::uint8_t>(table ? 0 : 255));
    }

    void legible_paper_is_white_and_the_stamp_keeps_its_colour()
    {
        // Paper in warm light falling off to one side, black print, a violet stamp.
        QImage photo(800, 1000, QImage::Format_RGB888);
        // The light drops by 35 percent from left to right. At column 780 the paper is only (151,
        // 143, 125), so one white point for the whole picture would leave that side grey and
        // yellowish.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                const double light = 1.0 - 0.35 * x / photo.width();
                photo.setPixelColor(x, y,
                                    QColor(static_cast<int>(230 * light), static_cast<int>(218 * light),
                                           static_cast<int>(190 * light)));
            }
        QPainter painter(&photo);
        painter.fillRect(QRect(100, 100, 500, 12), QColor(25, 25, 25));
        painter.fillRect(QRect(100, 600, 600, 12), QColor(25, 25, 25));
        painter.setPen(QPen(QColor(90, 50, 160), 10));
        painter.drawEllipse(QPoint(550, 800), 120, 120);
        painter.end();
        const Image legible = tulvex::imaging::make_legible(tulvex::imaging::from_qimage(photo));
        // Reads three bytes, red, green and blue, for each pixel, so the prepared picture must
        // still be in colour here.
        const auto pixel = [&](int x, int y) {
            const std::uint8_t* p = legible.row(y) + 3 * x;
            return QColor(p[0], p[1], p[2]);
        };
        // Points on the bright and the dim side, at the top, in the middle and at the bottom, all
        // of which must come out nearly white.
        for (const QPoint paper : {QPoint(20, 20), QPoint(780, 20), QPoint(400, 400), QPoint(780, 980)}) {
            const QColor c = pixel(paper.x(), paper.y());
            QVERIFY2(c.red() >= 250 && c.green() >= 250 && c.blue() >= 250, qPrintable(c.name()));
        }
        // One point in each bar, the second of them far to the dim side. Whitening the paper must
        // not lift the print along with it.
        for (const QPoint ink : {QPoint(120, 105), QPoint(680, 605)})
            QVERIFY2(qGray(pixel(ink.x(), ink.y()).rgb()) < 40, qPrintable(pixel(ink.x(), ink.y()).name()));
        // The topmost point of the circle, 120 above its centre, in the middle of the 10-pixel
        // line.
        const QColor stamp = pixel(550, 800 - 120);
        QVERIFY2(stamp.blue() - stamp.green() > 60 && stamp.red() > stamp.green(), qPrintable(stamp.name()));
        QVERIFY(tulvex::imaging::carries_colour(legible));
        // The print is grey: no tint of the warm light is left on it.
        const QColor ink = pixel(300, 105);
        // The ink was drawn neutral, so correcting the warm paper must not push it towards blue. A
        // difference of 2 allows for rounding.
        QVERIFY(std::abs(ink.red() - ink.blue()) <= 2);
    }

    void colour_ink_beside_print_is_lightened_and_print_under_it_stays_dark()
    {
        // White paper; a line of print; a violet stamp pressed over it; a blue pen's stroke far from
        // the print and another ending against it; an orange heading clear of the print; a photograph.
        QImage photo(800, 1000, QImage::Format_RGB888);
        photo.fill(QColor(236, 232, 222));
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bar of print covers rows 300 to 313. The distances in the checks below are measured
        // from it.
        painter.fillRect(QRect(100, 300, 600, 14), QColor(25, 25, 25));
        painter.setPen(QPen(QColor(25, 45, 150), 4));
        painter.drawLine(100, 700, 300, 700);
        // This stroke comes down from row 200 and ends just above the bar, so one stroke has a
        // part far from print and a part touching it.
        painter.drawLine(600, 200, 600, 299);
        // A block of skin-like colour stands for the photograph, covering columns 480 to 679 and
        // rows 760 to 909.
        painter.fillRect(QRect(480, 760, 200, 150), QColor(200, 150, 115));
        painter.fillRect(QRect(100, 60, 400, 10), QColor(230, 120, 0));
        // The stamp is painted last and is slightly transparent, so it lies over the bar as ink
        // pressed on print does. Its circle spans rows 150 to 350 and crosses the bar.
        painter.setPen(QPen(QColor(92, 48, 160, 215), 6));
        painter.drawEllipse(QPoint(400, 250), 100, 100);
        painter.end();
        const Image legible = tulvex::imaging::make_legible(tulvex::imaging::from_qimage(photo));
        const auto pixel = [&](int x, int y) {
            const std::uint8_t* p = legible.row(y) + 3 * x;
            return QColor(p[0], p[1], p[2]);
        };
        // The smallest channel shows how light a colour really is. A strong violet can have a high
        // blue and still be dark in green.
        const auto darkest = [](const QColor& c) { return std::min({c.red(), c.green(), c.blue()}); };
        // The stamp where it crosses the print: the print shows through it, dark and grey.
        const QColor under = pixel(318, 307);
        // This point lies on the circle and inside the bar at once: 82 left of and 57 below the
        // centre is a distance of about 100. Print must win here, so the stamp's violet may hardly
        // show.
        QVERIFY2(qGray(under.rgb()) < 60 && under.blue() - under.red() < 20, qPrintable(under.name()));
        // The stamp on paper: violet still, but light in every channel.
        const QColor stamp = pixel(400, 350);
        // The lowest point of the circle, 37 rows below the print. It must be light enough not to
        // compete with the text and yet still recognisable as violet.
        QVERIFY2(darkest(stamp) >= 170 && stamp.blue() - stamp.green() > 40 && stamp.red() > stamp.green(),
                 qPrintable(stamp.name()));
        // The pen far from print keeps its dark blue; where it meets the print it is lightened.
        const QColor pen = pixel(200, 700);
        QVERIFY2(qGray(pen.rgb()) < 90 && pen.blue() - pen.red() > 60, qPrintable(pen.name()));
        // On the same stroke but 60 rows above the print: still dark, so lightening works on the
        // neighbourhood of the print and not on the whole stroke.
        const QColor pen_above = pixel(600, 240);
        QVERIFY2(qGray(pen_above.rgb()) < 90, qPrintable(pen_above.name()));
        // Three rows above the bar, where the stroke would otherwise run into the print. It is
        // lightened but stays blue.
        const QColor pen_at_print = pixel(600, 297);
        QVERIFY2(darkest(pen_at_print) >= 170 && pen_at_print.blue() - pen_at_print.red() > 30,
                 qPrintable(pen_at_print.name()));
        // Colour print that keeps clear of the black is kept as it was, light as its ink is.
        const QColor heading = pixel(300, 65);
        // The orange has no blue at all, so its darkest channel is near 0 even though it looks
        // bright. Lightening would raise that channel and bring it closer to the red.
        QVERIFY2(darkest(heading) < 60 && heading.red() - heading.blue() > 150, qPrintable(heading.name()));
        // The photograph is kept as it was, to its edge.
        for (const QPoint inside : {QPoint(580, 835), QPoint(482, 762), QPoint(677, 907)}) {
            const QColor c = pixel(inside.x(), inside.y());
            QVERIFY2(darkest(c) < 150 && c.red() - c.blue() > 60, qPrintable(c.name()));
        }
    }

    void a_page_without_colour_is_saved_in_grey()
    {
        QImage photo(800, 1000, QImage::Format_RGB888);
        // The paper is yellowish and the print a little warm. Neither counts as colour, because
        // that tint comes from the light and is gone once the paper is white.
        photo.fill(QColor(228, 220, 196));
        QPainter painter(&photo);
        painter.fillRect(QRect(100, 100, 500, 12), QColor(30, 28, 24));
        painter.end();
        const tulvex::imaging::DocumentPage prepared =
            tulvex::imaging::prepare_document(tulvex::imaging::from_qimage(photo));
        // One channel means grey, so none of the byte limit is spent on colour the page does not
        // have.
        QCOMPARE(prepared.picture.channels, 1);
    }

    void the_photo_crop_is_the_callers_or_centred()
    {
        // At full width the height must be 3000 * 230 / 200 = 3450. The remaining 550 rows are
        // split evenly, 275 above and 275 below, so the box ends at 3725.
        QCOMPARE(tulvex::imaging::centred_box(QSize(3000, 4000), QSize(200, 230)), (Box{0, 275, 3000, 3725}));
        // At full height the width is 3000 * 200 / 230, rounded to 2609. Half of the remaining
        // 1391 columns, rounded down, is 695, and 695 + 2609 gives 3304.
        QCOMPARE(tulvex::imaging::centred_box(QSize(4000, 3000), QSize(200, 230)), (Box{695, 0, 3304, 3000}));
        Image picture(400, 400, 3);
        std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t{200});
        // Only the red channel is lowered, from 200 to 20, which marks the quarter so that the
        // crop can be recognised by its red value.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) picture.row(y)[3 * x] = 20;  // the top left quarter is cyan-ish
        // The box lies wholly in the marked quarter and has almost exactly the shape of the
        // target, 0.87 against 100 / 115. A centred crop would take in the other quarters as well.
        const Image cropped = tulvex::imaging::photo_picture(picture, QSize(100, 115), Box{0, 0, 174, 200});
        QCOMPARE(QSize(cropped.width, cropped.height), QSize(100, 115));
        // The middle of the result. Its red must still be close to 20, which shows that the
        // caller's box was used.
        QVERIFY(cropped.row(57)[3 * 50] < 40);
        // A crop far smaller than the size would only be a blur.
        QVERIFY(tulvex::imaging::photo_picture(picture, QSize(200, 230), Box{0, 0, 50, 50}).empty());
    }

    void a_small_photo_is_brought_up_to_the_minimum()
    {
        // A flat picture encodes far under 20 KB even at the best quality.
        Image flat(200, 230, 3);
        std::fill(flat.pixels.begin(), flat.pixels.end(), std::uint8_t{128});
        // The two numbers are the bounds in bytes, 20 * 1024 and 50 * 1024.
        const auto file = tulvex::imaging::encode_photo(flat, 20480, 51200);
        QVERIFY(file.has_value());
        // The quality is raised as far as it goes before anything else is done. Padding comes in
        // only when 100 is still not enough.
        QCOMPARE(file->quality, 100);
        QVERIFY(file->padding > 0);
        // The padding aims at the minimum and may pass it by no more than 3 bytes, so the file
        // does not grow further than it has to.
        QVERIFY(file->jpeg.size() >= 20480 && file->jpeg.size() <= 20480 + 3);
        // The padded file must still be an ordinary JPEG. It decodes to the same size, and the
        // flat grey keeps its exact value of 128.
        const QImage back = QImage::fromData(file->jpeg, "JPEG");
        QCOMPARE(back.size(), QSize(200, 230));
        QCOMPARE(qGray(back.pixel(100, 100)), 128);
    }
};

// Unlike the settings tests, this program uses the standard Qt Test main, since it works with
// images and painting from Qt Gui.
QTEST_MAIN(TestUploads)
#include "test_uploads.moc"
