/*
 * Turns a problem's settlement results into lines, triangles and labels on a canvas, in a window
 * layout and a print layout. Both start from ReadTable, which copies the table into a form that
 * can be scaled, then derive one vertical scale from the depth of the zone and one horizontal
 * scale from the largest stress. Every position goes through those two scales, so curves, values
 * and level marks stay aligned. Drawing order matters: the canvas keeps its pen, brush and font,
 * and text widths are measured with the font set at that moment. The Record functions run the same
 * drawing code on a recording canvas and hand back the picture.
 */
#include "drawing/stress_diagram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/soil_profile.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kNavy{0, 0, 128};

// Window plot: top line and the margins at the right and at the bottom.
constexpr int kTop = 40;
constexpr int kRightMargin = 80;
constexpr int kBottomMargin = 40;

// Point labels never grow beyond this size, whatever the slice.
constexpr int kMaxPointLabelSize = 10;

// A NaN or an infinity becomes 0, so one bad result neither moves a point off the page nor spoils
// the running maximum.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// num / den when that is a finite number for a positive denominator, else 0:
// an undefined scale draws everything on the axis or on the top line.
double Scale(double num, double den) {
    // The test is !(den > 0.0) rather than den <= 0.0 because NaN fails every ordered comparison
    // and would slip through the latter.
    if (!(den > 0.0) || !std::isfinite(den) || !std::isfinite(num)) return 0.0;
    const double k = num / den;
    // A tiny positive denominator can still overflow: 440 / 1e-310 is infinite and gives 0.
    return std::isfinite(k) ? k : 0.0;
}

FontStyle Tahoma(int points, Rgb color, bool underline = false) {
    FontStyle f;
    f.family = "Tahoma";
    f.pointSize = points;
    f.underline = underline;
    f.color = color;
    return f;
}

// The lower bound of 1 keeps a usable font size when the scale is 0 or the slices are very thin.
int PointLabelSize(double size) {
    const int n = DeviceCoord(size);
    return std::clamp(n, 1, kMaxPointLabelSize);
}

// The table and the depths the two layouts share, made safe to scale.
struct StressTable {
    struct Row {
        double z, sigmaBt, sigmaGl;  // finite values for positions
        double rawBt, rawGl;         // as computed, for the labels
    };
    std::vector<Row> rows;
    double maxStress = 0;     // M
    double depth = 0;         // D
    double compressible = 0;  // Ha
    // Ha + D as computed: a depth that is not a number leaves the vertical
    // scale undefined rather than measured on a stand-in value.
    double zone = 0;
    double slice = 0;
    std::vector<double> layerTops;  // t_i, from the first layer down
};

// Copies what both layouts need, so that neither has to test the results again. Positions come
// from the finite copies, while the raw stresses stay in the row for the labels.
StressTable ReadTable(const Problem& p) {
    StressTable t;
    const auto& points = p.results.settlementPoints;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. The vector's size then caps a count larger than the stored points.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(p.results.pointCount, 0)), points.size());
    t.rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const SettlementPoint& sp = points[i];
        t.rows.push_back({Finite(sp.z), Finite(sp.sigmaBt), Finite(sp.sigmaGl), sp.sigmaBt, sp.sigmaGl});
        // Absolute values, so a negative stress also counts towards the width the scale must fit.
        t.maxStress = std::max({t.maxStress, std::fabs(Finite(sp.sigmaBt)), std::fabs(Finite(sp.sigmaGl))});
    }
    t.depth = Finite(p.work.depth);
    t.compressible = Finite(p.results.compressibleDepth);
    t.zone = p.work.depth + p.results.compressibleDepth;
    t.slice = Finite(p.work.sliceThickness);
    double top = 0.0;
    for (const WorkingLayer& layer : p.work.soil) {
        // The top is stored before the thickness is added: thicknesses 2, 3 and 4 give tops 0, 2
        // and 5. The underside of the last layer, 9, is not recorded.
        t.layerTops.push_back(top);
        top += Finite(layer.thickness);
    }
    return t;
}

