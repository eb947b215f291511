// The footing's reinforcement drawing in model space, true size in
// millimetres: the plan with its bars (footing centre at the origin, Y up),
// section 2-2 to its right, section 1-1 below it and the rebar schedule
// below section 2-2. Texts are Hchu x Tyle high, so they print Hchu mm high
// at 1:Tyle; gaps and symbols scale the same way.
#pragma once

#include "sheetconv/drawing_model.h"
#include "sheetconv/parameter_file.h"

namespace fundo {

// Lean concrete below the footing: thickness and overhang on each side.
inline constexpr double kLeanConcreteMm = 100.0;
// The first tie stands this far above the bottom mesh, the next ones this far apart.
inline constexpr double kFirstTieMm = 100.0;
inline constexpr double kTiePitchMm = 150.0;
// The foot of a dowel, resting on the bottom mesh.
inline constexpr double kDowelFootMm = 200.0;

// Section titles and the schedule's title, as drawn.
inline constexpr const char* kPlanTitle = "MẶT BẰNG MÓNG";
inline constexpr const char* kSection11Title = "MẶT CẮT 1-1";
inline constexpr const char* kSection22Title = "MẶT CẮT 2-2";
inline constexpr const char* kScheduleTitle = "Bảng thống kê cốt thép";

// The parameters must have passed ParseParameterFile: every count and
// size is bounded there, which bounds every loop here.
Drawing BuildFootingSheet(const ConverterParameters& p);

// A bar label: count, em dash, diameter ("12—14").
std::string BarLabel(long long count, const std::string& diameterText);

}  // namespace fundo
