#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <deque>
#include <optional>
#include <utility>

namespace tulvex::signature {

// The card's thumbnail box and the pop-up's picture box.
inline constexpr QSize kThumbnailBox(260, 75);
inline constexpr QSize kPopupImageBox(360, 120);

// What the card and the pop-up show of one signature file, and what a letter embeds of it, from
// one decoding: the cleaned signature, cropped to its ink as the letter embeds it (the picture as
// a viewer shows it when there is no ink), shrunk with Lanczos to fit each box, never enlarged.
// Made on any thread (QImage, not QPixmap): a large photo takes seconds.
struct SignaturePictures {
    QImage thumbnail;  // fitted to kThumbnailBox; null when the file cannot be read
    QImage popup;      // fitted to kPopupImageBox
    QString error;     // why it cannot be read
    QString letter;    // the cleaned signature's data URI; empty when it cannot be made
    bool ink = true;   // false: the cleaned signature holds no ink (blank paper)
};
SignaturePictures make_signature_pictures(const QString& path);
// One such picture, for `box` only (a test scan's page); null with `error` set when unreadable.
QImage fitted_picture(const QString& path, QSize box, QString* error);

// A file as it is now: the same path, size and modification time is the same picture.
struct FileVersion {
    QString path;
    qint64 size = -1;
    qint64 modified_ms = 0;
    bool operator==(const FileVersion&) const = default;
};
FileVersion version_of(const QString& path);

// The pictures made for the last few file versions, so a signature is decoded once however often
// the card and the pop-up show it. One thread (the GUI's).
class PictureCache {
public:
    const SignaturePictures* find(const FileVersion& version) const;
    void insert(const FileVersion& version, SignaturePictures pictures);

private:
    static constexpr std::size_t kKept = 8;
    std::deque<std::pair<FileVersion, SignaturePictures>> entries_;
};

}  // namespace tulvex::signature
