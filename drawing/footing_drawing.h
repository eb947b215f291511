// The footing's reinforcement drawing in model space, true size in
// millimetres: the plan with its bars (footing centre at the origin, Y up),
// section 2-2 to its right, section 1-1 below it and the rebar schedule
// below section 2-2. Texts are textHeight x scale high, so they print
// textHeight mm high at 1:scale; gaps and symbols scale the same way.
// Computed once as plain data; the DXF writer and the canvas painter are
// its back ends.
#pragma once

#include <optional>
#include <string>

#include "drawing/drawing_model.h"
#include "drawing/rebar_schedule.h"

namespace fundo {

// Section titles, as drawn (the schedule's is kScheduleTitle).
inline constexpr const char* kPlanTitle = "MẶT BẰNG MÓNG";
inline constexpr const char* kSection11Title = "MẶT CẮT 1-1";
inline constexpr const char* kSection22Title = "MẶT CẮT 2-2";

// The converter's drawing, or the construction drawing's views: bar labels
// with the Ø sign and the spacing ("26Ø22 a170"), dimensions as
// DimensionShape, the levels below the ground, the column up to the dowels'
// lap, view titles with the footing's mark and the scale, a schedule with
// the volumes of concrete.
enum class DrawingStyle { Converter, Construction };

// What the drawing is made from, in millimetres.
struct FootingDrawingInput {
    DrawingStyle style = DrawingStyle::Converter;
    long long scale = 20;     // the drawing is meant for 1:scale
    double textHeight = 2.5;  // mm on paper
    // Footing: sides, height, edge height, foundation depth.
    double BXM = 0, AYM = 0, HZM = 0, H1M = 0, depth = 0;
    // Column; a diameter only for a circular column.
    double BXC = 0, AYC = 0;
    std::optional<double> DZC;
    double ex = 0, ey = 0;  // column centre from the footing centre, ey up in plan
    bool dowels = false;    // the dowels and their ties are drawn
    double dowelDiameter = 0;
    long long dowelCount = 0;
    double tieDiameter = 0, tieSpacing = 0;
    ScheduleBars alongAYM;  // mark 1
    ScheduleBars alongBXM;  // mark 2
    // The construction style's own: the bars' spacing (mm, as the chooser
    // gives it), the footing's mark for the titles.
    double spacingAYM = 0, spacingBXM = 0;
    std::string footingMark;

    bool circular() const { return DZC.has_value(); }
    // An edge height of 0 or of the full height is a flat top.
    bool slopedTop() const { return H1M > 0 && H1M < HZM; }
    double columnWidthX() const { return DZC ? *DZC : BXC; }
    double columnWidthY() const { return DZC ? *DZC : AYC; }
};

// The schedule the drawing lists.
RebarScheduleInput ScheduleInputOf(const FootingDrawingInput& p);

// Every count and size must be bounded (the converter's parser does it),
// which bounds every loop here; what is drawn is bounded by counting first.
Drawing BuildFootingDrawing(const FootingDrawingInput& p);

// How many entities BuildFootingDrawing draws, and which of them the bars
// and the dowels make.
struct FootingDrawingSize {
    long long entities = 0;      // all of them
    long long barsAlongAYM = 0;  // mark 1
    long long barsAlongBXM = 0;  // mark 2
    long long dowels = 0;        // ties aside
};

// Counts without building: nothing is kept, so absurd sizes cost no memory.
FootingDrawingSize CountFootingDrawing(const FootingDrawingInput& p);

// A bar label: count, em dash, diameter ("12—14").
std::string BarLabel(long long count, const std::string& diameterText);

// The construction drawing's labels: "26Ø22 a170" (no spacing when it is
// not positive: "8Ø20"), a tie "Ø8 a200".
std::string SiteBarLabel(long long count, double diameterMm, double spacingMm);
std::string SiteTieLabel(double diameterMm, double spacingMm);

// A level below (negative) or above the ground, in metres as a site reads
// it: "±0.000", "-1.500", "+0.300".
std::string LevelText(double metres);

// Lean concrete under the footing, as the construction drawing writes it.
inline constexpr const char* kLeanConcreteText = "Bê tông lót mác #50 dày 100";

// Volumes of one footing in m³: its concrete (a flat top, or the sloped top
// from the edge height up to the column's face) and its lean concrete.
double FootingConcreteM3(const FootingDrawingInput& p);
double LeanConcreteM3(const FootingDrawingInput& p);

}  // namespace fundo
