// The reinforcement sheet of a footing: the plan with the bars (top left),
// section 2-2 (top right), section 1-1 (bottom left), the rebar schedule and
// the notes (bottom right). Written once against Canvas; the screen and the
// printed page differ only by their SheetMetrics and a few placements that
// the metrics' `printer` flag selects.
#pragma once

#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing_parameters.h"
#include "drawing/picture.h"
#include "drawing/rebar_schedule.h"
#include "model/problem.h"

namespace fundo {

inline constexpr const char* kSheetWindowCaption = "Bản thép của móng đơn";
inline constexpr const char* kSheetPrintTitle = "Bản vẽ cốt thép móng đơn";
inline constexpr const char* kSheetPrintedNotice = "Đã hoàn thành in bản vẽ cốt thép";
inline constexpr const char* kNotesTitle = "Ghi chú";

// Designed client area of the window on screens it does not fill.
inline constexpr int kSheetDesignWidth = 630;
inline constexpr int kSheetDesignHeight = 260;

// The constants of one layout, in device units (fonts in points).
struct SheetMetrics {
    int g = 6;   // gap between an outline and its dimension or mark
    int t = 0;   // dimension-line offset beyond the gap
    int e = 6;   // extension-line length, g + t
    int h = 3;   // lift of a dimension text above its line
    int k = 4;   // half size of a dimension tick
    int m = 20;  // length of a section-cut mark
    int p = 3;   // clearance of a bar end, half size of a slash
    int thinPen = 1, thickPen = 2;
    int normalFont = 9, largeFont = 11, scheduleFont = 9;
    int zs = 20, zu = 25, zd = 15;  // column stub, break peak and trough
    int zw = 18, zl = 9;            // dowel top, dowel label line
    int hatchPitch = 5;
    // Box of a bar seen end-on: (x - dotBefore, y - dotBefore) .. (x + dotAfter, y + dotAfter).
    int dotBefore = 1, dotAfter = 2;
    // Dowels of a circular column in the plan: the box and the inset of
    // their circle from the tie circle.
    int roundDowelBefore = 1, roundDowelAfter = 2, roundDowelInset = 2;
    // The printed sheet's placements (column dimension levels, slashes,
    // leaders, titles, the schedule as text rows).
    bool printer = false;
};

// The screen's metrics; `t` is the height of "1" in Tahoma 9 on the window.
SheetMetrics ScreenSheetMetrics(int t);
SheetMetrics PrinterSheetMetrics();

// What one drawing pass reads: the problem's working values after the
// calculation, the confirmed drawing parameters, and whether the form's
// dowel box (CheckBox4) is ticked. Dowels are drawn when the box is ticked
// and the confirmed dowel count is at least 4 (what the form accepts).
struct SheetInput {
    const Problem& problem;
    const DrawingParameters& params;
    bool dowels = false;
};

// One row of the rebar schedule, in the drawing's marks: 1 the bars along
// AYM, 2 the bars along BXM, 3 the dowels, 4 their ties (rows 3 and 4 only
// when dowels are drawn): the rebar schedule's rows in the form's whole
// numbers, as the sheet writes them.
struct SheetScheduleRow {
    int mark = 0;
    double length = 0;  // one bar, mm
    int diameter = 0;   // mm
    int count = 0;
    double total = 0;   // mm
    double weight = 0;  // kg
};
std::vector<SheetScheduleRow> ScheduleRows(const SheetInput& in);

// The dowel cover c in the problem's length unit (25 mm).
double DowelCover(const Problem& p);

// The window's size on a screen: the screen itself on 1024 x 768, 800 x 600
// and 640 x 480; on any other screen the window opens maximised (`maximised`
// set, the size then being the screen's).
struct SheetWindowSize {
    int width = 0, height = 0;
    bool maximised = false;
};
SheetWindowSize SheetWindowSizeFor(int screenWidth, int screenHeight);

// The whole sheet on a W x H canvas: white fill, plan, sections 1-1 and
// 2-2, the schedule when a configuration is chosen, the notes always.
// Sizes that are not positive numbers draw a degenerate sheet, never a nan
// or an overflowed coordinate, and every loop is bounded by the sheet.
void DrawReinforcementSheet(const SheetInput& in, const SheetMetrics& metrics, int width, int height, Canvas& canvas);

// The screen pass recorded at 96 dpi: t measured on Tahoma 9 through
// `metrics`, the sheet W x H.
Picture RecordReinforcementSheet(const SheetInput& in, int width, int height, const TextMetrics& metrics);

// The printed sheet on a landscape page of W x H device units: the title
// line and the border in Tahoma 30, then the sheet with the printer
// metrics.
void DrawReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, Canvas& canvas);

// The printed sheet recorded as the window's picture, with the screen as
// the reference device for text (96 dpi), as the print plays it on the page
// one device unit to one page unit; its paper is the page at kSheetPageDpi.
Picture RecordReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, const TextMetrics& metrics);

// Page units of the printed sheet: an A4 landscape page at 300 dots per
// inch, for which the printer metrics were made (text of about 3.4 mm); a
// printer of another resolution gets the picture scaled to its page.
inline constexpr int kSheetPageDpi = kPrintPageDpi;
inline constexpr int kSheetA4Width = kPrintA4Width;
inline constexpr int kSheetA4Height = kPrintA4Height;

}  // namespace fundo
