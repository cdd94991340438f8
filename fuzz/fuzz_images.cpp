// Any bytes as an image file, through the same loading the program uses: signature cleaning and
// capture trimming either work or report an error.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <exception>

#include "imaging/image.h"
#include "imaging/signature_clean.h"
#include "imaging/trim.h"

namespace {

// The pixel limit is what the parsers are fuzzed against, so it is kept small: a file of a few
// kilobytes (a run-length BMP, say) can declare tens of megapixels, and resizing those costs
// seconds per megapixel under coverage instrumentation, past the time-out, without reaching any
// code a small picture does not. Large pictures are timed by bench/signature_decode_bench.
constexpr qint64 kMaxPixels = 250 * 1000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("input.png"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QString error;
    const auto image = tulvex::imaging::load_image(path, &error, kMaxPixels);
    if (image.empty()) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    try {
        const auto cleaned = tulvex::imaging::clean_signature(image);
        if (cleaned.picture.width > 300 || cleaned.picture.height > 95 || cleaned.jpeg.isEmpty())
            std::abort();
        const auto trimmed = tulvex::imaging::trim_and_shrink(image);
        if (trimmed.width > image.width || trimmed.height > image.height)
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
