// The rebar schedule of a footing and the detailing rules it follows, in
// millimetres: the one place for the sheet's schedule, the converter's and
// the drawing's bar positions, so they always agree. Plain values only (no
// canvas, no problem): the converter uses it without the figures.
#pragma once

#include <numbers>
#include <string>
#include <vector>

namespace fundo {

inline constexpr const char* kScheduleTitle = "Bảng thống kê cốt thép";

namespace rebar {

// Cover at each end of a bottom bar.
inline constexpr double kBarEndCoverMm = 50.0;
// Concrete below the lower layer of bottom bars.
inline constexpr double kBottomCoverMm = 50.0;
// Cover of the dowels and their ties.
inline constexpr double kDowelCoverMm = 25.0;
// A dowel starts this far above the base, laps this many of its diameters
// above the footing and has a foot this long resting on the mesh.
inline constexpr double kDowelStartMm = 100.0;
inline constexpr double kDowelLapDiameters = 20.0;
inline constexpr double kDowelFootMm = 200.0;
// The two hooks of a tie.
inline constexpr double kTieHooksMm = 100.0;
// The first tie stands this far above the bottom mesh, the next ones this far apart.
inline constexpr double kFirstTieMm = 100.0;
inline constexpr double kTiePitchMm = 150.0;
// Lean concrete below the footing: thickness and overhang on each side.
inline constexpr double kLeanConcreteMm = 100.0;

// Weight of one metre of a bar of `diameterMm` (steel of 7850 kg/m³).
inline double KilogramsPerMetre(double diameterMm) {
    const double d = diameterMm / 1000.0;
    return std::numbers::pi * d * d / 4.0 * 7850.0;
}

// A straight bottom bar: the footing side less the cover at both ends.
inline double BarLengthMm(double sideMm) { return sideMm - 2.0 * kBarEndCoverMm; }

// A dowel: from the base to the ground, the lap above it and the foot.
inline double DowelLengthMm(double depthMm, double dowelDiameterMm) {
    return depthMm - kDowelStartMm + kDowelLapDiameters * dowelDiameterMm + kDowelFootMm;
}

inline double RectangularTieLengthMm(double bxcMm, double aycMm) {
    return 2.0 * (bxcMm + aycMm - 4.0 * kDowelCoverMm) + kTieHooksMm;
}

inline double CircularTieLengthMm(double dzcMm) {
    return std::numbers::pi * (dzcMm - kDowelCoverMm) + kTieHooksMm;
}

// Ties of a dowel cage before rounding: the footing's height less the
// cover, with the lap, over the tie spacing.
inline double TiesBeforeRounding(double hzmMm, double dowelDiameterMm, double tieSpacingMm) {
    return (hzmMm - kDowelStartMm + kDowelLapDiameters * dowelDiameterMm + kDowelFootMm) / tieSpacingMm;
}

// Counts are clamped far above any accepted count and far below the range
// of long long, so that absurd sizes cannot overflow.
inline constexpr long long kCountClamp = 1000000000000LL;

// Bars of a set laid `spacingMm` apart on a footing side of `sideMm`:
// nint(side / spacing + 1), clamped.
long long BarCount(double sideMm, double spacingMm);

// Ties around the dowels: nint(TiesBeforeRounding), clamped; 0 when the
// spacing is not positive or the count is not a number.
long long TieCount(double hzmMm, double dowelDiameterMm, double tieSpacingMm);

}  // namespace rebar

enum class BarShape { Straight, Dowel, RectangularTie, CircularTie };

// One bar set of the schedule as its caller has it: the diameter as it is
// to be written (the converter's file text, the sheet's whole millimetres),
// its value and how many bars.
struct ScheduleBars {
    std::string diameterText;
    double diameter = 0;  // mm
    long long count = 0;
};

// What the schedule is worked out from, in millimetres.
struct RebarScheduleInput {
    double sideAYM = 0, sideBXM = 0;  // footing sides
    ScheduleBars alongAYM;            // mark 1
    ScheduleBars alongBXM;            // mark 2
    bool dowels = false;              // rows 3 and 4
    double depth = 0;                 // foundation depth, for the dowel length
    double height = 0;                // footing height HZM, for the tie count
    double dowelDiameter = 0;
    long long dowelCount = 0;
    double tieDiameter = 0;
    double tieSpacing = 0;
    bool circularColumn = false;
    double columnBXC = 0, columnAYC = 0, columnDZC = 0;
    // The tie count is held within +-countLimit (a caller's integer range).
    long long countLimit = rebar::kCountClamp;
};

// One row, in the drawing's marks: 1 the bars along AYM, 2 the bars along
// BXM, 3 the dowels, 4 their ties. Lengths in mm, the weight in kg.
struct RebarScheduleRow {
    int mark = 0;
    BarShape shape = BarShape::Straight;
    std::string diameterText;  // as given for bars; general form for dowels and ties
    double diameter = 0;
    long long count = 0;
    double length = 0;  // one bar
    double total = 0;   // count x length
    double weight = 0;
    // The cells as printed: lengths with no decimals, the weight with two.
    std::string lengthText() const;
    std::string totalText() const;
    std::string weightText() const;
};

// Rows 1 and 2, then 3 and 4 when the dowels are drawn.
std::vector<RebarScheduleRow> BuildRebarSchedule(const RebarScheduleInput& in);

// Sum of the rows' printed weights, with two decimals, so the column adds up.
std::string TotalWeightText(const std::vector<RebarScheduleRow>& rows);

}  // namespace fundo
