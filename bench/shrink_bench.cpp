// Phone photos of a printed Hindi page made into document uploads: `tulvex --shrink --to document`
// against ImageMagick's `convert FILE -resize 50% -define jpeg:extent=95kb`, run alternately in one
// process, medians printed with the machine's load; and, with --ocr, Tesseract (hin+eng) reading the
// page's words in the photo and in each result. The first photo is the page as the tests photograph
// it; the others turn it, light it, noise it and press the stamp elsewhere.
//
//   shrink_bench [--runs N] [--ocr] [--check] [--keep DIR] [--only NAME]
//
// --check fails (exit 1) when a file of the program's is over 97280 bytes or Tesseract finds in it
// less than 98 % of the page's words it finds in the photo. Timings are printed, never checked.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/document_photo.h"
#include "support/files.h"

namespace {

// 95 x 1024 bytes. The comparison further down is inclusive, so a file of exactly this size still
// fits.
constexpr qint64 kLimit = 97280;

// Takes its own copy, so sorting leaves the caller's runs in their order. Needs at least one
// value, since with none the even branch would index before the start. An odd count gives the
// middle value (30, 10, 20 gives 20), an even one the mean of the middle two (10, 20, 30, 40 gives
// 25).
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The first three fields are the averages over 1, 5 and 15 minutes: "0.52 0.58 0.59 1/467 12345"
// becomes "0.52 0.58 0.59". A system without this file gets "unknown" and the bench goes on.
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
    // Started before the process is, so the time includes launching the program and loading its
    // libraries, as a user at a shell would wait for them.
    clock.start();
    process.start(program, arguments);
    // Five minutes at most. The exit code means something only after a normal exit, so a crash is
    // ruled out before the code is looked at.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        // No real time is negative, so callers can tell a failure by the sign alone.
        return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The page's words Tesseract finds in `picture`.
QSet<QString> words_read(const QString& tesseract, const QString& picture, const QSet<QString>& page)
{
    QProcess process;
    // "stdout" in place of an output name makes Tesseract print the text instead of writing a
    // file.
    process.start(tesseract,
                  {picture, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("hin+eng")});
    if (!process.waitForFinished(300000))
        return {};
    // Only words that are really on the page are kept, so misread scraps earn nothing, and a set
    // counts a word once however often it is read.
    QSet<QString> found;
    for (const QString& word :
         tulvex::testing::comparable_words(QString::fromUtf8(process.readAllStandardOutput())))
        if (page.contains(word))
            found.insert(word);
    return found;
}

// One photo to make. The name is both what --only matches and the stem of every file written for
// it, so two variants must not share one.
struct Variant {
    const char* name;
    tulvex::testing::StampPress stamp;
    tulvex::testing::PhotoLook look;
};

// The page as the tests photograph it first, then other photos of it and other presses of its stamp.
std::vector<Variant> variants()
{
    using tulvex::testing::PhotoLook;
    using tulvex::testing::StampPress;
    std::vector<Variant> list;
    list.push_back({"page", StampPress{}, PhotoLook{}});
    // Only the fields set here differ from the defaults of the first photo; the same holds for the
    // looks below.
    PhotoLook turned_back;
    turned_back.tilt_degrees = -2.5;
    turned_back.falloff = 0.15;
    turned_back.seed = 11;
    list.push_back({"turned_back", StampPress{}, turned_back});
    PhotoLook sideways;
    sideways.sideways = true;
    sideways.tilt_degrees = 0.6;
    sideways.seed = 9;
    list.push_back({"sideways", StampPress{}, sideways});
    PhotoLook dim;
    dim.falloff = 0.40;
    dim.noise = 7.0;
    dim.tilt_degrees = -0.5;
    dim.seed = 5;
    list.push_back({"dim_and_noisy", StampPress{}, dim});
    PhotoLook plain;
    plain.tilt_degrees = -1.2;
    plain.seed = 13;
    // The ring across the officer's name, and the whole stamp over the place and the date.
    list.push_back({"stamp_on_the_name", StampPress{QPoint(330, 90), 9}, plain});
    // The entry just added holds its own copy of the look, so the new seed reaches only the next
    // photo, while the tilt of -1.2 carries over.
    plain.seed = 17;
    list.push_back({"stamp_on_the_date", StampPress{QPoint(-1000, 60), -24}, plain});
    PhotoLook other;
    other.tilt_degrees = -0.8;
    other.falloff = 0.25;
    other.noise = 6.0;
    other.seed = 22;
    list.push_back({"stamp_pressed_higher", StampPress{QPoint(40, -20), -10}, other});
    return list;
}

// One row of the table. Times are medians over the runs, byte sizes come from the last run, and
// the word counts stay zero without --ocr.
struct Result {
    QString name;
    double ours_ms = 0;
    double theirs_ms = 0;
    qint64 ours_bytes = 0;
    qint64 theirs_bytes = 0;
    qsizetype page_words = 0;
    qsizetype photo_words = 0;
    // Counted only among the words also read in the photo, so neither this nor the next count can
    // exceed photo_words.
    qsizetype ours_words = 0;
    qsizetype theirs_words = 0;
    QStringList missing;
};

// Nothing to find counts as 0, not as full marks, which also avoids dividing by zero.
double share(qsizetype found, qsizetype of)
{
    return of == 0 ? 0.0 : static_cast<double>(found) / static_cast<double>(of);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int runs = 7;
    bool ocr = false;
    bool check = false;
    QString keep;
    QString only;
    const QStringList arguments = app.arguments();
    // An option that takes a value consumes the next argument; unknown options, and a value option
    // standing last, are ignored. Text that is no number reads as 0 for --runs and is raised to 1,
    // so the medians always have a value.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QStringLiteral("--ocr"))
            ocr = true;
        else if (arguments[i] == QStringLiteral("--check"))
            check = ocr = true;
        else if (arguments[i] == QStringLiteral("--keep") && i + 1 < arguments.size())
            keep = arguments[++i];
        else if (arguments[i] == QStringLiteral("--only") && i + 1 < arguments.size())
            only = arguments[++i];
    }
    const QString tulvex = QStringLiteral(TULVEX_LAUNCHER_PATH);
    // Debian's ImageMagick itself, not a wrapper earlier on the PATH.
    const QString convert =
        QStandardPaths::findExecutable(QStringLiteral("convert"), {QStringLiteral("/usr/bin")});
    const QString tesseract = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (convert.isEmpty() || (ocr && tesseract.isEmpty())) {
        std::fprintf(stderr, "needs ImageMagick's convert in /usr/bin%s (scripts/deps.sh --test)\n",
                     ocr ? " and tesseract" : "");
        // 2 means the bench could not be set up (a tool missing, a photo not written); 1 means a
        // timed run or the check failed.
        return 2;
    }

