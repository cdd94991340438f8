// Resampling, trimming, the size ladder and signature cleaning.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <memory>

#include "app/tulvex_app.h"
#include "imaging/jpeg.h"
#include "imaging/ladder.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "imaging/trim.h"
#include "support/fake_dialogs.h"
#include "support/fake_shell.h"
#include "support/files.h"
#include "support/lanczos_reference.h"

using namespace tulvex::imaging;

namespace {

Image filled(int w, int h, int channels, std::uint8_t value)
{
    Image image(w, h, channels);
    std::fill(image.pixels.begin(), image.pixels.end(), value);
    return image;
}

void paint(Image& image, const Box& box, std::uint8_t value)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            for (int c = 0; c < image.channels; ++c) image.row(y)[x * image.channels + c] = value;
}

Image pattern()
{
    Image image(13, 9, 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            p[1] = static_cast<std::uint8_t>((x * x + 3 * y) % 256);
            p[2] = static_cast<std::uint8_t>((x * y * 7) % 256);
        }
    return image;
}

Image noise(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    Image image(w, h, 3);
    for (auto& v : image.pixels) v = static_cast<std::uint8_t>(random.bounded(256));
    return image;
}

qint64 jpeg_size(const Image& image, int w, int h, int quality)
{
    return encode_jpeg(resize_lanczos(image, w, h), {quality, true, true}).size();
}

Image decode(const QByteArray& jpeg)
{
    return from_qimage(QImage::fromData(jpeg, "JPEG"));
}

// A wavy stroke 600 pixels wide and 100 high, from (x0, y0), in `ink`.
void draw_stroke(QImage& picture, int x0, int y0, const QColor& ink)
{
    for (int x = 0; x < 600; ++x)
        for (int d = -4; d <= 4; ++d)
            picture.setPixelColor(x0 + x, y0 + 50 + static_cast<int>(45 * std::sin(x / 60.0)) + d, ink);
}

