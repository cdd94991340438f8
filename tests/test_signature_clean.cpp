// Signature cleaning: scans, phone photos, cut-outs, specks and damaged files.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <cmath>

#include "imaging/image.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "imaging/trim.h"
#include "support/files.h"
#include "support/image_helpers.h"

using namespace tulvex::imaging;
using tulvex::testing::decode;
using tulvex::testing::filled;
using tulvex::testing::paint;

namespace {

// A wavy stroke 600 pixels wide and 100 high, from (x0, y0), in `ink`.
void draw_stroke(QImage& picture, int x0, int y0, const QColor& ink)
{
    // The cast cuts towards zero, so the wave swings 44 pixels either way and the nine-pixel pen
    // adds four more: ink lies in rows y0 + 2 to y0 + 98, 97 rows in all. The picture must reach
    // at least to x0 + 600 to hold it.
    for (int x = 0; x < 600; ++x)
        for (int d = -4; d <= 4; ++d)
            picture.setPixelColor(x0 + x, y0 + 50 + static_cast<int>(45 * std::sin(x / 60.0)) + d, ink);
}

// The real-world signature pictures of the cleaning table, drawn and written to `path`.
bool make_signature_fixture(const QString& name, const QString& path)
{
    // The names must match the fixture column of real_world_signatures_data(). An unknown name
    // falls through to the final false, which fails the row before any cleaning is tried.
    if (name == QStringLiteral("transparent.png")) {
        // Cut out in a phone app: transparent pixels stored as black.
        QImage png(900, 400, QImage::Format_ARGB32);
        // Zero alpha over black is the trap here: a reader that simply drops the alpha channel
        // sees a black page, darker than the ink itself, and would crop to the whole picture.
        png.fill(QColor(0, 0, 0, 0));
        draw_stroke(png, 150, 150, QColor(20, 20, 90, 255));
        return png.save(path, "PNG");
    }
    if (name == QStringLiteral("sideways.jpg")) {
        // A portrait photo: the pixels lie sideways, the EXIF orientation (6) turns them upright.
        QImage upright(900, 400, QImage::Format_RGB888);
        upright.fill(QColor(245, 245, 245));
        draw_stroke(upright, 150, 150, QColor(20, 20, 90));
        QImageWriter writer(path, "jpeg");
        // The two turns cancel out. The 900 x 400 drawing is stored as 400 x 900, and the tag asks
        // the reader for a quarter turn back. If the tag were ignored, the stroke would stand
        // upright and shrink to less than 20 pixels wide at 95 high, far from the 300 the row
        // expects.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        return writer.write(upright.transformed(QTransform().rotate(270)));
    }
    if (name == QStringLiteral("shadow.jpg")) {
        // Room light: the paper is grey, darker towards one corner, and warm.
        QImage photo(1200, 900, QImage::Format_RGB888);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                // Shade runs from 200 at the top left to 200 - 69 - 24 = 107 at the bottom right.
                // Even the brightest channel, 206, is under 220, so a fixed ink level of 220 would
                // take the whole sheet for ink. The integer product peaks near 75 million, well
                // inside an int.
                const int shade =
                    200 - 70 * x * y / (photo.width() * photo.height()) - 25 * y / photo.height();
                photo.setPixelColor(x, y, QColor(shade + 6, shade, shade - 14));
            }
        draw_stroke(photo, 300, 400, QColor(35, 40, 105));
        return photo.save(path, "JPEG", 90);
    }
    if (name == QStringLiteral("dusty.png") || name == QStringLiteral("edge.png") ||
        name == QStringLiteral("dotted.png")) {
        QImage scan(1240, 1754, QImage::Format_Grayscale8);  // an A4 page at 150 dpi
        scan.fill(QColor(244, 244, 244));
        draw_stroke(scan, 500, 1400, QColor(40, 40, 40));
        QPainter painter(&scan);
        if (name == QStringLiteral("dusty.png")) {
            // Counted as ink, these specks would stretch the crop to about 1217 x 1717, which fits
            // the 95-pixel height at only some 67 wide. The row's width of 300 therefore shows
            // they were left out.
            for (const QPoint& at :
                 {QPoint(20, 30), QPoint(1200, 40), QPoint(30, 1700), QPoint(1210, 1720), QPoint(600, 200)})
                painter.fillRect(QRect(at, QSize(3, 3)), QColor(60, 60, 60));
            painter.fillRect(QRect(80, 80, 9, 9), QColor(30, 30, 30));  // a staple hole
        } else if (name == QStringLiteral("edge.png")) {
            // The bar runs the full height of the page, so a crop that included it would be 1754
            // high and come out about 60 wide instead of 300.
            painter.fillRect(QRect(0, 0, 6, 1754), QColor(70, 70, 70));  // the lid's shadow
        } else {
            // The dot fills rows 1350 to 1357 and the wave below it begins at row 1403, so the two
            // never touch. Were it dropped as a speck, the result would be about 58 high, under
            // the row's minimum of 76.
            painter.fillRect(QRect(796, 1400 - 50, 8, 8), QColor(40, 40, 40));  // above the stroke
        }
        painter.end();
        return scan.save(path, "PNG");
    }
    if (name == QStringLiteral("cut.jpg") || name == QStringLiteral("cut.png")) {
        QImage page(800, 600, QImage::Format_RGB888);
        page.fill(Qt::white);
        draw_stroke(page, 100, 200, Qt::black);
        QByteArray bytes;
        // Encoding goes to memory first so that the file can be cut at half its length. The header
        // at the front survives and still announces 800 x 600, so the damage shows only when the
        // pixels are read.
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !page.save(&buffer, name.endsWith(QStringLiteral("jpg")) ? "JPEG" : "PNG"))
            return false;
        return tulvex::testing::write_bytes(path, bytes.left(bytes.size() / 2));
    }
    if (name == QStringLiteral("empty.jpg"))
        return tulvex::testing::write_bytes(path, QByteArray());
    return false;
}

}  // namespace

