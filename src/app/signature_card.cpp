// The signature on the main window's card: choosing one, the pop-up, and which one is in use.

#include "app/tulvex_app.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <exception>
#include <filesystem>

#include "platform/system_paths.h"
#include "signature/latest_image.h"
#include "store/settings.h"
#include "windows/main_window.h"
#include "windows/signature_window.h"

namespace tulvex {

QString TulvexApp::signature_dir() const
{
    return settings.get(store::keys::signature_dir);
}

std::optional<QString> TulvexApp::get_latest_sign_image() const
{
    return signature::latest_sign_image(signature_dir());
}

// Lets the operator pick a picture and makes it the signature once it has been decoded. The work
// after the dialog sits in a callback, which runs at once for a picture already decoded and later
// for a new one.
void TulvexApp::choose_signature_image()
{
    ensure_app_folders();
    const QString picked = services_.dialogs->choose_open_file(
        master, QStringLiteral("हस्ताक्षर इमेज चुनें"), signature_dir(),
        {QStringLiteral("Image files (*.jpg *.jpeg *.png)"), QStringLiteral("All files (*.*)")});
    if (picked.isEmpty())
        return;
    // Another signature for this form: a scan still under way is for the one before.
    const quint64 form = new_form_identity();
    // Read before it is copied: a damaged file never becomes the signature.
    with_signature_pictures(picked, [this, picked, form](const signature::SignaturePictures& pictures) {
        // The identity taken after the dialog is compared with the current one. If a second choice
        // was made while the first was decoding, the first callback finds a different number and
        // stops.
        if (form != form_identity_)
            return;  // cleared, or chosen again, meanwhile
        // Only a file that is still there is called damaged. One that has vanished goes on to the
        // copy, which throws and is reported as a failed copy.
        if (pictures.thumbnail.isNull() && QFileInfo::exists(picked)) {
            scan_status_var.set(QStringLiteral("हस्ताक्षर फ़ाइल खराब है"));
            services_.dialogs->show_error(
                master, QStringLiteral("हस्ताक्षर फ़ाइल खराब है (Damaged file)"),
                QStringLiteral("यह फ़ाइल इमेज के रूप में पढ़ी नहीं जा सकी (फ़ाइल खराब या अधूरी है), इसलिए "
                               "हस्ताक्षर नहीं बनाई गई:\n") +
                    QDir::toNativeSeparators(picked) + QStringLiteral("\n\nविवरण (Details): ") +
                    pictures.error);
            return;
        }
        adopt_chosen_signature(picked, pictures);
    });
}

// Copies the picture into the signature folder under a new name and puts the copy on the card. If
// copying fails, the card stays as it was.
void TulvexApp::adopt_chosen_signature(const QString& picked, const signature::SignaturePictures& pictures)
{
    const QString suffix = QFileInfo(picked).suffix().toLower();
    // The suffix is lowered and .jpg stands in for a missing one: photo.PNG chosen at second
    // 1700000000 becomes selected_signature_1700000000.png.
    const QString name = QStringLiteral("selected_signature_%1%2")
                             .arg(services_.now().toSecsSinceEpoch())
                             .arg(suffix.isEmpty() ? QStringLiteral(".jpg") : QStringLiteral(".") + suffix);
    const QString destination = QDir::toNativeSeparators(QDir(signature_dir()).filePath(name));
    try {
        namespace fs = std::filesystem;
        const fs::path from = platform::to_fs_path(picked), to = platform::to_fs_path(destination);
        // copy_file and last_write_time both throw on failure here, so one handler covers the two.
        // The time is set after the copy because it belongs to the new file.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        // The copy must be the newest candidate, whatever the original's time.
        fs::last_write_time(to, fs::file_time_type::clock::now());
    } catch (const std::exception& e) {
        services_.dialogs->show_error(
            master, QStringLiteral("कॉपी विफल"),
            QStringLiteral("हस्ताक्षर फ़ाइल कॉपी नहीं हो पाई:\n") + QString::fromLocal8Bit(e.what()));
        return;
    }
    // The copy is the same picture: it is not decoded again.
    pictures_.insert(signature::version_of(destination), pictures);
    scan_status_var.set(QStringLiteral("हस्ताक्षर चुना गया: ") + name);
    update_main_signature_preview(destination);
}

void TulvexApp::preview_latest_signature()
{
    const auto latest = get_latest_sign_image();
    if (!latest) {
        services_.dialogs->show_warning(master, QStringLiteral("हस्ताक्षर नहीं मिला"),
                                        QStringLiteral("हस्ताक्षर फ़ोल्डर में कोई इमेज नहीं मिली।"));
        return;
    }
    preview_signature_image(*latest);
}

// Gives use the decoded pictures of the file at path. Returns true if they were in the cache and
// use has already run, false if use will run later. Callers must therefore have their state ready
// before calling, and must not count on use having run.
bool TulvexApp::with_signature_pictures(const QString& path,
                                        std::function<void(const signature::SignaturePictures&)> use)
{
    const signature::FileVersion version = signature::version_of(path);
    // The cache is searched by file version rather than by path alone, so pictures are matched to
    // the state of the file they were made from.
    if (const signature::SignaturePictures* known = pictures_.find(version)) {
        use(*known);
        return true;
    }
    // Someone is already waiting for this same version, so the request joins that list and the
    // file is decoded once for all of them.
    for (auto& [decoding, waiting] : awaiting_pictures_) {
        if (decoding == version) {
            waiting.push_back(std::move(use));
            return false;
        }
    }
    awaiting_pictures_.emplace_back(version, std::vector{std::move(use)});
    // A large photo takes seconds to decode: never on the GUI thread.
    ++pending_pictures_;
    background_->run(
        outcome_context_.get(),
        [path](const platform::StopToken&) { return signature::make_signature_pictures(path); },
        [this, version](const signature::SignaturePictures& pictures) {
            --pending_pictures_;
            // Stored before the callbacks run, so one that asks for the same version again can be
            // served from the cache.
            pictures_.insert(version, pictures);
            // The list is moved out and its entry erased before any callback runs: a callback may
            // call with_signature_pictures again and change awaiting_pictures_. The loop breaks
            // right after erase because the iterator is no longer valid.
            std::vector<std::function<void(const signature::SignaturePictures&)>> waiting;
            for (auto it = awaiting_pictures_.begin(); it != awaiting_pictures_.end(); ++it) {
                if (it->first == version) {
                    waiting = std::move(it->second);
                    awaiting_pictures_.erase(it);
                    break;
                }
            }
            // Each callback has its own guard, so one that fails does not keep the others from
            // their pictures.
            for (const auto& use : waiting)
                platform::run_guarded("signature_pictures", [&] { use(pictures); });
        },
        [](const QString& what) {
            // A failed decode yields empty pictures with the error text. The callers see it as a
            // null thumbnail or popup, and the waiting list is emptied as usual.
            return signature::SignaturePictures{{}, {}, what, {}};
        });
    return false;
}

// Opens the pop-up when the pictures are ready, which may be after this call has returned.
void TulvexApp::preview_signature_image(const QString& path)
{
    with_signature_pictures(path, [this, path](const signature::SignaturePictures& pictures) {
        if (pictures.popup.isNull()) {
            services_.dialogs->show_error(master, QStringLiteral("त्रुटि"),
                                          QStringLiteral("हस्ताक्षर नहीं दिख पाया:\n") + pictures.error);
            return;
        }
        (new windows::SignatureWindow(master, QPixmap::fromImage(pictures.popup), path))->show();
    });
}

// An empty path or a missing file clears the card; an existing file is shown as a signature for
// the present form, not as a previous one.
void TulvexApp::update_main_signature_preview(const QString& image_path)
{
    if (!main_window)
        return;
    if (image_path.isEmpty() || !QFileInfo::exists(image_path)) {
        clear_card_signature();
        return;
    }
    show_card_signature(image_path, false);
}

// Makes path the card's signature and shows its thumbnail, at once or after decoding. carried_over
// marks one left from an earlier time, which changes the caption.
void TulvexApp::show_card_signature(const QString& path, bool carried_over)
{
    if (!main_window)
        return;
    // All of this is set before the pictures are asked for, because the callback may run inside
    // that call and reset card_ again for an unreadable file.
    card_decided_ = true;
    card_ = CardSignature{path, carried_over};
    damaged_card_file_.clear();
    // Numbers the request so that late pictures can be told apart: if this is request 5 and
    // another signature or a clearing makes it 6, the callback for 5 does nothing.
    const quint64 request = ++card_request_;
    const bool shown = with_signature_pictures(path, [this, request, path, carried_over](
                                                         const signature::SignaturePictures& pictures) {
        // Another signature, or none, since.
        if (request != card_request_ || !main_window)
            return;
        if (pictures.thumbnail.isNull()) {
            // A picture that cannot be read is no signature: nothing is embedded from it.
            card_.reset();
            damaged_card_file_ = path;
            main_window->show_signature_text(QStringLiteral("हस्ताक्षर लोड करने में समस्या"), true);
            return;
        }
        const QString name = QFileInfo(path).fileName();
        main_window->show_signature(
            QPixmap::fromImage(pictures.thumbnail),
            carried_over ? QStringLiteral("पिछली बार का हस्ताक्षर (Previous): ") + name : name, carried_over);
    });
    // The loading text is for pictures still on their way; after a cache hit it would replace the
    // signature just shown.
    if (!shown)
        main_window->show_signature_text(QStringLiteral("हस्ताक्षर लोड हो रहा है..."), false);
}

// Empties the card and counts as a decision, so the offer made at start does not fill it again.
void TulvexApp::clear_card_signature()
{
    card_.reset();
    damaged_card_file_.clear();
    // Makes any decoding still under way out of date, so its picture cannot appear on the cleared
    // card.
    ++card_request_;
    card_decided_ = true;
    if (main_window)
        main_window->show_signature_text(QString(), false);
}

// show_card_signature sets card_decided_, so a second call offers nothing more. If no image is
// found the card stays undecided.
void TulvexApp::refresh_main_signature_preview()
{
    // At start the newest signature is offered, marked as one from before; never over a card the
    // operator has filled or cleared since (a scan may finish before this runs).
    if (card_decided_)
        return;
    if (const auto latest = get_latest_sign_image())
        show_card_signature(*latest, true);
}

}  // namespace tulvex
