#include "drawing/footing_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

RebarScheduleInput ScheduleInputOf(const FootingDrawingInput& p) {
    RebarScheduleInput s;
    s.sideAYM = p.AYM;
    s.sideBXM = p.BXM;
    s.alongAYM = p.alongAYM;
    s.alongBXM = p.alongBXM;
    s.dowels = p.dowels;
    s.depth = p.depth;
    s.height = p.HZM;
    s.dowelDiameter = p.dowelDiameter;
    s.dowelCount = p.dowelCount;
    s.tieDiameter = p.tieDiameter;
    s.tieSpacing = p.tieSpacing;
    s.circularColumn = p.circular();
    s.columnBXC = p.BXC;
    s.columnAYC = p.AYC;
    s.columnDZC = p.DZC.value_or(0.0);
    return s;
}

namespace {

// Shape kinds as the pens tally them.
constexpr std::size_t kPolyline = 1;
constexpr std::size_t kCircle = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kPolyline, Shape>, PolylineShape> &&
              std::is_same_v<std::variant_alternative_t<kCircle, Shape>, CircleShape>);

// Two points closer than this (mm) are one point of a dimension chain.
constexpr double kSamePointMm = 0.5;
// The lean-concrete hatch never has more lines than this, whatever the size.
constexpr double kMaxHatchLines = 2000;

// Sizes of the lettering and symbols, all derived from the text height so
// that they keep their proportions on paper.
struct Metrics {
    double scale;    // 1:scale
    double th;       // text height
    double gap;      // outline to extension line, text to its line
    double dimRow;   // first dimension line from the outline
    double dimStep;  // between dimension rows
    double extPast;  // extension lines beyond their dimension line
    double tick;     // half size of a dimension tick
    double lift;     // text above its line
    double markR;    // radius of a bar-mark circle
    double cutLen;   // length of a section-cut stroke
    double viewGap;  // between views
    bool site;       // the construction drawing's style

    explicit Metrics(const FootingDrawingInput& p)
        : scale(static_cast<double>(p.scale)),
          th(p.textHeight * scale),
          gap(0.6 * th),
          dimRow(2.6 * th),
          dimStep(3.4 * th),
          extPast(0.5 * th),
          tick(0.4 * th),
          lift(0.35 * th),
          markR(0.9 * th),
          cutLen(2.6 * th),
          viewGap(8 * th),
          site(p.style == DrawingStyle::Construction) {}

    // Paper weight of a layer as a width in model units.
    double Width(Layer layer) const { return StyleOf(layer).paperWeight * scale; }
};

std::string Mm(double v) { return Trim(FormatFixed(v, 0, 0)); }

// n positions spread evenly from `from` to `to`; one bar lies midway.
std::vector<double> Spread(double from, double to, long long n) {
    std::vector<double> v;
    if (n <= 0) {
        return v;
    }
    if (n == 1) {
        v.push_back((from + to) / 2);
        return v;
    }
    v.reserve(static_cast<std::size_t>(n));
    const double step = (to - from) / static_cast<double>(n - 1);
    for (long long i = 0; i < n; ++i) {
        v.push_back(from + step * static_cast<double>(i));
    }
    return v;
}

// The midpoint between the two bars around `target`, so that a leader laid
// there runs between bars instead of along one.
double BetweenBars(const std::vector<double>& bars, double target) {
    if (bars.size() < 2) {
        return target;
    }
    auto it = std::upper_bound(bars.begin(), bars.end(), target);
    if (it == bars.begin()) {
        ++it;
    } else if (it == bars.end()) {
        --it;
    }
    return (*(it - 1) + *it) / 2;
}

// Adds entities of one view in its own coordinates; the sheet moves the
// whole view into place afterwards. A counting pen keeps nothing: it tells
// how many entities of each layer and kind the view has, so that a drawing
// too large to be written is refused before it is built.
class Pen {
public:
    enum class Mode { Keep, Count };
    Pen(View view, const Metrics& m, Mode mode = Mode::Keep) : view_(view), m_(m), mode_(mode) {}

    const Metrics& m() const { return m_; }
    std::vector<Entity>& entities() { return entities_; }

