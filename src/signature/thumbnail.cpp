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
    pictures.thumbnail = imaging::to_qimage(imaging::fit_lanczos(picture, kThumbnailBox));
    pictures.popup = imaging::to_qimage(imaging::fit_lanczos(picture, kPopupImageBox));
    // A generation would otherwise decode the same file again; a failure here is its to report.
    try {
        const imaging::CleanedSignature cleaned = imaging::clean_signature(picture);
        pictures.letter = imaging::data_uri_of(cleaned);
        pictures.ink = cleaned.ink;
    } catch (const std::exception&) {
        pictures.letter.clear();
    }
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