std::string Fixed3(double v, int width) { return FormatFixed(v, width, 3); }

// Where a level mark's label and its text differ: the level 0 of the first
// layer's top shows the padded value itself, every other level "-" and the
// value.
std::string LevelText(const std::string& padded, bool levelZero) {
    if (levelZero) {
        return padded;
    }
    // A character put before, not "-" + text: GCC 12 warns falsely
    // (-Wrestrict) on the literal in optimised builds.
    std::string text = Trim(padded);
    text.insert(text.begin(), '-');
    return text;
}

// A level mark on the window: a level line, a stem, a leader, a triangle
// standing on the level and the value above the leader.
void WindowLevelMark(Canvas& canvas, int x, int y, double value, bool levelZero) {
    // Measured in the current font, so the caller must set the font before drawing a mark.
    const int wM = canvas.TextWidth("M");
    canvas.Line({x - 30, y}, {x + 30, y});
    canvas.Line({x, y - 6}, {x, y - 20});
    canvas.Line({x + 20, y - 14}, {x - 4 * wM, y - 14});
    // The tip touches the level and the base lies 6 units above it, since y grows downwards. The
    // stem above starts at that base.
    const DrawPoint triangle[] = {{x, y}, {x - 8, y - 6}, {x + 8, y - 6}};
    canvas.Polygon(triangle);
    const std::string s = Fixed3(value, 8);
    // The position uses the width of the padded string, not of the trimmed text that may be drawn.
    // Labels of equal padded width thus begin at the same x.
    canvas.Text({x - 10 - canvas.TextWidth(s), y - 14 - canvas.TextHeight(s)}, LevelText(s, levelZero));
}

// The same mark with larger fixed sizes for the finer units of the printed page. layerMark moves
// the label a further 20 units to the left.
void PrintLevelMark(Canvas& canvas, int x, int y, double value, bool levelZero, bool layerMark) {
    const int wM = canvas.TextWidth("M");
    canvas.Line({x - 30, y}, {x + 30, y});
    canvas.Line({x, y - 12}, {x, y - 40});
    canvas.Line({x + 20, y - 30}, {x - 4 * wM, y - 30});
    const DrawPoint triangle[] = {{x, y}, {x - 12, y - 12}, {x + 12, y - 12}};
    canvas.Polygon(triangle);
    const std::string s = Fixed3(value, 8);
    const int left = x - canvas.TextWidth(s) - (layerMark ? 20 : 0);
    canvas.Text({left, y - canvas.TextHeight(s) - 30}, LevelText(s, levelZero));
}

}  // namespace

StressLayout StressLayoutFor(int screenWidth, int screenHeight) {
    if (screenWidth == 1024 && screenHeight == 768) {
        return StressLayout{1024, 768, 924, 688, 462, 250, 974};
    }
    if (screenWidth == 640 && screenHeight == 480) {
        return StressLayout{640, 480, 540, 410, 270, 130, 590};
    }
    return StressLayout{};
}