    void Line(Layer layer, Point a, Point b) { Add(layer, LineShape{a, b}); }
    void Poly(Layer layer, std::vector<Point> points, bool closed, double width = 0) {
        Add(layer, PolylineShape{std::move(points), closed, width});
    }
    void Rect(Layer layer, double x0, double y0, double x1, double y1) {
        Poly(layer, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
    }
    void Circle(Layer layer, Point c, double r) { Add(layer, CircleShape{c, r}); }
    void Dot(Layer layer, Point c, double r) { Add(layer, DotShape{c, r}); }
    void Text(Point at, std::string text, HAlign h, VAlign v, double angle = 0) {
        Add(Layer::Text, TextShape{at, m_.th, std::move(text), angle, h, v});
    }
    // A 45-degree slash across a bar or leader at p.
    void Slash(Point p) {
        const double k = 0.45 * m_.th;
        Line(Layer::Marks, {p.x - k, p.y - k}, {p.x + k, p.y + k});
    }
    // A text with a line under it.
    void Title(Point topCentre, const std::string& text) {
        Text(topCentre, text, HAlign::Centre, VAlign::Top);
        const double w = TypicalTextWidth(text, m_.th) / 2;
        const double y = topCentre.y - 1.45 * m_.th;
        Poly(Layer::Text, {{topCentre.x - w, y}, {topCentre.x + w, y}}, false, m_.Width(Layer::Outline));
    }

    // A bar mark: the leader's points end at `from`, a shoulder runs from
    // there `dir` (+1 right, -1 left) under the label text, and the mark
    // sits in a circle at its end. The shoulder is at least `minText` long.
    void Mark(std::vector<Point> leader, int mark, const std::string& label, int dir, double minText = 0) {
        const Point from = leader.back();
        const double textW = std::max(EstimatedTextWidth(label, m_.th), minText);
        const double shoulder = textW + 2 * m_.gap;
        const Point end{from.x + dir * shoulder, from.y};
        leader.push_back(end);
        Poly(Layer::Marks, std::move(leader), false);
        Text({from.x + dir * m_.gap, from.y + m_.lift}, label, dir > 0 ? HAlign::Left : HAlign::Right, VAlign::Bottom);
        const Point c{end.x + dir * m_.markR, end.y};
        Circle(Layer::Marks, c, m_.markR);
        Text(c, std::to_string(mark), HAlign::Centre, VAlign::Middle);
    }

    // A chain of dimensions along X on the line y = at. Each point is
    // {x, y of the measured edge}; the extension line starts a gap off it.
    void DimX(std::vector<Point> points, double at) { Dim(std::move(points), at, false); }
    // The same along Y: points are {x of the edge, y}, the line is x = at.
    void DimY(std::vector<Point> points, double at) { Dim(std::move(points), at, true); }

    // Entities of a layer and kind (the index of the shape's alternative)
    // drawn so far.
    long long Tally(Layer layer, std::size_t kind) const { return tally_[static_cast<std::size_t>(layer)][kind]; }
    long long Total() const {
        long long n = 0;
        for (const auto& layer : tally_) {
            for (long long k : layer) {
                n += k;
            }
        }
        return n;
    }

private:
    void Add(Layer layer, Shape shape) {
        ++tally_[static_cast<std::size_t>(layer)][shape.index()];
        if (mode_ == Mode::Keep) {
            entities_.emplace_back(layer, view_, std::move(shape));
        }
    }

    // Works in (along, across) coordinates: along the dimension line and
    // across it, so one routine serves both directions.
    void Dim(std::vector<Point> points, double at, bool vertical) {
        auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
        auto across = [vertical](Point p) { return vertical ? p.x : p.y; };
        auto make = [vertical](double a, double c) { return vertical ? Point{c, a} : Point{a, c}; };
        std::sort(points.begin(), points.end(), [&](Point a, Point b) { return along(a) < along(b); });
        std::vector<Point> chain;
        for (const Point& p : points) {
            if (chain.empty() || along(p) - along(chain.back()) > kSamePointMm) {
                chain.push_back(p);
            }
        }
        if (chain.size() < 2) {
            return;
        }
        const double k = m_.tick;
        if (m_.site) {
            SiteDim(chain, at, vertical);
            return;
        }
        for (const Point& p : chain) {
            const double edge = across(p);
            const double side = at > edge ? 1.0 : -1.0;
            if (std::fabs(at - edge) > m_.gap) {
                Line(Layer::Dimensions, make(along(p), edge + side * m_.gap), make(along(p), at + side * m_.extPast));
            }
            Line(Layer::Dimensions, make(along(p) - k, at - k), make(along(p) + k, at + k));
        }
        Line(Layer::Dimensions, make(along(chain.front()) - k, at), make(along(chain.back()) + k, at));
        for (TextShape& label : DimLabels(chain, at, vertical)) {
            Add(Layer::Text, std::move(label));
        }
    }

    // The length of each piece of a chain, written on the side of the line
    // that reads upwards: above a horizontal line, left of a vertical one
    // (text turned 90 degrees).
    std::vector<TextShape> DimLabels(const std::vector<Point>& chain, double at, bool vertical) const {
        auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
        auto make = [vertical](double a, double c) { return vertical ? Point{c, a} : Point{a, c}; };
        const double up = vertical ? -1.0 : 1.0;
        const double angle = vertical ? 90.0 : 0.0;
        std::vector<TextShape> labels;
        bool lastOther = false;
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const double a = along(chain[i]), b = along(chain[i + 1]);
            std::string text = Mm(b - a);
            // A text too long for its piece goes to the other side of the
            // line, where the next row leaves it room, unless its neighbour
            // went there.
            const bool other = TypicalTextWidth(text, m_.th) + 2 * m_.tick > b - a && !lastOther;
            labels.push_back({make((a + b) / 2, at + (other ? -up : up) * m_.lift), m_.th, std::move(text), angle,
                              HAlign::Centre, other ? VAlign::Top : VAlign::Bottom});
            lastOther = other;
        }
        return labels;
    }

    // The construction drawing's chain: one DimensionShape per piece, its
    // text placed as the converter places it.
    void SiteDim(const std::vector<Point>& chain, double at, bool vertical) {
        std::vector<TextShape> labels = DimLabels(chain, at, vertical);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            Add(Layer::Dimensions, DimensionShape{chain[i], chain[i + 1], at, vertical, std::move(labels[i]), m_.gap,
                                                  m_.extPast, m_.tick});
        }
    }

    View view_;
    const Metrics& m_;
    Mode mode_;
    std::vector<Entity> entities_;
    std::array<std::array<long long, std::variant_size_v<Shape>>, kLayerStyles.size()> tally_{};
};

// Where the bars lie in plan, mm from the footing centre.
struct BarPlan {
    std::vector<double> xAlongAYM;  // mark 1: lines parallel to Y at these x
    std::vector<double> yAlongBXM;  // mark 2: lines parallel to X at these y
    std::string label1, label2;
    double dotR1 = 0, dotR2 = 0;  // radius of a bar seen end-on
    double lower = 0, upper = 0;  // levels above the base: mark 1 below, mark 2 on it
    double meshTop = 0;           // top of the upper layer, where the dowel feet rest
};

// Sizes of the footing and the column in mm.
struct Geometry {
    double B, A, H, H1, ex, ey, wx, wy, c;
    bool sloped, circular;
    explicit Geometry(const FootingDrawingInput& p)
        : B(p.BXM),
          A(p.AYM),
          H(p.HZM),
          H1(p.H1M),
          ex(p.ex),
          ey(p.ey),
          wx(p.columnWidthX()),
          wy(p.columnWidthY()),
          c(rebar::kDowelCoverMm),
          sloped(p.slopedTop()),
          circular(p.circular()) {}
};

BarPlan PlanBars(const FootingDrawingInput& p, const Geometry& g, const Metrics& m) {
    BarPlan b;
    const long long n1 = p.alongAYM.count;
    const long long n2 = p.alongBXM.count;
    b.xAlongAYM = Spread(-g.B / 2 + rebar::kBarEndCoverMm, g.B / 2 - rebar::kBarEndCoverMm, n1);
    b.yAlongBXM = Spread(-g.A / 2 + rebar::kBarEndCoverMm, g.A / 2 - rebar::kBarEndCoverMm, n2);
    if (m.site) {
        b.label1 = SiteBarLabel(n1, p.alongAYM.diameter, p.spacingAYM);
        b.label2 = SiteBarLabel(n2, p.alongBXM.diameter, p.spacingBXM);
    } else {
        b.label1 = BarLabel(n1, p.alongAYM.diameterText);
        b.label2 = BarLabel(n2, p.alongBXM.diameterText);
    }
    // True size, but never smaller than a dot that prints.
    const double minDot = 0.5 * m.scale;
    b.dotR1 = std::max(p.alongAYM.diameter / 2, minDot);
    b.dotR2 = std::max(p.alongBXM.diameter / 2, minDot);
    const double line = m.Width(Layer::Bars) / 2;
    const double half1 = std::max(b.dotR1, line), half2 = std::max(b.dotR2, line);
    b.lower = rebar::kBottomCoverMm + half1;
    b.upper = b.lower + half1 + half2;
    b.meshTop = b.upper + half2;
    return b;
}