// QTest columns and QFETCH carry their values in a QVariant, which needs the type declared. The
// macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(tulvex::imaging::Box)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

class TestSignatureClean : public QObject {
    Q_OBJECT

private slots:
    void signature_cases_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<Box>("ink");  // empty: blank
        QTest::addColumn<QSize>("result");
        // The limit is 300 x 95 and the tighter side decides: 95 / 800 x 1000 = 118.75, rounded to
        // 119.
        QTest::newRow("blank scan: whole page shrunk") << QSize(1000, 800) << Box{} << QSize(119, 95);
        // Twelve pixels of margin fit only to the right and below: 0 to 10 + 12 gives 22 each way.
        QTest::newRow("ink at the edge: margin clamped")
            << QSize(200, 100) << Box{0, 0, 10, 10} << QSize(22, 22);
        QTest::newRow("200 x 60 filled: not enlarged")
            << QSize(200, 60) << Box{0, 0, 200, 60} << QSize(200, 60);
        // The ink is 300 x 100, with margins 324 x 124. Height is the tighter limit: 324 x 95 /
        // 124 = 248.
        QTest::newRow("corner signature on a full page")
            << QSize(2480, 3508) << Box{2000, 3200, 2300, 3300} << QSize(248, 95);
    }

    void signature_cases()
    {
        QFETCH(QSize, page);
        QFETCH(Box, ink);
        QFETCH(QSize, result);
        Image scan = filled(page.width(), page.height(), 1, 236);  // greyish paper
        paint(scan, ink, 30);
        const CleanedSignature cleaned = clean_signature(scan);
        QCOMPARE(QSize(cleaned.picture.width, cleaned.picture.height), result);
        QCOMPARE(cleaned.picture.channels, 3);
        // The JPEG is decoded again because it is a separate output: it must have the same size as
        // the picture beside it.
        const Image back = decode(cleaned.jpeg);
        QCOMPARE(QSize(back.width, back.height), result);
        if (ink == Box{}) {  // paper turned white
            QVERIFY(std::all_of(cleaned.picture.pixels.begin(), cleaned.picture.pixels.end(),
                                [](std::uint8_t v) { return v == 255; }));
        }
    }

    void cleaning_whitens_and_darkens_per_channel()
    {
        // Three ink pixels on white paper: cropped to them with the margin, each channel cleaned.
        Image picture = filled(60, 60, 3, 255);
        // The values sit on both sides of the limit: 216 and above turn white, 215 and below are
        // multiplied by 0.92. Channels are judged one by one, so a single pixel can have one
        // channel whitened and another darkened.
        const std::uint8_t values[] = {216, 215, 100, 30, 219, 255, 0, 200, 220};
        std::copy(std::begin(values), std::end(values), picture.row(30) + 30 * 3);
        const CleanedSignature cleaned = clean_signature(picture);
        QCOMPARE(QSize(cleaned.picture.width, cleaned.picture.height), QSize(27, 25));
        // Products are cut, not rounded: 215 x 0.92 = 197.8 gives 197, and 30 x 0.92 = 27.6 gives
        // 27. Exact values can be expected because 27 x 25 already fits the limit and nothing is
        // resampled.
        const std::vector<std::uint8_t> expected = {255, 197, 92, 27, 255, 255, 0, 184, 255};
        const std::uint8_t* row = cleaned.picture.row(12) + 12 * 3;
        QVERIFY(std::vector<std::uint8_t>(row, row + 9) == expected);
    }

    void clean_scan_is_cleaned_as_it_always_was_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("paper");
        QTest::newRow("grey scan") << 1 << 236;
        QTest::newRow("colour scan") << 3 << 241;
        // Ink is strictly under 220, so paper of exactly 220 stays paper; one level darker and the
        // crop would be the whole page.
        QTest::newRow("paper right at the ink level") << 1 << 220;
    }

    void clean_scan_is_cleaned_as_it_always_was()
    {
        // White paper and no stray marks: the result must be exactly the former rule's, cropping
        // to every pixel under 220 (the comparison with Pillow depends on it).
        QFETCH(int, channels);
        QFETCH(int, paper);
        Image scan = filled(1700, 1100, channels, static_cast<std::uint8_t>(paper));
        for (int x = 300; x < 1400; ++x)
            for (int d = -4; d <= 4; ++d) {
                const int y = 550 + static_cast<int>(120 * std::sin(x / 90.0)) + d;
                for (int c = 0; c < channels; ++c)
                    scan.row(y)[x * channels + c] = static_cast<std::uint8_t>(30 + 20 * c + (x % 7));
            }
        // The dot lies above the wave's highest row, 427, so it alone sets the top of the crop.
        // With it the crop is 1124 x 318 and fits as 300 x 85; without it the height would be
        // about 72.
        for (int y = 380; y < 384; ++y)
            for (int x = 900; x < 904; ++x)
                for (int c = 0; c < channels; ++c)
                    scan.row(y)[x * channels + c] = 100;  // the dot of an i, touching nothing

        const Image grey = channels == 1 ? scan : to_grey(scan);
        // The box starts inside out, so the first ink pixel sets all four sides. Right and bottom
        // are exclusive, hence the + 1.
        Box box{scan.width, scan.height, 0, 0};
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                if (grey.row(y)[x] < 220)
                    box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                              std::max(box.bottom, y + 1)};
        Image former =
            crop(scan, Box{std::max(box.left - 12, 0), std::max(box.top - 12, 0),
                           std::min(box.right + 12, scan.width), std::min(box.bottom + 12, scan.height)});
        // Tones are changed before scaling. In the other order the blended pixels at the stroke's
        // rim would be whitened or darkened too, and the bytes would differ.
        for (auto& v : former.pixels)
            v = static_cast<std::uint8_t>(v > 215 ? 255 : static_cast<int>(v * 0.92));
        former = to_rgb(fit_lanczos(former, QSize(300, 95)));

        const CleanedSignature cleaned = clean_signature(scan);
        QCOMPARE(QSize(cleaned.picture.width, cleaned.picture.height), QSize(former.width, former.height));
        // Compared on the picture, not the JPEG, whose lossy coding would blur an exact match.
        QVERIFY(cleaned.picture.pixels == former.pixels);
    }

    void real_world_signatures_data()
    {
        QTest::addColumn<QString>("fixture");
        // A range rather than one size, since shadows and JPEG noise can move the found edge by a
        // few pixels.
        QTest::addColumn<QSize>("smallest");  // the cleaned size lies within [smallest, largest]
        QTest::addColumn<QSize>("largest");
        QTest::addColumn<bool>("error");
        // The stroke is 600 x 100; with its 12-pixel margin it fits 300 x 95 as 300 x 60.
        QTest::newRow("transparent PNG, no black box")
            << QStringLiteral("transparent.png") << QSize(300, 56) << QSize(300, 64) << false;
        QTest::newRow("portrait phone photo, orientation 6")
            << QStringLiteral("sideways.jpg") << QSize(300, 56) << QSize(300, 64) << false;
        QTest::newRow("photo of grey paper with a shadow")
            << QStringLiteral("shadow.jpg") << QSize(300, 56) << QSize(300, 64) << false;
        QTest::newRow("A4 scan with dust in the corners")
            << QStringLiteral("dusty.png") << QSize(300, 56) << QSize(300, 64) << false;
        QTest::newRow("a page edge along the side")
            << QStringLiteral("edge.png") << QSize(300, 56) << QSize(300, 64) << false;
        // The dot 50 pixels above the stroke belongs to the signature: about 624 x 170 fits as 300 x 82.
        QTest::newRow("separate dot kept")
            << QStringLiteral("dotted.png") << QSize(300, 76) << QSize(300, 88) << false;
        // Sizes are left unset in the failing rows; the test returns before it reads them.
        QTest::newRow("truncated JPEG") << QStringLiteral("cut.jpg") << QSize() << QSize() << true;
        QTest::newRow("truncated PNG") << QStringLiteral("cut.png") << QSize() << QSize() << true;
        QTest::newRow("empty file") << QStringLiteral("empty.jpg") << QSize() << QSize() << true;
    }

    void real_world_signatures()
    {
        QFETCH(QString, fixture);
        QFETCH(QSize, smallest);
        QFETCH(QSize, largest);
        QFETCH(bool, error);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(fixture);
        QVERIFY(make_signature_fixture(fixture, path));

        QString why;
        const auto uri = signature_data_uri(path, &why);
        if (error) {
            // A failure must give both signs: no value, and a reason in `why`.
            QVERIFY(!uri.has_value());
            QVERIFY2(!why.isEmpty(), qPrintable(fixture));
            return;
        }
        QVERIFY2(uri.has_value(), qPrintable(why));
        // 23 is the length of "data:image/jpeg;base64,"; the rest is the encoded picture.
        const Image cleaned = decode(QByteArray::fromBase64(uri->mid(23).toLatin1()));
        QVERIFY2(cleaned.width >= smallest.width() && cleaned.width <= largest.width() &&
                     cleaned.height >= smallest.height() && cleaned.height <= largest.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(cleaned.width).arg(cleaned.height)));
        // Dark ink on white paper: the corners are paper, the darkest pixel is ink.
        const Image grey = to_grey(cleaned);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {grey.width - 1, 0}, {0, grey.height - 1}, {grey.width - 1, grey.height - 1}})
            QVERIFY2(grey.row(y)[x] >= 245, qPrintable(QStringLiteral("corner %1").arg(grey.row(y)[x])));
        // A blank white result would pass the corner checks, so this one proves that the stroke
        // survived. The limit of 110 leaves room for ink that scaling has mixed with paper.
        QVERIFY(*std::min_element(grey.pixels.begin(), grey.pixels.end()) <= 110);
    }
};

QTEST_MAIN(TestSignatureClean)
#include "test_signature_clean.moc"
