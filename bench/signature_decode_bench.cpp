// What a large signature photo costs to read, with and without an EXIF orientation: a
// 64-megapixel photograph (8000 x 8000) is written once plain and once with orientation 6 (the
// phone held upright), and each is read as a signature in a fresh process, several times; the
// medians of the time and of the process's peak resident size are printed.
//
//   signature_decode_bench [RUNS]        the table (default 7 runs)
//   signature_decode_bench --load FILE   one reading: "<ms> <peak MB>"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "imaging/image.h"
#include "imaging/jpeg.h"

using namespace tulvex::imaging;

namespace {

qint64 peak_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

QByteArray photo_jpeg()
{
    constexpr int kSide = 8000;
    Image image(kSide, kSide, 3);
    for (int y = 0; y < kSide; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x / 40);
            row[3 * x + 1] = static_cast<std::uint8_t>(y / 40);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x / 9) ^ (y / 9)) & 0xFF);
        }
    }
    return encode_jpeg(image, {85, false, true});
}

// The same file with an EXIF segment saying orientation 6, after its JFIF segment.
QByteArray with_orientation_6(const QByteArray& jpeg)
{
    static const char kExif[] =
        "\xFF\xE1\x00\x22"
        "Exif\x00\x00"
        "MM\x00\x2A\x00\x00\x00\x08"
        "\x00\x01"
        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
        "\x00\x00\x00\x00";
    const int app0_end =
        4 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    return jpeg.left(app0_end) + QByteArray(kExif, sizeof(kExif) - 1) + jpeg.mid(app0_end);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--load")) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const Image image = load_signature(args[2], &error);
        const qint64 ms = timer.elapsed();
        if (image.empty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%lld %lld %dx%d\n", ms, peak_mb(), image.width, image.height);
        return 0;
    }
    const int runs = args.size() > 1 ? args[1].toInt() : 7;
    QTemporaryDir dir;
    const QByteArray plain = photo_jpeg();
    const QString plain_file = dir.filePath(QStringLiteral("plain.jpg"));
    const QString turned_file = dir.filePath(QStringLiteral("orientation6.jpg"));
    for (const auto& [file, bytes] :
         {std::pair{plain_file, plain}, std::pair{turned_file, with_orientation_6(plain)}}) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 2;
    }
    std::printf("64-megapixel photo, %lld bytes; medians of %d fresh processes\n",
                static_cast<long long>(plain.size()), runs);
    std::printf("%-16s %10s %10s %12s\n", "file", "ms", "peak MB", "picture");
    for (const QString& file : {plain_file, turned_file}) {
        std::vector<double> ms, mb;
        QString size;
        for (int i = 0; i < runs; ++i) {
            QProcess one;
            one.start(app.applicationFilePath(), {QStringLiteral("--load"), file});
            if (!one.waitForFinished(600000) || one.exitCode() != 0) {
                std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(file),
                             one.readAllStandardError().constData());
                return 1;
            }
            const QList<QByteArray> fields = one.readAllStandardOutput().trimmed().split(' ');
            ms.push_back(fields.value(0).toDouble());
            mb.push_back(fields.value(1).toDouble());
            size = QString::fromLatin1(fields.value(2));
        }
        std::printf("%-16s %10.0f %10.0f %12s\n", qPrintable(QFileInfo(file).fileName()), median(ms),
                    median(mb), qPrintable(size));
    }
    return 0;
}