// The plan's outlines in mm from the footing centre: the footing and the
// column.
struct PlanFrame {
    double L, R, Bot, Top;  // footing
    double cL, cR, cB, cT;  // column
    PlanFrame(const Geometry& g)
        : L(-g.B / 2),
          R(g.B / 2),
          Bot(-g.A / 2),
          Top(g.A / 2),
          cL(g.ex - g.wx / 2),
          cR(g.ex + g.wx / 2),
          cB(g.ey - g.wy / 2),
          cT(g.ey + g.wy / 2) {}
};

void PlanOutline(Pen& pen, const Geometry& g, const PlanFrame& f) {
    pen.Rect(Layer::Outline, f.L, f.Bot, f.R, f.Top);
    if (g.circular) {
        pen.Circle(Layer::Outline, {g.ex, g.ey}, g.wx / 2);
        return;
    }
    pen.Rect(Layer::Outline, f.cL, f.cB, f.cR, f.cT);
    if (g.sloped) {
        // A column flush with an edge has no slope on that side.
        for (const auto& [a, b] : {std::pair<Point, Point>{{f.cL, f.cT}, {f.L, f.Top}},
                                   {{f.cL, f.cB}, {f.L, f.Bot}},
                                   {{f.cR, f.cT}, {f.R, f.Top}},
                                   {{f.cR, f.cB}, {f.R, f.Bot}}}) {
            if (std::fabs(a.x - b.x) > kSamePointMm && std::fabs(a.y - b.y) > kSamePointMm) {
                pen.Line(Layer::Outline, a, b);
            }
        }
    }
}

// The construction plan's bars are thin lines: a mesh at its true pitch
// stays a mesh on paper, where the converter's heavy bars run together.
constexpr double kSitePlanBarMm = 0.18;

// The construction drawing's bars closer than this on paper are drawn one
// in so many (the first and the last always): the label gives their count
// and spacing, and a mesh finer than this prints as a black plate.
constexpr double kSiteMinPitchMm = 1.0;

// The bars of a set a view shows: all of them, or for the construction
// drawing at a pitch too fine to print, every k-th and the last.
std::vector<double> ShownBars(const Metrics& m, const std::vector<double>& bars) {
    if (!m.site || bars.size() < 3) {
        return bars;
    }
    const double pitch = (bars.back() - bars.front()) / static_cast<double>(bars.size() - 1) / m.scale;
    if (!(pitch > 0) || pitch >= kSiteMinPitchMm) {
        return bars;
    }
    const auto k = static_cast<std::size_t>(std::ceil(kSiteMinPitchMm / pitch));
    std::vector<double> shown;
    for (std::size_t i = 0; i < bars.size(); i += k) {
        shown.push_back(bars[i]);
    }
    if (shown.back() != bars.back()) {
        shown.push_back(bars.back());
    }
    return shown;
}

void PlanBarLines(Pen& pen, const PlanFrame& f, const BarPlan& bars) {
    const Metrics& m = pen.m();
    const double wBar = m.site ? kSitePlanBarMm * m.scale : m.Width(Layer::Bars);
    for (double y : ShownBars(m, bars.yAlongBXM)) {
        pen.Poly(Layer::Bars, {{f.L + rebar::kBarEndCoverMm, y}, {f.R - rebar::kBarEndCoverMm, y}}, false, wBar);
    }
    for (double x : ShownBars(m, bars.xAlongAYM)) {
        pen.Poly(Layer::Bars, {{x, f.Bot + rebar::kBarEndCoverMm}, {x, f.Top - rebar::kBarEndCoverMm}}, false, wBar);
    }
}

void PlanDowels(Pen& pen, const FootingDrawingInput& p, const Geometry& g, const PlanFrame& f) {
    if (!p.dowels) {
        return;
    }
    const double r = std::max(p.dowelDiameter / 2, 0.4 * pen.m().scale);
    const long long n = p.dowelCount;
    if (g.circular) {
        pen.Circle(Layer::Dowels, {g.ex, g.ey}, g.wx / 2 - g.c);
        const double rho = g.wx / 2 - 1.5 * g.c;
        for (long long j = 0; j < n; ++j) {
            const double t = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
            pen.Circle(Layer::Dowels, {g.ex - rho * std::cos(t), g.ey + rho * std::sin(t)}, r);
        }
        return;
    }
    pen.Rect(Layer::Dowels, f.cL + g.c, f.cB + g.c, f.cR - g.c, f.cT - g.c);
    // Half along the top face, the rest along the bottom one.
    const long long top = n / 2;
    for (double x : Spread(f.cL + 1.5 * g.c, f.cR - 1.5 * g.c, top)) {
        pen.Circle(Layer::Dowels, {x, f.cT - 1.5 * g.c}, r);
    }
    for (double x : Spread(f.cL + 1.5 * g.c, f.cR - 1.5 * g.c, n - top)) {
        pen.Circle(Layer::Dowels, {x, f.cB + 1.5 * g.c}, r);
    }
}

// Where the outer dimension lines of the plan lie.
struct PlanDimensionLines {
    double yDim;  // below the plan
    double xDim;  // right of it
};

// The column's place in a chain, the whole side outside it.
PlanDimensionLines PlanDimensions(Pen& pen, const PlanFrame& f) {
    const Metrics& m = pen.m();
    double yDim = f.Bot - m.dimRow;
    pen.DimX({{f.L, f.Bot}, {f.cL, f.cB}, {f.cR, f.cB}, {f.R, f.Bot}}, yDim);
    yDim -= m.dimStep;
    pen.DimX({{f.L, f.Bot}, {f.R, f.Bot}}, yDim);
    double xDim = f.R + m.dimRow;
    pen.DimY({{f.R, f.Bot}, {f.cR, f.cB}, {f.cR, f.cT}, {f.R, f.Top}}, xDim);
    xDim += m.dimStep;
    pen.DimY({{f.R, f.Bot}, {f.R, f.Top}}, xDim);
    return {yDim, xDim};
}

// Where the section cut marks end, for the labels and the title.
struct PlanCutMarks {
    double xLeftCut, yTopCut, yBottomCut;
};

