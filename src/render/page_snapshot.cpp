/*
 * Turns a browser's DOMSnapshot answer into a list of value elements with their text, boxes,
 * styles and backgrounds, then checks that list against the texts the page was filled with. The
 * path starts at asked_styles, whose order fixes the columns of the style rows that read decodes.
 * read resolves string-table indices, joins the node and layout tables, and yields a Snapshot.
 * hidden_value and probes both work from that Snapshot and change nothing in it: the first gives a
 * reason for refusing the page, the second gives points for hit tests. No state is kept between
 * calls.
 */
#include "render/page_snapshot.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "form/text.h"
#include "render/devtools_message.h"

namespace tulvex::render::snapshot {

namespace {

using Json = nlohmann::json;

// Lines a letter's value is drawn on: no sane page holds this many.
constexpr std::size_t kMaxNodes = 200000;

// Column numbers into a layout entry's style row. They also index asked_styles() when an effect is
// reported, so a style must be added or moved in both places at once, or values will be read from
// the wrong column.
enum StyleIndex {
    kFontSize,
    kColor,
    kFillColor,
    kVisibility,
    kFilter,
    kMask,
    kClipPath,
    kBlend,
    kOpacity,
    kStyleCount,
};

// The smallest a value may be drawn, absolutely and against the letter's own text.
constexpr double kSmallestPx = 9;
// The larger of the two floors applies: a letter at 20 px asks for 12 px, while one at 12 px would
// allow 7.2 px and so falls back to 9 px.
constexpr double kSmallestShare = 0.6;
// How opaque and how unlike its background a value's ink must be.
constexpr double kLeastAlpha = 0.6;
constexpr double kLeastContrast = 3;

// An array member of `object` of JSON numbers or nested arrays, or null when it is missing or of
// another type.
const Json* array_of(const Json& object, const char* key)
{
    // The pointer returned leads into the parsed message, so it is good only while that Json value
    // lives.
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

// A null array, an index past the end and a non-integer entry all give `otherwise`. That lets
// optional arrays be passed without a check, and the default -1 is an index that string_at and the
// layout lookups take as absent.
long long integer_at(const Json* array, std::size_t i, long long otherwise = -1)
{
    if (array == nullptr || i >= array->size() || !(*array)[i].is_number_integer())
        return otherwise;
    return (*array)[i].get<long long>();
}

// Accepts whole numbers as well as fractions, since an opacity of 1 may be written without a
// decimal point.
double number_at(const Json* array, std::size_t i, double otherwise)
{
    if (array == nullptr || i >= array->size() || !(*array)[i].is_number())
        return otherwise;
    return (*array)[i].get<double>();
}

// Takes the first four numbers as x, y, width and height and ignores any after them. A short or
// non-numeric entry gives nullopt, and the caller then adds no box for it.
std::optional<Box> box_at(const Json* array, std::size_t i)
{
    if (array == nullptr || i >= array->size() || !(*array)[i].is_array() || (*array)[i].size() < 4)
        return std::nullopt;
    const Json& b = (*array)[i];
    for (int k = 0; k < 4; ++k)
        if (!b[static_cast<std::size_t>(k)].is_number())
            return std::nullopt;
    return Box{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
}

// "12.5px" gives 12.5. Text that is not a number, the empty string included, gives 0, which lies
// below kSmallestPx and so makes hidden_value refuse the value.
double css_px(const QString& value)
{
    QString number = value;
    if (number.endsWith(QStringLiteral("px")))
        number.chop(2);
    bool ok = false;
    const double px = number.toDouble(&ok);
    return ok ? px : 0;
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted, giving 0
// for black and 1 for white. Alpha is ignored, so a translucent colour must be blended with its
// background first.
double luminance(const Colour& c)
{
    const auto channel = [](double value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

}  // namespace

// The snapshot has to be requested with exactly this list, because the rows that come back carry
// values by position and no property names.
QStringList asked_styles()
{
    // In StyleIndex's order.
    return {QStringLiteral("font-size"),
            QStringLiteral("color"),
            QStringLiteral("-webkit-text-fill-color"),
            QStringLiteral("visibility"),
            QStringLiteral("filter"),
            QStringLiteral("mask-image"),
            QStringLiteral("clip-path"),
            QStringLiteral("mix-blend-mode"),
            QStringLiteral("opacity")};
}

// Matches the comma-separated form from end to end, so keywords and other colour functions give
// nullopt, which hidden_value treats as a reason to refuse.
std::optional<Colour> parse_colour(const QString& css)
{
    static const QRegularExpression form(QStringLiteral(
        "^rgba?\\(\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*(?:,\\s*([0-9.]+)\\s*)?\\)$"));
    const QRegularExpressionMatch found = form.match(css.trimmed());
    if (!found.hasMatch())
        return std::nullopt;
    // The fourth group is empty for "rgb(0, 0, 0)", which means fully opaque, not alpha 0.
    Colour colour{found.captured(1).toDouble(), found.captured(2).toDouble(), found.captured(3).toDouble(),
                  found.captured(4).isEmpty() ? 1.0 : found.captured(4).toDouble()};
    return colour;
}

// The order of the arguments does not matter. Black on white gives 1.05 / 0.05 = 21, and two equal
// colours give 1.
double contrast(const Colour& a, const Colour& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Checks the message's shape first, then builds lookup tables from its parallel arrays, and last
// walks the nodes once to collect value elements and text sizes. `error` may be null, and is left
// untouched on success.
std::optional<Snapshot> read(const QByteArray& message, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<Snapshot> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    // Depth is measured on the raw bytes, so a message over the limit is turned away before it is
    // parsed.
    if (devtools::nesting_depth(message) > devtools::kMaxDepth)
        return refuse(QStringLiteral("the page's layout came nested too deeply"));
    // With exceptions off, malformed JSON comes back as a discarded value, which the next check
    // has to catch.
    const Json whole = Json::parse(message.begin(), message.end(), nullptr, /*allow_exceptions=*/false);
    if (whole.is_discarded() || !whole.is_object() || !whole.contains("result") ||
        !whole["result"].is_object())
        return refuse(QStringLiteral("the page's layout could not be read"));
    const Json& result = whole["result"];
    const Json* strings_json = array_of(result, "strings");
    const Json* documents = array_of(result, "documents");
    if (strings_json == nullptr || documents == nullptr || documents->empty() || !(*documents)[0].is_object())
        return refuse(QStringLiteral("the page's layout has no document"));
    std::vector<QString> strings;
    strings.reserve(strings_json->size());
    // An entry that is not a string still takes a slot as empty text, otherwise the indices after
    // it would point at the wrong strings.
    for (const Json& text : *strings_json)
        strings.push_back(text.is_string() ? QString::fromStdString(text.get<std::string>()) : QString());
    // An index of -1 or one past the table gives an empty string, so callers can pass integer_at's
    // result straight in.
    const auto string_at = [&strings](long long index) {
        return index >= 0 && static_cast<std::size_t>(index) < strings.size()
                   ? strings[static_cast<std::size_t>(index)]
                   : QString();
    };

    // Nodes are taken from the first document alone; further entries in the array are not read.
    const Json& document = (*documents)[0];
    if (!document.contains("nodes") || !document["nodes"].is_object() || !document.contains("layout") ||
        !document["layout"].is_object())
        return refuse(QStringLiteral("the page's layout has no nodes"));
    const Json& nodes = document["nodes"];
    const Json& layout = document["layout"];
    // The arrays under nodes share the node index, while those under layout share the layout entry
    // index. The two numberings differ, and layout_of translates from the first to the second.
    const Json* parents = array_of(nodes, "parentIndex");
    const Json* types = array_of(nodes, "nodeType");
    const Json* names = array_of(nodes, "nodeName");
    const Json* values = array_of(nodes, "nodeValue");
    const Json* backend = array_of(nodes, "backendNodeId");
    const Json* attributes = array_of(nodes, "attributes");
    const Json* layout_nodes = array_of(layout, "nodeIndex");
    const Json* styles = array_of(layout, "styles");
    const Json* laid_texts = array_of(layout, "text");
    const Json* opacities = array_of(layout, "textColorOpacities");
    const Json* backgrounds = array_of(layout, "blendedBackgroundColors");
    // The arrays not tested here are optional. Without the text arrays, text stays empty and fails
    // hidden_value's comparisons; without opacities the text counts as opaque, and without
    // backgrounds as lying on white.
    if (parents == nullptr || types == nullptr || names == nullptr || layout_nodes == nullptr ||
        styles == nullptr)
        return refuse(QStringLiteral("the page's layout lacks what it must tell"));
    // The limits are applied before the tables below are sized by `count`.
    const std::size_t count = parents->size();
    if (count > kMaxNodes || layout_nodes->size() > kMaxNodes)
        return refuse(QStringLiteral("the page has more nodes than a letter can"));

    // Which layout entry, if any, draws each node; and each node's children.
    std::vector<long long> layout_of(count, -1);
    // Inverts nodeIndex. A node that no entry names keeps -1, meaning it is not drawn, and if two
    // entries name one node the later wins.
    for (std::size_t i = 0; i < layout_nodes->size(); ++i) {
        const long long node = integer_at(layout_nodes, i);
        if (node >= 0 && static_cast<std::size_t>(node) < count)
            layout_of[static_cast<std::size_t>(node)] = static_cast<long long>(i);
    }
    std::vector<std::vector<std::size_t>> children(count);
    // A root's parent of -1 falls outside the range and adds no child. A node that names itself as
    // parent is skipped as well.
    for (std::size_t i = 0; i < count; ++i) {
        const long long parent = integer_at(parents, i);
        if (parent >= 0 && static_cast<std::size_t>(parent) < count && static_cast<std::size_t>(parent) != i)
            children[static_cast<std::size_t>(parent)].push_back(i);
    }
    // pseudoType is sparse: its "index" array lists just the nodes that have one, so those are
    // spread into a flag per node.
    std::vector<bool> pseudo(count, false);
    if (nodes.contains("pseudoType") && nodes["pseudoType"].is_object())
        if (const Json* index = array_of(nodes["pseudoType"], "index"))
            for (std::size_t i = 0; i < index->size(); ++i) {
                const long long node = integer_at(index, i);
                if (node >= 0 && static_cast<std::size_t>(node) < count)
                    pseudo[static_cast<std::size_t>(node)] = true;
            }
    // Looks up a column of the entry's style row, which holds a string-table index. An undrawn
    // node, a short row or a non-integer cell gives an empty string.
    const auto style_of = [&](long long layout_index, int which) {
        if (layout_index < 0 || static_cast<std::size_t>(layout_index) >= styles->size())
            return QString();
        const Json& row = (*styles)[static_cast<std::size_t>(layout_index)];
        if (!row.is_array() || static_cast<std::size_t>(which) >= row.size() ||
            !row[static_cast<std::size_t>(which)].is_number_integer())
            return QString();
        return string_at(row[static_cast<std::size_t>(which)].get<long long>());
    };
    // Text boxes by the layout entry of their text.
    QHash<long long, std::vector<Box>> boxes_of;
    if (document.contains("textBoxes") && document["textBoxes"].is_object()) {
        const Json* box_layouts = array_of(document["textBoxes"], "layoutIndex");
        const Json* box_bounds = array_of(document["textBoxes"], "bounds");
        // Text that wraps has several boxes with the same layout index, and they collect here in
        // order. A box with an unreadable index lands under -1, which is never looked up.
        for (std::size_t i = 0; box_layouts != nullptr && i < box_layouts->size(); ++i)
            if (const auto box = box_at(box_bounds, i))
                boxes_of[integer_at(box_layouts, i)].push_back(*box);
    }

    Snapshot out;
    std::vector<std::pair<double, qsizetype>> text_sizes;  // every text drawn: its size, its length
    for (std::size_t i = 0; i < count; ++i) {
        // DOM node type 3 is text and type 1, tested further down, is an element. White space
        // alone simplifies to nothing, so indentation between elements does not weigh in the
        // letter's size.
        if (integer_at(types, i) == 3 && layout_of[i] >= 0) {
            const QString text =
                string_at(integer_at(laid_texts, static_cast<std::size_t>(layout_of[i]))).simplified();
            if (!text.isEmpty())
                text_sizes.emplace_back(css_px(style_of(layout_of[i], kFontSize)), text.size());
        }
        // Case is ignored because the DOM reports HTML element names in capitals.
        if (integer_at(types, i) != 1 ||
            string_at(integer_at(names, i)).compare(kValueElement, Qt::CaseInsensitive) != 0)
            continue;
        Laid value;
        const Json* own = attributes != nullptr && i < attributes->size() && (*attributes)[i].is_array()
                              ? &(*attributes)[i]
                              : nullptr;
        // Attributes are a flat list of name and value indices in turn, hence the step of two. The
        // bound on a + 1 leaves out a final name without a value.
        for (std::size_t a = 0; own != nullptr && a + 1 < own->size(); a += 2)
            if (string_at(integer_at(own, a)) == kValueKeyAttribute)
                value.key = string_at(integer_at(own, a + 1));
        value.element = integer_at(backend, i, 0);
        const long long laid = layout_of[i];
        value.laid_out = laid >= 0;
        value.font_px = css_px(style_of(laid, kFontSize));
        value.color = style_of(laid, kColor);
        value.fill_color = style_of(laid, kFillColor);
        value.visibility = style_of(laid, kVisibility);
        if (laid >= 0)
            value.background = string_at(integer_at(backgrounds, static_cast<std::size_t>(laid)));
        // Only direct text children add to the value. Text inside a nested element is left out, so
        // hidden_value finds the texts unequal and refuses the page.
        for (const std::size_t child : children[i]) {
            // Generated content counts against the value only when it has a layout entry, that is,
            // when it takes part in drawing.
            if (pseudo[child]) {
                if (layout_of[child] >= 0)
                    value.generated = true;
                continue;
            }
            if (integer_at(types, child) != 3)
                continue;
            value.text += string_at(integer_at(values, child));
            // With several text children the first non-zero id is kept, while their texts are
            // joined.
            if (value.text_node == 0)
                value.text_node = integer_at(backend, child, 0);
            const long long text_layout = layout_of[child];
            if (text_layout < 0)
                continue;
            value.laid_text += string_at(integer_at(laid_texts, static_cast<std::size_t>(text_layout)));
            // The faintest of the text pieces decides, since one nearly invisible piece is enough
            // to spoil the value.
            value.text_opacity =
                std::min(value.text_opacity, number_at(opacities, static_cast<std::size_t>(text_layout), 1));
            for (const Box& box : boxes_of.value(text_layout)) value.boxes.push_back(box);
        }
        // Whatever changes how it or anything around it is drawn, up to the document.
        long long at = static_cast<long long>(i);
        // Starts at the element itself and climbs by parent index. The step count ends the walk
        // even if the parents form a loop. Stopping at the first effect leaves higher opacities
        // out of the product, which does no harm because hidden_value refuses on the effect before
        // it looks at opacity.
        for (std::size_t steps = 0; at >= 0 && steps < count && value.effect.isEmpty(); ++steps) {
            const std::size_t node = static_cast<std::size_t>(at);
            // Moves up before the layout test, so that `continue` on an undrawn ancestor still
            // makes progress.
            at = integer_at(parents, node);
            const long long entry = layout_of[node];
            if (entry < 0)
                continue;
            // Opacity is each element's own, and multiplies down to the text.
            bool ok = false;
            // Opacities of 0.8 and 0.7 on two nested elements give 0.56, under kLeastAlpha, though
            // either alone would pass.
            const double opacity = style_of(entry, kOpacity).toDouble(&ok);
            if (ok)
                value.text_opacity *= opacity;
            // Pairs each property with its initial value, which changes nothing in the drawing;
            // for blending that is "normal", not "none".
            const struct {
                int style;
                const char* none;
            } effects[] = {{kFilter, "none"}, {kMask, "none"}, {kClipPath, "none"}, {kBlend, "normal"}};
            for (const auto& effect : effects) {
                const QString set = style_of(entry, effect.style);
                if (!set.isEmpty() && set != QLatin1String(effect.none)) {
                    // Gives text such as "filter: blur(2px) on <div>", which hidden_value passes
                    // on unchanged as its reason. A long style value is cut to 80 characters.
                    value.effect = asked_styles()[effect.style] + QStringLiteral(": ") + set.left(80) +
                                   QStringLiteral(" on <") + string_at(integer_at(names, node)).toLower() +
                                   QStringLiteral(">");
                    break;
                }
            }
        }
        out.values.push_back(std::move(value));
    }
    // The size most of the letter's text is drawn at, by the number of letters drawn at each.
    std::sort(text_sizes.begin(), text_sizes.end());
    // Finds the median size weighted by text length, which relies on the sort above. With 30
    // letters at 10 px, 100 at 16 px and 20 at 24 px the total is 150; the running count reaches
    // 30, then 130, and 2 * 130 passes 150, so the result is 16 px. With no text drawn the size
    // stays 0 and the 9 px floor alone applies.
    qsizetype total = 0;
    for (const auto& [px, length] : text_sizes) total += length;
    qsizetype seen = 0;
    for (const auto& [px, length] : text_sizes) {
        seen += length;
        if (2 * seen >= total) {
            out.letter_font_px = px;
            break;
        }
    }
    return out;
}

// Takes the shown values in order and returns at the first failed test, so the order of tests
// decides which reason is reported. `width` and `height` must be in the same units as the
// snapshot's boxes.
std::optional<Hidden> hidden_value(const Snapshot& laid, const std::vector<ShownValue>& shown, int width,
                                   int height)
{
    const auto hidden = [](const QString& key, const QString& why) {
        return std::optional<Hidden>(Hidden{key, why});
    };
    // Each key's places in the page, in order, against what was written there.
    QHash<QString, std::vector<const Laid*>> places;
    // Holds pointers into `laid`, so its values must not be moved or changed while this map is in
    // use.
    for (const Laid& value : laid.values) places[value.key].push_back(&value);
    QHash<QString, std::size_t> used;
    for (const ShownValue& value : shown) {
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the loop body. An unknown key gives an empty list.
        const std::vector<const Laid*>& found = places.value(value.key);
        std::size_t& next = used[value.key];
        if (next >= found.size())
            return hidden(value.key, QStringLiteral("the page does not show it where it was written"));
        // The second time a key is shown it is held against the second element with that key, so
        // `shown` must follow the page's own order.
        const Laid& place = *found[next++];
        // Runs of white space are collapsed on both sides, so line breaks in the template or the
        // typed text do not count as a change.
        if (place.text.simplified() != value.text.simplified())
            return hidden(value.key, QStringLiteral("the page holds other text in its place"));
        if (!place.laid_out || place.boxes.empty())
            return hidden(value.key, QStringLiteral("it is not laid out"));
        // The document's text can be right while the drawn text is not: text-transform, for one,
        // alters this copy alone.
        if (place.laid_text.simplified() != value.text.simplified())
            return hidden(value.key,
                          QStringLiteral("it is drawn as \"%1\"").arg(place.laid_text.simplified().left(60)));
        if (place.visibility != QStringLiteral("visible"))
            return hidden(value.key, QStringLiteral("visibility: %1").arg(place.visibility));
        // A letter size of 16 px puts the floor at 9.6 px, so a value drawn at 9.5 px is refused
        // even though it passes the absolute limit.
        const double smallest = std::max(kSmallestPx, kSmallestShare * laid.letter_font_px);
        if (place.font_px < smallest)
            return hidden(value.key, QStringLiteral("drawn at %1 px, the letter at %2 px")
                                         .arg(place.font_px)
                                         .arg(laid.letter_font_px));
        if (place.generated)
            return hidden(value.key, QStringLiteral("generated content is drawn with it"));
        if (!place.effect.isEmpty())
            return hidden(value.key, place.effect);
        const auto ink = parse_colour(place.color);
        // The fill colour is what paints the glyphs, and `color` stands in when the snapshot gives
        // none. Both must parse and be opaque enough, but the contrast below is worked out from
        // the fill.
        const auto fill = parse_colour(place.fill_color.isEmpty() ? place.color : place.fill_color);
        // An empty background means nothing was reported behind the text and counts as opaque
        // white; one that is present but unreadable is refused.
        const auto paper = place.background.isEmpty() ? std::optional<Colour>(Colour{255, 255, 255, 1})
                                                      : parse_colour(place.background);
        if (!ink || !fill || !paper)
            return hidden(value.key, QStringLiteral("its colours are not ones this can read: %1 on %2")
                                         .arg(place.fill_color, place.background));
        if (ink->alpha < kLeastAlpha || fill->alpha < kLeastAlpha || place.text_opacity < kLeastAlpha)
            return hidden(value.key, QStringLiteral("it is drawn (nearly) transparent"));
        // The ink as it lands on the paper.
        const Colour landed{fill->red * fill->alpha + paper->red * (1 - fill->alpha),
                            fill->green * fill->alpha + paper->green * (1 - fill->alpha),
                            fill->blue * fill->alpha + paper->blue * (1 - fill->alpha), 1};
        // Black at alpha 0.6 on white lands as 102 in each channel, a ratio of about 5.7, which
        // passes.
        if (contrast(landed, *paper) < kLeastContrast)
            return hidden(value.key, QStringLiteral("its ink (%1) is too close to the paper behind it (%2)")
                                         .arg(place.fill_color, place.background));
        double drawn = 0;
        for (const Box& box : place.boxes) {
            // Tested line by line, so one flattened line is enough to refuse a value whose other
            // lines are fine.
            if (box.width <= 0 || box.height < 0.5 * place.font_px)
                return hidden(
                    value.key,
                    QStringLiteral("a line of it is squeezed to %1 x %2 px").arg(box.width).arg(box.height));
            // Half a pixel of slack on each side lets through boxes that overshoot the edge by a
            // fraction.
            if (box.x < -0.5 || box.y < -0.5 || box.x + box.width > width + 0.5 ||
                box.y + box.height > height + 0.5)
                return hidden(value.key, QStringLiteral("it is drawn outside the letter"));
            drawn += box.width;
        }
        // Widths are summed over the lines, so wrapping does not count against a value. Ten
        // letters at 16 px need at least 0.2 * 16 * 10 = 32 px in all.
        if (drawn < 0.2 * place.font_px * form::letter_count(value.text.simplified()))
            return hidden(value.key, QStringLiteral("its letters are squeezed into %1 px").arg(drawn));
    }
    // A value element the program did not write, or more of them than it wrote.
    for (auto it = places.constBegin(); it != places.constEnd(); ++it)
        if (it.value().size() > used.value(it.key()))
            return hidden(it.key(), QStringLiteral("the page shows a value the program did not write there"));
    // Reached once the shown values have passed the tests and no value element on the page is left
    // unmatched.
    return std::nullopt;
}

// Gives the centre of each box: one at x 10 and y 20, 100 wide and 16 high, gives the point (60,
// 28). A value with no boxes yields no probe, so its absence has to be caught by hidden_value, not
// by the hit test.
std::vector<Probe> probes(const Snapshot& laid)
{
    std::vector<Probe> out;
    for (const Laid& value : laid.values)
        for (const Box& box : value.boxes)
            out.push_back(
                {value.key, box.x + box.width / 2, box.y + box.height / 2, value.element, value.text_node});
    return out;
}

}  // namespace tulvex::render::snapshot
