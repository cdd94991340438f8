#include "signature/thumbnail.h"

#include <QFileInfo>

#include <exception>

#include "imaging/image.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"

namespace tulvex::signature {

SignaturePictures make_signature_pictures(const QString& path)
{
    SignaturePictures pictures;
    const imaging::Image picture = imaging::load_signature(path, &pictures.error);
    if (picture.empty()) {
        if (pictures.error.isEmpty())
            pictures.error = QStringLiteral("empty picture");
        return pictures;
    }
    // A generation would otherwise decode the same file again; a failure here is its to report.
    const imaging::Image* shown = &picture;
    imaging::CleanedSignature cleaned;
    try {
        cleaned = imaging::clean_signature(picture);
        pictures.letter = imaging::data_uri_of(cleaned);
        pictures.ink = cleaned.ink;
        // What the letter will hold, cropped to the ink, so a signature on a whole A4 scan can be
        // seen; blank paper is shown as it is.
        if (cleaned.ink && !cleaned.picture.empty())
            shown = &cleaned.picture;
    } catch (const std::exception&) {
        pictures.letter.clear();
    }
    pictures.thumbnail = imaging::to_qimage(imaging::fit_lanczos(*shown, kThumbnailBox));
    pictures.popup = imaging::to_qimage(imaging::fit_lanczos(*shown, kPopupImageBox));
    return pictures;
}

QImage fitted_picture(const QString& path, QSize box, QString* error)
{
    const imaging::Image picture = imaging::load_signature(path, error);
    return picture.empty() ? QImage() : imaging::to_qimage(imaging::fit_lanczos(picture, box));
}

FileVersion version_of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {path, -1, 0};
    return {info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

const SignaturePictures* PictureCache::find(const FileVersion& version) const
{
    if (version.size < 0)
        return nullptr;
    for (const auto& [kept, pictures] : entries_)
        if (kept == version)
            return &pictures;
    return nullptr;
}

void PictureCache::insert(const FileVersion& version, SignaturePictures pictures)
{
    if (version.size < 0 || find(version) != nullptr)
        return;
    entries_.emplace_back(version, std::move(pictures));
    if (entries_.size() > kKept)
        entries_.pop_front();
}

}  // namespace tulvex::signature
