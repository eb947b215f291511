// A drawing as a list of entities in model space, in millimetres at true
// size, before a back end writes it (DXF) or paints it (a canvas). Kept
// apart from both so the geometry can be checked without reading a file
// back.
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "drawing/rebar_schedule.h"

namespace fundo {

// Layers by kind. DXF R12 has no line weights: each layer has its own
// colour, which is how R12 drawings are plotted (a pen per colour); the
// heavy kinds are also drawn as polylines of their paper width.
enum class Layer { Outline, ConcreteHatch, Bars, Dowels, Dimensions, Marks, Text, Table };

struct LayerStyle {
    Layer layer;
    const char* name;
    int colour;          // AutoCAD colour index
    double paperWeight;  // mm on paper
};

inline constexpr std::array<LayerStyle, 8> kLayerStyles{{
    {Layer::Outline, "OUTLINE", 7, 0.35},
    {Layer::ConcreteHatch, "CONCRETE_HATCH", 8, 0.13},
    {Layer::Bars, "BARS", 1, 0.5},
    {Layer::Dowels, "DOWELS", 6, 0.5},
    {Layer::Dimensions, "DIMENSIONS", 3, 0.18},
    {Layer::Marks, "MARKS", 30, 0.25},
    {Layer::Text, "TEXT", 150, 0.25},
    {Layer::Table, "TABLE", 5, 0.25},
}};

const LayerStyle& StyleOf(Layer layer);

// The views of the sheet, so that a test can ask where each one lies.
enum class View { Plan, Section11, Section22, Schedule };

struct Point {
    double x = 0, y = 0;
};

struct LineShape {
    Point a, b;
};

// An open or closed polyline with a constant width (0: thinnest).
struct PolylineShape {
    std::vector<Point> points;
    bool closed = false;
    double width = 0;
};

struct CircleShape {
    Point centre;
    double radius = 0;
};

// A filled disc: a bar seen end-on.
struct DotShape {
    Point centre;
    double radius = 0;
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Baseline, Bottom, Middle, Top };

struct TextShape {
    Point at;  // the alignment point
    double height = 0;
    std::string text;  // UTF-8
    double angleDegrees = 0;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Baseline;
};

// One piece of a chain of linear dimensions, as CAD programs keep it: the
// two measured points, the dimension line through `at` (y = at along X, x =
// at when `vertical`), the length as written and where that text stands.
// Drawn as two extension lines starting `gap` off the measured points and
// running `extPast` beyond the line, a tick of half size `tick` at each
// end, the line and the text; a DXF writes it as a DIMENSION entity that
// measures a to b. Only the construction drawing makes them.
struct DimensionShape {
    Point a, b;
    double at = 0;
    bool vertical = false;
    TextShape label;
    double gap = 0, extPast = 0, tick = 0;

    // The measured length: along X, or along Y when vertical.
    double Measured() const { return vertical ? b.y - a.y : b.x - a.x; }
};

using Shape = std::variant<LineShape, PolylineShape, CircleShape, DotShape, TextShape, DimensionShape>;

struct Entity {
    Layer layer;
    View view;
    Shape shape;
};

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;

    void Add(Point p);
    void Add(const Box& b);
    double width() const { return empty ? 0 : maxX - minX; }
    double height() const { return empty ? 0 : maxY - minY; }
    bool Overlaps(const Box& b) const;
};

// Width of a text as the drawing estimates it for placing things around
// it: generous, as the font the reader substitutes is not known.
double EstimatedTextWidth(const std::string& utf8, double height);

// The width in a typical font, for what must match the text itself (an
// underline, whether a dimension text fits between its ticks).
inline constexpr double kTypicalWidthFactor = 0.78;
inline double TypicalTextWidth(const std::string& utf8, double height) {
    return kTypicalWidthFactor * EstimatedTextWidth(utf8, height);
}

// The box an entity covers (texts by their estimated width).
Box BoxOf(const Shape& shape);

struct Drawing {
    std::vector<Entity> entities;
    double textHeight = 0;  // model units
    double scale = 1;       // the drawing is meant for 1:scale
    // What the entities show, as numbers: the places of the bars in plan
    // (mm from the footing centre) and the schedule's rows.
    std::vector<double> barsAlongAYM;  // x of each bar of mark 1
    std::vector<double> barsAlongBXM;  // y of each bar of mark 2
    std::vector<RebarScheduleRow> schedule;

    Box Extents() const;
    Box ExtentsOf(View view) const;
};

}  // namespace fundo
