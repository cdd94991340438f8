// Resampling, trimming, the size ladder, and the application's use of them.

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

#include <cmath>
#include <memory>

#include "generate/pipeline.h"
#include "imaging/jpeg.h"
#include "imaging/ladder.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "imaging/trim.h"
#include "support/files.h"
#include "support/image_helpers.h"
#include "support/lanczos_reference.h"

using namespace tulvex::imaging;
using tulvex::testing::decode;
using tulvex::testing::filled;
using tulvex::testing::paint;

namespace {

// A fixed 13 x 9 picture with a different formula in each channel, so mixed-up channels or axes
// change the result. Pixel x=7, y=2, for example, is 281 % 256 = 25, then 49 + 6 = 55, then 98.
// The reference tables belong to exactly these values, so changing a formula makes them stale.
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

// The seed fixes the picture, so sizes measured from it are the same on each run. Random pixels
// compress badly, which is what pushes the ladder past its first attempts.
Image noise(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    Image image(w, h, 3);
    for (auto& v : image.pixels) v = static_cast<std::uint8_t>(random.bounded(256));
    return image;
}

// Gives the size one ladder attempt would have, for use as a limit. It only matches the ladder
// while both resize and encode with the same options.
qint64 jpeg_size(const Image& image, int w, int h, int quality)
{
    return encode_jpeg(resize_lanczos(image, w, h), {quality, true, true}).size();
}

}  // namespace