void DrawStressDiagram(const Problem& problem, const StressLayout& layout, Canvas& canvas) {
    const StressTable t = ReadTable(problem);
    const int wd = layout.drawWidth;
    const int hd = layout.drawHeight;
    const int cx = layout.axisX;
    const int xr = wd - kRightMargin;
    const int yb = hd - kBottomMargin;
    const int T = kTop;

    // This brush stays in force for the whole drawing and fills the level mark triangles with
    // white. The background below takes its colour as an argument instead.
    canvas.SetBrush(BrushStyle{kWhite, false});
    canvas.FillRect({0, 0}, {layout.windowWidth, layout.windowHeight}, kWhite);

    // The 80 is the top line plus the bottom margin, so the end of the zone falls on yb. With hd
    // 520, a depth of 2 and a compressible depth of 6, ky is 440 / 8 = 55, the base lies at 40 +
    // 110 = 150 and the zone ends at 480.
    const double ky = Scale(hd - 80, t.zone);
    // The largest stress reaches exactly to xr on the right and equally far on the left, because
    // both curves share one scale.
    const double kx = Scale(xr - cx, t.maxStress);
    const int f = DeviceCoord(t.depth * ky);
    const int yB = T + f;
    auto levelY = [&](double z) { return DeviceCoord(T + z * ky); };
    // left and right mirror each other about the axis, so a negative stress appears on the
    // opposite side.
    auto left = [&](double sigma) { return DeviceCoord(cx - sigma * kx); };
    auto right = [&](double sigma) { return DeviceCoord(cx + sigma * kx); };

    // Footing symbol, 3 units above the levels it stands for: the slab is
    // the lowest third of the depth, the column rises to the top line.
    canvas.SetPen(PenStyle{kTeal, 5});
    // Multiplying before the integer division loses less than f / 3 * 2 would. For f = 110 the
    // slab runs from 40 - 3 + 73 = 110 to 147.
    const int slabTop = T - 3 + (2 * f) / 3;
    const DrawPoint slab[] = {
        {cx - 50, slabTop}, {cx + 50, slabTop}, {cx + 50, T + f - 3}, {cx - 50, T + f - 3}, {cx - 50, slabTop}};
    canvas.Polyline(slab);
    const DrawPoint column[] = {{cx - 10, slabTop}, {cx - 10, T - 3}, {cx + 10, T - 3}, {cx + 10, slabTop}};
    canvas.Polyline(column);

    canvas.SetPen(PenStyle{kRed, 2});
    canvas.Line({cx, yB}, {cx, yb});

    canvas.SetPen(PenStyle{kBlue, 2});
    // Guards the front() calls below, which are undefined on an empty vector.
    if (!t.rows.empty()) {
        // Both curves start at the base level with the first row's stress, so they meet the
        // footing even when the first point lies deeper.
        std::vector<DrawPoint> selfWeight{{left(t.rows.front().sigmaBt), yB}};
        std::vector<DrawPoint> additional{{right(t.rows.front().sigmaGl), yB}};
        for (const auto& r : t.rows) {
            selfWeight.push_back({left(r.sigmaBt), levelY(r.z)});
            additional.push_back({right(r.sigmaGl), levelY(r.z)});
        }
        canvas.Polyline(selfWeight);
        canvas.Polyline(additional);
    }

    canvas.SetPen(PenStyle{kNavy, 1});
    // Three quarters turns pixels into points at 96 dpi, which makes the text about as tall as one
    // slice. A slice of 0.4 at 55 pixels per unit is 22 pixels high and asks for 16.5 points,
    // which the cap brings down to 10.
    canvas.SetFont(Tahoma(PointLabelSize(3.0 * t.slice * ky / 4.0), kBlack));
    const int halfDigit = canvas.TextHeight("1") / 2;
    for (const auto& r : t.rows) {
        const int y = levelY(r.z);
        canvas.Line({left(r.sigmaBt), y}, {cx, y});
        const std::string bt = Fixed3(r.rawBt, 6);
        // Subtracting the text width makes the label end 30 pixels left of the curve. The position
        // uses the finite stress and the text the raw one, so a stress that is not a number is
        // still labelled, next to the axis.
        canvas.Text({cx - 30 - canvas.TextWidth(bt) - DeviceCoord(r.sigmaBt * kx), y - halfDigit}, bt);
        canvas.Line({right(r.sigmaGl), y}, {cx, y});
        const std::string gl = Trim(Fixed3(r.rawGl, 0));
        canvas.Text({cx + DeviceCoord(r.sigmaGl * kx) + 20, y - halfDigit}, gl);
    }

    canvas.SetFont(Tahoma(12, kRed, true));
    const int wM = canvas.TextWidth("M");
    // Each caption starts a few M widths left of the middle of its half, which roughly centres it
    // without measuring the whole text.
    canvas.Text({cx - (wd - cx) / 2 - 4 * wM, yb + 25}, kSelfWeightCaption);
    canvas.Text({cx + (wd - cx) / 2 - 8 * wM, yb + 25}, kAdditionalCaption);

    // Set before the marks, because WindowLevelMark measures its leader and label in this font.
    canvas.SetFont(Tahoma(10, kBlue));
    canvas.SetPen(PenStyle{kBlack, 1});
    WindowLevelMark(canvas, layout.baseMarkX, yB, t.depth, false);
    const double bottom = t.depth + t.compressible;
    for (std::size_t i = 0; i < t.layerTops.size(); ++i) {
        const double top = t.layerTops[i];
        // A layer top below the compressible zone is outside the figure.
        if (top <= bottom) {
            // Index 0 is the ground level and the one mark written without a minus.
            WindowLevelMark(canvas, layout.layerMarkX, T + DeviceCoord(top * ky), top, i == 0);
        }
    }
    WindowLevelMark(canvas, layout.layerMarkX, T + DeviceCoord(bottom * ky), bottom, false);
}

