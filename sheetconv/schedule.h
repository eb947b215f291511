// The converter's rebar schedule: the rows the drawing lists for a
// parameter file (1 bars along AYM, 2 bars along BXM, then 3 dowels and 4
// ties when the dowels are drawn). Lengths in millimetres, weights in
// kilograms; the rules are the rebar schedule's.
#pragma once

#include <vector>

#include "drawing/rebar_schedule.h"
#include "sheetconv/parameter_file.h"

namespace fundo {

std::vector<RebarScheduleRow> BuildSchedule(const ConverterParameters& p);

}  // namespace fundo