// Section cuts through the column centre: 1-1 along X, 2-2 along Y.
PlanCutMarks PlanCuts(Pen& pen, const Geometry& g, const PlanFrame& f, const PlanDimensionLines& dims) {
    const Metrics& m = pen.m();
    const double wCut = m.Width(Layer::Bars);
    const double xLeftCut = f.L - m.gap, xRightCut = dims.xDim + m.extPast + m.gap;
    pen.Poly(Layer::Marks, {{xLeftCut - m.cutLen, g.ey}, {xLeftCut, g.ey}}, false, wCut);
    pen.Poly(Layer::Marks, {{xRightCut, g.ey}, {xRightCut + m.cutLen, g.ey}}, false, wCut);
    pen.Text({xLeftCut - m.cutLen / 2, g.ey + m.lift}, "1", HAlign::Centre, VAlign::Bottom);
    pen.Text({xRightCut + m.cutLen / 2, g.ey + m.lift}, "1", HAlign::Centre, VAlign::Bottom);
    const double yTopCut = f.Top + m.gap, yBottomCut = dims.yDim - m.extPast - m.gap;
    pen.Poly(Layer::Marks, {{g.ex, yTopCut}, {g.ex, yTopCut + m.cutLen}}, false, wCut);
    pen.Poly(Layer::Marks, {{g.ex, yBottomCut}, {g.ex, yBottomCut - m.cutLen}}, false, wCut);
    pen.Text({g.ex + m.lift, yTopCut + m.cutLen / 2}, "2", HAlign::Left, VAlign::Middle);
    pen.Text({g.ex + m.lift, yBottomCut - m.cutLen / 2}, "2", HAlign::Left, VAlign::Middle);
    return {xLeftCut, yTopCut, yBottomCut};
}

void PlanLabels(Pen& pen, const Geometry& g, const PlanFrame& f, const BarPlan& bars, const PlanCutMarks& cuts) {
    const Metrics& m = pen.m();
    // Mark 2: a leader across the bars along BXM, in the wider free strip
    // beside the column, out above the top cut mark.
    {
        const bool right = f.R - f.cR > f.cL - f.L;
        const double xv = BetweenBars(bars.xAlongAYM, right ? (f.cR + f.R) / 2 : (f.L + f.cL) / 2);
        const double y0 = bars.yAlongBXM.front(), y1 = bars.yAlongBXM.back();
        const double yOut = cuts.yTopCut + m.cutLen + m.gap;
        pen.Slash({xv, y0});
        if (y1 > y0) {
            pen.Slash({xv, y1});
        }
        pen.Mark({{xv, y0}, {xv, yOut}}, 2, bars.label2, xv < g.ex ? -1 : 1);
    }
    // Mark 1: a leader across the bars along AYM, in the wider free strip
    // above or below the column, out to the left past the cut mark.
    {
        const bool above = f.Top - f.cT > f.cB - f.Bot;
        const double yh = BetweenBars(bars.yAlongBXM, above ? (f.cT + f.Top) / 2 : (f.Bot + f.cB) / 2);
        const double x0 = bars.xAlongAYM.front(), x1 = bars.xAlongAYM.back();
        pen.Slash({x1, yh});
        if (x1 > x0) {
            pen.Slash({x0, yh});
        }
        pen.Mark({{x1, yh}, {cuts.xLeftCut - m.cutLen - m.gap, yh}}, 1, bars.label1, -1);
    }
}

// A view's title: the converter's as it is; the construction drawing's with
// the footing's mark on the plan and the view's scale.
std::string ViewTitle(const FootingDrawingInput& p, const std::string& title) {
    if (p.style != DrawingStyle::Construction) {
        return title;
    }
    const bool plan = title == kPlanTitle;
    return title + (plan && !p.footingMark.empty() ? " " + p.footingMark : std::string()) + " — TL 1:" +
           std::to_string(p.scale);
}

void DrawPlan(Pen& pen, const FootingDrawingInput& p, const Geometry& g, const BarPlan& bars) {
    const PlanFrame f(g);
    PlanOutline(pen, g, f);
    PlanBarLines(pen, f, bars);
    PlanDowels(pen, p, g, f);
    const PlanDimensionLines dims = PlanDimensions(pen, f);
    const PlanCutMarks cuts = PlanCuts(pen, g, f, dims);
    PlanLabels(pen, g, f, bars, cuts);
    pen.Title({0, cuts.yBottomCut - pen.m().cutLen - 2 * pen.m().gap}, ViewTitle(p, kPlanTitle));
}

// What differs between the two sections.
struct SectionSetup {
    View view;
    const char* title;
    double length;               // footing side along the cut, mm
    double colCentre, colWidth;  // along the cut, mm
    bool lineIsLower;            // the bars seen lengthwise are the lower layer
    int lineMark, dotMark;
    std::string lineLabel, dotLabel;
    std::vector<double> dots;  // bars seen end-on, along the cut
    double dotR;
    std::vector<double> dowels;  // dowels seen, along the cut
};

// A section's places along the cut and in height, mm: the base at 0.
struct SectionFrame {
    double L, R, H;  // footing
    double cL, cR;   // column
    double edge;     // height at the footing's edge
    SectionFrame(const Geometry& g, const SectionSetup& s)
        : L(-s.length / 2),
          R(s.length / 2),
          H(g.H),
          cL(s.colCentre - s.colWidth / 2),
          cR(s.colCentre + s.colWidth / 2),
          edge(g.sloped ? g.H1 : g.H) {}
};

void SectionOutline(Pen& pen, const Geometry& g, const SectionFrame& f) {
    if (g.sloped) {
        pen.Poly(Layer::Outline, {{f.L, 0}, {f.R, 0}, {f.R, g.H1}, {f.cR, f.H}, {f.cL, f.H}, {f.L, g.H1}}, true);
    } else {
        pen.Rect(Layer::Outline, f.L, 0, f.R, f.H);
    }
}

// Lean concrete with a 45-degree line hatch.
void LeanConcrete(Pen& pen, const SectionFrame& f) {
    const double lc = rebar::kLeanConcreteMm;
    const double L = f.L, R = f.R;
    pen.Poly(Layer::ConcreteHatch, {{L, 0}, {L - lc, 0}, {L - lc, -lc}, {R + lc, -lc}, {R + lc, 0}, {R, 0}}, false);
    const double x0 = L - lc, x1 = R + lc;
    const double pitch = std::max(1.5 * pen.m().scale, (x1 - x0 + lc) / kMaxHatchLines);
    for (double t = x0 - lc + pitch; t < x1; t += pitch) {
        // The line from (t, -lc) to (t + lc, 0), cut to x0 .. x1.
        const double sx = std::max(t, x0), ex = std::min(t + lc, x1);
        if (ex > sx) {
            pen.Line(Layer::ConcreteHatch, {sx, -lc + (sx - t)}, {ex, -lc + (ex - t)});
        }
    }
}

// The column stub above the footing, ended by a break line.
struct ColumnStub {
    double stub;  // its height
    double top;   // level of its break line
    double za;    // half the break's height
};

