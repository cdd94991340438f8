#include "imaging/document.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "imaging/document_parts.h"
#include "imaging/resample.h"
#include "imaging/signature_clean.h"
#include "imaging/threads.h"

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

std::vector<Attempt> document_plan(int width, int height)
{
    constexpr int kHigher[] = {82, 72, 62, 52};
    constexpr int kLower[] = {45, 38};
    const int shorter = std::min(width, height);
    const double floor = std::min(shorter, kLegibleShortSide);
    std::vector<QSize> sizes;
    for (double scale = 1.0;; scale *= 0.92) {
        if (shorter * scale < floor) {
            scale = floor / shorter;
            sizes.emplace_back(std::max(1, static_cast<int>(std::lround(width * scale))),
                               std::max(1, static_cast<int>(std::lround(height * scale))));
            break;
        }
        sizes.emplace_back(std::max(1, static_cast<int>(std::lround(width * scale))),
                           std::max(1, static_cast<int>(std::lround(height * scale))));
        if (shorter * scale <= floor)
            break;
    }
    std::vector<Attempt> plan;
    for (const QSize& s : sizes)
        for (const int q : kHigher) plan.push_back({1, s.width(), s.height(), q});
    for (const QSize& s : sizes)
        for (const int q : kLower) plan.push_back({2, s.width(), s.height(), q});
    return plan;
}

std::optional<LadderResult> encode_document(const Image& page, std::int64_t limit, int threads)
{
    // The plan's runs of one phase and size, best quality first. A size's file only shrinks as its
    // quality falls, so the plan's first fit is the first size of a phase whose lowest quality fits,
    // at the best of its qualities that fits: two searches of a few encodings each instead of one
    // through every attempt before it.
    const std::vector<Attempt> plan = document_plan(page.width, page.height);
    std::vector<std::vector<Attempt>> runs;
    for (const Attempt& a : plan) {
        if (runs.empty() || runs.back().front().phase != a.phase || runs.back().front().width != a.width ||
            runs.back().front().height != a.height)
            runs.emplace_back();
        runs.back().push_back(a);
    }
    int attempts = 0;
    for (std::size_t first = 0; first < runs.size();) {
        std::size_t end = first;
        while (end < runs.size() && runs[end].front().phase == runs[first].front().phase) ++end;
        std::vector<Attempt> lowest;
        for (std::size_t r = first; r < end; ++r) lowest.push_back(runs[r].back());
        LadderResult found = encode_first_fitting(page, lowest, limit, threads);
        attempts += found.attempts;
        if (found.fits) {
            const std::vector<Attempt>& run =
                runs[first + static_cast<std::size_t>(std::find_if(lowest.begin(), lowest.end(),
                                                                   [&](const Attempt& a) {
                                                                       return a.width == found.chosen.width &&
                                                                              a.height == found.chosen.height;
                                                                   }) -
                                                      lowest.begin())];
            const std::vector<Attempt> better(run.begin(), run.end() - 1);
            if (!better.empty()) {
                const Image sized = found.chosen.width == page.width && found.chosen.height == page.height
                                        ? page
                                        : resize_lanczos(page, found.chosen.width, found.chosen.height);
                LadderResult best = encode_first_fitting(sized, better, limit, threads);
                attempts += best.attempts;
                if (best.fits)
                    found = std::move(best);
            }
            found.attempts = attempts;
            return found;
        }
        first = end;
    }
    return std::nullopt;
}

}  // namespace tulvex::imaging
