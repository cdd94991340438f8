// A page from photo to the picture that is saved: surveyed, its paper cropped, shrunk and made
// legible, the table around it made white, and turned upright and level. The steps themselves are in
// the other document_*.cpp files of this folder.

#include "imaging/document.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/document_parts.h"
#include "imaging/resample.h"

namespace tulvex::imaging {

using namespace document_parts;

namespace {

// The survey of a page (paper, turn, skew) is made on a picture of about this longer side.
constexpr int kSurveyLongest = 1000;

}  // namespace

DocumentPage prepare_document(const Image& photo, int longest)
{
    DocumentPage result;
    int k = 1;
    const Image small = survey_grey(photo, kSurveyLongest, &k);
    const PaperArea paper = find_paper(small);
    const Box full{
        std::min(paper.box.left * k, photo.width), std::min(paper.box.top * k, photo.height),
        paper.box.right == small.width ? photo.width : std::min(paper.box.right * k, photo.width),
        paper.box.bottom == small.height ? photo.height : std::min(paper.box.bottom * k, photo.height)};
    result.paper = full;
    const Image cropped = paper.found ? crop(photo, full) : Image();
    const Image& source = paper.found ? cropped : photo;
    const QSize size = fit_within(QSize(source.width, source.height), QSize(longest, longest));
    Image page = size == QSize(source.width, source.height)
                     ? source
                     : resize_lanczos(source, size.width(), size.height());
    // Made legible with the table still around it, so the paper's level near its edge is measured on
    // paper; then what lies around the paper (and the shadowed rim of the paper itself) becomes white,
    // in the page and in its survey.
    page = make_legible(page);
    Image survey = crop(small, paper.box);
    if (paper.found) {
        std::vector<std::uint8_t> mask = paper.mask;
        erode(mask, small.width, small.height, std::max(2, std::min(small.width, small.height) / 150));
        const int c = page.channels;
        std::vector<int> columns(static_cast<std::size_t>(page.width));
        for (int x = 0; x < page.width; ++x)
            columns[static_cast<std::size_t>(x)] = std::min(
                small.width - 1,
                (full.left + static_cast<int>(static_cast<qint64>(x) * source.width / page.width)) / k);
        for (int y = 0; y < page.height; ++y) {
            const int my = std::min(
                small.height - 1,
                (full.top + static_cast<int>(static_cast<qint64>(y) * source.height / page.height)) / k);
            std::uint8_t* row = page.row(y);
            const std::uint8_t* inside = mask.data() + at(0, my, small.width);
            for (int x = 0; x < page.width; ++x)
                if (inside[columns[static_cast<std::size_t>(x)]] == 0)
                    std::fill_n(row + static_cast<std::size_t>(x) * static_cast<std::size_t>(c), c,
                                std::uint8_t{255});
        }
        for (int y = 0; y < survey.height; ++y)
            for (int x = 0; x < survey.width; ++x)
                if (mask[at(paper.box.left + x, paper.box.top + y, small.width)] == 0)
                    survey.row(y)[x] = 255;
    }
    result.turns = upright_turns(survey);
    const auto how = result.turns == 1 ? QImageIOHandler::TransformationRotate90
                                       : QImageIOHandler::TransformationRotate270;
    if (result.turns != 0)
        survey = oriented(std::move(survey), how);
    result.skew = skew_degrees(survey);
    // The quarter turn and the small one in a single pass over the page.
    if (std::abs(result.skew) >= 0.15)
        page = turned_and_levelled(page, result.turns, result.skew);
    else if (result.turns != 0)
        page = oriented(std::move(page), how);
    result.picture = carries_colour(page) ? std::move(page) : to_grey(page);
    return result;
}

}  // namespace tulvex::imaging
