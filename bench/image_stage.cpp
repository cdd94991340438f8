// Runs the program's image stage on one file and prints the decision and the milliseconds of each
// step as one JSON line:
//   image_stage page CAPTURE.png OUT.jpeg [--threads N] [--limit BYTES] [--dump-shrunk SHRUNK.png]
//   image_stage signature FILE [--dump-cleaned CLEANED.png]
// --repeat N runs the stage N times in one process and reports the best time of each step.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "common/constants.h"
#include "imaging/image.h"
#include "imaging/ladder.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"
#include "imaging/trim.h"
#include "platform/freed_memory.h"

using namespace tulvex::imaging;

namespace {

double ms(QElapsedTimer& timer)
{
    const double value = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return value;
}

QString option(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

// Peak resident memory of this process in MB, from the kernel's high-water mark.
double peak_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

// Sets the high-water mark back to what is resident now (Linux: "5" to clear_refs).
void reset_peak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Best of `repeat` runs of each step, so the numbers are for a warm process as in the program,
// where image decoders are loaded once.
int repeat_count(const QStringList& args)
{
    return std::max(1, option(args, QStringLiteral("--repeat"), QStringLiteral("1")).toInt());
}

void keep_best(double& best, double value)
{
    best = best < 0 ? value : std::min(best, value);
}

int page(const QStringList& args)
{
    const int threads =
        option(args, QStringLiteral("--threads"), QString::number(tulvex::imaging::ladder_threads())).toInt();
    const qint64 limit =
        option(args, QStringLiteral("--limit"), QString::number(tulvex::MAX_OUTPUT_SIZE_BYTES)).toLongLong();
    double decode = -1, trim = -1, ladder = -1, write = -1;
    Image shrunk;
    LadderResult result;
    double overall_peak = 0;
    double last_peak = 0;
    for (int run = 0; run < repeat_count(args); ++run) {
        // Each letter's own peak: the high-water mark set back to what is resident now.
        overall_peak = std::max(overall_peak, peak_mb());
        reset_peak();
        QElapsedTimer timer;
        timer.start();
        QString error;
        const Image capture = load_image(args.at(2), &error);
        if (capture.empty()) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(args.at(2)), qPrintable(error));
            return 1;
        }
        keep_best(decode, ms(timer));
        shrunk = trim_and_shrink(capture);
        keep_best(trim, ms(timer));
        result = encode_under_limit(shrunk, limit, threads);
        keep_best(ladder, ms(timer));
        QFile out(args.at(3));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(result.jpeg) != result.jpeg.size())
            return 1;
        out.close();
        keep_best(write, ms(timer));
        // As the program does once a letter's pictures are done with.
        tulvex::platform::return_freed_memory();
        last_peak = peak_mb();
    }
    overall_peak = std::max(overall_peak, last_peak);
    const QString dump = option(args, QStringLiteral("--dump-shrunk"));
    if (!dump.isEmpty())
        to_qimage(to_rgb(shrunk)).save(dump, "PNG");
    std::printf(
        "{\"kind\": \"page\", \"phase\": %d, \"width\": %d, \"height\": %d, \"quality\": %d, "
        "\"attempts\": %d, \"bytes\": %lld, \"threads\": %d, \"ms\": {\"decode\": %.2f, \"trim\": %.2f, "
        "\"ladder\": %.2f, \"write\": %.2f, \"total\": %.2f}, \"peak_mb\": %.1f, \"last_peak_mb\": %.1f}\n",
        result.chosen.phase, result.chosen.width, result.chosen.height, result.chosen.quality,
        result.attempts, static_cast<long long>(result.jpeg.size()), threads, decode, trim, ladder, write,
        decode + trim + ladder + write, overall_peak, last_peak);
    return 0;
}

int signature(const QStringList& args)
{
    double decode = -1, clean = -1;
    CleanedSignature cleaned;
    QString uri;
    for (int run = 0; run < repeat_count(args); ++run) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const Image picture = load_signature(args.at(2), &error);
        if (picture.empty()) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(args.at(2)), qPrintable(error));
            return 1;
        }
        keep_best(decode, ms(timer));
        cleaned = clean_signature(picture);
        uri = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(cleaned.jpeg.toBase64());
        keep_best(clean, ms(timer));
    }
    const QString dump = option(args, QStringLiteral("--dump-cleaned"));
    if (!dump.isEmpty())
        to_qimage(cleaned.picture).save(dump, "PNG");
    std::printf(
        "{\"kind\": \"signature\", \"width\": %d, \"height\": %d, \"bytes\": %lld, \"uri_chars\": %lld, "
        "\"ms\": {\"decode\": %.2f, \"clean\": %.2f, \"total\": %.2f}, \"peak_mb\": %.1f}\n",
        cleaned.picture.width, cleaned.picture.height, static_cast<long long>(cleaned.jpeg.size()),
        static_cast<long long>(uri.size()), decode, clean, decode + clean, peak_mb());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's own memory settings, as its entry sets them.
    tulvex::platform::keep_freed_memory_for_reuse();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        if (args.size() >= 4 && args.at(1) == QStringLiteral("page"))
            return page(args);
        if (args.size() >= 3 && args.at(1) == QStringLiteral("signature"))
            return signature(args);
    } catch (const std::exception& e) {
        // A picture the stage refuses (too small to shrink, too large to decode) is an answer,
        // not a crash.
        std::fprintf(stderr, "cannot process %s: %s\n", qPrintable(args.at(2)), e.what());
        return 1;
    }
    std::fputs(
        "usage: image_stage page CAPTURE.png OUT.jpeg [--threads N] [--limit BYTES] [--dump-shrunk PNG]\n"
        "       image_stage signature FILE [--dump-cleaned PNG]\n",
        stderr);
    return 2;
}
