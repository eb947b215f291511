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
// size is bounded there, which bounds every loop here. What is drawn is
// bounded by CheckFootingSheetSize.
Drawing BuildFootingSheet(const ConverterParameters& p);

// The most entities one drawing may have. A footing of 10 m by 10 m with
// bars at 100 mm has about 1500 (the lean-concrete hatch alone up to 4000);
// beyond this the numbers are a typing error, and the DXF would run to
// hundreds of megabytes.
inline constexpr long long kMaxSheetEntities = 20000;

// How many entities BuildFootingSheet draws for a file, and which of them
// come from which line, for the message.
struct SheetSize {
    long long entities = 0;      // all of them
    long long barsAlongAYM = 0;  // line 8
    long long barsAlongBXM = 0;  // line 9
    long long dowels = 0;        // line 6, ties aside
    // The line whose values give the most entities (3 for what is left:
    // outlines, hatch, ties, dimensions, texts).
    int MainLine() const;
};

// Counts without building: nothing is kept, so an absurd file costs no memory.
SheetSize CountFootingSheet(const ConverterParameters& p);

// Throws ParameterFileError when the drawing would have more than
// kMaxSheetEntities entities, naming the line that gives most of them.
void CheckFootingSheetSize(const ConverterParameters& p);

// A bar label: count, em dash, diameter ("12—14").
std::string BarLabel(long long count, const std::string& diameterText);

}  // namespace fundo
