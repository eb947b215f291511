/*
 * Measures the drawing model: it finds the box each shape covers and merges the boxes into extents
 * for a whole drawing or for one view. Boxes grow point by point from an empty state, so every
 * shape is reduced to the few points that bound it. Text is measured by an estimate that needs no
 * font or canvas, which makes these extents approximate wherever a text or a dimension label sets
 * the edge.
 */
#include "drawing/drawing_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/text.h"

namespace fundo {

const LayerStyle& StyleOf(Layer layer) {
    for (const LayerStyle& s : kLayerStyles) {
        if (s.layer == layer) {
            return s;
        }
    }
    // A layer absent from the table gets the first style, so a new layer needs its own entry to
    // look different.
    return kLayerStyles[0];
}

void Box::Add(Point p) {
    // The first point sets all four limits, so the box does not stretch to whatever values the
    // fields held before.
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

void Box::Add(const Box& b) {
    // An empty box is skipped, since its limits mean nothing; otherwise two opposite corners are
    // enough.
    if (!b.empty) {
        Add(Point{b.minX, b.minY});
        Add(Point{b.maxX, b.maxY});
    }
}

bool Box::Overlaps(const Box& b) const {
    // The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20,
    // do not overlap.
    return !empty && !b.empty && minX < b.maxX && b.minX < maxX && minY < b.maxY && b.minY < maxY;
}

double EstimatedTextWidth(const std::string& utf8, double height) {
    double units = 0;
    // Counts characters, not bytes, so an accented letter stored as one code point adds one width.
    // "1-1" at height 2.5 gives 3 * 0.55 * 2.5 = 4.125.
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U' ') {
            units += 0.45;
        } else if (c == U'—') {
            units += 1.3;
        } else if (c == U'1' || c == U'.' || c == U'-' || c == U'(' || c == U')' || c == U'i' || c == U'l') {
            units += 0.55;
        } else {
            units += 0.85;
        }
    }
    return units * height;
}

namespace {

Box TextBox(const TextShape& t) {
    const double w = EstimatedTextWidth(t.text, t.height);
    double x0 = 0;
    switch (t.h) {
        case HAlign::Left: x0 = 0; break;
        case HAlign::Centre: x0 = -w / 2; break;
        case HAlign::Right: x0 = -w; break;
    }
    // Descenders and Vietnamese marks above capitals reach past the height.
    double y0 = 0;
    switch (t.v) {
        case VAlign::Baseline: y0 = -0.25 * t.height; break;
        case VAlign::Bottom: y0 = 0; break;
        case VAlign::Middle: y0 = -0.5 * t.height; break;
        case VAlign::Top: y0 = -1.0 * t.height; break;
    }
    // The box is 1.35 heights tall: baseline text of height 100 reaches from -25 to 110.
    const double y1 = y0 + 1.35 * t.height;
    const double a = t.angleDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    Box b;
    // All four corners are turned about the alignment point, since at a slant any of them may set
    // a limit of the upright box.
    for (const Point& corner : {Point{x0, y0}, Point{x0 + w, y0}, Point{x0, y1}, Point{x0 + w, y1}}) {
        b.Add(Point{t.at.x + corner.x * c - corner.y * s, t.at.y + corner.x * s + corner.y * c});
    }
    return b;
}

}  // namespace

Box BoxOf(const Shape& shape) {
    Box b;
    if (const auto* l = std::get_if<LineShape>(&shape)) {
        b.Add(l->a);
        b.Add(l->b);
    } else if (const auto* p = std::get_if<PolylineShape>(&shape)) {
        for (const Point& q : p->points) {
            // Each vertex is widened by half the line width on every side, so a width of 20 adds
            // 10 around the path.
            b.Add(Point{q.x - p->width / 2, q.y - p->width / 2});
            b.Add(Point{q.x + p->width / 2, q.y + p->width / 2});
        }
    } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
        b.Add(Point{c->centre.x - c->radius, c->centre.y - c->radius});
        b.Add(Point{c->centre.x + c->radius, c->centre.y + c->radius});
    } else if (const auto* d = std::get_if<DotShape>(&shape)) {
        b.Add(Point{d->centre.x - d->radius, d->centre.y - d->radius});
        b.Add(Point{d->centre.x + d->radius, d->centre.y + d->radius});
    } else if (const auto* t = std::get_if<TextShape>(&shape)) {
        b = TextBox(*t);
    } else if (const auto* dim = std::get_if<DimensionShape>(&shape)) {
        auto on = [dim](double along) { return dim->vertical ? Point{dim->at, along} : Point{along, dim->at}; };
        b.Add(dim->a);
        b.Add(dim->b);
        const double past = dim->extPast;
        // The tick is subtracted at a and added at b, which relies on a coming first along the
        // direction, as the painter's dimension line does.
        b.Add(on((dim->vertical ? dim->a.y : dim->a.x) - dim->tick));
        b.Add(on((dim->vertical ? dim->b.y : dim->b.x) + dim->tick));
        // The extension lines run past the line, away from the points.
        const double side = dim->at > (dim->vertical ? dim->a.x : dim->a.y) ? 1.0 : -1.0;
        // The side is judged from a alone: with a at 0, the line at 300 and extPast 20, the box
        // reaches 320.
        b.Add(dim->vertical ? Point{dim->at + side * past, dim->a.y} : Point{dim->a.x, dim->at + side * past});
        b.Add(TextBox(dim->label));
    }
    return b;
}

Box Drawing::Extents() const {
    Box b;
    for (const Entity& e : entities) {
        b.Add(BoxOf(e.shape));
    }
    return b;
}

// Gives an empty box when no entity belongs to the view. The extents are worked out anew at each
// call, so they follow changes to the entities.
Box Drawing::ExtentsOf(View view) const {
    Box b;
    for (const Entity& e : entities) {
        if (e.view == view) {
            b.Add(BoxOf(e.shape));
        }
    }
    return b;
}

}  // namespace fundo
