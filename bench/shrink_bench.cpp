// A phone photo of a printed Hindi page made into a document upload: `tulvex --shrink --to document`
// against ImageMagick's `convert FILE -resize 50% -define jpeg:extent=95kb`, run alternately in one
// process, medians printed with the machine's load; and, with --ocr, Tesseract (hin+eng) reading the
// page's words in the photo and in each result.
//
//   shrink_bench [--runs N] [--ocr] [--check] [--keep DIR]
//
// --check fails (exit 1) when the program's file is over 97280 bytes or Tesseract finds in it less
// than 98 % of the page's words it finds in the photo. Timings are printed, never checked.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/document_photo.h"
#include "support/files.h"

namespace {

constexpr qint64 kLimit = 97280;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString load_average()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// Runs the program to its end; its time in milliseconds, or -1 when it failed.
double timed(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The page's words Tesseract finds in `picture`.
QSet<QString> words_read(const QString& tesseract, const QString& picture, const QSet<QString>& page)
{
    QProcess process;
    process.start(tesseract,
                  {picture, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("hin+eng")});
    if (!process.waitForFinished(300000))
        return {};
    QSet<QString> found;
    for (const QString& word :
         tulvex::testing::comparable_words(QString::fromUtf8(process.readAllStandardOutput())))
        if (page.contains(word))
            found.insert(word);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int runs = 7;
    bool ocr = false;
    bool check = false;
    QString keep;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QStringLiteral("--ocr"))
            ocr = true;
        else if (arguments[i] == QStringLiteral("--check"))
            check = ocr = true;
        else if (arguments[i] == QStringLiteral("--keep") && i + 1 < arguments.size())
            keep = arguments[++i];
    }
    const QString tulvex = QStringLiteral(TULVEX_LAUNCHER_PATH);
    // Debian's ImageMagick itself, not a wrapper earlier on the PATH.
    const QString convert =
        QStandardPaths::findExecutable(QStringLiteral("convert"), {QStringLiteral("/usr/bin")});
    const QString tesseract = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (convert.isEmpty() || (ocr && tesseract.isEmpty())) {
        std::fprintf(stderr, "needs ImageMagick's convert in /usr/bin%s (scripts/deps.sh --test)\n",
                     ocr ? " and tesseract" : "");
        return 2;
    }

    QTemporaryDir work;
    const QString folder = keep.isEmpty() ? work.path() : keep;
    QDir().mkpath(folder);
    QStringList printed;
    const QImage page = tulvex::testing::printed_page(&printed);
    const QString photo = QDir(folder).filePath(QStringLiteral("ration_card_photo.jpg"));
    if (!tulvex::testing::write_bytes(photo, tulvex::testing::photographed(page)))
        return 2;
    std::printf("input: %s, %lld bytes, 2560 x 3600\n", qPrintable(QFileInfo(photo).fileName()),
                static_cast<long long>(QFileInfo(photo).size()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QDir(folder).filePath(QStringLiteral("home")));
    environment.remove(QStringLiteral("DISPLAY"));
    std::printf("load before: %s\n", qPrintable(load_average()));
    std::vector<double> ours;
    std::vector<double> theirs;
    QString our_file;
    const QString their_file = QDir(folder).filePath(QStringLiteral("convert.jpg"));
    for (int run = 0; run < runs; ++run) {
        const QString out = QDir(folder).filePath(QStringLiteral("run%1").arg(run));
        const double t = timed(tulvex,
                               {QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                QStringLiteral("document"), QStringLiteral("--output-dir"), out},
                               environment);
        const double c = timed(convert,
                               {photo, QStringLiteral("-resize"), QStringLiteral("50%"),
                                QStringLiteral("-define"), QStringLiteral("jpeg:extent=95kb"), their_file},
                               environment);
        if (t < 0 || c < 0)
            return 1;
        ours.push_back(t);
        theirs.push_back(c);
        our_file = QDir(out).filePath(QDir(out).entryList(QDir::Files).value(0));
    }
    std::printf("load after: %s\n", qPrintable(load_average()));
    const qint64 our_bytes = QFileInfo(our_file).size();
    const qint64 their_bytes = QFileInfo(their_file).size();
    std::printf("\n| command | median ms (%d runs) | bytes |\n|---|---|---|\n", runs);
    std::printf("| tulvex --shrink --to document | %.1f | %lld |\n", median(ours),
                static_cast<long long>(our_bytes));
    std::printf("| convert -resize 50%% -define jpeg:extent=95kb | %.1f | %lld |\n", median(theirs),
                static_cast<long long>(their_bytes));
    std::printf("ratio (tulvex / convert): %.2f\n", median(ours) / median(theirs));

    bool good = our_bytes > 0 && our_bytes <= kLimit;
    if (ocr) {
        QSet<QString> page_words;
        for (const QString& word : tulvex::testing::comparable_words(printed.join(u' ')))
            page_words.insert(word);
        const QSet<QString> in_photo = words_read(tesseract, photo, page_words);
        const QSet<QString> in_ours = words_read(tesseract, our_file, page_words);
        const QSet<QString> in_theirs = words_read(tesseract, their_file, page_words);
        const auto share = [&](const QSet<QString>& found) {
            return in_photo.isEmpty() ? 0.0
                                      : static_cast<double>(QSet<QString>(found).intersect(in_photo).size()) /
                                            static_cast<double>(in_photo.size());
        };
        std::printf("\npage words: %lld; Tesseract finds %lld of them in the photo\n",
                    static_cast<long long>(page_words.size()), static_cast<long long>(in_photo.size()));
        std::printf("of those, in the program's file: %.1f %%; in convert's: %.1f %%\n", 100 * share(in_ours),
                    100 * share(in_theirs));
        QStringList missing;
        for (const QString& word : in_photo)
            if (!in_ours.contains(word))
                missing << word;
        missing.sort();
        std::printf("missing from the program's file: %s\n", qPrintable(missing.join(u' ')));
        good = good && in_photo.size() >= 50 && share(in_ours) >= 0.98;
    }
    if (check && !good) {
        std::fprintf(stderr, "FAILED: %lld bytes (at most %lld) or too few words read\n",
                     static_cast<long long>(our_bytes), static_cast<long long>(kLimit));
        return 1;
    }
    return 0;
}