ColumnStub DrawColumnStub(Pen& pen, const FootingDrawingInput& p, const SectionFrame& f, const SectionSetup& s) {
    const Metrics& m = pen.m();
    const double wc = s.colWidth;
    double stub = std::max(0.8 * wc, 8 * m.th);
    if (m.site) {
        // Up through the ground to the dowels' lap, where the column is cut.
        const double lap = p.dowels ? rebar::kDowelLapDiameters * p.dowelDiameter : 0;
        stub = std::max(stub, p.depth - f.H + lap + 2 * m.th);
    }
    const double top = f.H + stub;
    const double za = std::max(wc / 10, 0.6 * m.th);
    const double cL = f.cL;
    pen.Poly(Layer::Outline,
             {{cL, f.H},
              {cL, top},
              {cL + 0.4 * wc, top},
              {cL + 0.47 * wc, top + za},
              {cL + 0.53 * wc, top - za},
              {cL + 0.6 * wc, top},
              {f.cR, top},
              {f.cR, f.H}},
             false);
    return {stub, top, za};
}

// Levels of the bottom bars in a section: the one seen lengthwise, the dots.
struct SectionBarLevels {
    double yLine, yDots;
};

// Bottom bars: mark 1 (along AYM) is the lower layer.
SectionBarLevels SectionBars(Pen& pen, const SectionFrame& f, const BarPlan& bars, const SectionSetup& s) {
    const double yLine = s.lineIsLower ? bars.lower : bars.upper;
    const double yDots = s.lineIsLower ? bars.upper : bars.lower;
    pen.Poly(Layer::Bars, {{f.L + rebar::kBarEndCoverMm, yLine}, {f.R - rebar::kBarEndCoverMm, yLine}}, false,
             pen.m().Width(Layer::Bars));
    for (double x : ShownBars(pen.m(), s.dots)) {
        pen.Dot(Layer::Bars, {x, yDots}, s.dotR);
    }
    return {yLine, yDots};
}

// Dowels on the mesh with their feet turned outwards, ties around them;
// the levels of the ties drawn.
std::vector<double> SectionDowelCage(Pen& pen, const FootingDrawingInput& p, const Geometry& g,
                                     const SectionFrame& f, const BarPlan& bars, const SectionSetup& s,
                                     const ColumnStub& stub) {
    std::vector<double> ties;
    if (!p.dowels) {
        return ties;
    }
    const double wDowel = pen.m().Width(Layer::Dowels);
    const double yFoot = bars.meshTop + wDowel / 2;
    for (double x : s.dowels) {
        // Feet point outwards, unless that takes them out of the mesh.
        double dir = x > s.colCentre ? 1.0 : -1.0;
        if (std::fabs(x + dir * rebar::kDowelFootMm) > f.R - rebar::kBarEndCoverMm) {
            dir = -dir;
        }
        pen.Poly(Layer::Dowels, {{x + dir * rebar::kDowelFootMm, yFoot}, {x, yFoot}, {x, stub.top}}, false, wDowel);
    }
    // Bounded by the footing height: at most H / 150 + 1 ties.
    for (double y = yFoot + rebar::kFirstTieMm; y <= f.H; y += rebar::kTiePitchMm) {
        pen.Line(Layer::Dowels, {f.cL + g.c, y}, {f.cR - g.c, y});
        ties.push_back(y);
    }
    return ties;
}

void SectionLabels(Pen& pen, const FootingDrawingInput& p, const Geometry& g, const SectionFrame& f,
                   const SectionSetup& s, const SectionBarLevels& levels, const std::vector<double>& ties,
                   const ColumnStub& stub) {
    const Metrics& m = pen.m();
    // Labels on the left, one above the other, their circles in a column;
    // each at least `apart` above the one below it.
    const double xOut = f.L - 2 * m.gap;
    const double apart = 2 * m.th;
    const std::string dowelLabel = m.site ? SiteBarLabel(p.dowelCount, p.dowelDiameter, 0)
                                          : BarLabel(p.dowelCount, FormatGeneral(p.dowelDiameter));
    const std::string tieLabel =
        m.site ? SiteTieLabel(p.tieDiameter, p.tieSpacing)
               : BarLabel(rebar::TieCount(p.HZM, p.dowelDiameter, p.tieSpacing), FormatGeneral(p.tieDiameter));
    double column = EstimatedTextWidth(s.lineLabel, m.th);
    if (p.dowels) {
        column = std::max({column, EstimatedTextWidth(dowelLabel, m.th), EstimatedTextWidth(tieLabel, m.th)});
    }
    double below = 0;  // the level of the last label placed
    {
        const double xs =
            s.dots.size() >= 2 ? (s.dots[0] + s.dots[1]) / 2 : f.L + rebar::kBarEndCoverMm + 0.1 * s.length;
        double ya = ties.empty() ? f.edge / 2 : (levels.yLine + ties.back()) / 2;
        ya = std::max(ya, levels.yLine + 1.5 * m.th);
        pen.Slash({xs, levels.yLine});
        pen.Mark({{xs, levels.yLine}, {xs, ya}, {xOut, ya}}, s.lineMark, s.lineLabel, -1, column);
        below = ya;
    }
    if (p.dowels) {
        if (!ties.empty()) {
            const Point start{f.cL + g.c, ties.back()};
            below = std::max(start.y, below + apart);
            pen.Slash(start);
            pen.Mark({start, {xOut, below}}, 4, tieLabel, -1, column);
        }
        const double y3 = std::max(f.H + stub.stub / 2, below + apart);
        const double x0 = s.dowels.front(), x1 = s.dowels.back();
        pen.Slash({x1, y3});
        if (x1 > x0) {
            pen.Slash({x0, y3});
        }
        pen.Mark({{x1, y3}, {xOut, y3}}, 3, dowelLabel, -1, column);
    }
    // The bars seen end-on: a leader from the last two dots over the top
    // and out to the right. When the column stands over the last dot, the
    // two dots left of the column instead, out to the left over the footing.
    {
        std::size_t last = s.dots.size() - 1;
        int dir = 1;
        if (s.dots[last] <= f.cR + m.gap) {
            const auto clear = std::lower_bound(s.dots.begin(), s.dots.end(), f.cL - m.gap);
            if (clear != s.dots.begin()) {
                last = static_cast<std::size_t>(clear - s.dots.begin()) - 1;
                dir = -1;
            }
        }
        const Point apex{s.dots[last], f.H + 1.6 * m.th};
        if (last > 0) {
            pen.Line(Layer::Marks, {s.dots[last - 1], levels.yDots}, apex);
        }
        pen.Mark({{s.dots[last], levels.yDots}, apex}, s.dotMark, s.dotLabel, dir);
    }
}