// Qt Test can carry a type of our own in a data column only if it is declared as a metatype.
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
        // The width stays at the source's 13 pixels, so only the rows are resampled.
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
        // Byte for byte, with no tolerance. Comparing the vectors also checks their length.
        QVERIFY(out.pixels == expected);
    }

    // Resampling weights that do not add up to exactly one after rounding would turn some pixels
    // into 172 or 174. The sizes are those of a full capture before and after trim_and_shrink().
    void flat_picture_stays_flat()
    {
        const Image out = resize_lanczos(filled(800, 1050, 3, 173), 792, 1039);
        QVERIFY(std::all_of(out.pixels.begin(), out.pixels.end(), [](std::uint8_t v) { return v == 173; }));
    }

    // The tighter side sets the scale and the other is rounded to the closest proportion. For 1000
    // x 800 the height gives 95 / 800, so the width is 118.75, rounded to 119. For 5000 x 1 the
    // height would be 0.06 and is held at 1.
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

    void fitted_picture_matches_a_whole_decode_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<double>("mean_tolerance");
        // A picture larger than the box decodes at a DCT scale (a whole decode differs from the
        // original by about 0.2 levels, the scaled one by about 1.3; a picture shifted by a pixel
        // by over 6); one that fits, or another format, is the whole decode.
        QTest::newRow("letter") << QSize(792, 1020) << 3 << QByteArray("jpeg") << 2.0;
        // At half scale this picture would be 396.5 x 515.5, and libjpeg rounds such sizes up to
        // 397 x 516. The final size must still follow from the original proportions.
        QTest::newRow("odd size, scale rounds up") << QSize(793, 1031) << 3 << QByteArray("jpeg") << 2.0;
        QTest::newRow("wide, grey") << QSize(1700, 400) << 1 << QByteArray("jpeg") << 2.0;
        QTest::newRow("fits already") << QSize(300, 200) << 3 << QByteArray("jpeg") << 0.0;
        QTest::newRow("not a JPEG") << QSize(792, 1020) << 3 << QByteArray("png") << 0.0;
    }

    void fitted_picture_matches_a_whole_decode()
    {
        QFETCH(QSize, size);
        QFETCH(int, channels);
        QFETCH(QByteArray, format);
        QFETCH(double, mean_tolerance);
        // Text-like strokes: sharp edges are where a smaller decode differs most.
        Image page = filled(size.width(), size.height(), channels, 255);
        // A fixed seed draws the same strokes each time, so the tolerances hold from run to run.
        QRandomGenerator random(7);
        // Strokes 4 wide and 10 high on a grid of 6 by 24 pixels, about one in three drawn. The
        // loop bounds keep each box inside the page.
        for (int y = 20; y + 10 < size.height(); y += 24)
            for (int x = 10; x + 6 < size.width(); x += 6)
                if (random.bounded(3) == 0)
                    paint(page, Box{x, y, x + 4, y + 10}, static_cast<std::uint8_t>(random.bounded(90)));
        QByteArray bytes;
        if (format == "jpeg") {
            bytes = encode_jpeg(page, {88, true, true});
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(to_qimage(page).save(&buffer, "PNG"));
        }
        const QSize box(460, 460);
        QString error;
        // The yardstick: decode every pixel first, then resample down to the box.
        const Image whole = fit_lanczos(decode_image(bytes, &error), box);
        QVERIFY2(!whole.empty(), qPrintable(error));
        const Image fitted = decode_fitted(bytes, box, &error);
        // The size and channel checks come before the loop because it reads the fitted picture at
        // indexes taken from the whole one. A mismatch returns here and not in the middle of a
        // buffer.
        QCOMPARE(QSize(fitted.width, fitted.height), fit_within(size, box));
        QCOMPARE(fitted.channels, whole.channels);
        double sum = 0;
        // The mean absolute difference over all channel values, in levels of 0 to 255. A mean lets
        // single edge pixels differ widely but still catches a shifted picture.
        for (std::size_t i = 0; i < whole.pixels.size(); ++i)
            sum += std::abs(int(fitted.pixels[i]) - int(whole.pixels[i]));
        const double mean = sum / static_cast<double>(whole.pixels.size());
        QVERIFY2(mean <= mean_tolerance, qPrintable(QString::number(mean)));
    }

    // libjpeg by itself only warns about a file that ends early and fills in the rest, so a
    // picture would come back. The decoder has to turn that into an empty image and an error text.
    void fitted_picture_of_damaged_bytes_is_an_error()
    {
        QByteArray bytes = encode_jpeg(filled(792, 1020, 3, 128), {88, true, true});
        bytes.truncate(bytes.size() / 2);
        QString error;
        QVERIFY(decode_fitted(bytes, QSize(460, 460), &error).empty());
        QVERIFY(!error.isEmpty());
    }

    // Up to 50 rows are kept below the lowest row with content, then both sides are scaled to 99
    // percent and rounded down. Content ending at row 599 leaves 600 + 50 = 650 rows, and 643.5
    // becomes 643. The width is never trimmed: 800 gives 792 even for content one pixel wide.
    void trimming_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<Box>("content");  // painted grey; empty: all white
        QTest::addColumn<QSize>("result");
        QTest::newRow("content 20 rows above the bottom: nothing cut")
            << 1050 << Box{100, 100, 700, 1030} << QSize(792, 1039);
        QTest::newRow("all white") << 1050 << Box{} << QSize(792, 1039);
        // Right and bottom of a Box are exclusive, so this is the single pixel at x = 799 in row
        // 599. It would be missed by a search that stops one column short.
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

    // At 99 percent, rounded down, a side of 1 becomes 0 and there is no picture left. A side of 2
    // becomes 1.98, so 1, and is the smallest that passes.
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
            // The refusal is an exception, not an empty image, so callers have to catch it.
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
        // Runs the separate program whose path the build passes in as IMAGE_STAGE, to show that
        // the exception ends there as a message and an exit code.
        tool.start(QStringLiteral(IMAGE_STAGE),
                   {QStringLiteral("page"), png, QDir(dir.path()).filePath(QStringLiteral("o.jpeg"))});
        QVERIFY(tool.waitForFinished(60000));
        // Checked before the exit code, which means nothing if the process crashed.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("too small"));
    }

    // The limit depends on the use: 4960 x 7016 is 34.8 million pixels and is allowed for a
    // signature, while 36 million is already too many for a capture.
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
        // Loading fails in every row, so only the opening words of the error tell a refusal by
        // size from a failed decode.
        QCOMPARE(error.startsWith(QStringLiteral("image too large: %1 x %2 pixels").arg(width).arg(height)),
                 refused_as_too_large);
    }

    // Four bytes per pixel, so 3 * 4 + 3 is the alpha of pixel 3, and 2 * 4 + 1 the green of pixel
    // 2. A single colour channel one level below 255 is enough to count as content.
    void white_test_ignores_alpha()
    {
        Image capture = filled(10, 10, 4, 255);
        capture.row(5)[3 * 4 + 3] = 0;  // transparent but white
        QVERIFY(!non_white_box(capture).has_value());
        capture.row(7)[2 * 4 + 1] = 254;
        QCOMPARE(non_white_box(capture).value(), (Box{2, 7, 3, 8}));
    }

    // Phase one takes 92 percent steps from the original size, with the width held at 520 or more.
    // At the sixth step the width would be 480 and becomes 520, but the height still shrinks to
    // 630. Phase two starts again from 520 in the original proportions, hence 520 x 682, and takes
    // 86 percent of the previous width each time. A final size of 160 x 209 ends the plan.
    void ladder_sizes_for_a_typical_capture()
    {
        const auto plan = ladder_plan(792, 1039);
        QCOMPARE(plan.size(), std::size_t(120));
        QList<QSize> sizes;
        for (const Attempt& a : plan) {
            // Only neighbouring repeats are merged, so a size that came back later in the plan
            // would show up again.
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
        // Qualities fall from 88 to 28 in steps of 6, eleven for each size. Seven sizes make 77
        // attempts, so index 77 is the first of phase two.
        QCOMPARE(plan[10].quality, 28);
        QCOMPARE(plan[77].phase, 2);
        QCOMPARE(plan[77].quality, 24);
        QCOMPARE(plan.back().quality, 4);
    }

    // A picture narrower than 520 is not shrunk in phase one, which is therefore just the eleven
    // qualities. Phase two then enlarges it to 520 wide, and 300 * 520 / 400 gives a height of
    // 390.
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
        // The limit is inclusive: a file of exactly that size is returned, identical to a plain
        // encoding, and one byte less gives no result.
        QCOMPARE(encode_jpeg_within(image, {90, true, true}, full.size()).value(), full);
        QVERIFY(!encode_jpeg_within(image, {90, true, true}, full.size() - 1).has_value());
        // 70000 lies between one chunk of 65536 bytes and two, so the limit is passed while later
        // output is still being produced.
        QVERIFY(!encode_jpeg_within(image, {90, true, true}, 70000).has_value());
    }

    // The first attempt must be kept when it equals the ceiling. One byte less rejects quality 88,
    // and the next step, 82, is taken.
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
        // The ladder may call the encoder from worker threads, so the shared list is locked even
        // though this test asks for one thread.
        QMutex mutex;
        const LadderEncoder encoder = [&](const Image& picture, int quality, std::int64_t) {
            QMutexLocker lock(&mutex);
            tried.append({picture.width, quality});
            return std::optional<QByteArray>(QByteArray(picture.width == 792 ? 100000 : 90000, 'x'));
        };
        // The limit of 97280 bytes lies between the two made-up sizes. With one thread the
        // attempts come in plan order: eleven at 792 wide fail, and the twelfth, 728 wide at
        // quality 88, fits.
        const LadderResult result = encode_under_limit(filled(792, 1039, 3, 128), 97280, 1, encoder);
        QCOMPARE(result.chosen.phase, 1);
        QCOMPARE(QSize(result.chosen.width, result.chosen.height), QSize(728, 955));
        QCOMPARE(result.chosen.quality, 88);
        QCOMPARE(result.attempts, 12);
        QCOMPARE(tried.size(), 12);
        QCOMPARE(tried[10], qMakePair(792, 28));
        QCOMPARE(tried[11], qMakePair(728, 88));
    }

    // The limit is the size of this picture at 520 x 390 and quality 5, low enough to defeat phase
    // one but reachable at the first size of phase two. The check on quality 28 confirms the first
    // half of that.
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

    // The headers of a JPEG alone take more than 100 bytes, so no attempt can fit. The caller
    // still gets the smallest picture of the plan and must look at fits to learn that it is over
    // the limit.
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

    // With several threads a later attempt can finish before an earlier one. The answer must still
    // be the first in plan order that fits, not the first to finish. The limits run from 60000
    // down to 1500 so that the choice falls at different places in the plan.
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

    // A negative size is no picture: no pixels are held for it, never a wrapped-around count.
    void negative_sizes_hold_no_pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("channels");
        // Multiplied out, this would be -36 bytes, which as an unsigned size is a number close to
        // the top of its range.
        QTest::newRow("width") << -3 << 4 << 3;
        QTest::newRow("height") << 4 << -3 << 3;
        QTest::newRow("channels") << 4 << 4 << -1;
        QTest::newRow("all") << -2 << -2 << -3;
    }

    void negative_sizes_hold_no_pixels()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, channels);
        QVERIFY(Image(width, height, channels).pixels.empty());
    }

    // The box has a width of -4 and a height of -3, whose product is a positive 12. Each side has
    // to be checked by itself, as the area alone looks valid.
    void crop_of_a_box_turned_inside_out_is_empty()
    {
        const Image cropped = crop(filled(8, 8, 3, 200), Box{6, 6, 2, 3});
        QVERIFY(cropped.empty());
        QVERIFY(cropped.pixels.empty());
    }

    // Each pixel is 255, 0, 0 with alpha 0. Blending would make it the background colour, while
    // dropping the alpha byte keeps it red. The margins of 15 levels allow for JPEG loss.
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

    // The path is passed by reference and changed to the name really used. Here the wanted name is
    // taken, so _1 is added before the extension and the other file keeps its contents.
    void output_written_once_and_never_over_another_file()
    {
        QTemporaryDir home;
        const Image page = noise(200, 150, 9);
        const QString wanted = QDir(home.path()).filePath(QStringLiteral("Ram_35_05-06-2024_457.jpeg"));
        QVERIFY(tulvex::testing::write_bytes(wanted, "someone else's file"));
        QString path = wanted;
        const qint64 size = tulvex::generate::save_jpeg_under_limit(page, path, 97280, 2).value();
        QCOMPARE(path, QDir(home.path()).filePath(QStringLiteral("Ram_35_05-06-2024_457_1.jpeg")));
        QCOMPARE(tulvex::testing::read_bytes(wanted), QByteArray("someone else's file"));
        QCOMPARE(QFileInfo(path).size(), size);
        // Temporary files are commonly created readable by their owner only. The finished picture
        // must not keep such permissions.
        QVERIFY(QFileInfo(path).permissions().testFlag(QFileDevice::ReadOther));
        // The saved file was encoded with two threads and the comparison with the default number,
        // so this relies on the thread count not affecting the bytes.
        QVERIFY(tulvex::testing::read_bytes(path) == encode_under_limit(page, 97280).jpeg);
        // No temporary file is left behind.
        QCOMPARE(
            QDir(home.path()).entryList({QStringLiteral(".tulvex_out_*")}, QDir::Hidden | QDir::Files).size(),
            0);

        // The folder does not exist, so no name in it can work. The call must return no value and
        // must not create anything at that path.
        QString impossible = QDir(home.path()).filePath(QStringLiteral("no/such/folder/x.jpeg"));
        QVERIFY(!tulvex::generate::save_jpeg_under_limit(page, impossible, 97280, 2));
        QVERIFY(!QFileInfo::exists(impossible));
    }
};

QTEST_MAIN(TestImaging)
#include "test_imaging.moc"
