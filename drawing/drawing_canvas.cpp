/*
 * Turns a drawing's entities into canvas calls, either fitted into a margin by its own extents or
 * placed by an explicit origin. Both entry points build a painter that fixes the scale and origin
 * once, then hand it the entities in order, so later ones land on top of earlier ones. Each shape
 * is converted to device points just before its canvas call, and a dimension is broken down into
 * lines and a text that go through the same painter. Recording sizes a white picture first and
 * then paints into it.
 */
#include "drawing/drawing_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>
#include <vector>

#include "model/numbers.h"

namespace fundo {

namespace {

// Thinnest pen, and the text cell's baseline as a share of its height.
constexpr int kThinPen = 1;
constexpr double kBaselineShare = 0.8;

class DrawingPainter {
public:
    // Measures the extents of the whole drawing once, here; the entities must not change while the
    // painter is in use. A zero, negative or non-finite scale becomes 0, which draws finite points
    // all at the margin corner.
    DrawingPainter(const Drawing& d, const DrawingPlacement& placement, Canvas& canvas)
        : s_(std::isfinite(placement.unitsPerMm) && placement.unitsPerMm > 0 ? placement.unitsPerMm : 0.0),
          margin_(placement.margin),
          box_(d.Extents()),
          c_(canvas) {}
    // box_ is left unset in this mode, because At takes its origin from ox_ and oy_ instead.
    DrawingPainter(const DrawingMapping& mapping, Canvas& canvas)
        : s_(std::isfinite(mapping.unitsPerMm) && mapping.unitsPerMm > 0 ? mapping.unitsPerMm : 0.0),
          margin_(0),
          mapped_(true),
          ox_(std::isfinite(mapping.originX) ? mapping.originX : 0.0),
          oy_(std::isfinite(mapping.originY) ? mapping.originY : 0.0),
          black_(mapping.black),
          c_(canvas) {}

    void Paint(const Entity& e) {
        // Black replaces only the layer's colour; the white brush that Disc sets for circles stays
        // white.
        const Rgb colour = black_ ? kBlack : LayerColour(e.layer);
        std::visit([&](const auto& shape) { Paint(shape, colour); }, e.shape);
    }

private:
    DrawPoint At(Point p) const {
        if (mapped_) {
            return {DeviceCoord(ox_ + p.x * s_), DeviceCoord(oy_ - p.y * s_)};
        }
        // Y is measured down from the top of the extents. At scale 0.1 and margin 10, with minX =
        // 0 and maxY = 2000, the point (500, 1500) lands at (60, 60).
        return {DeviceCoord(margin_ + (p.x - box_.minX) * s_), DeviceCoord(margin_ + (box_.maxY - p.y) * s_)};
    }
    int Units(double mm) const { return DeviceCoord(mm * s_); }
    // A width of 0, or one that rounds to 0, still gives a pen of 1 unit; a 20 mm line at scale
    // 0.1 gets 2 units.
    void Pen(Rgb colour, double widthMm = 0) { c_.SetPen({colour, std::max(kThinPen, Units(widthMm))}); }

    void Paint(const LineShape& l, Rgb colour) {
        Pen(colour);
        c_.Line(At(l.a), At(l.b));
    }
    void Paint(const PolylineShape& p, Rgb colour) {
        Pen(colour, p.width);
        std::vector<DrawPoint> points;
        points.reserve(p.points.size() + 1);
        for (const Point& q : p.points) {
            points.push_back(At(q));
        }
        // Outlines are not filled: a closed one comes back to its start.
        if (p.closed && !points.empty()) {
            points.push_back(points.front());
        }
        c_.Polyline(points);
    }
    void Disc(Point centre, double radius, Rgb colour, bool filled) {
        Pen(colour);
        c_.SetBrush({filled ? colour : kWhite, !filled});
        // Model Y points up, so the top-left device corner comes from centre.y + radius.
        const DrawPoint tl = At({centre.x - radius, centre.y + radius});
        const DrawPoint br = At({centre.x + radius, centre.y - radius});
        // The canvas's right and bottom edges are exclusive.
        c_.Ellipse(tl, {br.x + 1, br.y + 1});
    }
    void Paint(const CircleShape& c, Rgb colour) { Disc(c.centre, c.radius, colour, false); }
    void Paint(const DotShape& d, Rgb colour) { Disc(d.centre, d.radius, colour, true); }
    void Paint(const TextShape& t, Rgb colour) {
        FontStyle font;
        font.family = "Tahoma";
        const double px = t.height * s_;
        // Converts device units to points: a height of 250 at scale 0.1 is 25 units, which at 96
        // dpi is 18.75 and rounds to 19. The lower clamp keeps tiny text from getting a size of 0.
        font.pointSize = static_cast<int>(std::clamp<long long>(nint(px * 72.0 / c_.Dpi()), 1, 1000));
        // The escapement is in tenths of a degree, so 90 degrees is passed as 900.
        font.escapement = DeviceCoord(t.angleDegrees * 10.0);
        font.color = colour;
        c_.SetFont(font);
        // Measured after SetFont, so that the alignment offsets belong to this text's own font.
        const double w = c_.TextWidth(t.text), h = c_.TextHeight(t.text);
        // The cell's top-left corner from the alignment point, along the
        // text and down across it, then turned with the text.
        double u = 0, v = 0;
        switch (t.h) {
            case HAlign::Left: u = 0; break;
            case HAlign::Centre: u = -w / 2; break;
            case HAlign::Right: u = -w; break;
        }
        switch (t.v) {
            case VAlign::Top: v = 0; break;
            case VAlign::Middle: v = -h / 2; break;
            case VAlign::Bottom: v = -h; break;
            case VAlign::Baseline: v = -kBaselineShare * h; break;
        }
        const double a = t.angleDegrees * std::numbers::pi / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        const DrawPoint at = At(t.at);
        // u runs along the text and v down across it, with device Y pointing down. For a centred,
        // middle-aligned text of 40 by 10, u = -20 and v = -5; turned by 90 degrees its corner is
        // at (at.x - 5, at.y + 20), and the text runs upwards from there.
        c_.Text({DeviceCoord(at.x + u * ca + v * sa), DeviceCoord(at.y - u * sa + v * ca)}, t.text);
    }