// The side below the lean concrete, the heights on the right, the column
// width above the stub; the level of the lowest dimension line.
double SectionDimensions(Pen& pen, const Geometry& g, const SectionFrame& f, const ColumnStub& stub) {
    const Metrics& m = pen.m();
    const double lc = rebar::kLeanConcreteMm;
    const double yDim = -lc - m.dimRow;
    pen.DimX({{f.L, -lc}, {f.R, -lc}}, yDim);
    const double xDim = f.R + m.dimRow;
    if (g.sloped) {
        pen.DimY({{f.R, 0}, {f.R, g.H1}, {f.cR, f.H}}, xDim);
        pen.DimY({{f.R, 0}, {f.cR, f.H}}, xDim + m.dimStep);
    } else {
        pen.DimY({{f.R, 0}, {f.R, f.H}}, xDim);
    }
    pen.DimX({{f.cL, stub.top + stub.za}, {f.cR, stub.top + stub.za}}, stub.top + stub.za + m.dimRow);
    return yDim;
}

// A level mark: a line out from `from` to the mark, the triangle standing
// on it, the level written above the line (below it when `below`).
void LevelMark(Pen& pen, double from, double x, double y, const std::string& text, bool below) {
    const Metrics& m = pen.m();
    const double w = EstimatedTextWidth(text, m.th);
    pen.Line(Layer::Marks, {from, y}, {x + w + 2 * m.gap, y});
    pen.Poly(Layer::Marks, {{x, y}, {x - 0.45 * m.th, y + 0.8 * m.th}, {x + 0.45 * m.th, y + 0.8 * m.th}}, true);
    pen.Text({x + 0.8 * m.th, below ? y - m.lift : y + m.lift}, text, HAlign::Left, below ? VAlign::Top : VAlign::Bottom);
}

// The construction section's levels right of its dimensions: the ground
// (±0.000, at the foundation depth above the base), the footing's top and
// base, the lean concrete's bottom; the ground line; the lean concrete
// named beside it.
void SectionLevels(Pen& pen, const FootingDrawingInput& p, const Geometry& g, const SectionFrame& f) {
    const Metrics& m = pen.m();
    const double lc = rebar::kLeanConcreteMm;
    // Clear of everything drawn on the right so far: dimensions, the label of the bars seen end-on.
    Box drawn;
    for (const Entity& e : pen.entities()) {
        drawn.Add(BoxOf(e.shape));
    }
    const double x = std::max(f.R + m.dimRow + (g.sloped ? 2 : 1) * m.dimStep, drawn.maxX) + m.th;
    const double ground = p.depth;
    pen.Line(Layer::Outline, {f.L - lc - 2 * m.th, ground}, {f.cL, ground});
    pen.Line(Layer::Outline, {f.cR, ground}, {x, ground});
    LevelMark(pen, x, x, ground, LevelText(0), false);
    LevelMark(pen, f.cR, x, f.H, LevelText((f.H - ground) / 1000), false);
    if (g.sloped) {
        LevelMark(pen, f.R, x, f.edge, LevelText((f.edge - ground) / 1000), false);
    }
    LevelMark(pen, f.R, x, 0, LevelText(-ground / 1000), false);
    LevelMark(pen, f.R + lc, x, -lc, LevelText((-lc - ground) / 1000), true);
    // The lean concrete's name on a leader out to the left.
    const double y = -lc / 2;
    const double end = f.L - lc - 2 * m.gap;
    pen.Line(Layer::Marks, {f.L - lc / 2, y}, {end, y});
    pen.Text({end - m.gap, y}, kLeanConcreteText, HAlign::Right, VAlign::Middle);
}

void DrawSection(Pen& pen, const FootingDrawingInput& p, const Geometry& g, const BarPlan& bars,
                 const SectionSetup& s) {
    const SectionFrame f(g, s);
    SectionOutline(pen, g, f);
    LeanConcrete(pen, f);
    const ColumnStub stub = DrawColumnStub(pen, p, f, s);
    const SectionBarLevels levels = SectionBars(pen, f, bars, s);
    const std::vector<double> ties = SectionDowelCage(pen, p, g, f, bars, s, stub);
    SectionLabels(pen, p, g, f, s, levels, ties, stub);
    const double yDim = SectionDimensions(pen, g, f, stub);
    if (pen.m().site) {
        SectionLevels(pen, p, g, f);
    }
    pen.Title({0, yDim - pen.m().extPast - 2 * pen.m().gap}, ViewTitle(p, s.title));
}

std::vector<double> SectionDowels(const FootingDrawingInput& p, const Geometry& g, bool alongX) {
    std::vector<double> xs;
    if (!p.dowels) {
        return xs;
    }
    const double centre = alongX ? g.ex : g.ey;
    const double w = alongX ? g.wx : g.wy;
    if (g.circular) {
        // The dowels on the circle as they project on the cut, each place once.
        const double rho = g.wx / 2 - 1.5 * g.c;
        const long long n = p.dowelCount;
        for (long long j = 0; j < n; ++j) {
            const double t = 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n);
            xs.push_back(centre + rho * (alongX ? -std::cos(t) : std::sin(t)));
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return b - a < kSamePointMm; }), xs.end());
        return xs;
    }
    if (alongX) {
        // The row of the larger half along a face of the column.
        return Spread(centre - w / 2 + 1.5 * g.c, centre + w / 2 - 1.5 * g.c, p.dowelCount - p.dowelCount / 2);
    }
    // Seen along X, each row of dowels is one line at its face.
    return {centre - w / 2 + 1.5 * g.c, centre + w / 2 - 1.5 * g.c};
}

