// Build-time helper: writes every image of an .ico file as a PNG in the freedesktop icon theme
// layout, <folder>/<W>x<H>/apps/<name>.png, since desktop entries cannot use .ico files.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

// Returns 2 for a wrong number of arguments and 1 for an icon that cannot be read or written. It
// stops at the first failure, and PNGs written before that stay in the folder.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: icon_export <icon.ico> <folder> <name>\n");
        return 2;
    }
    QImageReader reader(args[1], "ico");
    const int count = reader.imageCount();
    if (count <= 0) {
        std::fprintf(stderr, "icon_export: %s: %s\n", qPrintable(args[1]), qPrintable(reader.errorString()));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) {
            std::fprintf(stderr, "icon_export: cannot reach image %d\n", i);
            return 1;
        }
        const QImage image = reader.read();
        // The folder name is built from the width alone, so a picture that is not square would
        // land under a size it does not have.
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "icon_export: image %d: %s\n", i, qPrintable(reader.errorString()));
            return 1;
        }
        // One arg() call fills both places, so a width of 48 gives "48x48".
        const QString size = QStringLiteral("%1x%1").arg(image.width());
        const QString folder = QDir(args[2]).filePath(size + QStringLiteral("/apps"));
        // mkpath also succeeds when the folder already exists, so the export can be repeated into
        // the same tree.
        if (!QDir().mkpath(folder) ||
            !image.save(QDir(folder).filePath(args[3] + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "icon_export: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
