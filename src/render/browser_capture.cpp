/*
 * Takes a one-shot picture of a local HTML page by running installed browsers from the command
 * line, one after another, until a PNG appears on disk. The capture loop builds the page's address
 * and the child's environment once, then gives each browser a profile folder of its own and up to
 * two runs, the second with a smaller, older set of switches. Success is judged by the picture
 * file alone, so what the browsers print matters only for the error thrown at the end. The switch
 * list and the environment helpers are also used by the kept-ready session, so a change to them
 * reaches both ways of capturing.
 */
#include "render/browser_capture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include "platform/conventions.h"
#include "platform/process_runner.h"

namespace tulvex::render {

namespace {

// An empty file counts as no picture, since a browser can create the file and fail before filling
// it. A new QFileInfo on each call reads the disk afresh.
bool has_screenshot(const QString& png_path)
{
    const QFileInfo info(png_path);
    return info.isFile() && info.size() > 0;
}

// No host name or address resolves, loopback and literal addresses included: a letter page
// reaches no server, whatever its template asks for.
const QString kNoNetwork = QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND");

// What a message box can show without growing past the screen.
constexpr int kShownLines = 6;
constexpr int kShownLineLength = 160;

}  // namespace

// The base class gets the detail as UTF-8 for what(), while detail() keeps the QString.
CaptureError::CaptureError(Kind kind, const QString& detail, const QString& log_file, const QString& field)
    : std::runtime_error(detail.toStdString()),
      kind_(kind),
      detail_(detail),
      log_file_(log_file),
      field_(field)
{
}

QString page_file_uri(const QString& html_path)
{
    const QFileInfo info(html_path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty when the file does not exist, so the plain absolute path stands
    // in and the address is still well formed.
    const QString absolute = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    return QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded(QUrl::FullyEncoded));
}

// Only the file name is looked at, in lower case, so a folder with such a name does not count.
bool is_headless_shell(const QString& browser)
{
    const QString name = QFileInfo(browser).fileName().toLower();
    return name.contains(QStringLiteral("headless-shell")) || name.contains(QStringLiteral("headless_shell"));
}

QStringList page_switches()
{
    QStringList switches{QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
                         QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-sync"),
                         QStringLiteral("--disable-extensions"), QStringLiteral("--disable-gpu"),
                         QStringLiteral("--disable-dev-shm-usage"), QStringLiteral("--hide-scrollbars"),
                         QStringLiteral("--run-all-compositor-stages-before-draw"),
                         // Script is off in every letter's tab; were it ever on, no UDP would leave.
                         QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
                         kNoNetwork};
    // The renderer reads the page, which may be anyone's: it keeps its sandbox wherever the
    // browser can start with it.
    if (platform::browser_sandbox_off() != platform::SandboxOff::None)
        switches << QStringLiteral("--no-sandbox");
    return switches;
}

// The virtual time budget is in milliseconds and lets the page's timers run ahead before the
// picture. The window size equals the session's kCaptureWidth and kCaptureHeight; change them
// together or the two ways give different pictures.
QStringList main_capture_arguments(const QString& profile_dir, const QString& png_path, const QString& uri)
{
    return QStringList{QStringLiteral("--headless=new"), QStringLiteral("--user-data-dir=") + profile_dir} +
           page_switches() +
           QStringList{QStringLiteral("--virtual-time-budget=3000"), QStringLiteral("--window-size=800,1050"),
                       QStringLiteral("--screenshot=") + png_path, uri};
}

// This list is written out instead of using page_switches(), so a switch added there does not
// reach the fallback run; only the resolver rule is shared.
QStringList fallback_capture_arguments(const QString& profile_dir, const QString& png_path,
                                       const QString& uri)
{
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--user-data-dir=") + profile_dir,
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--hide-scrollbars"),
                          kNoNetwork,
                          QStringLiteral("--window-size=800,1050"),
                          QStringLiteral("--screenshot=") + png_path,
                          uri};
    // Index 5 falls just after --disable-gpu, which keeps the page's address as the last argument.
    if (platform::browser_sandbox_off() != platform::SandboxOff::None)
        arguments.insert(5, QStringLiteral("--no-sandbox"));
    return arguments;
}

QProcessEnvironment browser_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    return environment;
}

