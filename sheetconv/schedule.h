// Bar counts and the rebar schedule: one row per bar set, in mark order
// (1 bars along AYM, 2 bars along BXM, then 3 dowels and 4 ties when the
// dowels are drawn). Lengths in millimetres, weights in kilograms.
#pragma once

#include <string>
#include <vector>

#include "sheetconv/parameter_file.h"

namespace fundo {

// Bars of a set laid `spacing` apart on a footing side of `size` (both in
// metres): nint(size_mm / spacing_mm + 1). Clamped far above any accepted
// count so that an absurd file cannot overflow.
long long BarCount(double sizeMetres, double spacingMetres);

// Ties around the dowels: nint((HZM_mm - 100 + 20 dd + 200) / st_mm), clamped
// like BarCount (0 when the spacing is not positive).
long long TieCount(double HZM, double dowelDiameter, double tieSpacingMetres);

// Kilograms per metre of a bar of `diameter` mm (steel 7850 kg/m3).
double BarWeightPerMetre(double diameter);

enum class BarShape { Straight, Dowel, RectangularTie, CircularTie };

struct ScheduleRow {
    int mark = 0;
    BarShape shape = BarShape::Straight;
    std::string diameterText;  // as the file gives it for bars; general form for dowels and ties
    double diameter = 0;       // mm
    long long count = 0;
    double length = 0;  // one bar, mm
    double total() const { return static_cast<double>(count) * length; }
    double weight() const { return total() / 1000.0 * BarWeightPerMetre(diameter); }
    // The cells as printed: lengths with no decimals, weight with two.
    std::string lengthText() const;
    std::string totalText() const;
    std::string weightText() const;
};

std::vector<ScheduleRow> BuildSchedule(const ConverterParameters& p);

// Sum of the rows' printed weights, with two decimals.
std::string TotalWeightText(const std::vector<ScheduleRow>& rows);

}  // namespace fundo