    // A dimension as the converter's chains draw theirs: extension lines
    // from a gap off the measured points to beyond the line, a tick at each
    // end, the line between the ticks, the text.
    void Paint(const DimensionShape& d, Rgb colour) {
        // These three let one body serve both directions: along and across split a point relative
        // to the dimension line, and make puts the two values back in x, y order.
        auto along = [&d](Point p) { return d.vertical ? p.y : p.x; };
        auto across = [&d](Point p) { return d.vertical ? p.x : p.y; };
        auto make = [&d](double a, double c) { return d.vertical ? Point{c, a} : Point{a, c}; };
        const double k = d.tick;
        for (const Point& p : {d.a, d.b}) {
            const double edge = across(p);
            // side points from the measured point towards the dimension line. With the point at 0,
            // the line at 300, a gap of 50 and extPast 20, the extension line runs from 50 to 320.
            // When the line is no further off than the gap, only the tick is drawn.
            const double side = d.at > edge ? 1.0 : -1.0;
            if (std::fabs(d.at - edge) > d.gap) {
                Paint(LineShape{make(along(p), edge + side * d.gap), make(along(p), d.at + side * d.extPast)}, colour);
            }
            Paint(LineShape{make(along(p) - k, d.at - k), make(along(p) + k, d.at + k)}, colour);
        }
        // The line passes each tick by k only when a comes before b along the direction; in the
        // opposite order the ends would move inwards.
        Paint(LineShape{make(along(d.a) - k, d.at), make(along(d.b) + k, d.at)}, colour);
        Paint(d.label, colour);
    }

    double s_;
    int margin_;
    bool mapped_ = false;
    double ox_ = 0, oy_ = 0;
    bool black_ = false;
    Box box_;
    // Held by reference, so the canvas must outlive the painter.
    Canvas& c_;
};

}  // namespace

Rgb LayerColour(Layer layer) {
    switch (layer) {
        case Layer::Outline: return kBlack;
        case Layer::ConcreteHatch: return {128, 128, 128};
        case Layer::Bars: return {255, 0, 0};
        case Layer::Dowels: return {255, 0, 255};
        case Layer::Dimensions: return {0, 160, 0};
        case Layer::Marks: return {255, 127, 0};
        case Layer::Text: return {0, 127, 255};
        case Layer::Table: return {0, 0, 255};
    }
    return kBlack;
}

DrawPoint PaintedSize(const Drawing& drawing, const DrawingPlacement& placement) {
    const Box box = drawing.Extents();
    // The same fallback as the painter's, so size and painting agree: 3000 by 2000 mm at 0.1 with
    // margin 10 takes 320 by 220, and an unusable scale leaves just the two margins.
    const double s = std::isfinite(placement.unitsPerMm) && placement.unitsPerMm > 0 ? placement.unitsPerMm : 0.0;
    return {DeviceCoord(box.width() * s + 2.0 * placement.margin), DeviceCoord(box.height() * s + 2.0 * placement.margin)};
}

void PaintDrawing(const Drawing& drawing, const DrawingPlacement& placement, Canvas& canvas) {
    DrawingPainter painter(drawing, placement, canvas);
    for (const Entity& e : drawing.entities) {
        painter.Paint(e);
    }
}

void PaintDrawingMapped(const Drawing& drawing, const DrawingMapping& mapping, Canvas& canvas) {
    DrawingPainter painter(mapping, canvas);
    for (const Entity& e : drawing.entities) {
        painter.Paint(e);
    }
}

Picture RecordDrawing(const Drawing& drawing, const DrawingPlacement& placement, const TextMetrics& metrics,
                      int dpi) {
    const DrawPoint size = PaintedSize(drawing, placement);
    RecordingCanvas canvas(metrics, size.x, size.y, dpi);
    canvas.FillRect({0, 0}, size, kWhite);
    PaintDrawing(drawing, placement, canvas);
    return canvas.TakePicture();
}

}  // namespace fundo
