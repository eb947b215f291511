// The construction sheet as a DXF R12 file: model space at true size in
// millimetres, every view of the sheet's plan build (all drawn at the
// plan's scale S) placed where the sheet puts it, paper millimetres times
// S, and the frame, the title block and the notes scaled by S around them:
// the frame plotted at 1:S is the sheet. Dimensions are DIMENSION entities
// with their own blocks, texts whole strings (\U+XXXX beyond ASCII, as the
// converter writes them).
//
// R12 has no line weights: each layer's colour is its pen when plotted
// with the colour-to-pen table below, and the heavy lines the drawing draws
// wide stay wide polylines.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "drawing/construction_sheet.h"
#include "sheetconv/dxf_output.h"

namespace fundo {

struct ConstructionDxfLayer {
    const char* name;
    int colour;  // AutoCAD colour index: the pen it plots with
};

// The layers, by kind; the views' kinds first, in the order of Layer.
inline constexpr std::array<ConstructionDxfLayer, 10> kConstructionDxfLayers{{
    {"OUTLINE", 3},
    {"CONCRETE_HATCH", 8},
    {"BARS", 5},
    {"DOWELS", 4},
    {"DIMENSIONS", 1},
    {"MARKS", 2},
    {"TEXT", 7},
    {"TABLE", 7},
    {"FRAME", 6},
    {"TITLE_BLOCK", 7},
}};

// Colour to pen weight (mm on paper), the usual plot table: thin red,
// yellow and white for texts, green for outlines, cyan and blue for bars,
// magenta for the frame, greys for hatching.
struct PlotPen {
    int colour;
    double weight;
};
inline constexpr std::array<PlotPen, 9> kPlotPens{{
    {1, 0.18},
    {2, 0.25},
    {3, 0.35},
    {4, 0.50},
    {5, 0.50},
    {6, 0.70},
    {7, 0.25},
    {8, 0.13},
    {9, 0.13},
}};

// The pen weight of a colour; none for a colour outside the table.
std::optional<double> PlotPenWeight(int colour);

// Name of the layer of the views' entities of a kind.
const char* ConstructionDxfLayerOf(Layer layer);

// Writes the sheet as DXF beside the target of `path` and renames it over
// the target when complete, as WriteDxf does. Throws FileError naming
// `path`; the old file, if any, is then untouched.
void WriteConstructionDxf(const ConstructionSheet& sheet, const std::string& path,
                          TemporaryKind kind = TemporaryKind::Anonymous);

}  // namespace fundo
