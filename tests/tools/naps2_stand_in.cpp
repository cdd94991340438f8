// Stands in for the scanner console program in tests. It accepts the scan and the listing argument
// vectors, records each argument vector it receives, and behaves as the file beside it says:
//   standin.scan  one word: success | page (a printed A4 page, as a document's scan) | offline | busy |
//                 stderr_only | empty_fail | blank_stderr | exit0_nofile | zero_byte | cut_short | late_file
//                 | hang | held (succeeds once standin.release exists) | hang_with_child (a child of its own
//                 too; both add their pid to standin.pids) (missing: success)
//   standin.list  lines "<driver> <two|none|noise|dup|hang|status1|unknown>"   (missing driver: none)
//   standin.log   one line per run: the arguments joined by the unit separator
// Like the real program, it prints its error sentences on standard output, lists one device per
// line with CRLF line ends, and answers an unknown option with a usage text on standard error.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

QString beside(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString read_word(const QString& name, const QString& fallback)
{
    QFile file(beside(name));
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    const QString text = QString::fromUtf8(file.readAll()).trimmed();
    return text.isEmpty() ? fallback : text;
}

void record(const QStringList& args)
{
    QFile log(beside(QStringLiteral("standin.log")));
    if (log.open(QIODevice::Append))
        log.write((args.join(QChar(0x1f)) + QChar(u'\n')).toUtf8());
}

void out(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void err(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

bool write_jpeg(const QString& path)
{
    QImage page(400, 120, QImage::Format_RGB888);
    page.fill(QColor(240, 240, 240));
    for (int x = 40; x < 360; ++x)
        for (int d = -2; d <= 2; ++d) page.setPixelColor(x, 60 + (x % 40) / 2 + d, QColor(20, 20, 80));
    return page.save(path, "JPEG", 92);
}

// A printed page scanned at 150 dpi: white paper edge to edge, lines of words in dark print.
bool write_page(const QString& path)
{
    QImage page(1240, 1754, QImage::Format_RGB888);
    page.fill(QColor(250, 250, 248));
    QPainter painter(&page);
    for (int line = 0; line < 30; ++line) {
        int left = 120;
        for (int word = 0; left < 1050; ++word) {
            const int width = 40 + (line * 37 + word * 53) % 90;
            painter.fillRect(left, 170 + line * 44, std::min(width, 1120 - left), 16, QColor(30, 30, 34));
            left += width + 18;
        }
    }
    painter.end();
    return page.save(path, "JPEG", 90);
}

void add_pid(qint64 pid)
{
    QFile pids(beside(QStringLiteral("standin.pids")));
    if (pids.open(QIODevice::Append))
        pids.write(QByteArray::number(pid) + '\n');
}

int listing(const QString& driver)
{
    QString behaviour = QStringLiteral("none");
    QFile file(beside(QStringLiteral("standin.list")));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2 && QString::fromUtf8(parts[0]) == driver)
                behaviour = QString::fromUtf8(parts[1]);
        }
    }
    if (behaviour == QStringLiteral("two")) {
        out("Brother DCP-B7640DW\r\nCanon LiDE 300\r\n");
    } else if (behaviour == QStringLiteral("noise")) {
        out("> NAPS2.Console.exe --listdevices --driver wia\r\n   \r\nHP ScanJet Pro\r\n");
        err("Usage: NAPS2.Console.exe --listdevices [--driver <name>]\r\n");
    } else if (behaviour == QStringLiteral("dup")) {
        out("Epson Perfection V39\r\n");
        err("Epson Perfection V39\r\n");
    } else if (behaviour == QStringLiteral("hang")) {
        QThread::sleep(60);
    } else if (behaviour == QStringLiteral("hang_for_good")) {
        // Tells its process id and stays until killed: only a stop can end the listing.
        QFile pid(beside(QStringLiteral("standin.pid")));
        if (pid.open(QIODevice::WriteOnly))
            pid.write(QByteArray::number(QCoreApplication::applicationPid()));
        pid.close();
        QThread::sleep(3600);
    } else if (behaviour == QStringLiteral("unknown")) {
        // The console's own complaint, with a successful exit status.
        out((QStringLiteral("Unknown driver: ") + driver + QStringLiteral("\r\n")).toUtf8().constData());
    } else if (behaviour == QStringLiteral("status1")) {
        out("The driver is not available.\r\n");
        return 1;
    }
    return 0;
}

int scan(const QString& output)
{
    const QString behaviour = read_word(QStringLiteral("standin.scan"), QStringLiteral("success"));
    if (behaviour == QStringLiteral("success"))
        return write_jpeg(output) ? 0 : 3;
    if (behaviour == QStringLiteral("page"))
        return write_page(output) ? 0 : 3;
    if (behaviour == QStringLiteral("offline")) {
        out("The selected scanner is offline.\r\nNo scanned pages to export.\r\n");
        return 1;
    }
    if (behaviour == QStringLiteral("busy")) {
        out("The scanner is busy.\r\n");
        return 1;
    }
    if (behaviour == QStringLiteral("stderr_only")) {
        err("  Device communication error.  \n");
        return 1;
    }
    if (behaviour == QStringLiteral("empty_fail"))
        return 1;
    if (behaviour == QStringLiteral("blank_stderr")) {
        err("   \n");
        out("this is not looked at\n");
        return 1;
    }
    if (behaviour == QStringLiteral("exit0_nofile"))
        return 0;
    if (behaviour == QStringLiteral("zero_byte")) {
        QFile file(output);
        return file.open(QIODevice::WriteOnly) ? 0 : 3;
    }
    if (behaviour == QStringLiteral("cut_short")) {
        // A page whose transfer broke off: the first half of a JPEG file, and success reported.
        if (!write_jpeg(output))
            return 3;
        QFile file(output);
        return file.resize(file.size() / 2) ? 0 : 3;
    }
    if (behaviour == QStringLiteral("late_file")) {
        // The page arrives after the program has exited, as a second copy of this program writes it.
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--write-late"), output});
        return 0;
    }
    if (behaviour == QStringLiteral("hang")) {
        QThread::sleep(60);
        return 0;
    }
    if (behaviour == QStringLiteral("hang_with_child")) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sleep")});
        child.waitForStarted();
        add_pid(QCoreApplication::applicationPid());
        QThread::sleep(3600);
        return 0;
    }
    if (behaviour == QStringLiteral("held")) {
        // The test decides when the page comes: after what it does meanwhile.
        while (!QFileInfo::exists(beside(QStringLiteral("standin.release")))) QThread::msleep(20);
        return write_jpeg(output) ? 0 : 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("--write-late")) {
        QThread::msleep(600);
        // Whole or not at all, so the test sees the page arrive, not a half-written file.
        const QString part = args[1] + QStringLiteral(".part");
        return write_jpeg(part) && QFile::rename(part, args[1]) ? 0 : 3;
    }
    if (args.size() == 1 && args[0] == QStringLiteral("--sleep")) {
        add_pid(QCoreApplication::applicationPid());
        QThread::sleep(3600);
        return 0;
    }
    record(args);
    if (args.size() == 3 && args[0] == QStringLiteral("--listdevices") &&
        args[1] == QStringLiteral("--driver"))
        return listing(args[2]);
    if (args.size() >= 2 && args[0] == QStringLiteral("-o"))
        return scan(args[1]);
    err("ERROR(S):\n  Option 'x' is unknown.\n\n  --listdevices    List available devices\n");
    return 0;
}
