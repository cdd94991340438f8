#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "imaging/image.h"
#include "platform/stop_token.h"
#include "platform/write_status.h"
#include "store/settings.h"

// The uploads of an application besides the declaration: documents, the applicant's photograph and
// signature, each made from pictures (files or scans) under a portal's limits, named for the
// customer in the output folder and recorded in the history. GUI-free: the window and the command
// line call the same shrink().
namespace tulvex::uploads {

enum class Purpose { Document, Photo, Signature };

// "document", "photo", "signature": the word in file names, history records and the command line.
QString purpose_key(Purpose purpose);
std::optional<Purpose> purpose_of(const QString& key);

// Why a page, or the whole request, made no file.
enum class Cause {
    Unreadable,               // the file cannot be opened
    NotPicture,               // not a picture in any known format
    PdfGiven,                 // a PDF document given as a picture
    Damaged,                  // a picture cut short or damaged
    TooLarge,                 // more pixels than any camera makes
    TooSmall,                 // too few pixels for its purpose
    NoInk,                    // a signature picture without a signature on it
    OverLimit,                // not within the limit (or the photo's bounds) while still legible
    NoPages,                  // nothing given
    OutputIsSignatureFolder,  // a file there would be taken for the next signature
    OutputTakesNoFiles,       // `write` says why
    FileNotWritten,           // `write` says why
    Stopped,                  // the stop token was set
};

// The cause for a machine: "unreadable", "not_a_picture", "pdf_given", "damaged", "too_large",
// "too_small", "no_ink", "over_limit", "no_pages", "output_is_signature_folder",
// "output_takes_no_files", "file_not_written", "stopped".
QString cause_key(Cause cause);

struct Page {
    QString file;                      // the picture's file; read unless `picture` is given
    imaging::Image picture;            // the picture already read (a scan, the window's), upright
    std::optional<imaging::Box> crop;  // a photograph's crop, in the picture's pixels (read at full size)
};

struct Request {
    std::vector<Page> pages;
    Purpose purpose = Purpose::Document;
    store::UploadPreset preset;
    // Over the preset: a document's or signature's limit, a photograph's maximum (its minimum is kept
    // at most that).
    std::optional<qint64> limit_bytes;
    bool one_pdf = false;  // documents: all pages as one PDF instead of a JPEG each
    QString customer_name;
    QString output_dir;
    QString signature_dir;
    QString history_file;
    QDateTime now;
    int threads = 1;  // encodings at once
};

// The bounds a request's files keep to.
struct Bounds {
    qint64 max_bytes = 0;
    qint64 min_bytes = 0;  // a photograph's minimum; 0 otherwise
    QSize size;            // a photograph's exact size; invalid otherwise
};
Bounds bounds_of(const Request& request);

struct Written {
    QString path;
    qint64 bytes = 0;
    int width = 0;  // the picture's pixels (a PDF: its largest page's)
    int height = 0;
    std::vector<std::size_t> pages;  // the request's pages the file holds
    platform::WriteStatus history;   // how its record was kept
};

struct Failure {
    Cause cause = Cause::Damaged;
    std::optional<std::size_t> page;  // the page it concerns; none: the whole request
    Bounds bounds;
    QString detail;  // the system's or decoder's own words, English
    QString path;    // the file or folder concerned
    platform::WriteStatus write;
};

struct Outcome {
    std::vector<Written> written;
    std::vector<Failure> failures;
};

enum class Step { Reading, Preparing, Encoding, Writing };
// Told before each step of each page (page from 0; `pages` in all).
using Progress = std::function<void(Step step, std::size_t page, std::size_t pages)>;

// Makes the request's files. Each page is made on its own (one failing leaves the others), except
// one PDF, which is made of all pages or not at all. No file is ever over its bound, replaces
// another or is left half-written; each written file gets its history record.
Outcome shrink(const Request& request, const Progress& progress = {}, const platform::StopToken& stop = {});

// A page's picture for the window, one for every purpose: read as shrink() reads a document's
// (upright, transparency on white, a JPEG at the smallest scale that covers a page as it is
// prepared), which is more than a photograph's crop or a signature needs. The window gives shrink()
// this picture, so what it shows is what is saved. A picture too small for a purpose is told by
// preview() and shrink(), not here.
std::variant<imaging::Image, Failure> read_page(const QString& file);

// The page as it will be saved, fitted within `box`, quickly enough to follow the operator: a
// document prepared at that size, the photograph at its exact size, the signature cleaned. A
// failure concerns no page of a request (`page` is empty).
std::variant<imaging::Image, Failure> preview(const imaging::Image& picture, Purpose purpose,
                                              const store::UploadPreset& preset, QSize box,
                                              std::optional<imaging::Box> crop = std::nullopt);

}  // namespace tulvex::uploads
