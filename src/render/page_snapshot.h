#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "render/page_template.h"

// The typed values as the browser laid the letter out: read from its DOMSnapshot (DevTools), never
// from script on the page, and held against what was typed. A value the page hides, shrinks, makes
// transparent, replaces or changes is found here; one covered by something drawn over it is found
// by hit-testing the points this gives back.
namespace tulvex::render::snapshot {

// The computed styles a snapshot is asked for, in this order.
QStringList asked_styles();

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// One value element of the page as laid out.
struct Laid {
    QString key;
    QString text;       // its text as the document holds it
    QString laid_text;  // as the layout draws it (after white space and text-transform)
    bool laid_out = false;
    std::vector<Box> boxes;  // the lines its text is drawn on
    double font_px = 0;
    QString color;
    QString fill_color;
    QString visibility;
    double text_opacity = 1;
    QString background;      // the colour behind it, blended; empty when the page's own
    bool generated = false;  // a ::before, ::after or marker of its own draws something
    QString effect;          // a filter, mask, clip or blend on it or an ancestor; empty when none
    long long element = 0;   // its backend node, and its text's
    long long text_node = 0;
};

struct Snapshot {
    std::vector<Laid> values;
    double letter_font_px = 0;  // the size most of the letter's text is drawn at
};

// The snapshot in a DOMSnapshot.captureSnapshot answer (the whole message), asked with
// asked_styles(), text colour opacities and blended background colours; nullopt with `error` set
// when it is not one.
std::optional<Snapshot> read(const QByteArray& message, QString* error);

// Why a value is not shown as it was typed.
struct Hidden {
    QString key;
    QString why;  // English, for the details line
};

// The first typed value of `shown` (what the page was filled with, in order) that the laid-out page
// does not show as visible text of the letter's size within `width` × `height`; nullopt when all are.
std::optional<Hidden> hidden_value(const Snapshot& laid, const std::vector<ShownValue>& shown, int width,
                                   int height);

// A point of each line a value is drawn on, where a hit test must find that value's element (or
// its text) and nothing drawn over it.
struct Probe {
    QString key;
    double x = 0;
    double y = 0;
    long long element = 0;
    long long text_node = 0;
};
std::vector<Probe> probes(const Snapshot& laid);

// A CSS colour as Chromium computes it ("rgb(r, g, b)", "rgba(r, g, b, a)"): red, green, blue
// 0–255 and alpha 0–1; nullopt for any other form.
struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};
std::optional<Colour> parse_colour(const QString& css);

// The contrast ratio of two opaque colours (1 to 21).
double contrast(const Colour& a, const Colour& b);

}  // namespace tulvex::render::snapshot
