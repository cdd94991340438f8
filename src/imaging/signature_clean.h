#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "imaging/image.h"

namespace tulvex::imaging {

// A signature made ready for the page: cropped to the ink with a margin, paper whitened, ink
// darkened, fitted into 300 x 95 and encoded as JPEG quality 88.
struct CleanedSignature {
    Image picture;  // before encoding
    QByteArray jpeg;
};

CleanedSignature clean_signature(const Image& picture);

// "data:image/jpeg;base64,..." of the cleaned signature in `path`; nullopt with `error` set when
// the file cannot be read as a picture or cannot be encoded.
std::optional<QString> signature_data_uri(const QString& path, QString* error);

}  // namespace tulvex::imaging