void DrawSchedule(Pen& pen, const FootingDrawingInput& p, const std::vector<RebarScheduleRow>& rows) {
    const Metrics& m = pen.m();
    const double th = m.th;

    struct Column {
        const char* line1;
        const char* line2;
        double width;
    };
    std::vector<Column> cols = {{"Số", "hiệu", 0},        {"Hình dáng -", "Kích thước", 0}, {"Đường", "kính (mm)", 0},
                                {"Số", "lượng", 0},       {"Chiều dài", "1 thanh (mm)", 0}, {"Tổng", "(mm)", 0},
                                {"Khối lượng", "(kg)", 0}};
    // The construction schedule writes a diameter with its sign.
    const std::string sign = m.site ? "Ø" : "";
    auto cells = [&sign](const RebarScheduleRow& r) {
        return std::vector<std::string>{std::to_string(r.mark),  r.lengthText(), sign + r.diameterText,
                                        std::to_string(r.count), r.lengthText(), r.totalText(),
                                        r.weightText()};
    };
    for (std::size_t i = 0; i < cols.size(); ++i) {
        double w = std::max(EstimatedTextWidth(cols[i].line1, th), EstimatedTextWidth(cols[i].line2, th));
        for (const RebarScheduleRow& r : rows) {
            w = std::max(w, EstimatedTextWidth(cells(r)[i], th));
        }
        cols[i].width = w + 1.6 * th;
    }
    cols[1].width = std::max(cols[1].width, 12 * th);  // room for the bar's shape

    std::vector<double> xs{0};
    for (const Column& c : cols) {
        xs.push_back(xs.back() + c.width);
    }
    const double width = xs.back();
    const double headerH = 3.2 * th, rowH = 3.2 * th;
    const double totalTop = -headerH - rowH * static_cast<double>(rows.size());
    // The construction drawing adds the volumes of concrete under the steel.
    const int totals = m.site ? 3 : 1;
    const double bottom = totalTop - 2 * th * totals;

    pen.Title({width / 2, 2.4 * th}, kScheduleTitle);

    // Grid: the total row joins every cell but the weight.
    pen.Rect(Layer::Table, 0, bottom, width, 0);
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        pen.Line(Layer::Table, {xs[i], 0}, {xs[i], i + 2 == xs.size() ? bottom : totalTop});
    }
    for (std::size_t r = 0; r <= rows.size(); ++r) {
        const double y = -headerH - rowH * static_cast<double>(r);
        pen.Line(Layer::Table, {0, y}, {width, y});
    }

    for (std::size_t i = 0; i < cols.size(); ++i) {
        const double x = (xs[i] + xs[i + 1]) / 2;
        pen.Text({x, -1.05 * th}, cols[i].line1, HAlign::Centre, VAlign::Middle);
        pen.Text({x, -2.25 * th}, cols[i].line2, HAlign::Centre, VAlign::Middle);
    }

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RebarScheduleRow& row = rows[r];
        const double yMid = -headerH - rowH * (static_cast<double>(r) + 0.5);
        const std::vector<std::string> text = cells(row);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i != 1) {
                pen.Text({(xs[i] + xs[i + 1]) / 2, yMid}, text[i], HAlign::Centre, VAlign::Middle);
            }
        }
        // The shape, with the length of one bar written on it.
        const double x0 = xs[1] + 0.8 * th, x1 = xs[2] - 0.8 * th;
        const double yBar = yMid - 0.7 * th;
        const double wShape = m.Width(Layer::Bars);
        switch (row.shape) {
            case BarShape::Straight:
                pen.Poly(Layer::Table, {{x0, yBar}, {x1, yBar}}, false, wShape);
                pen.Text({(x0 + x1) / 2, yBar + m.lift}, row.lengthText(), HAlign::Centre, VAlign::Bottom);
                break;
            case BarShape::Dowel:
                pen.Poly(Layer::Table, {{x0, yBar + 1.4 * th}, {x0, yBar}, {x1, yBar}}, false, wShape);
                if (m.site) {
                    // The construction schedule gives both legs: the bar and its foot.
                    pen.Text({(x0 + x1) / 2, yBar + m.lift}, Mm(row.length - rebar::kDowelFootMm), HAlign::Centre,
                             VAlign::Bottom);
                    pen.Text({x0 + m.lift, yBar + 1.4 * th}, Mm(rebar::kDowelFootMm), HAlign::Left, VAlign::Top);
                } else {
                    pen.Text({(x0 + x1) / 2, yBar + m.lift}, row.lengthText(), HAlign::Centre, VAlign::Bottom);
                }
                break;
            case BarShape::RectangularTie:
                pen.Poly(Layer::Table,
                         {{x0, yMid - 0.9 * th},
                          {x0 + 2.4 * th, yMid - 0.9 * th},
                          {x0 + 2.4 * th, yMid + 0.9 * th},
                          {x0, yMid + 0.9 * th}},
                         true, wShape);
                // The construction schedule gives the tie's sides.
                pen.Text({x0 + 3.2 * th, yMid},
                         m.site ? Mm(p.BXC - 2 * rebar::kDowelCoverMm) + "×" + Mm(p.AYC - 2 * rebar::kDowelCoverMm)
                                : row.lengthText(),
                         HAlign::Left, VAlign::Middle);
                break;
            case BarShape::CircularTie:
                pen.Circle(Layer::Table, {x0 + 0.9 * th, yMid}, 0.9 * th);
                pen.Text({x0 + 2.6 * th, yMid},
                         m.site && p.DZC ? "D" + Mm(*p.DZC - rebar::kDowelCoverMm) : row.lengthText(), HAlign::Left,
                         VAlign::Middle);
                break;
        }
    }
    const double xWeight = xs[cols.size() - 1];
    if (!m.site) {
        pen.Text({xWeight / 2, totalTop - th}, "Tổng khối lượng", HAlign::Centre, VAlign::Middle);
        pen.Text({(xWeight + width) / 2, totalTop - th}, TotalWeightText(rows), HAlign::Centre, VAlign::Middle);
        return;
    }
    const std::pair<std::string, std::string> sums[] = {
        {"Tổng khối lượng thép (kg)", TotalWeightText(rows)},
        {"Bê tông móng (m³)", FormatFixed(FootingConcreteM3(p), 0, 3)},
        {"Bê tông lót (m³)", FormatFixed(LeanConcreteM3(p), 0, 3)}};
    for (int i = 0; i < totals; ++i) {
        const double y = totalTop - 2 * th * i;
        if (i > 0) {
            pen.Line(Layer::Table, {0, y}, {width, y});
        }
        pen.Text({xWeight / 2, y - th}, sums[i].first, HAlign::Centre, VAlign::Middle);
        pen.Text({(xWeight + width) / 2, y - th}, sums[i].second, HAlign::Centre, VAlign::Middle);
    }
}

void MoveInto(Drawing& d, Pen& pen, double dx, double dy) {
    auto move = [dx, dy](Point& p) {
        p.x += dx;
        p.y += dy;
    };
    for (Entity& e : pen.entities()) {
        if (auto* l = std::get_if<LineShape>(&e.shape)) {
            move(l->a);
            move(l->b);
        } else if (auto* pl = std::get_if<PolylineShape>(&e.shape)) {
            for (Point& q : pl->points) {
                move(q);
            }
        } else if (auto* c = std::get_if<CircleShape>(&e.shape)) {
            move(c->centre);
        } else if (auto* dot = std::get_if<DotShape>(&e.shape)) {
            move(dot->centre);
        } else if (auto* t = std::get_if<TextShape>(&e.shape)) {
            move(t->at);
        } else if (auto* dim = std::get_if<DimensionShape>(&e.shape)) {
            move(dim->a);
            move(dim->b);
            move(dim->label.at);
            dim->at += dim->vertical ? dx : dy;
        }
        d.entities.push_back(std::move(e));
    }
    pen.entities().clear();
}