// Text within both limits comes back unchanged and no log is written. Ten short lines become the
// first six and a line with an ellipsis; a single line of 200 characters becomes its first 160
// with an ellipsis, then the ellipsis line too.
ShortOutput short_browser_output(const QString& output, const QString& log_file)
{
    const QStringList lines = output.split(QChar(u'\n'));
    QStringList shown;
    bool cut = lines.size() > kShownLines;
    for (int i = 0; i < std::min<qsizetype>(lines.size(), kShownLines); ++i) {
        QString line = lines[i];
        if (line.size() > kShownLineLength) {
            line = line.left(kShownLineLength) + QStringLiteral("…");
            cut = true;
        }
        shown << line;
    }
    if (!cut)
        return {output, {}};
    ShortOutput text{shown.join(QChar(u'\n')) + QStringLiteral("\n…"), {}};
    if (log_file.isEmpty())
        return text;
    QSaveFile log(log_file);
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODate) + QChar(u'\n') + output + QChar(u'\n')).toUtf8();
    // QSaveFile replaces an earlier log only on commit, so a failed write leaves that one as it
    // was. logged_to then stays empty and the operator is not sent to a log without this output.
    if (log.open(QIODevice::WriteOnly) && log.write(bytes) == bytes.size() && log.flush() && log.commit())
        text.logged_to = QDir::toNativeSeparators(log_file);
    return text;
}

void use_temp_folder(QProcessEnvironment& environment, const QString& folder)
{
    if (folder.isEmpty())
        return;
    const qsizetype longest = platform::longest_browser_temp_folder();
    // The limit is compared with the encoded path, because a letter outside ASCII can take several
    // bytes. A negative limit means there is none; a path over it leaves the environment
    // untouched.
    if (longest >= 0 && QFile::encodeName(folder).size() > longest)
        return;
    for (const char* name : {"TMPDIR", "TEMP", "TMP"})
        environment.insert(QLatin1String(name), QDir::toNativeSeparators(folder));
}

void capture_page(const QString& html_path, const QString& png_path, const CaptureOptions& options)
{
    if (options.browsers.isEmpty())
        throw CaptureError(CaptureError::Kind::NoBrowser, {});
    const QString uri = page_file_uri(html_path);
    const QString png = QDir::toNativeSeparators(QFileInfo(png_path).absoluteFilePath());
    // A picture left from an earlier capture would pass has_screenshot() and be taken for this
    // page's.
    QFile::remove(png);
    // An environment that inherits from the parent is the default and means the caller chose none;
    // one the caller filled is used as given, apart from the temporary folder set below.
    QProcessEnvironment environment =
        options.environment.inheritsFromParent() ? browser_environment() : options.environment;
    use_temp_folder(environment, options.profile_parent);

    QString last_error;
    for (const QString& browser : options.browsers) {
        // Removed with everything in it when this iteration ends, whatever happens.
        const QString parent = options.profile_parent.isEmpty() ? QDir::tempPath() : options.profile_parent;
        // Both runs of one browser share this profile; the next browser gets another.
        QTemporaryDir profile(QDir(parent).filePath(QStringLiteral("decl_browser_prof_XXXXXX")));
        if (!profile.isValid()) {
            last_error = profile.errorString();
            continue;
        }
        const QString profile_dir = QDir::toNativeSeparators(profile.path());

        // The time limit holds for each run, not for the whole capture: two browsers at the
        // default 20000 ms can take close to 80 seconds.
        const platform::ProcessResult first =
            platform::run_process(browser, main_capture_arguments(profile_dir, png, uri), environment,
                                  options.timeout_ms, options.while_waiting, options.should_stop,
                                  /*end_descendants=*/true);
        // A browser that did not start or ran out of time is not given the fallback arguments; the
        // next browser is tried.
        if (!first.started || first.timed_out) {
            last_error = first.error;
            continue;
        }
        if (has_screenshot(png))
            return;

        const platform::ProcessResult fallback =
            platform::run_process(browser, fallback_capture_arguments(profile_dir, png, uri), environment,
                                  options.timeout_ms, options.while_waiting, options.should_stop,
                                  /*end_descendants=*/true);
        if (!fallback.started || fallback.timed_out) {
            last_error = fallback.error;
            continue;
        }
        if (has_screenshot(png))
            return;

        // Clearing first keeps an earlier browser's message from being reported as this one's. The
        // first text that is not blank wins, errors before ordinary output and the main run before
        // the fallback; if all are blank, the detail stays empty.
        last_error.clear();
        for (const QString& text : {first.standard_error, first.standard_output, fallback.standard_error,
                                    fallback.standard_output}) {
            if (!text.trimmed().isEmpty()) {
                last_error = text.trimmed();
                break;
            }
        }
    }
    // A run that timed out skips the checks inside the loop, yet it may have written its picture
    // before it was ended.
    if (has_screenshot(png))
        return;
    const ShortOutput said = short_browser_output(last_error, options.log_file);
    throw CaptureError(CaptureError::Kind::Failed, said.shown, said.logged_to);
}

}  // namespace tulvex::render
