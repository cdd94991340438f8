#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/image.h"
#include "imaging/ladder.h"

// A photographed or scanned page made into a document to upload: found on the table, turned
// upright, made legible, and encoded under a portal's limit.
namespace tulvex::imaging {

// --- Finding the page ------------------------------------------------------------------------------

// Where the paper lies in a (small, grey) picture of it: `box` the paper's extent, `mask` one byte per
// pixel, 255 on the paper (its print included) and 0 on what lies around it. A picture the paper
// fills (a scan), or in which no paper stands out, is all paper.
struct PaperArea {
    Box box;
    std::vector<std::uint8_t> mask;
    bool found = false;  // a border was found around the paper
};
PaperArea find_paper(const Image& grey);

// The quarter turns (clockwise) that make the print of a page upright: 0, 1 or 3, from the ink of a
// (small, grey, paper-white) picture: text lines run along the rows, and a line's heaviest row (the
// headline of Devanagari, the x-height of Latin) lies in its upper half.
int upright_turns(const Image& grey);

// The small turn (degrees, clockwise positive, within ±kMaxSkew) that levels the text lines of an
// upright page; 0 when no angle stands out.
inline constexpr double kMaxSkew = 4.0;
double skew_degrees(const Image& grey);

// Paper evened to white (lighting, shadows, tinted paper), ink darkened, grey print made neutral
// grey, and colour kept where there is colour enough to mean something (a stamp, a photograph, a
// signature in blue ink). Grey in, grey out; RGB in, RGB out.
Image make_legible(const Image& page);

// Whether a legible page carries colour: enough pixels of strong chroma to be print in colour,
// not noise.
bool carries_colour(const Image& page);

// --- The page as it will be saved -------------------------------------------------------------------

// The longer side of a page as it is prepared for saving, and the shorter side no saved page goes
// below (an A4 page at about 120 dots per inch: small print still reads).
inline constexpr int kDocumentLongest = 2000;
inline constexpr int kLegibleShortSide = 1000;

struct DocumentPage {
    Image picture;  // trimmed, upright, level, legible; grey unless it carries colour
    Box paper;      // where the page lay in the picture given
    int turns = 0;  // quarter turns clockwise applied
    double skew = 0.0;
};

// The page in `photo`, its longer side at most `longest` (never enlarged). The window's picture of a
// page "as it will be saved" is this at its view's size; the file is made from this at
// kDocumentLongest.
DocumentPage prepare_document(const Image& photo, int longest = kDocumentLongest);

// The encodings a page of W x H is tried at, best first: widths from its own down to the legible
// short side, each at the higher qualities, then the same widths at the lower ones.
std::vector<Attempt> document_plan(int width, int height);

// The page's progressive JPEG of at most `limit` bytes, the first of its plan that fits (found on
// the understanding that a size's file shrinks as its quality falls); nullopt when even the smallest
// legible one does not.
std::optional<LadderResult> encode_document(const Image& page, std::int64_t limit, int threads = 1);

}  // namespace tulvex::imaging