    // Deleted with its contents when main returns, which is why --keep puts the files in another
    // folder.
    QTemporaryDir work;
    const QString folder = keep.isEmpty() ? work.path() : keep;
    QDir().mkpath(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both timed programs get this copy of the environment: a home inside the work folder, away
    // from the user's own settings, and no X display. The bench itself and Tesseract keep the real
    // one.
    environment.insert(QStringLiteral("HOME"), QDir(folder).filePath(QStringLiteral("home")));
    environment.remove(QStringLiteral("DISPLAY"));

    std::vector<Result> results;
    std::printf("load before: %s\n", qPrintable(load_average()));
    for (const Variant& variant : variants()) {
        if (!only.isEmpty() && only != QLatin1String(variant.name))
            continue;
        QStringList printed;
        // Printed anew for each variant because the stamp is part of the page; `printed` receives
        // the text that the OCR words are later checked against.
        const QImage page = tulvex::testing::printed_page(&printed, variant.stamp);
        const QString name = QString::fromLatin1(variant.name);
        const QString photo = QDir(folder).filePath(name + QStringLiteral(".jpg"));
        if (!tulvex::testing::write_bytes(photo, tulvex::testing::photographed(page, variant.look)))
            return 2;
        Result result;
        result.name = name;
        std::printf("photo %s: %lld bytes, %d x %d\n", variant.name,
                    static_cast<long long>(QFileInfo(photo).size()),
                    variant.look.sideways ? variant.look.height : variant.look.width,
                    variant.look.sideways ? variant.look.width : variant.look.height);
        std::vector<double> ours;
        std::vector<double> theirs;
        QString our_file;
        const QString their_file = QDir(folder).filePath(name + QStringLiteral("_convert.jpg"));
        // The two programs take turns, so a change in the machine's load during the bench falls on
        // both medians alike.
        for (int run = 0; run < runs; ++run) {
            const QString out = QDir(folder).filePath(QStringLiteral("%1_run%2").arg(name).arg(run));
            QDir(out).removeRecursively();  // a kept folder's earlier file would be read instead
            const double t = timed(tulvex,
                                   {QStringLiteral("--shrink"), photo, QStringLiteral("--to"),
                                    QStringLiteral("document"), QStringLiteral("--output-dir"), out},
                                   environment);
            // Writes over the same file each run, so the last run's is the one measured and read.
            const double c =
                timed(convert,
                      {photo, QStringLiteral("-resize"), QStringLiteral("50%"), QStringLiteral("-define"),
                       QStringLiteral("jpeg:extent=95kb"), their_file},
                      environment);
            if (t < 0 || c < 0)
                return 1;
            ours.push_back(t);
            theirs.push_back(c);
            // The program picks its own file name, so the file is looked up in the run's folder,
            // which was emptied beforehand.
            our_file = QDir(out).filePath(QDir(out).entryList(QDir::Files).value(0));
        }
        result.ours_ms = median(ours);
        result.theirs_ms = median(theirs);
        result.ours_bytes = QFileInfo(our_file).size();
        result.theirs_bytes = QFileInfo(their_file).size();
        // Done once per photo, after the timed runs, so reading never adds to the medians.
        if (ocr) {
            QSet<QString> page_words;
            for (const QString& word : tulvex::testing::comparable_words(printed.join(u' ')))
                page_words.insert(word);
            // Tesseract reads a page only the right way up: a photo taken sideways is read turned back.
            QString reference = photo;
            if (variant.look.sideways) {
                // Only the photo is turned, and saved as PNG so that no second JPEG loss lowers
                // the reference. Both results are read just as they were written.
                reference = QDir(folder).filePath(name + QStringLiteral("_upright.png"));
                if (!QImage(photo).transformed(QTransform().rotate(-90)).save(reference))
                    return 2;
            }
            const QSet<QString> in_photo = words_read(tesseract, reference, page_words);
            const QSet<QString> in_ours = words_read(tesseract, our_file, page_words);
            const QSet<QString> in_theirs = words_read(tesseract, their_file, page_words);
            result.page_words = page_words.size();
            result.photo_words = in_photo.size();
            // intersect() changes the set it is called on, hence the copy; in_ours is needed whole
            // below. If the photo yields 120 words and the result 118, of which 115 are shared,
            // the score is 115 of 120, or 95.8 %.
            result.ours_words = QSet<QString>(in_ours).intersect(in_photo).size();
            result.theirs_words = QSet<QString>(in_theirs).intersect(in_photo).size();
            for (const QString& word : in_photo)
                if (!in_ours.contains(word))
                    result.missing << word;
            // A QSet has no fixed order, so sorting keeps the lists comparable from one bench to
            // the next.
            result.missing.sort();
        }
        results.push_back(result);
    }
    std::printf("load after: %s\n", qPrintable(load_average()));

    // A Markdown table: the heading, the rule below it and each row must all add the same four
    // columns with --ocr.
    std::printf("\n| photo | tulvex ms | convert ms | ratio | tulvex bytes | convert bytes |%s\n",
                ocr ? " words read in the photo | in tulvex's | in convert's | missing from tulvex's |" : "");
    std::printf("|---|---|---|---|---|---|%s\n", ocr ? "---|---|---|---|" : "");
    // An --only that matches no photo leaves no results, and with --check that must fail, not pass
    // for want of anything to test.
    bool good = !results.empty();
    for (const Result& r : results) {
        // A ratio below 1 means tulvex was faster: 400 ms against 500 ms prints 0.80.
        std::printf("| %s | %.1f | %.1f | %.2f | %lld | %lld |", qPrintable(r.name), r.ours_ms, r.theirs_ms,
                    r.ours_ms / r.theirs_ms, static_cast<long long>(r.ours_bytes),
                    static_cast<long long>(r.theirs_bytes));
        if (ocr)
            std::printf(" %lld of %lld | %lld (%.1f %%) | %lld (%.1f %%) | %s |",
                        static_cast<long long>(r.photo_words), static_cast<long long>(r.page_words),
                        static_cast<long long>(r.ours_words), 100 * share(r.ours_words, r.photo_words),
                        static_cast<long long>(r.theirs_words), 100 * share(r.theirs_words, r.photo_words),
                        qPrintable(r.missing.join(u' ')));
        std::printf("\n");
        // QFileInfo gives 0 for a file that is not there, so an absent result fails here.
        const bool fits = r.ours_bytes > 0 && r.ours_bytes <= kLimit;
        // The floor of 50 words keeps a barely legible photo from passing on a handful, such as 10
        // of 10. Above it, 49 of 50 (0.98) passes and 48 of 50 (0.96) does not.
        const bool read = !ocr || (r.photo_words >= 50 && share(r.ours_words, r.photo_words) >= 0.98);
        if (check && !(fits && read))
            std::fprintf(stderr, "FAILED: %s: %lld bytes (at most %lld) or too few words read\n",
                         qPrintable(r.name), static_cast<long long>(r.ours_bytes),
                         static_cast<long long>(kLimit));
        // Carries on after a failure, so each failing photo is named before the exit code is
        // decided.
        good = good && fits && read;
    }
    return check && !good ? 1 : 0;
}
