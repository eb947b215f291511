/*
 * Turns the footing's sizes and bars into schedule rows with count, length, total length and
 * weight, and formats those figures as text. The counting functions limit their results, so
 * extreme input cannot overflow an integer. BuildRebarSchedule takes the counts of marks 1 to 3
 * from its input and works out only the number of ties.
 */
#include "drawing/rebar_schedule.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace rebar {

namespace {

// Limits the value while it is still a double, before nint makes an integer of it.
long long ClampedNint(double x) {
    const double clamp = static_cast<double>(kCountClamp);
    if (!(x < clamp)) {  // also NaN
        return kCountClamp;
    }
    return nint(std::max(x, -clamp));
}

}  // namespace

// One bar more than the number of gaps: a side of 2000 at 150 passes 14.33 on. A zero spacing
// under a positive side gives infinity, hence kCountClamp.
long long BarCount(double sideMm, double spacingMm) { return ClampedNint(sideMm / spacingMm + 1.0); }

long long TieCount(double hzmMm, double dowelDiameterMm, double tieSpacingMm) {
    if (!(tieSpacingMm > 0)) {
        return 0;
    }
    const double ties = TiesBeforeRounding(hzmMm, dowelDiameterMm, tieSpacingMm);
    // NaN is caught here because ClampedNint would turn it into the largest count.
    return std::isnan(ties) ? 0 : ClampedNint(ties);
}

}  // namespace rebar

namespace {

std::string NoDecimals(double v) { return Trim(FormatFixed(v, 0, 0)); }

RebarScheduleRow Row(int mark, BarShape shape, std::string diameterText, double diameter, long long count,
                     double length) {
    RebarScheduleRow r;
    r.mark = mark;
    r.shape = shape;
    r.diameterText = std::move(diameterText);
    r.diameter = diameter;
    r.count = count;
    r.length = length;
    // In millimetres; the weight needs metres. Ten bars of 1000 mm, diameter 20, total 10000 mm,
    // or 10 m at about 2.466 kg/m: 24.66 kg.
    r.total = static_cast<double>(count) * length;
    r.weight = r.total / 1000.0 * rebar::KilogramsPerMetre(diameter);
    return r;
}

}  // namespace

std::string RebarScheduleRow::lengthText() const { return NoDecimals(length); }
std::string RebarScheduleRow::totalText() const { return NoDecimals(total); }
std::string RebarScheduleRow::weightText() const { return Trim(FormatFixed(weight, 0, 2)); }

std::vector<RebarScheduleRow> BuildRebarSchedule(const RebarScheduleInput& in) {
    std::vector<RebarScheduleRow> rows;
    for (const auto& [mark, side, bars] : {std::tuple{1, in.sideAYM, &in.alongAYM}, std::tuple{2, in.sideBXM, &in.alongBXM}}) {
        rows.push_back(Row(mark, BarShape::Straight, bars->diameterText, bars->diameter, bars->count,
                           rebar::BarLengthMm(side)));
    }
    if (!in.dowels) {
        return rows;
    }
    rows.push_back(Row(3, BarShape::Dowel, FormatGeneral(in.dowelDiameter), in.dowelDiameter, in.dowelCount,
                       rebar::DowelLengthMm(in.depth, in.dowelDiameter)));
    // std::clamp requires countLimit not to be negative. A tie spacing of 0 still lists the row,
    // with count 0.
    const long long ties =
        std::clamp(rebar::TieCount(in.height, in.dowelDiameter, in.tieSpacing), -in.countLimit, in.countLimit);
    if (in.circularColumn) {
        rows.push_back(Row(4, BarShape::CircularTie, FormatGeneral(in.tieDiameter), in.tieDiameter, ties,
                           rebar::CircularTieLengthMm(in.columnDZC)));
    } else {
        rows.push_back(Row(4, BarShape::RectangularTie, FormatGeneral(in.tieDiameter), in.tieDiameter, ties,
                           rebar::RectangularTieLengthMm(in.columnBXC, in.columnAYC)));
    }
    return rows;
}

std::string TotalWeightText(const std::vector<RebarScheduleRow>& rows) {
    double sum = 0;
    for (const RebarScheduleRow& r : rows) {
        sum += ParseNumber(r.weightText()).value_or(0.0);
    }
    return Trim(FormatFixed(sum, 0, 2));
}

}  // namespace fundo