// The real-world signature pictures of the cleaning table, drawn and written to `path`.
bool make_signature_fixture(const QString& name, const QString& path)
{
    if (name == QStringLiteral("transparent.png")) {
        // Cut out in a phone app: transparent pixels stored as black.
        QImage png(900, 400, QImage::Format_ARGB32);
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
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        return writer.write(upright.transformed(QTransform().rotate(270)));
    }
    if (name == QStringLiteral("shadow.jpg")) {
        // Room light: the paper is grey, darker towards one corner, and warm.
        QImage photo(1200, 900, QImage::Format_RGB888);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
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
            for (const QPoint& at :
                 {QPoint(20, 30), QPoint(1200, 40), QPoint(30, 1700), QPoint(1210, 1720), QPoint(600, 200)})
                painter.fillRect(QRect(at, QSize(3, 3)), QColor(60, 60, 60));
            painter.fillRect(QRect(80, 80, 9, 9), QColor(30, 30, 30));  // a staple hole
        } else if (name == QStringLiteral("edge.png")) {
            painter.fillRect(QRect(0, 0, 6, 1754), QColor(70, 70, 70));  // the lid's shadow
        } else {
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

Q_DECLARE_METATYPE(tulvex::imaging::Box)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

class TestImaging : public QObject {
    Q_OBJECT

private slots:
    void lanczos_matches_reference_exactly_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<std::vector<std::uint8_t>>("expected");
        QTest::newRow("shrink both") << 5 << 4 << reference::k5x4;
        QTest::newRow("enlarge both") << 20 << 13 << reference::k20x13;
        QTest::newRow("vertical only") << 13 << 4 << reference::k13x4;
    }

    void lanczos_matches_reference_exactly()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(std::vector<std::uint8_t>, expected);
        const Image out = resize_lanczos(pattern(), width, height);
        QCOMPARE(out.width, width);
        QCOMPARE(out.height, height);
        QVERIFY(out.pixels == expected);
    }

    void flat_picture_stays_flat()
    {
        const Image out = resize_lanczos(filled(800, 1050, 3, 173), 792, 1039);
        QVERIFY(std::all_of(out.pixels.begin(), out.pixels.end(), [](std::uint8_t v) { return v == 173; }));
    }

    void fit_within_box_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("fits already") << QSize(200, 60) << QSize(200, 60);
        QTest::newRow("wide") << QSize(1200, 100) << QSize(300, 25);
        QTest::newRow("closest proportion") << QSize(1000, 800) << QSize(119, 95);
        QTest::newRow("tall") << QSize(324, 124) << QSize(248, 95);
        QTest::newRow("never below one pixel") << QSize(5000, 1) << QSize(300, 1);
    }

    void fit_within_box()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        QCOMPARE(fit_within(size, QSize(300, 95)), fitted);
    }

    void trimming_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<Box>("content");  // painted grey; empty: all white
        QTest::addColumn<QSize>("result");
        QTest::newRow("content 20 rows above the bottom: nothing cut")
            << 1050 << Box{100, 100, 700, 1030} << QSize(792, 1039);
        QTest::newRow("all white") << 1050 << Box{} << QSize(792, 1039);
        QTest::newRow("lowest row 599 at the right edge: 650 rows")
            << 1050 << Box{799, 599, 800, 600} << QSize(792, 643);
        QTest::newRow("content at the very top") << 1050 << Box{0, 0, 1, 1} << QSize(792, 50);
    }

    void trimming()
    {
        QFETCH(int, height);
        QFETCH(Box, content);
        QFETCH(QSize, result);
        Image capture = filled(800, height, 4, 255);
        paint(capture, content, 40);
        const Image out = trim_and_shrink(capture);
        QCOMPARE(QSize(out.width, out.height), result);
        QCOMPARE(out.channels, 4);
    }

    void captures_that_would_shrink_to_nothing_are_refused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one pixel wide") << QSize(1, 1050) << true;
        QTest::newRow("one pixel high") << QSize(800, 1) << true;
        QTest::newRow("one pixel") << QSize(1, 1) << true;
        QTest::newRow("two by two") << QSize(2, 2) << false;
    }

    void captures_that_would_shrink_to_nothing_are_refused()
    {
        QFETCH(QSize, size);
        QFETCH(bool, refused);
        const Image capture = filled(size.width(), size.height(), 3, 0);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, trim_and_shrink(capture));
        } else {
            const Image out = trim_and_shrink(capture);
            QCOMPARE(QSize(out.width, out.height), QSize(1, 1));
        }
    }

    void image_stage_tool_refuses_a_one_pixel_capture()
    {
        QTemporaryDir dir;
        const QString png = QDir(dir.path()).filePath(QStringLiteral("line.png"));
        QImage line(1, 1050, QImage::Format_RGB888);
        line.fill(Qt::black);
        QVERIFY(line.save(png, "PNG"));
        QProcess tool;
        tool.start(QStringLiteral(IMAGE_STAGE),
                   {QStringLiteral("page"), png, QDir(dir.path()).filePath(QStringLiteral("o.jpeg"))});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("too small"));
    }

    void oversized_pictures_refused_before_decoding_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("refused_as_too_large");
        QTest::newRow("signature of 100 megapixels") << 10000u << 10000u << kMaxSignaturePixels << true;
        QTest::newRow("capture of 36 megapixels") << 6000u << 6000u << kMaxCapturePixels << true;
        QTest::newRow("A4 at 600 dpi as a signature") << 4960u << 7016u << kMaxSignaturePixels << false;
    }

    void oversized_pictures_refused_before_decoding()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(qint64, limit);
        QFETCH(bool, refused_as_too_large);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("big.png"));
        QVERIFY(tulvex::testing::write_bytes(path, tulvex::testing::png_declaring(width, height)));
        QString error;
        QVERIFY(load_image(path, &error, limit).empty());  // the file has no real data either way
        QCOMPARE(error.startsWith(QStringLiteral("image too large: %1 x %2 pixels").arg(width).arg(height)),
                 refused_as_too_large);
    }

    void white_test_ignores_alpha()
    {
        Image capture = filled(10, 10, 4, 255);
        capture.row(5)[3 * 4 + 3] = 0;  // transparent but white
        QVERIFY(!non_white_box(capture).has_value());
        capture.row(7)[2 * 4 + 1] = 254;
        QCOMPARE(non_white_box(capture).value(), (Box{2, 7, 3, 8}));
    }

    void ladder_sizes_for_a_typical_capture()
    {
        const auto plan = ladder_plan(792, 1039);
        QCOMPARE(plan.size(), std::size_t(120));
        QList<QSize> sizes;
        for (const Attempt& a : plan) {
            if (sizes.isEmpty() || sizes.back() != QSize(a.width, a.height))
                sizes << QSize(a.width, a.height);
        }
        QCOMPARE(sizes, (QList<QSize>{{792, 1039},
                                      {728, 955},
                                      {670, 879},
                                      {616, 809},
                                      {567, 744},
                                      {521, 684},
                                      {520, 630},
                                      {520, 682},
                                      {447, 586},
                                      {384, 503},
                                      {330, 432},
                                      {283, 371},
                                      {243, 318},
                                      {208, 272},
                                      {160, 209}}));
        QCOMPARE(plan.front().quality, 88);
        QCOMPARE(plan[10].quality, 28);
        QCOMPARE(plan[77].phase, 2);
        QCOMPARE(plan[77].quality, 24);
        QCOMPARE(plan.back().quality, 4);
    }

    void narrow_picture_gets_one_pass_then_second_phase()
    {
        const auto plan = ladder_plan(400, 300);
        QCOMPARE(plan[0].width, 400);
        QCOMPARE(plan[11].phase, 2);
        QCOMPARE(QSize(plan[11].width, plan[11].height), QSize(520, 390));
    }

    void early_stop_only_when_over_the_limit()
    {
        // Large enough that the encoder fills its first 64 KiB chunk and stops inside the encoding.
        const Image image = noise(640, 480, 4);
        const QByteArray full = encode_jpeg(image, {90, true, true});
        QVERIFY2(full.size() > 2 * 65536, "fixture: the picture must outgrow two output chunks");
        QCOMPARE(encode_jpeg_within(image, {90, true, true}, full.size()).value(), full);
        QVERIFY(!encode_jpeg_within(image, {90, true, true}, full.size() - 1).has_value());
        QVERIFY(!encode_jpeg_within(image, {90, true, true}, 70000).has_value());
    }

    void exactly_the_ceiling_fits()
    {
        const Image image = noise(120, 90, 7);
        const qint64 size = encode_jpeg(image, {88, true, true}).size();
        LadderResult at = encode_under_limit(image, size);
        QCOMPARE(at.chosen.quality, 88);
        QCOMPARE(at.chosen.width, 120);
        QCOMPARE(at.jpeg.size(), size);
        LadderResult under = encode_under_limit(image, size - 1);
        QCOMPARE(under.chosen.quality, 82);
    }

    void size_given_up_before_quality_drops_below_28()
    {
        // Sizes as a picture might give them: too large at full width at every quality, small
        // enough once 728 wide. Real pictures rarely shrink that much, so the encoder is a stand-in.
        QList<QPair<int, int>> tried;
        QMutex mutex;
        const LadderEncoder encoder = [&](const Image& picture, int quality, std::int64_t) {
            QMutexLocker lock(&mutex);
            tried.append({picture.width, quality});
            return std::optional<QByteArray>(QByteArray(picture.width == 792 ? 100000 : 90000, 'x'));
        };
        const LadderResult result = encode_under_limit(filled(792, 1039, 3, 128), 97280, 1, encoder);
        QCOMPARE(result.chosen.phase, 1);
        QCOMPARE(QSize(result.chosen.width, result.chosen.height), QSize(728, 955));
        QCOMPARE(result.chosen.quality, 88);
        QCOMPARE(result.attempts, 12);
        QCOMPARE(tried.size(), 12);
        QCOMPARE(tried[10], qMakePair(792, 28));
        QCOMPARE(tried[11], qMakePair(728, 88));
    }

    void narrow_picture_enlarged_in_second_phase()
    {
        const Image image = noise(400, 300, 11);
        const qint64 limit = jpeg_size(image, 520, 390, 5);
        QVERIFY2(encode_jpeg(image, {28, true, true}).size() > limit, "fixture: phase one must fail");
        const LadderResult result = encode_under_limit(image, limit);
        QCOMPARE(result.chosen.phase, 2);
        QCOMPARE(QSize(result.chosen.width, result.chosen.height), QSize(520, 390));
        QVERIFY(result.fits);
        QCOMPARE(decode(result.jpeg).width, 520);
    }

    void last_resort_returned_above_the_ceiling()
    {
        const Image image = noise(792, 1039, 3);
        const LadderResult result = encode_under_limit(image, 100, 2);
        QCOMPARE(result.chosen.phase, 3);
        QCOMPARE(QSize(result.chosen.width, result.chosen.height), QSize(160, 209));
        QCOMPARE(result.chosen.quality, 4);
        QVERIFY(!result.fits);
        QVERIFY(result.jpeg.size() > 100);
    }

    void threads_give_the_sequential_answer()
    {
        const Image image = noise(300, 400, 5);
        for (qint64 limit : {qint64(60000), qint64(20000), qint64(9000), qint64(3000), qint64(1500)}) {
            const LadderResult one = encode_under_limit(image, limit, 1);
            const LadderResult two = encode_under_limit(image, limit, 2);
            const LadderResult four = encode_under_limit(image, limit, 4);
            QCOMPARE(two.chosen.width, one.chosen.width);
            QCOMPARE(two.chosen.quality, one.chosen.quality);
            QCOMPARE(four.chosen.height, one.chosen.height);
            QCOMPARE(four.chosen.phase, one.chosen.phase);
            QVERIFY(two.jpeg == one.jpeg && four.jpeg == one.jpeg);
        }
    }

    void alpha_dropped_not_blended()
    {
        Image image = filled(64, 64, 4, 0);
        for (int i = 0; i < 64 * 64; ++i) image.pixels[i * 4] = 255;  // red, fully transparent
        const LadderResult result = encode_under_limit(image, 97280);
        const Image back = decode(result.jpeg);
        QCOMPARE(back.channels, 3);
        const std::uint8_t* p = back.row(32) + 32 * 3;
        QVERIFY(p[0] > 240 && p[1] < 15 && p[2] < 15);
    }

    void signature_cases_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<Box>("ink");  // empty: blank
        QTest::addColumn<QSize>("result");
        QTest::newRow("blank scan: whole page shrunk") << QSize(1000, 800) << Box{} << QSize(119, 95);
        QTest::newRow("ink at the edge: margin clamped")
            << QSize(200, 100) << Box{0, 0, 10, 10} << QSize(22, 22);
        QTest::newRow("200 x 60 filled: not enlarged")
            << QSize(200, 60) << Box{0, 0, 200, 60} << QSize(200, 60);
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
        const std::uint8_t values[] = {216, 215, 100, 30, 219, 255, 0, 200, 220};
        std::copy(std::begin(values), std::end(values), picture.row(30) + 30 * 3);
        const CleanedSignature cleaned = clean_signature(picture);
        QCOMPARE(QSize(cleaned.picture.width, cleaned.picture.height), QSize(27, 25));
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
        for (int y = 380; y < 384; ++y)
            for (int x = 900; x < 904; ++x)
                for (int c = 0; c < channels; ++c)
                    scan.row(y)[x * channels + c] = 100;  // the dot of an i, touching nothing

        const Image grey = channels == 1 ? scan : to_grey(scan);
        Box box{scan.width, scan.height, 0, 0};
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                if (grey.row(y)[x] < 220)
                    box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                              std::max(box.bottom, y + 1)};
        Image former =
            crop(scan, Box{std::max(box.left - 12, 0), std::max(box.top - 12, 0),
                           std::min(box.right + 12, scan.width), std::min(box.bottom + 12, scan.height)});
        for (auto& v : former.pixels)
            v = static_cast<std::uint8_t>(v > 215 ? 255 : static_cast<int>(v * 0.92));
        former = to_rgb(fit_lanczos(former, QSize(300, 95)));

        const CleanedSignature cleaned = clean_signature(scan);
        QCOMPARE(QSize(cleaned.picture.width, cleaned.picture.height), QSize(former.width, former.height));
        QVERIFY(cleaned.picture.pixels == former.pixels);
    }

    void real_world_signatures_data()
    {
        QTest::addColumn<QString>("fixture");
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
            QVERIFY(!uri.has_value());
            QVERIFY2(!why.isEmpty(), qPrintable(fixture));
            return;
        }
        QVERIFY2(uri.has_value(), qPrintable(why));
        const Image cleaned = decode(QByteArray::fromBase64(uri->mid(23).toLatin1()));
        QVERIFY2(cleaned.width >= smallest.width() && cleaned.width <= largest.width() &&
                     cleaned.height >= smallest.height() && cleaned.height <= largest.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(cleaned.width).arg(cleaned.height)));
        // Dark ink on white paper: the corners are paper, the darkest pixel is ink.
        const Image grey = to_grey(cleaned);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {grey.width - 1, 0}, {0, grey.height - 1}, {grey.width - 1, grey.height - 1}})
            QVERIFY2(grey.row(y)[x] >= 245, qPrintable(QStringLiteral("corner %1").arg(grey.row(y)[x])));
        QVERIFY(*std::min_element(grey.pixels.begin(), grey.pixels.end()) <= 110);
    }

    void data_uri_and_error_through_the_application()
    {
        QTemporaryDir home;
        tulvex::testing::FakeDialogs dialogs;
        tulvex::testing::FakeShell shell;
        tulvex::AppServices services;
        services.dialogs = &dialogs;
        services.shell = &shell;
        services.paths = tulvex::AppPaths::for_home(home.path());
        QWidget master;
        tulvex::TulvexApp app(&master, std::move(services));

        const QString good = QDir(home.path()).filePath(QStringLiteral("sign.jpg"));
        QImage scan(600, 200, QImage::Format_RGB888);
        scan.fill(Qt::white);
        scan.setPixelColor(300, 100, Qt::black);
        QVERIFY(scan.save(good, "JPEG"));
        const auto uri = app.get_base64_image(good);
        QVERIFY(uri.has_value());
        QVERIFY(uri->startsWith(QStringLiteral("data:image/jpeg;base64,")));
        const QByteArray jpeg = QByteArray::fromBase64(uri->mid(23).toLatin1());
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QVERIFY(dialogs.shown.isEmpty());

        const QString text = QDir(home.path()).filePath(QStringLiteral("not_an_image.png"));
        QVERIFY(tulvex::testing::write_bytes(text, "plain text, not a picture"));
        QVERIFY(!app.get_base64_image(text).has_value());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("त्रुटि"));
        QVERIFY(dialogs.shown[0].text.startsWith(QStringLiteral("हस्ताक्षर को प्रोसेस करने में त्रुटि: ")));
        QVERIFY(dialogs.shown[0].text.size() > QStringLiteral("हस्ताक्षर को प्रोसेस करने में त्रुटि: ").size());
    }

    void output_written_once_and_never_over_another_file()
    {
        QTemporaryDir home;
        tulvex::testing::FakeDialogs dialogs;
        tulvex::testing::FakeShell shell;
        tulvex::AppServices services;
        services.dialogs = &dialogs;
        services.shell = &shell;
        services.paths = tulvex::AppPaths::for_home(home.path());
        QWidget master;
        tulvex::TulvexApp app(&master, std::move(services));

        const Image page = noise(200, 150, 9);
        const QString wanted = QDir(home.path()).filePath(QStringLiteral("Ram_35_05-06-2024_457.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(wanted, "someone else's file"));
        QString path = wanted;
        const qint64 size = app.save_jpeg_under_limit(page, path);
        QCOMPARE(path, QDir(home.path()).filePath(QStringLiteral("Ram_35_05-06-2024_457_1.jpeg")));
        QCOMPARE(tulvex::testing::read_bytes(wanted), QByteArray("someone else's file"));
        QCOMPARE(QFileInfo(path).size(), size);
        QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther));
        QVERIFY(tulvex::testing::read_bytes(path) == encode_under_limit(page, 97280).jpeg);
        // No temporary file is left behind.
        QCOMPARE(
            QDir(home.path()).entryList({QStringLiteral(".tulvex_out_*")}, QDir::Hidden | QDir::Files).size(),
            0);

        QString impossible = QDir(home.path()).filePath(QStringLiteral("no/such/folder/x.jpeg"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, app.save_jpeg_under_limit(page, impossible));
        QVERIFY(!QFileInfo::exists(impossible));
    }
};

QTEST_MAIN(TestImaging)
#include "test_imaging.moc"
