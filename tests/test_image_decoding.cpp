// Pictures that cost more than they are worth: progressive JPEGs with hundreds of scans are
// refused as damaged, JPEGs past the pixel limit are decoded at a smaller DCT scale, and EXIF
// orientations are applied in one pass with the same result as Qt's own readers.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "imaging/image.h"
#include "support/files.h"

using namespace tulvex::imaging;

namespace {

// A photograph-like RGB picture (smooth, with detail) as a JPEG. `scans`: 0 for a baseline file,
// 1 for libjpeg's usual progressive script, 2 for a script of one scan per coefficient and
// component, twice over with successive approximation (380 scans).
QByteArray make_jpeg(int width, int height, int scans)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    std::vector<jpeg_scan_info> script;
    if (scans == 1)
        jpeg_simple_progression(&info);
    if (scans == 2) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < 3; ++c)
                for (int k = 1; k < 64; ++k) script.push_back({1, {c, 0, 0, 0}, k, k, pass, 1 - pass});
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<JSAMPLE>((x * 255) / width);
            row[3 * x + 1] = static_cast<JSAMPLE>((y * 255) / height);
            row[3 * x + 2] = static_cast<JSAMPLE>(((x / 7 + y / 5) % 2) * 200);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// Every pixel distinct, and the picture not square, so any wrong turn shows.
Image numbered(int width, int height)
{
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x * 7 + y);
        }
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(QImageIOHandler::Transformations)

class TestImageDecoding : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString saved(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dir_.path()).filePath(name);
        return tulvex::testing::write_bytes(path, bytes) ? path : QString();
    }

private slots:
    void scans_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("refused");
        QTest::newRow("baseline") << 0 << false;
        QTest::newRow("usual progressive") << 1 << false;
        QTest::newRow("380 scans") << 2 << true;
    }

    void scans()
    {
        QFETCH(int, script);
        QFETCH(bool, refused);
        const QByteArray jpeg = make_jpeg(96, 64, script);
        QString error;
        const Image from_file = load_image(saved(QStringLiteral("scans.jpg"), jpeg), &error);
        QCOMPARE(from_file.empty(), refused);
        QCOMPARE(error.contains(QStringLiteral("damaged")), refused);
        error.clear();
        const Image from_memory = decode_image(jpeg, &error);
        QCOMPARE(from_memory.empty(), refused);
        QCOMPARE(error.contains(QStringLiteral("damaged")), refused);
        if (!refused) {
            QCOMPARE(from_file.width, 96);
            QCOMPARE(from_file.height, 64);
        } else {
            // Qt's reader, the other decoder at hand, takes the file: it is a valid JPEG.
            QImage qt_reading;
            QVERIFY(qt_reading.loadFromData(jpeg, "JPEG"));
            QCOMPARE(qt_reading.size(), QSize(96, 64));
        }
    }

    void over_the_pixel_limit_decoded_smaller_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QSize>("expected");  // empty: refused
        QTest::newRow("within") << qint64(800000) << QSize(1000, 800);
        QTest::newRow("half") << qint64(300000) << QSize(500, 400);
        QTest::newRow("three quarters") << qint64(450000) << QSize(750, 600);
        QTest::newRow("an eighth") << qint64(12500) << QSize(125, 100);
        QTest::newRow("smaller than an eighth") << qint64(12000) << QSize();
    }

    void over_the_pixel_limit_decoded_smaller()
    {
        QFETCH(qint64, limit);
        QFETCH(QSize, expected);
        const QString path = saved(QStringLiteral("large.jpg"), make_jpeg(1000, 800, 1));
        QString error;
        const Image image = load_image(path, &error, limit);
        QCOMPARE(QSize(image.width, image.height), expected.isValid() ? expected : QSize(0, 0));
        QCOMPARE(error.startsWith(QStringLiteral("image too large: 1000 x 800 pixels")), !expected.isValid());
        if (expected.isValid()) {
            // The picture itself, only smaller: its colour ramps still run corner to corner.
            QVERIFY(image.row(0)[0] < 40);
            QVERIFY(image.row(image.height - 1)[3 * (image.width - 1)] > 215);
        }
    }

    void orientation_as_qt_applies_it_data()
    {
        QTest::addColumn<QImageIOHandler::Transformations>("how");
        for (int value = 0; value < 8; ++value)
            QTest::newRow(qPrintable(QString::number(value)))
                << QImageIOHandler::Transformations(QImageIOHandler::Transformation(value));
    }

    void orientation_as_qt_applies_it()
    {
        QFETCH(QImageIOHandler::Transformations, how);
        const Image source = numbered(7, 4);
        // What Qt's own readers do with an EXIF orientation.
        QImage expected = to_qimage(source);
        if (how == QImageIOHandler::TransformationRotate270) {
            expected = expected.transformed(QTransform().rotate(270));
        } else {
            expected = expected.mirrored(how & QImageIOHandler::TransformationMirror,
                                         how & QImageIOHandler::TransformationFlip);
            if (how & QImageIOHandler::TransformationRotate90)
                expected = expected.transformed(QTransform().rotate(90));
        }
        const QImage got = to_qimage(oriented(source, how));
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected.convertToFormat(got.format()));
    }
};

QTEST_GUILESS_MAIN(TestImageDecoding)
#include "test_image_decoding.moc"