Box BoxOfAll(const std::vector<Entity>& entities) {
    Box b;
    for (const Entity& e : entities) {
        b.Add(BoxOf(e.shape));
    }
    return b;
}

}  // namespace

std::string BarLabel(long long count, const std::string& diameterText) {
    return std::to_string(count) + "—" + diameterText;
}

std::string SiteBarLabel(long long count, double diameterMm, double spacingMm) {
    std::string s = std::to_string(count) + "Ø" + FormatGeneral(diameterMm);
    if (spacingMm > 0) {
        s += " a" + FormatGeneral(spacingMm);
    }
    return s;
}

std::string SiteTieLabel(double diameterMm, double spacingMm) {
    return "Ø" + FormatGeneral(diameterMm) + " a" + FormatGeneral(spacingMm);
}

std::string LevelText(double metres) {
    const std::string digits = FormatFixed(std::fabs(metres), 0, 3);
    if (digits == "0.000") {
        return "±0.000";
    }
    return (metres < 0 ? "-" : "+") + digits;
}

double FootingConcreteM3(const FootingDrawingInput& p) {
    const Geometry g(p);
    const double cubic = 1e9;  // mm³ in a m³
    if (!g.sloped) {
        return g.B * g.A * g.H / cubic;
    }
    // A prismatoid from the base's plan at the edge height up to the
    // column's: the prismoidal formula is exact for it.
    const double h = g.H - g.H1;
    const double bottom = g.B * g.A, top = g.wx * g.wy, middle = (g.B + g.wx) / 2 * (g.A + g.wy) / 2;
    return (bottom * g.H1 + h / 6 * (bottom + top + 4 * middle)) / cubic;
}

double LeanConcreteM3(const FootingDrawingInput& p) {
    const double lc = rebar::kLeanConcreteMm;
    return (p.BXM + 2 * lc) * (p.AYM + 2 * lc) * lc / 1e9;
}

namespace {

// The four views, each in its own coordinates.
struct SheetPens {
    Pen plan, sec22, sec11, schedule;
    SheetPens(const Metrics& m, Pen::Mode mode)
        : plan(View::Plan, m, mode),
          sec22(View::Section22, m, mode),
          sec11(View::Section11, m, mode),
          schedule(View::Schedule, m, mode) {}
};

void DrawViews(const FootingDrawingInput& p, const Geometry& g, const BarPlan& bars,
               const std::vector<RebarScheduleRow>& schedule, SheetPens& pens) {
    DrawPlan(pens.plan, p, g, bars);
    // Section 2-2 looks along X: the plan's Y runs to the right.
    const SectionSetup s22{View::Section22,
                           kSection22Title,
                           g.A,
                           g.ey,
                           g.wy,
                           true,
                           1,
                           2,
                           bars.label1,
                           bars.label2,
                           bars.yAlongBXM,
                           bars.dotR2,
                           SectionDowels(p, g, false)};
    DrawSection(pens.sec22, p, g, bars, s22);
    // Section 1-1 looks along Y.
    const SectionSetup s11{View::Section11,
                           kSection11Title,
                           g.B,
                           g.ex,
                           g.wx,
                           false,
                           2,
                           1,
                           bars.label2,
                           bars.label1,
                           bars.xAlongAYM,
                           bars.dotR1,
                           SectionDowels(p, g, true)};
    DrawSection(pens.sec11, p, g, bars, s11);
    DrawSchedule(pens.schedule, p, schedule);
}

}  // namespace

Drawing BuildFootingDrawing(const FootingDrawingInput& p) {
    const Metrics m(p);
    const Geometry g(p);
    const BarPlan bars = PlanBars(p, g, m);
    Drawing d;
    d.textHeight = m.th;
    d.scale = m.scale;
    d.barsAlongAYM = bars.xAlongAYM;
    d.barsAlongBXM = bars.yAlongBXM;
    d.schedule = BuildRebarSchedule(ScheduleInputOf(p));
    SheetPens pens(m, Pen::Mode::Keep);
    DrawViews(p, g, bars, d.schedule, pens);

    const Box planBox = BoxOfAll(pens.plan.entities());
    MoveInto(d, pens.plan, 0, 0);

    // Section 2-2 right of the plan.
    const Box box22 = BoxOfAll(pens.sec22.entities());
    const double dx22 = planBox.maxX + m.viewGap - box22.minX;
    const double dy22 = -g.H / 2;
    MoveInto(d, pens.sec22, dx22, dy22);

    // Section 1-1 below the plan and in line with it.
    const Box box11 = BoxOfAll(pens.sec11.entities());
    const double above11 = std::min(planBox.minY, box22.minY + dy22) - m.viewGap;
    const double dy11 = above11 - box11.maxY;
    MoveInto(d, pens.sec11, 0, dy11);

    // The schedule under section 2-2, right of section 1-1.
    const Box boxS = BoxOfAll(pens.schedule.entities());
    const double left = std::max(box22.minX + dx22, box11.maxX + m.viewGap);
    const double topS = std::min(box11.maxY + dy11, box22.minY + dy22 - m.viewGap);
    MoveInto(d, pens.schedule, left - boxS.minX, topS - boxS.maxY);
    return d;
}

FootingDrawingSize CountFootingDrawing(const FootingDrawingInput& p) {
    const Metrics m(p);
    const Geometry g(p);
    const BarPlan bars = PlanBars(p, g, m);
    SheetPens pens(m, Pen::Mode::Count);
    DrawViews(p, g, bars, BuildRebarSchedule(ScheduleInputOf(p)), pens);
    FootingDrawingSize size;
    for (const Pen* pen : {&pens.plan, &pens.sec22, &pens.sec11, &pens.schedule}) {
        size.entities += pen->Total();
        // The ties are the only lines of the dowel layer; they follow the
        // footing height, the rest of that layer the dowels.
        size.dowels += pen->Tally(Layer::Dowels, kPolyline) + pen->Tally(Layer::Dowels, kCircle);
    }
    // Each bar is a line in plan and a dot in its section.
    size.barsAlongAYM = 2 * static_cast<long long>(bars.xAlongAYM.size());
    size.barsAlongBXM = 2 * static_cast<long long>(bars.yAlongBXM.size());
    return size;
}

}  // namespace fundo
