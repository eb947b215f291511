// The converter's drawing: the parameter file's values in millimetres, the
// footing drawing built from them, and the bound on its size.
#pragma once

#include "drawing/footing_drawing.h"
#include "sheetconv/parameter_file.h"

namespace fundo {

// The file's values as the drawing takes them: metres to millimetres, the
// bar counts of the spacings.
FootingDrawingInput FootingDrawingInputOf(const ConverterParameters& p);

// The parameters must have passed ParseParameterFile: every count and
// size is bounded there, which bounds every loop of the drawing. What is
// drawn is bounded by CheckFootingSheetSize.
Drawing BuildFootingSheet(const ConverterParameters& p);

// The most entities one drawing may have. A footing of 10 m by 10 m with
// bars at 100 mm has about 1500 (the lean-concrete hatch alone up to 4000);
// beyond this the numbers are a typing error, and the DXF would run to
// hundreds of megabytes.
inline constexpr long long kMaxSheetEntities = 20000;

// How many entities BuildFootingSheet draws for a file, and which of them
// come from which line (8 and 9 the bars, 6 the dowels), for the message.
struct SheetSize : FootingDrawingSize {
    // The line whose values give the most entities (3 for what is left:
    // outlines, hatch, ties, dimensions, texts).
    int MainLine() const;
};

// Counts without building: nothing is kept, so an absurd file costs no memory.
SheetSize CountFootingSheet(const ConverterParameters& p);

// Throws ParameterFileError when the drawing would have more than
// kMaxSheetEntities entities, naming the line that gives most of them.
void CheckFootingSheetSize(const ConverterParameters& p);

}  // namespace fundo
