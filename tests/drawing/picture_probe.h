// Walks a recorded picture and collects what was drawn together with the
// pen and font in force at each call, so tests can ask "which lines did the
// red pen draw" rather than count records.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "drawing/picture.h"

namespace fundo::testing {

// The pen is copied from the state at the time of the call, so later pen changes do not touch it.
struct DrawnLine {
    DrawPoint a, b;
    PenStyle pen;
};

// Holds polylines and polygons alike, told apart by the closed flag.
struct DrawnPath {
    std::vector<DrawPoint> points;
    PenStyle pen;
    bool closed = false;  // a polygon
};

struct DrawnText {
    DrawPoint at;
    std::string text;
    FontStyle font;
};

struct DrawnBox {
    DrawPoint topLeft, bottomRight;
    PenStyle pen;
    BrushStyle brush;
    bool ellipse = false;
};

// Each list keeps the order of drawing within its kind, but the order between kinds, such as a
// fill before a line, is not kept.
struct Drawn {
    std::vector<DrawnLine> lines;
    std::vector<DrawnBox> boxes;  // rectangles and ellipses
    std::vector<DrawnPath> paths;
    std::vector<DrawnText> texts;
    std::vector<record::FillRect> fills;
    // Holds the coordinates as given to the calls. A text adds only its top left corner, so its
    // extent and the width of pens are not covered.
    std::vector<DrawPoint> allPoints;  // every coordinate written

    // Matches the whole pen style, so a line of the same colour but another width is left out.
    std::vector<DrawnLine> LinesIn(const PenStyle& pen) const {
        std::vector<DrawnLine> out;
        for (const auto& l : lines) {
            if (l.pen == pen) out.push_back(l);
        }
        return out;
    }
    std::vector<DrawnPath> PolylinesIn(const PenStyle& pen) const {
        std::vector<DrawnPath> out;
        for (const auto& p : paths) {
            // Polygons share the list, so they are filtered out here.
            if (!p.closed && p.pen == pen) out.push_back(p);
        }
        return out;
    }
    std::vector<DrawnText> TextsIn(int pointSize) const {
        std::vector<DrawnText> out;
        for (const auto& t : texts) {
            if (t.font.pointSize == pointSize) out.push_back(t);
        }
        return out;
    }
    // Finds the first exact match, or returns null. The pointer leads into the texts list and is
    // valid only while this object lives and that list is unchanged.
    const DrawnText* FindText(const std::string& text) const {
        for (const auto& t : texts) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }
    bool HasLine(DrawPoint a, DrawPoint b) const {
        for (const auto& l : lines) {
            // The direction counts: a line from b to a does not match. The pen does not matter.
            if (l.a == a && l.b == b) return true;
        }
        return false;
    }
};

// Replays the records in order. Style records only update the current pen, brush and font, and
// each shape is stored with a copy of those it uses.
inline Drawn Walk(const Picture& picture) {
    Drawn d;
    // Default styles apply until the first style record, so shapes drawn before it get these.
    PenStyle pen;
    BrushStyle brush;
    FontStyle font;
    for (const PictureRecord& r : picture.Records()) {
        if (const auto* p = std::get_if<record::Pen>(&r)) {
            pen = p->pen;
        } else if (const auto* b = std::get_if<record::Brush>(&r)) {
            brush = b->brush;
        } else if (const auto* f = std::get_if<record::Font>(&r)) {
            font = f->font;
        } else if (const auto* l = std::get_if<record::Line>(&r)) {
            d.lines.push_back({l->a, l->b, pen});
            d.allPoints.push_back(l->a);
            d.allPoints.push_back(l->b);
        } else if (const auto* pl = std::get_if<record::Polyline>(&r)) {
            d.paths.push_back({pl->points, pen, false});
            d.allPoints.insert(d.allPoints.end(), pl->points.begin(), pl->points.end());
        } else if (const auto* pg = std::get_if<record::Polygon>(&r)) {
            d.paths.push_back({pg->points, pen, true});
            d.allPoints.insert(d.allPoints.end(), pg->points.begin(), pg->points.end());
        } else if (const auto* t = std::get_if<record::Text>(&r)) {
            d.texts.push_back({t->topLeft, t->utf8, font});
            d.allPoints.push_back(t->topLeft);
        } else if (const auto* rc = std::get_if<record::Rectangle>(&r)) {
            d.boxes.push_back({rc->topLeft, rc->bottomRight, pen, brush, false});
            d.allPoints.push_back(rc->topLeft);
            d.allPoints.push_back(rc->bottomRight);
        } else if (const auto* el = std::get_if<record::Ellipse>(&r)) {
            d.boxes.push_back({el->topLeft, el->bottomRight, pen, brush, true});
            d.allPoints.push_back(el->topLeft);
            d.allPoints.push_back(el->bottomRight);
        } else if (const auto* fr = std::get_if<record::FillRect>(&r)) {
            // The record is kept as it is, since a fill brings its own colour and uses neither pen
            // nor brush.
            d.fills.push_back(*fr);
            d.allPoints.push_back(fr->topLeft);
            d.allPoints.push_back(fr->bottomRight);
        }
    }
    return d;
}

}  // namespace fundo::testing
