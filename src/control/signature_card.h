#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "gui/activity.h"
#include "setup/app_services.h"
#include "signature/thumbnail.h"

class QWidget;

namespace tulvex::platform {
class Background;
}

namespace tulvex::gui {
class MainWindow;
}

namespace tulvex {

class AppSettings;
class FormState;

// The signature card of the main window: the one file it shows is the one a generation embeds.
// Pictures of a file are decoded on a worker, once per version of the file.
class SignatureCard : public QObject {
    Q_OBJECT
public:
    // A signature found at start-up is carried over from an earlier customer and marked so until
    // the first generation with it has asked whether it belongs to this customer.
    struct Shown {
        QString path;
        bool carried_over = false;
    };

    SignatureCard(const AppServices& services, AppSettings& settings, FormState& form,
                  gui::Activity& activity, platform::Background& background, QWidget* owner);

    void attach(gui::MainWindow* window);

    const std::optional<Shown>& shown() const { return card_; }
    // The file the card could not read, so a generation names it instead of saying there is none.
    const QString& damaged_file() const { return damaged_file_; }

    // Makes `path` the card's signature and shows its thumbnail once a worker has decoded it (at
    // once when this version of the file was decoded before). A picture that cannot be read
    // empties the card again and shows the load-error text.
    void show(const QString& path, bool carried_over);
    // A file that is not there empties the card.
    void show_file(const QString& path);
    // No signature until one is scanned or chosen.
    void clear();
    // The card's file read again as it is now on disk (changed in place, or gone: the card empty).
    void refresh();
    // At start the newest signature is offered, marked as carried over; never over a card the
    // operator has filled or cleared since.
    void offer_latest();

    // Asks for a file; it is read on a worker first, and only a readable one is copied into the
    // signature folder and put on the card.
    void choose_file();
    void preview_latest();
    void preview(const QString& path);
    std::optional<QString> latest_file() const;

    // A signature picture is being decoded for the card or the pop-up.
    bool pictures_pending() const { return pending_ > 0; }
    // The pictures of this version of `path`, when decoded already.
    const signature::SignaturePictures* decoded(const QString& path) const;
    // Runs `use` on the GUI thread with the pictures of `path`: at once (true) when this version
    // of the file was decoded before, otherwise once a worker has decoded it (false).
    bool with_pictures(const QString& path, std::function<void(const signature::SignaturePictures&)> use);

signals:
    // The card's signature changed, or its pictures were decoded.
    void changed();

private:
    void adopt_chosen(const QString& picked, const signature::SignaturePictures& pictures);

    const AppServices& services_;
    AppSettings& settings_;
    FormState& form_;
    gui::Activity& activity_;  // the main window's tasks and status line
    platform::Background& background_;
    QWidget* owner_;
    QPointer<gui::MainWindow> window_;

    // The card's file, or the one it could not read, so a change on disk is read again.
    void watch(const QString& path);

    std::optional<Shown> card_;
    QString damaged_file_;
    QFileSystemWatcher watcher_;
    // Counts what the card was last asked to show, so a late picture of an earlier one is dropped.
    quint64 request_ = 0;
    // The card has been filled or cleared since the start.
    bool decided_ = false;
    signature::PictureCache pictures_;
    int pending_ = 0;
    // Those waiting for a version being decoded now: one decoding serves them all.
    std::vector<std::pair<signature::FileVersion,
                          std::vector<std::function<void(const signature::SignaturePictures&)>>>>
        awaiting_;
};

}  // namespace tulvex
