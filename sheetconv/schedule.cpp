/*
 * Computes bar and tie counts and builds the schedule rows from parsed parameters. The parser
 * calls the count functions to refuse excessive input, and BuildSchedule calls the same ones, so
 * the limit applies to the very numbers that are listed. Rows keep unrounded lengths and weights;
 * rounding happens in the text methods, and the total is summed from those texts.
 */
#include "sheetconv/schedule.h"

#include <algorithm>
#include <cmath>

#include "drawing/rebar_rules.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// Far above every accepted count, far below the range of long long.
constexpr double kCountClamp = 1e12;

// Limits x before rounding, so the conversion to an integer cannot overflow. Infinity and NaN give
// 1e12, which the parser's count limit then refuses.
long long ClampedNint(double x) {
    if (!(x < kCountClamp)) {  // also NaN
        return static_cast<long long>(kCountClamp);
    }
    return nint(std::max(x, -kCountClamp));
}

std::string NoDecimals(double v) { return Trim(FormatFixed(v, 0, 0)); }

}  // namespace

// A 2 m side at 0.15 m gives 2000 / 150 + 1 = 14.33, so 14 bars.
long long BarCount(double sizeMetres, double spacingMetres) {
    return ClampedNint(sizeMetres * 1000.0 / (spacingMetres * 1000.0) + 1.0);
}

// HZM 0.6 m, 16 mm dowels and 0.15 m spacing give (600 - 100 + 320 + 200) / 150 = 6.8, so 7 ties.
long long TieCount(double HZM, double dowelDiameter, double tieSpacingMetres) {
    if (!(tieSpacingMetres > 0)) {
        return 0;
    }
    return ClampedNint(rebar::TiesBeforeRounding(HZM * 1000.0, dowelDiameter, tieSpacingMetres * 1000.0));
}

double BarWeightPerMetre(double diameter) { return rebar::KilogramsPerMetre(diameter); }

std::string ScheduleRow::lengthText() const { return NoDecimals(length); }
std::string ScheduleRow::totalText() const { return NoDecimals(total()); }
std::string ScheduleRow::weightText() const { return Trim(FormatFixed(weight(), 0, 2)); }

std::vector<ScheduleRow> BuildSchedule(const ConverterParameters& p) {
    std::vector<ScheduleRow> rows;
    ScheduleRow y;
    y.mark = 1;
    y.diameterText = p.alongAYM.diameterText;
    y.diameter = p.alongAYM.diameter;
    y.count = BarCount(p.AYM, p.alongAYM.spacing);
    y.length = p.AYM * 1000.0 - 2.0 * kBarEndCoverMm;
    rows.push_back(y);

    ScheduleRow x;
    x.mark = 2;
    x.diameterText = p.alongBXM.diameterText;
    x.diameter = p.alongBXM.diameter;
    x.count = BarCount(p.BXM, p.alongBXM.spacing);
    x.length = p.BXM * 1000.0 - 2.0 * kBarEndCoverMm;
    rows.push_back(x);

    if (!p.dowelsDrawn()) {
        return rows;
    }
    ScheduleRow d;
    d.mark = 3;
    d.shape = BarShape::Dowel;
    // The parameters keep no source text for dowels and ties, so it is made from the number.
    d.diameterText = FormatGeneral(p.dowelDiameter);
    d.diameter = p.dowelDiameter;
    d.count = p.dowelCount;
    d.length = rebar::DowelLengthMm(p.depth * 1000.0, p.dowelDiameter);
    rows.push_back(d);

    ScheduleRow t;
    t.mark = 4;
    t.diameterText = FormatGeneral(p.tieDiameter);
    t.diameter = p.tieDiameter;
    t.count = TieCount(p.HZM, p.dowelDiameter, p.tieSpacing);
    if (p.circular()) {
        t.shape = BarShape::CircularTie;
        t.length = rebar::CircularTieLengthMm(*p.DZC * 1000.0);
    } else {
        t.shape = BarShape::RectangularTie;
        t.length = rebar::RectangularTieLengthMm(p.BXC * 1000.0, p.AYC * 1000.0);
    }
    rows.push_back(t);
    return rows;
}

std::string TotalWeightText(const std::vector<ScheduleRow>& rows) {
    // The sum of the weights as printed, so that the column adds up.
    double sum = 0;
    for (const ScheduleRow& r : rows) {
        // Two weights of 1.004 print as 1.00 each and total 2.00, where the raw sum would print
        // 2.01.
        sum += ParseNumber(r.weightText()).value_or(0.0);
    }
    return Trim(FormatFixed(sum, 0, 2));
}

}  // namespace fundo
