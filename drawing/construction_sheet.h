// The construction drawing ("bản vẽ thi công"): one landscape sheet per
// footing at a true paper size, with a frame, the plan and the two sections
// each at its own scale from the usual series, the rebar schedule with the
// volumes of concrete, the notes and a title block. Drawn from the same
// chooser confirmation as the described sheet, which it leaves as it is.
//
// The views are the footing drawing's in its construction style, true size
// in millimetres; the sheet places each on the paper at its scale. The
// frame, the title block and the notes are drawn on the paper itself, in
// paper millimetres (origin at the bottom-left corner, Y up).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing_model.h"
#include "drawing/footing_drawing.h"
#include "drawing/picture.h"
#include "drawing/reinforcement_sheet.h"
#include "model/title_info.h"

namespace fundo {

enum class PaperSize { A4, A3, A2 };

struct Paper {
    PaperSize size = PaperSize::A3;
    double width = 420, height = 297;  // landscape, mm
    const char* name = "A3";
};

Paper PaperOf(PaperSize size);
// "A4", "A3", "A2", in any case; none for another text.
std::optional<PaperSize> PaperNamed(std::string_view name);

// The scales a view may take, largest first; beyond 1:100 the drawing has
// outgrown its paper.
inline constexpr long long kConstructionScales[] = {10, 20, 25, 50, 100};

// Paper text height of the views and the schedule (mm): 2.5 of the usual
// series, 1.8 (its smallest) on an A4, which has no room for more.
inline constexpr double kConstructionTextHeight = 2.5;
double ConstructionTextHeight(PaperSize paper);

inline constexpr const char* kConstructionTitle = "CHI TIẾT MÓNG";
inline constexpr const char* kSiteNotesTitle = "GHI CHÚ";

struct ConstructionInput {
    // Sizes and bars in millimetres; the style, the scale and the text
    // height are the sheet's.
    FootingDrawingInput footing;
    TitleInfo title;
    std::vector<std::string> notes;  // the chooser's memo, a line each
    PaperSize paper = PaperSize::A3;
    std::string today;  // the title block's date where the title information has none
};

// The footing as the converter parameter file describes it (the same
// sizes, counts and diameters), with the spacings the chooser gives for
// the labels.
FootingDrawingInput ConstructionFootingOf(const SheetInput& in);

// A view on the sheet: the model (true size, mm) at 1:scale, its model
// point (0, 0) at `origin` on the paper (mm).
struct PlacedView {
    View view = View::Plan;
    long long scale = 1;
    Point origin;
    Box paperBox;  // where its entities lie on the paper
};

struct ConstructionSheet {
    Paper paper;
    long long planScale = 0, sectionScale = 0;
    Drawing planBuild;     // the construction drawing at the plan's scale: its plan and schedule are used
    Drawing sectionBuild;  // at the sections' scale: its two sections are used
    std::vector<PlacedView> views;  // plan, 1-1, 2-2, schedule
    Drawing paperSpace;             // frame, title block, notes: paper mm
    Box frame;                      // the inner frame on the paper
    Box titleBlock;
};

// A section is readable when its footing is at least this high on paper.
inline constexpr double kReadableHeightMm = 10;
bool SectionReadable(double heightMm, long long scale);

// Thrown when the footing does not fit the paper at 1:100.
struct SheetTooSmall {
    std::string message;
};

// The scales are the largest of the series at which the plan, and then the
// sections, fit their places; the sections never take a smaller scale than
// the plan. Throws SheetTooSmall.
ConstructionSheet BuildConstructionSheet(const ConstructionInput& in);

// The entities of `view` on the paper: `build`'s, mapped by the view's
// scale and origin, in paper millimetres.
Drawing ViewOnPaper(const Drawing& build, const PlacedView& view);

// The whole sheet in paper millimetres: the frame, the title block and
// notes, and every view mapped onto the paper. What the PDF shows and the
// geometry tests measure.
Drawing SheetOnPaper(const ConstructionSheet& sheet);

// Resolution of the recorded sheet: fine enough that a line lands within
// 0.1 mm of its place.
inline constexpr int kConstructionDpi = 600;

// The sheet recorded as a picture of exactly its paper at `dpi`, black on
// white: what the PDF file and the printer take.
Picture RecordConstructionSheet(const ConstructionSheet& sheet, const TextMetrics& metrics,
                                int dpi = kConstructionDpi);

}  // namespace fundo