Picture RecordStressDiagram(const Problem& problem, const StressLayout& layout, const TextMetrics& metrics) {
    // The 96 dpi belongs to the window layout, whose pixel constants and label size formula assume
    // it.
    RecordingCanvas canvas(metrics, layout.windowWidth, layout.windowHeight, 96);
    DrawStressDiagram(problem, layout, canvas);
    return canvas.TakePicture();
}

void DrawStressPrint(const Problem& problem, int pageWidth, int pageHeight, Canvas& canvas) {
    const StressTable t = ReadTable(problem);
    // Clamping keeps the integer arithmetic on the page size bounded, and a negative size becomes
    // 0.
    const int PW = std::clamp(pageWidth, 0, kMaxDeviceCoord);
    const int PH = std::clamp(pageHeight, 0, kMaxDeviceCoord);

    canvas.SetPen(PenStyle{kBlack, 1});
    canvas.SetBrush(BrushStyle{kWhite, false});
    canvas.SetFont(Tahoma(10, kBlack));
    // The line height and M width of the 10 point font serve as margin units for the whole page,
    // so they are taken before any other font is set.
    const int th = canvas.TextHeight("1");
    const int wM10 = canvas.TextWidth("M");
    canvas.Text({wM10, PH - th}, std::string(kPrintTitleCompany) + kPrintTitleProduct + kStressPrintTitle);
    const DrawPoint border[] = {{wM10, th}, {PW - wM10, th}, {PW - wM10, PH - 2 * th}, {wM10, PH - 2 * th}, {wM10, th}};
    canvas.Polyline(border);

    const int cx = PW / 2;
    const int T = 3 * th;
    const int yb = PH - 3 * th;
    const int xr = PW - 3 * wM10;
    // yb - T equals PH - 6 * th. Dividing by 1.3 leaves part of that height free below the zone
    // for the captions: 1300 units of room give a zone of 1000.
    const double ky = Scale((PH - 6.0 * th) / 1.3, t.zone);
    // The curves take two thirds of the half width, and the rest is left for values and level
    // marks.
    const double kx = Scale((xr - cx) / 1.5, t.maxStress);
    const int f = DeviceCoord(t.depth * ky);
    const int yB = T + f;
    auto levelY = [&](double z) { return DeviceCoord(T + z * ky); };
    auto left = [&](double sigma) { return DeviceCoord(cx - sigma * kx); };
    auto right = [&](double sigma) { return DeviceCoord(cx + sigma * kx); };

    canvas.SetPen(PenStyle{kBlack, 3});
    // Half widths taken from the page, so the slab is a tenth and the column a thirtieth of the
    // page wide.
    const int F = DeviceCoord(PW / 20.0);
    const int G = DeviceCoord(PW / 60.0);
    const int slabTop = T + (2 * f) / 3;
    const DrawPoint slab[] = {{cx - F, yB}, {cx + F, yB}, {cx + F, slabTop}, {cx - F, slabTop}, {cx - F, yB}};
    canvas.Polyline(slab);
    const DrawPoint column[] = {{cx - G, slabTop}, {cx - G, T}, {cx + G, T}, {cx + G, slabTop}};
    canvas.Polyline(column);

    canvas.SetPen(PenStyle{kBlack, 2});
    canvas.Line({cx, yB}, {cx, yB + DeviceCoord(t.compressible * ky)});

    if (!t.rows.empty()) {
        // The self-weight stress breaks at every layer top: the curve gets a
        // vertex there, between the table's points.
        std::vector<DrawPoint> selfWeight{{left(t.rows.front().sigmaBt), yB}};
        std::vector<DrawPoint> additional{{right(t.rows.front().sigmaGl), yB}};
        // Starting at the base depth leaves out layer tops at or above the footing.
        double previous = t.depth;
        for (const auto& r : t.rows) {
            for (const double top : t.layerTops) {
                // Both comparisons are strict, so a layer top that coincides with a row adds no
                // second vertex. Going from 2 to 4 with tops 0, 2 and 3.5 adds only 3.5. This
                // relies on rows in order of increasing depth.
                if (previous < top && top < r.z) {
                    selfWeight.push_back({left(Finite(SelfWeightStress(problem.work.soil, top))), levelY(top)});
                }
            }
            selfWeight.push_back({left(r.sigmaBt), levelY(r.z)});
            additional.push_back({right(r.sigmaGl), levelY(r.z)});
            previous = r.z;
        }
        canvas.Polyline(selfWeight);
        canvas.Polyline(additional);
    }

    // On a page of 300 units per inch a point is a little over 4 units, hence the division by 4
    // where the window multiplies by 3 / 4.
    canvas.SetFont(Tahoma(PointLabelSize(t.slice * ky / 4.0), kBlack));
    const int halfDigit = canvas.TextHeight("1") / 2;
    // Measured again because the gap beside each value follows the label font, not the 10 point
    // font behind wM10.
    const int wM = canvas.TextWidth("M");
    for (const auto& r : t.rows) {
        const int y = levelY(r.z);
        canvas.Line({left(r.sigmaBt), y}, {cx, y});
        const std::string bt = Fixed3(r.rawBt, 6);
        canvas.Text({cx - canvas.TextWidth(bt + "M") - DeviceCoord(r.sigmaBt * kx), y - halfDigit}, bt);
        canvas.Line({right(r.sigmaGl), y}, {cx, y});
        const std::string gl = Trim(Fixed3(r.rawGl, 0));
        canvas.Text({cx + 2 * wM + DeviceCoord(r.sigmaGl * kx), y - halfDigit}, gl);
    }

    canvas.SetFont(Tahoma(14, kBlack, true));
    const int wM14 = canvas.TextWidth("M");
    canvas.Text({cx - (PW - cx) / 2 - 4 * wM14, yb - 4 * th}, kSelfWeightCaption);
    canvas.Text({cx + (PW - cx) / 2 - 8 * wM14, yb - 4 * th}, kAdditionalCaption);

    // Back to the font in which wM10 was measured, so the mark positions and the leaders inside
    // the marks use the same M.
    canvas.SetFont(Tahoma(10, kBlack));
    PrintLevelMark(canvas, cx - 30 * wM10, yB, t.depth, false, false);
    // Ten M widths beyond the farthest reach of the right-hand curve, so the marks move outwards
    // with it.
    const int markX = cx + 10 * wM10 + DeviceCoord(t.maxStress * kx);
    const double bottom = t.depth + t.compressible;
    for (std::size_t i = 0; i < t.layerTops.size(); ++i) {
        const double top = t.layerTops[i];
        if (top <= bottom) {
            PrintLevelMark(canvas, markX, T + DeviceCoord(top * ky), top, i == 0, true);
        }
    }
    PrintLevelMark(canvas, markX, T + DeviceCoord(bottom * ky), bottom, false, false);
}

Picture RecordStressPrint(const Problem& problem, int pageWidth, int pageHeight, int dpi, const TextMetrics& metrics) {
    // The dpi goes to the recorder alone. DrawStressPrint feels it through the text sizes the
    // canvas reports.
    RecordingCanvas canvas(metrics, pageWidth, pageHeight, dpi);
    DrawStressPrint(problem, pageWidth, pageHeight, canvas);
    return canvas.TakePicture();
}

}  // namespace fundo
