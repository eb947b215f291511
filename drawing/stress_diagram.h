// The stress diagram below the footing: self-weight stress to the left of a
// vertical axis, settlement-causing stress to the right, at the points of the
// last settlement table, with a footing symbol, level marks and values. Once
// as the window draws it, once as it is printed on a landscape page.
#pragma once

#include "drawing/canvas.h"
#include "drawing/picture.h"
#include "model/problem.h"

namespace fundo {

// Caption of the stress window (two blanks after "suất").
inline constexpr const char* kStressWindowCaption = "Biểu đồ ứng suất  bản thân và ứng suất gây lún tại đáy móng";

// Title parts of every printed figure (two blanks around the dashes).
inline constexpr const char* kPrintTitleCompany = "Công ty Kora - Veldra  ------  ";
inline constexpr const char* kPrintTitleProduct = "Chương trình tính toán móng đơn Fundo  ------  ";
inline constexpr const char* kStressPrintTitle = "Biểu đồ ứng suất đáy móng";

inline constexpr const char* kSelfWeightCaption = "Biểu đồ ứng suất bản thân";
inline constexpr const char* kAdditionalCaption = "Biểu đồ ứng suất gây lún";

// The window's constants, chosen by the exact screen size.
struct StressLayout {
    int windowWidth = 800;
    int windowHeight = 600;
    int drawWidth = 700;   // Wd
    int drawHeight = 520;  // Hd
    int axisX = 350;       // cx
    int baseMarkX = 180;   // X1
    int layerMarkX = 750;  // X2
};

// 1024 x 768 and 640 x 480 have rows of their own; every other screen,
// 800 x 600 included, gets the 800 x 600 row.
StressLayout StressLayoutFor(int screenWidth, int screenHeight);

// Draws the window's diagram on `canvas`, whose size is the window's
// (layout.windowWidth x layout.windowHeight) at 96 dpi. Reads the settlement
// table (rows 1 .. pointCount), the compressible depth, the depth of the
// base, the slice thickness and the working soil layers.
//
// Degenerate tables draw without a nan or an overflow: with every stress 0
// the curves lie on the axis; with Ha + D not positive every level lies on
// the top line; with no point there are no curves and no values.
void DrawStressDiagram(const Problem& problem, const StressLayout& layout, Canvas& canvas);

// The window's picture, recorded at 96 dpi in the window's size.
Picture RecordStressDiagram(const Problem& problem, const StressLayout& layout, const TextMetrics& metrics);

// Draws the printed layout on a landscape page of `pageWidth` x
// `pageHeight` units at the canvas's Dpi(): title line, border, footing
// symbol, curves (the self-weight curve with a vertex at every layer top it
// passes), values, captions and level marks, all in black. The marks' fixed
// sizes and the pens are meant for a page of kPrintPageDpi units per inch
// (a level line of 60 units is 5.08 mm there); the print records the page
// so and scales it onto the printer's resolution.
void DrawStressPrint(const Problem& problem, int pageWidth, int pageHeight, Canvas& canvas);

// The printed layout recorded as a picture of the page at `dpi`.
Picture RecordStressPrint(const Problem& problem, int pageWidth, int pageHeight, int dpi, const TextMetrics& metrics);

}  // namespace fundo
