// The signature on the main window's card: choosing one, the pop-up, and which one is in use.

#include "control/signature_card.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <exception>
#include <filesystem>

#include "control/app_settings.h"
#include "control/form_state.h"
#include "gui/main_activity.h"
#include "gui/main_window.h"
#include "gui/signature_window.h"
#include "platform/action_guard.h"
#include "platform/background.h"
#include "platform/dialogs.h"
#include "platform/system_paths.h"
#include "signature/latest_image.h"
#include "words/words.h"

namespace tulvex {

namespace {

// Earlier versions wrote a generation's page and raw screenshot into the signature folder, where
// a killed run left them to be taken for the next customer's signature.
void remove_old_generation_files(const QString& signature_folder)
{
    const QDir folder(signature_folder);
    // entryList does not descend into subfolders, and the copies adopt_chosen makes, named
    // selected_signature_*, match neither pattern, so a chosen signature survives this.
    for (const QString& name : folder.entryList(
             {QStringLiteral("raw_decl_*.png"), QStringLiteral("temp_decl_*.html")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

using Task = gui::MainTask;

}  // namespace

SignatureCard::SignatureCard(const AppServices& services, AppSettings& settings, FormState& form,
                             gui::Activity& activity, platform::Background& background, QWidget* owner)
    : services_(services),
      settings_(settings),
      form_(form),
      activity_(activity),
      background_(background),
      owner_(owner)
{
    remove_old_generation_files(settings_.signature_dir());
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        platform::run_guarded("signature_file_changed", [&] {
            // An unreadable file counts as the card's file too, so saving it again in place gives
            // it another try. Comparing as QFileInfo lets two spellings of one path match, and a
            // late notice about a file the card has left is dropped.
            const QString current = card_ ? card_->path : damaged_file_;
            if (!current.isEmpty() && QFileInfo(path) == QFileInfo(current))
                refresh();
        });
    });
}

void SignatureCard::watch(const QString& path)
{
    // One file at most is watched at a time. removePaths warns when it is given an empty list,
    // hence the test.
    if (const QStringList watched = watcher_.files(); !watched.isEmpty())
        watcher_.removePaths(watched);
    // A file written anew under its name (an editor's save) is another file to the watcher.
    if (!path.isEmpty() && QFileInfo::exists(path))
        watcher_.addPath(path);
}

void SignatureCard::refresh()
{
    // This has to be a copy: show empties damaged_file_ before it last uses its path, and would
    // lose the name if it were handed that member by reference.
    const QString path = card_ ? card_->path : damaged_file_;
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        clear();
        return;
    }
    // The mark is read before show replaces card_, so a carried-over signature stays marked when
    // its file is edited.
    show(path, card_ && card_->carried_over);
}

void SignatureCard::attach(gui::MainWindow* window)
{
    window_ = window;
}

std::optional<QString> SignatureCard::latest_file() const
{
    return signature::latest_sign_image(settings_.signature_dir());
}

const signature::SignaturePictures* SignatureCard::decoded(const QString& path) const
{
    return pictures_.find(signature::version_of(path));
}

void SignatureCard::choose_file()
{
    // The dialog opens in the signature folder and adopt_chosen copies into it; copy_file creates
    // no missing directory.
    settings_.ensure_folders();
    const QString picked = services_.dialogs->choose_open_file(
        owner_, words::choose_signature_title(), settings_.signature_dir(), words::signature_file_filters());
    // A cancelled dialog leaves before the form gets its new identity, so a scan under way still
    // counts for this form.
    if (picked.isEmpty())
        return;
    // Another signature for this form: a scan still under way is for the one before.
    const quint64 form = form_.new_identity();
    // From here on each way out has to end this task: the outdated and the damaged case below, and
    // both outcomes of adopt_chosen.
    activity_.begin(Task::ReadingSignature, words::reading_signature());
    // Read before it is copied: a damaged file never becomes the signature.
    with_pictures(picked, [this, picked, form](const signature::SignaturePictures& pictures) {
        // Checked before any message, so an outdated choice raises no error. Handing back the
        // current status leaves the line as the newer action set it.
        if (form != form_.identity()) {
            // Cleared, or chosen again, meanwhile.
            activity_.end(Task::ReadingSignature, activity_.status());
            return;
        }
        // A picked file that has vanished is not called damaged: it goes on to adopt_chosen, where
        // the copy fails and reports that instead.
        if (pictures.thumbnail.isNull() && QFileInfo::exists(picked)) {
            activity_.end(Task::ReadingSignature, words::signature_damaged());
            services_.dialogs->show_error(
                owner_, words::signature_damaged_title(),
                words::chosen_file_unreadable(QDir::toNativeSeparators(picked), pictures.error));
            return;
        }
        adopt_chosen(picked, pictures);
    });
}

void SignatureCard::adopt_chosen(const QString& picked, const signature::SignaturePictures& pictures)
{
    // At second 1700000000 "Photo.PNG" becomes selected_signature_1700000000.png, and a file
    // without a suffix gets .jpg. Two choices within one second can share a name; the later copy
    // then replaces the earlier.
    const QString suffix = QFileInfo(picked).suffix().toLower();
    const QString name = QStringLiteral("selected_signature_%1%2")
                             .arg(services_.now().toSecsSinceEpoch())
                             .arg(suffix.isEmpty() ? QStringLiteral(".jpg") : QStringLiteral(".") + suffix);
    const QString destination = QDir::toNativeSeparators(QDir(settings_.signature_dir()).filePath(name));
    try {
        namespace fs = std::filesystem;
        const fs::path from = platform::to_fs_path(picked), to = platform::to_fs_path(destination);
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        // The copy must be the newest candidate, whatever the original's time.
        fs::last_write_time(to, fs::file_time_type::clock::now());
    } catch (const std::exception& e) {
        // Reached when either the copy or the setting of its time fails. The card has not been
        // touched yet, so it keeps the signature it had.
        activity_.end(Task::ReadingSignature, words::signature_not_copied_status());
        services_.dialogs->show_error(owner_, words::copy_failed_title(),
                                      words::signature_not_copied() + QString::fromLocal8Bit(e.what()));
        return;
    }
    // The copy is the same picture: it is not decoded again.
    pictures_.insert(signature::version_of(destination), pictures);
    activity_.end(Task::ReadingSignature, words::signature_chosen(name));
    // The pictures were stored under the copy's version just above, so show can find them at once
    // and skip the loading text.
    show_file(destination);
}

void SignatureCard::preview_latest()
{
    // The folder is searched rather than the card asked, so the pop-up may show a file other than
    // the card's.
    const auto latest = latest_file();
    if (!latest) {
        services_.dialogs->show_warning(owner_, words::signature_not_found_title(),
                                        words::signature_folder_empty());
        return;
    }
    preview(*latest);
}

bool SignatureCard::with_pictures(const QString& path,
                                  std::function<void(const signature::SignaturePictures&)> use)
{
    // Taken once and used as the key throughout: if the file changes during decoding, the result
    // is still filed under the version that was asked for, and the changed file is decoded as
    // another one.
    const signature::FileVersion version = signature::version_of(path);
    // Here the callback runs inside the caller's own call, before with_pictures returns, so
    // callers must have their state ready first.
    if (const signature::SignaturePictures* known = pictures_.find(version)) {
        use(*known);
        return true;
    }
    for (auto& [decoding, waiting] : awaiting_) {
        if (decoding == version) {
            waiting.push_back(std::move(use));
            return false;
        }
    }
    awaiting_.emplace_back(version, std::vector{std::move(use)});
    // A large photo takes seconds to decode: never on the GUI thread.
    ++pending_;
    // The worker gets its own copy of the path and touches no member. Counter, cache and waiting
    // list change on the GUI thread alone, which is why they need no lock.
    background_.run(
        this, [path](const platform::StopToken&) { return signature::make_signature_pictures(path); },
        [this, version](const signature::SignaturePictures& pictures) {
            // Counter and cache are brought up to date before any waiter runs, so a waiter that
            // asks for pictures_pending or the same version sees this decoding as finished.
            --pending_;
            pictures_.insert(version, pictures);
            // The waiters are moved out and their entry erased before the first is called. A
            // waiter may call with_pictures again, which can grow awaiting_ and would invalidate
            // an iterator still in use.
            std::vector<std::function<void(const signature::SignaturePictures&)>> waiting;
            for (auto it = awaiting_.begin(); it != awaiting_.end(); ++it) {
                if (it->first == version) {
                    waiting = std::move(it->second);
                    awaiting_.erase(it);
                    break;
                }
            }
            for (const auto& waiter : waiting)
                platform::run_guarded("signature_pictures", [&] { waiter(pictures); });
        },
        [](const QString& what) {
            // A failure becomes an ordinary result with empty pictures and the failure's text, so
            // the waiters need no separate error path.
            return signature::SignaturePictures{{}, {}, what, {}};
        });
    return false;
}

void SignatureCard::preview(const QString& path)
{
    // No request number is compared, unlike in show: a pop-up that was asked for opens even if the
    // card has moved on meanwhile.
    with_pictures(path, [this, path](const signature::SignaturePictures& pictures) {
        if (pictures.popup.isNull()) {
            services_.dialogs->show_error(owner_, words::error(),
                                          words::signature_not_shown() + pictures.error);
            return;
        }
        (new gui::SignatureWindow(owner_, QPixmap::fromImage(pictures.popup), path))->show();
    });
}

void SignatureCard::show_file(const QString& image_path)
{
    if (!window_)
        return;
    if (image_path.isEmpty() || !QFileInfo::exists(image_path)) {
        clear();
        return;
    }
    show(image_path, false);
}

void SignatureCard::show(const QString& path, bool carried_over)
{
    if (!window_)
        return;
    // The card names the new file before its pictures exist, so shown() already returns it while
    // the loading text is up.
    decided_ = true;
    card_ = Shown{path, carried_over};
    damaged_file_.clear();
    watch(path);
    // If request 4 is still decoding when request 5 is made, the pictures of 4 arrive, find
    // request_ at 5 and are dropped.
    const quint64 request = ++request_;
    const bool shown = with_pictures(
        path, [this, request, path, carried_over](const signature::SignaturePictures& pictures) {
            // Another signature, or none, since.
            if (request != request_ || !window_)
                return;
            emit changed();
            if (pictures.thumbnail.isNull()) {
                // A picture that cannot be read is no signature: nothing is embedded from it.
                card_.reset();
                // The watch set above stays on this file, so a repaired version saved under the
                // same name leads through refresh back to show.
                damaged_file_ = path;
                window_->show_signature_text(words::signature_load_problem(), true);
                return;
            }
            const QString name = QFileInfo(path).fileName();
            window_->show_signature(QPixmap::fromImage(pictures.thumbnail),
                                    carried_over ? words::previous_signature(name) : name, carried_over);
        });
    // With known pictures the callback has already filled the card; writing the loading text then
    // would cover the thumbnail.
    if (!shown)
        window_->show_signature_text(words::signature_loading(), false);
    emit changed();
}

void SignatureCard::clear()
{
    // Unlike show, this resets the state even when no window is attached. Raising request_ drops a
    // decoding still under way, which would otherwise put its thumbnail on the emptied card.
    card_.reset();
    damaged_file_.clear();
    watch({});
    ++request_;
    decided_ = true;
    if (window_)
        window_->show_signature_text(QString(), false);
    emit changed();
}

void SignatureCard::offer_latest()
{
    // A scan may have finished before this runs.
    if (decided_)
        return;
    // With no image in the folder decided_ stays false, so a later call can still make the offer.
    if (const auto latest = latest_file())
        show(*latest, true);
}

}  // namespace tulvex
