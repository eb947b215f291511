#include "drawing/reinforcement_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/rebar_schedule.h"
#include "drawing/stress_diagram.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// Tie levels above the bottom bars, in centimetres (100 mm, then every
// 150 mm), converted to the problem's length unit like the cover.
constexpr double kFirstTieCm = rebar::kFirstTieMm / 10.0;
constexpr double kTiePitchCm = rebar::kTiePitchMm / 10.0;
// Lean concrete below the footing, 10 cm.
constexpr double kLeanConcreteCm = rebar::kLeanConcreteMm / 10.0;
// A tie is drawn at most this many times however small the scale: far
// beyond any readable drawing, and a bound on the loop.
constexpr int kMaxTies = 10000;

// The layout factors of the sheet. Each comment says whether a factor is
// the sheet's layout (where every mark of the drawing stands, as users know
// it from every sheet before; changing one moves that mark on every sheet)
// or ours (a tuning where the layout left a gap, or where it would let text
// overlap or leave the sheet). A factor that differs between the window and
// the printed page holds both.
template <class T>
struct OnScreenAndPaper {
    T screen, paper;
};

// Plan.
// The sheet's layout: four bars along AYM drawn a fifth of the quarter
// apart, six bars along BXM a seventh apart.
constexpr int kPlanBarsAlongAYM = 4;
constexpr double kPlanAYMBarParts = 5.0;
constexpr int kPlanBarsAlongBXM = 6;
constexpr double kPlanBXMBarParts = 7.0;
// The sheet's layout: the slashes on the bars along AYM stand 4.4/6 of the
// way down the free height (3.7/6 on paper), those on the bars along BXM
// 3.5/7 of the way across (4.5/7 on paper).
constexpr OnScreenAndPaper<double> kPlanAYMSlash{4.4, 3.7};
constexpr double kPlanAYMSlashParts = 6;
constexpr OnScreenAndPaper<double> kPlanBXMSlash{3.5, 4.5};
constexpr double kPlanBXMSlashParts = 7;
// The sheet's layout: mark 2's leader ends 4.5/7 of the free width left of
// the plan; its label starts 4/7 of it left of the plan (4.5/7 on paper)
// and stands 1.1 text heights above the leader (one on paper).
constexpr double kPlanMark2LeaderEnd = 4.5;
constexpr OnScreenAndPaper<double> kPlanMark2Label{4.0, 4.5};
constexpr double kPlanMark2LabelParts = 7;
constexpr double kPlanMark2LabelLift = 1.1;
// The sheet's layout: the leaders of marks 2 and 1 start a third of the
// quarter in from its far side, nudged by these few units on the screen.
constexpr OnScreenAndPaper<int> kPlanMark2LeaderNudge{3, 0};
constexpr OnScreenAndPaper<int> kPlanMark1LeaderNudge{9, 0};
// The sheet's layout: the column's width dimension, in gaps g above it.
constexpr OnScreenAndPaper<int> kPlanColumnWidthLevel{3, 5};
// The sheet's layout: the dowels of a rectangular column stand 1.5 covers
// in from its faces (so they spread over the width less 3 covers).
constexpr double kDowelInsetCovers = 1.5;

// Sections.
// The sheet's layout: the bottom bars lie 4/5 of the footing's height below
// its top; the leader of the lengthwise bars starts half a fifth lower.
constexpr double kSectionParts = 5.0;
constexpr double kSectionBarFifths = 4;
constexpr double kSectionLeaderFifths = 4.5;
// The sheet's layout, in gaps g: the size dimension below the footing, the
// height dimension right of it, the end-on bars' label line above it.
constexpr int kSectionSizeLevel = 3;
constexpr int kSectionHeightLevel = 2;
constexpr int kSectionDotLabelLevel = 3;
// The sheet's layout, in gaps g above the footing: the column's width
// dimension, the start of its extension lines, the title's underline.
constexpr OnScreenAndPaper<int> kSectionColumnWidthLevel{6, 9};
constexpr OnScreenAndPaper<int> kSectionColumnWidthExtension{4, 5};
constexpr OnScreenAndPaper<int> kSectionTitleLevel{10, 13};
// The sheet's layout: the break line of the column stub is drawn in sixths
// of the column's width, its peak at 2/6, its trough at 4/6.
constexpr double kStubBreakParts = 6;
// The sheet's layout: in section 2-2 of a rectangular column the two
// dowels seen on the faces stand 1.2 covers in.
constexpr double kFaceDowelCovers = 1.2;

// Schedule (heights in text heights th of the schedule's font below Y0).
// The sheet's layout: the printed schedule's reference stands 10 gaps right
// of the sheet's centre and 3 large text heights less 3 gaps above it.
constexpr int kPrintedScheduleRight = 10;
constexpr int kPrintedScheduleRiseHeights = 3;
constexpr int kPrintedScheduleRiseGaps = 3;
// The sheet's layout: the title stands 6 gaps left of the reference on the
// screen, 5 on paper; the cells start 5 gaps left, the frame 6.
constexpr OnScreenAndPaper<int> kScheduleTitleLeft{6, 5};
constexpr int kScheduleTextLeft = 5;
constexpr int kScheduleFrameLeft = 6;
// The sheet's layout: the header lines at 1.5 and 2.6 (3 and 4 on paper);
// the screen's rows at 3.7, 5, 6.3, 7.6 and the length over a bar's shape
// at 3.8, 5, 6.2, 7.4, 2 gaps in.
constexpr OnScreenAndPaper<double> kScheduleHeader1{1.5, 3};
constexpr OnScreenAndPaper<double> kScheduleHeader2{2.6, 4};
constexpr double kScheduleRows[] = {3.7, 5, 6.3, 7.6};
constexpr double kScheduleShapeLengths[] = {3.8, 5, 6.2, 7.4};
constexpr int kScheduleShapeLengthInset = 2;
// The printed rows: those of the bars at 5 and 6.25 are the sheet's
// layout; ours, those of the dowels and their ties follow at the same pitch
// (7.5, 8.75), so the paper lists what the screen lists.
constexpr double kPrintedScheduleRows[] = {5, 6.25, 7.5, 8.75};
// The sheet's layout: the frame's top at 1.5 (2.5 on paper), the line under
// "Chiều dài (mm)" at 2.75 (4), the full-width lines at 4, 5.3, 7.8, 9.1
// (5 and 6.25 on paper), the printed frame's bottom at 7.5.
constexpr OnScreenAndPaper<double> kScheduleFrameTop{1.5, 2.5};
constexpr OnScreenAndPaper<double> kScheduleSubLevel{2.75, 4};
constexpr double kScheduleLevels[] = {4, 5.3, 7.8, 9.1};
constexpr double kPrintedScheduleLevels[] = {5, 6.25};
constexpr double kPrintedScheduleBottom = 7.5;
// Ours: the screen's frame closes on the grid's last line (9.1); the
// printed frame with the dowel rows closes below them (10), with lines
// between them at the printed rows' pitch (7.5, 8.75).
constexpr double kScheduleBottom = 9.1;
constexpr double kPrintedScheduleDowelBottom = 10;
constexpr double kPrintedScheduleDowelLevels[] = {7.5, 8.75};
// The sheet's layout: the straight shapes of rows 1 and 2 at 5 and 6.2 (6
// and 7.25 on paper), ending 2 gaps before the diameter column.
constexpr OnScreenAndPaper<double> kScheduleShape1{5, 6};
constexpr OnScreenAndPaper<double> kScheduleShape2{6.2, 7.25};
constexpr int kScheduleShapeEnd = 2;
// The sheet's layout: the full-width lines end one first header line's
// width right of 4 gaps left of the reference.
constexpr int kScheduleHeaderLineLeft = 4;
// Ours: a column starts at least 2 gaps after its neighbour's widest cell,
// and the frame ends at least a gap after the last column's.
constexpr int kScheduleCellGap = 2;
constexpr int kScheduleLastCellGap = 1;

// Notes.
// The sheet's layout: the notes' title 9 text heights below the schedule's
// reference (12 on paper), memo line i at i + 1.5 below it (i + 2).
constexpr OnScreenAndPaper<double> kNotesLevel{9, 12};
constexpr OnScreenAndPaper<double> kNotesFirstLine{1.5, 2.0};

// Header cells and the measuring prefixes of the schedule's columns (blanks
// counted as the layout needs them).
constexpr const char* kPrefixShape = "hiệu   ";
// One blank longer than kPrefixShape: it marks where the line picturing a straight bar begins, not
// where the column's text does.
constexpr const char* kPrefixShapeLine = "hiệu    ";
constexpr const char* kPrefixDiameter = "hiệu   Kích thước  ";
constexpr const char* kPrefixCount = "hiệu   Kích thước     kính    ";
constexpr const char* kPrefixLength = "hiệu   Kích thước     kính      lượng";
constexpr const char* kPrefixTotal = "hiệu   Kích thước     kính      lượng  1 thanh";
constexpr const char* kPrefixWeight = "hiệu   Kích thước     kính      lượng  1 thanh    Tong";
// Measured to find the table's right edge, not drawn; the headings come from the cells in
// Schedule.
constexpr const char* kHeaderLine = "Số       Hình dáng    Đường  Số            Chiều dài (mm)  Khối lượng";

// The schedule's seven columns: mark, shape, diameter, count, length of one
// bar, total length, weight; their two header lines ("Chiều dài (mm)" spans
// the two length columns) and the prefixes that place them.
constexpr int kScheduleColumns = 7;
struct ScheduleHeader {
    const char* first;
    const char* second;
};
constexpr ScheduleHeader kScheduleHeaders[kScheduleColumns] = {
    {"Số", "hiệu"},       {"Hình dáng", "Kích thước"}, {"Đường", "kính"},     {"Số", "lượng"},
    {nullptr, "1 thanh"}, {nullptr, "Tổng"},           {"Khối lượng", "(kg)"}};
constexpr const char* kScheduleLengthHeader = "Chiều dài (mm)";
constexpr const char* kSchedulePrefixes[kScheduleColumns] = {nullptr,       kPrefixShape, kPrefixDiameter, kPrefixCount,
                                                             kPrefixLength, kPrefixTotal, kPrefixWeight};
// The schedule lists at most the two rows of bars and the two of dowels.
constexpr std::size_t kMaxScheduleRows = 4;

// Replaces NaN and infinity by 0, so an unusable input value collapses a shape instead of reaching
// the conversion to device units.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Centimetres per length unit; metres when the unit gives no usable factor.
double CentimetresPerUnit(const Problem& p) {
    const double f = p.units.lengthToCm();
    return f > 0.0 && std::isfinite(f) ? f : 100.0;
}

// A size as the sheet writes it: millimetres, no decimals.
std::string SizeText(double v, double f) { return Trim(FormatFixed(v * f * 10.0, 6, 0)); }

// Count and diameter in millimetres: 12 bars of 16 mm give "12—16".
std::string BarLabel(int count, int diameter) {
    return std::to_string(count) + "—" + std::to_string(diameter);
}

FontStyle Tahoma(int points, bool bold = false) {
    FontStyle f;
    f.family = "Tahoma";
    f.pointSize = points;
    f.bold = bold;
    return f;
}

FontStyle Lettering(int points) {
    FontStyle f;
    f.family = "vnMono";
    f.pointSize = points;
    return f;
}

// Plan, sections and schedule all ask this one test, so they show dowels together or not at all.
// At least 4 dowels also means that half of them is 2 or more.
bool DowelsDrawn(const SheetInput& in) { return in.dowels && in.params.dowelCount >= 4; }

// The box of the column in the plan (of its circle when round).
struct ColumnBox {
    int L = 0, T = 0, R = 0, B = 0;
};

// One section's frame: the footing cut along BXM (section 1-1) or AYM
// (section 2-2), the column's offset and width along the cut.
struct SectionFrame {
    bool alongBXM = true;
    double size = 0, offset = 0, wc = 0;
    int L = 0, R = 0, T = 0, B = 0, xm = 0;
    bool sloped = false;
    int V = 0;  // the sloping top's edge below the top
};

// The bottom bars of a section: the fifth P of its height, the levels of
// the lengthwise line and of the end-on dots, the dots' spacing and the
// last dot drawn.
struct SectionBars {
    double P = 0;
    int lineY = 0, dotY = 0;
    double Q = 0;
    int lastDot = 0;
};

// What the dowels of a section share: how many stand on one side, their
// foot and the tie levels, the label line and the label with its widths,
// and the last dowel drawn (one closer than a device unit is not drawn
// again).
struct SectionDowelMarks {
    int nh = 0;
    int barLevel = 0;
    double firstTie = 0, tiePitch = 0;
    int labelY = 0;
    std::string label;
    int th = 0, tau = 0, labelWidth = 0;
    int lastDowel = 0;
    bool anyDowel = false;
};

// A bar label of a section: the text, its mark, the width of the text with
// its blanks (one before, two after) and of the text alone.
struct SectionLabel {
    std::string text;
    const char* mark = "";
    int tau = 0, width = 0;
};

// The schedule's columns laid out from a reference x0 in the current font.
struct ScheduleColumns {
    int textX[kScheduleColumns] = {};
    int fullRight = 0;  // right edge of the frame and of the full-width lines
};

// The schedule's cells: its rows (at most four), each column's header lines
// then its rows' cells, and the length of one bar written over its shape.
struct ScheduleCells {
    std::vector<SheetScheduleRow> rows;
    std::size_t rowCount = 0;
    std::vector<std::string> cells[kScheduleColumns];
    std::vector<std::string> lengths;
};

// Where the schedule stands once laid out: its reference, the schedule
// font's text height, the inset of the length over a shape, the columns.
struct SchedulePlace {
    int x0 = 0, Y0 = 0, th = 0, shapeInset = 0;
    ScheduleColumns columns;
};

class SheetPainter {
public:
    // The sheet is split into four quarters; (qx_, qy_) is the middle of the first, and adding cx_
    // or cy_ leads to the others. The scale lets the footing fill at most half of a quarter each
    // way: on 800 x 600 a 2 x 2 footing gets min(200 / 2, 150 / 2) = 75 units per length unit, so
    // 150 units in a quarter of 400 x 300.
    SheetPainter(const SheetInput& in, const SheetMetrics& m, int width, int height, Canvas& canvas)
        : in_(in), w_(in.problem.work), m_(m), c_(canvas), width_(width), height_(height) {
        f_ = CentimetresPerUnit(in.problem);
        cover_ = DowelCover(in.problem);
        circular_ = in.problem.options.footingShape == FootingShape::CircularColumn;
        cx_ = width / 2;
        cy_ = height / 2;
        qx_ = cx_ / 2;
        qy_ = cy_ / 2;
        const double bxm = w_.BXM, aym = w_.AYM;
        // A missing, negative or non-finite footing size leaves the scale at 0: scaled lengths
        // become 0 and the shapes shrink to points.
        if (bxm > 0.0 && aym > 0.0 && std::isfinite(bxm) && std::isfinite(aym)) {
            s_ = std::min(qx_ / bxm, qy_ / aym);
            if (!std::isfinite(s_)) s_ = 0.0;
        }
    }

    // Plan, sections 1-1 and 2-2, the schedule when a configuration is
    // chosen, the notes always.
    void Sheet();
    void PrintFrame();

private:
    void Plan();
    void Section(bool alongBXM);
    void Schedule();
    // The schedule's reference point: x0 and Y0 of its layout (the printed
    // schedule moves right and stands lower). Leaves the large font set.
    DrawPoint ScheduleOrigin();
    void Notes();

    // A length of the problem on the sheet.
    int S(double v) const { return DeviceCoord(Finite(v) * s_); }
    static int N(double v) { return DeviceCoord(v); }
    // A start plus a multiple of a step, kept in range however many steps.
    static int Step(int start, long long count, int step) {
        return static_cast<int>(std::clamp<long long>(start + count * step, -kMaxDeviceCoord, kMaxDeviceCoord));
    }
    // The factor of this layout: the window's or the printed page's.
    template <class T>
    T Pick(OnScreenAndPaper<T> factor) const {
        return m_.printer ? factor.paper : factor.screen;
    }

    PenStyle Thin() const { return {kBlack, m_.thinPen}; }
    PenStyle Thick() const { return {kBlack, m_.thickPen}; }
    void Normal() { c_.SetFont(Tahoma(m_.normalFont)); }
    // Follows the font set at the moment of the call, so read it after SetFont and keep the value
    // if the font changes before it is used.
    int Th() const { return c_.TextHeight("1"); }
    // Lengths are written in millimetres: 1.2 with f_ at 100 gives 1.2 * 100 * 10, written as
    // 1200.
    std::string Size(double v) const { return SizeText(v, f_); }

    void TextAt(int x, int y, const std::string& s) { c_.Text({x, y}, s); }
    void HTick(int x, int y) { c_.Line({x - m_.k, y + m_.k}, {x + m_.k, y - m_.k}); }
    void VTick(int x, int y) { c_.Line({x - m_.k, y - m_.k}, {x + m_.k, y + m_.k}); }
    // The longer stroke that ties a leader to the bars it names; the ticks above belong to
    // dimension lines.
    void Slash(int x, int y) { c_.Line({x - m_.p, y + m_.p}, {x + m_.p, y - m_.p}); }
    // A vertical dimension's text, turned to read upwards, its left edge at
    // `left` and centred on `middle`.
    void TurnedText(int left, int middle, const std::string& s);
    // Dimension lines: the measured points a and b, the dimension line at
    // `at`, extension lines from `extFrom` to `extTo`.
    void HorizontalDimension(int a, int b, int at, int extFrom, int extTo);
    void VerticalDimension(int a, int b, int at, int extFrom, int extTo);
    // A circle of diameter 2 th from `left`, centred on `y`, with the mark.
    void MarkCircle(int left, int y, int th, const char* mark);
    void Dot(int x, int y, int before, int after);

    // The plan's steps.
    void PlanCutMarks(int L, int T, int R, int B, int xm, int ym);
    void PlanFootingDimensions(int L, int T, int R, int B, int xm, int ym);
    void PlanColumn(int xc, int yc, int L, int T, int R, int B);
    // The column's outline, ties and dowels; returns its box.
    ColumnBox PlanRectangularColumn(int xc, int yc, int L, int T, int R, int B);
    ColumnBox PlanCircularColumn(int xc, int yc);
    void PlanColumnDimensions(const ColumnBox& column);
    void PlanBars(int L, int B, int xm, int ym);
    // The bar lines of the quarter and their slashes; returns the slashes'
    // level on the bars along AYM (ys) and place on those along BXM (xs).
    DrawPoint PlanBarLines(int xL, int xR, int yT, int yB);
    void PlanBarLabels(int xL, int xR, int yT, int yB, DrawPoint slashes);

    // A section's steps.
    SectionFrame SectionFrameOf(bool alongBXM) const;
    void SectionOutline(const SectionFrame& sec);
    void SectionLeanConcrete(const SectionFrame& sec);
    void SectionDimensions(const SectionFrame& sec);
    void SectionStub(const SectionFrame& sec);
    void SectionTitle(const SectionFrame& sec);
    SectionBars SectionBottomBars(const SectionFrame& sec);
    void SectionDowels(const SectionFrame& sec, double P);
    void SectionDowelsAlongBXM(const SectionFrame& sec, double P, SectionDowelMarks& d);
    void SectionDowelsAlongAYM(const SectionFrame& sec, double P, SectionDowelMarks& d);
    void SectionTies(const SectionFrame& sec, double P, const SectionDowelMarks& d, int x1, int x2);
    void SectionDowel(const SectionFrame& sec, SectionDowelMarks& d, int x);
    void SectionDowelLabel(const SectionFrame& sec, const SectionDowelMarks& d);
    void SectionBarLabels(const SectionFrame& sec, const SectionBars& bars);
    void SectionEndOnLabel(const SectionFrame& sec, const SectionBars& bars, const SectionLabel& label, int th);
    void SectionLengthwiseLabel(const SectionFrame& sec, const SectionBars& bars, const SectionLabel& label, int th);

    // The schedule's steps.
    void ScheduleTitle(int x0, int Y0);
    ScheduleCells ScheduleCellsOf() const;
    ScheduleColumns LayOutSchedule(const ScheduleCells& cells, int x0, int shapeInset);
    // Sets the schedule's font and lays the columns out, moving the table
    // left (and setting it smaller) where it would leave the sheet.
    ScheduleColumns FitSchedule(const ScheduleCells& cells, int& x0, int shapeInset);
    int ScheduleRowTop(const SchedulePlace& at, OnScreenAndPaper<double> k) const;
    void ScheduleTexts(const ScheduleCells& cells, const SchedulePlace& at);
    void ScheduleGrid(const ScheduleCells& cells, const SchedulePlace& at);
    void ScheduleShapes(const SchedulePlace& at);

    const SheetInput& in_;
    const WorkingValues& w_;
    const SheetMetrics& m_;
    Canvas& c_;
    int width_, height_;
    // Centimetres per length unit of the problem.
    double f_ = 100.0;
    // Dowel cover in the problem's length unit, so it passes through S like any other size.
    double cover_ = 0.025;
    bool circular_ = false;
    int cx_ = 0, cy_ = 0, qx_ = 0, qy_ = 0;
    // Device units per length unit of the problem; 0 when the footing's size is unusable.
    double s_ = 0.0;
};

void SheetPainter::Sheet() {
    Plan();
    Section(true);
    Section(false);
    if (in_.params.configChosen) {
        Schedule();
    }
    Notes();
}

// Escapement counts tenths of a degree, so 900 is a quarter turn. Turned text runs upwards from
// its start point, which therefore lies half the text's width below the middle: a text 40 wide
// around 200 starts at 220 and ends at 180. The font is set back to horizontal for the texts that
// follow.
void SheetPainter::TurnedText(int left, int middle, const std::string& s) {
    FontStyle turned = c_.Font();
    turned.escapement = 900;
    c_.SetFont(turned);
    TextAt(left, middle + c_.TextWidth(s) / 2, s);
    turned.escapement = 0;
    c_.SetFont(turned);
}

// The dimension line runs g past both measured points, so a must be the left one;
// VerticalDimension likewise expects the upper point first.
void SheetPainter::HorizontalDimension(int a, int b, int at, int extFrom, int extTo) {
    c_.Line({a - m_.g, at}, {b + m_.g, at});
    c_.Line({a, extFrom}, {a, extTo});
    c_.Line({b, extFrom}, {b, extTo});
    HTick(a, at);
    HTick(b, at);
}

void SheetPainter::VerticalDimension(int a, int b, int at, int extFrom, int extTo) {
    c_.Line({at, a - m_.g}, {at, b + m_.g});
    c_.Line({extFrom, a}, {extTo, a});
    c_.Line({extFrom, b}, {extTo, b});
    VTick(at, a);
    VTick(at, b);
}

// `th` is the radius. With left 100 and th 12 the circle spans 100 to 124 and the mark is centred
// on 112, so a leader ending at `left` just touches the circle.
void SheetPainter::MarkCircle(int left, int y, int th, const char* mark) {
    c_.Ellipse({left, y - th}, {left + 2 * th, y + th});
    TextAt(left + th - c_.TextWidth(mark) / 2, y - c_.TextHeight(mark) / 2, mark);
}

// Two separate reaches let the metrics shift and size a dot by single units: 1 before and 2 after
// give a box 3 units wide.
void SheetPainter::Dot(int x, int y, int before, int after) {
    c_.Ellipse({x - before, y - before}, {x + after, y + after});
}

void SheetPainter::PrintFrame() {
    c_.SetFont(Tahoma(30));
    const int wM = c_.TextWidth("M");
    const int th = Th();
    TextAt(wM, height_ - th, std::string(kPrintTitleCompany) + kPrintTitleProduct + kSheetPrintTitle);
    c_.SetPen({kBlack, m_.thinPen});
    // Hollow, so the page-sized frame paints over nothing. It goes back to solid white at the end
    // for the shapes that follow.
    c_.SetBrush({kWhite, true});
    c_.Rectangle({wM, th}, {width_ - wM, height_ - th});
    c_.SetBrush({kWhite, false});
}

// ---- Plan ----

void SheetPainter::Plan() {
    const int L = qx_ - S(w_.BXM / 2), R = qx_ + S(w_.BXM / 2);
    const int T = qy_ - S(w_.AYM / 2), B = qy_ + S(w_.AYM / 2);
    const int xm = (L + R) / 2, ym = (T + B) / 2;

    c_.SetPen(Thin());
    c_.Rectangle({L, T}, {R, B});
    PlanCutMarks(L, T, R, B, xm, ym);
    PlanFootingDimensions(L, T, R, B, xm, ym);

    const int xc = qx_ + S(w_.ex), yc = qy_ - S(w_.ey);
    PlanColumn(xc, yc, L, T, R, B);
    if (in_.params.configChosen) {
        PlanBars(L, B, xm, ym);
    }
}

// Cut 2-2 through xm above and below the footing, cut 1-1 through ym left
// and right of it, each with its digit.
void SheetPainter::PlanCutMarks(int L, int T, int R, int B, int xm, int ym) {
    const int g = m_.g, e = m_.e, h = m_.h, mk = m_.m;
    c_.SetPen(Thick());
    c_.SetFont(Tahoma(m_.largeFont, true));
    const int th = Th();
    c_.Line({xm, T - g - mk}, {xm, T - g});
    c_.Line({xm, B + g + e}, {xm, B + g + e + mk});
    TextAt(xm + g, T - g - N(mk / 2.0) - th / 2, "2");
    TextAt(xm + g, B + g + e + N(mk / 2.0) - th / 2, "2");
    c_.Line({L - g, ym}, {L - g - mk, ym});
    c_.Line({R + g + e, ym}, {R + g + e + mk, ym});
    const int half2 = c_.TextWidth("2") / 2;
    TextAt(L - g - N(mk / 2.0) - half2, ym - h - th, "1");
    TextAt(R + g + e + N(mk / 2.0) - half2, ym - h - th, "1");
}

// BXM below the footing, AYM right of it.
void SheetPainter::PlanFootingDimensions(int L, int T, int R, int B, int xm, int ym) {
    const int g = m_.g, t = m_.t, e = m_.e, h = m_.h;
    c_.SetPen(Thin());
    Normal();
    HorizontalDimension(L, R, B + g + t, B + g, B + g + e);
    const std::string bxm = Size(w_.BXM);
    TextAt(xm - c_.TextWidth(bxm) / 2, B + g + t - h - c_.TextHeight(bxm), bxm);
    VerticalDimension(T, B, R + g + t, R + g, R + g + e);
    const std::string aym = Size(w_.AYM);
    TurnedText(R + g + t - h - c_.TextHeight(aym), ym, aym);
}

void SheetPainter::PlanColumn(int xc, int yc, int L, int T, int R, int B) {
    c_.SetPen(Thin());
    const ColumnBox column = circular_ ? PlanCircularColumn(xc, yc) : PlanRectangularColumn(xc, yc, L, T, R, B);
    PlanColumnDimensions(column);
}

ColumnBox SheetPainter::PlanRectangularColumn(int xc, int yc, int L, int T, int R, int B) {
    const double c = cover_;
    const int Lc = xc - S(w_.BXC / 2), Rc = xc + S(w_.BXC / 2);
    const int Tc = yc - S(w_.AYC / 2), Bc = yc + S(w_.AYC / 2);
    c_.Rectangle({Lc, Tc}, {Rc, Bc});
    if (in_.params.slopedTop) {
        c_.Line({Lc, Tc}, {L, T});
        c_.Line({Lc, Bc}, {L, B});
        c_.Line({Rc, Tc}, {R, T});
        c_.Line({Rc, Bc}, {R, B});
    }
    if (DowelsDrawn(in_)) {
        const int tx = S(w_.BXC / 2 - c), ty = S(w_.AYC / 2 - c);
        c_.Rectangle({xc - tx, yc - ty}, {xc + tx, yc + ty});
        c_.SetPen(Thick());
        c_.SetBrush({kBlack, false});
        const int nh = in_.params.dowelCount / 2;
        const double inset = kDowelInsetCovers * c;
        const int step = nh > 1 ? DeviceCoord((w_.BXC - 2 * inset) * s_ / (nh - 1)) : 0;
        const int x0 = xc - S(w_.BXC / 2 - inset);
        const int top = yc - S(w_.AYC / 2 - inset), bottom = yc + S(w_.AYC / 2 - inset);
        for (int i = 0; i < nh; ++i) {
            const int x = Step(x0, i, step);
            // Dowels closer than a device unit (or beyond the range) draw once.
            if (i > 0 && x == Step(x0, i - 1, step)) continue;
            // The sheet's layout: these dowels keep the screen's box on paper.
            Dot(x, top, 1, 2);
            Dot(x, bottom, 1, 2);
        }
        c_.SetBrush({kWhite, false});
    }
    return {Lc, Tc, Rc, Bc};
}

ColumnBox SheetPainter::PlanCircularColumn(int xc, int yc) {
    const double c = cover_;
    const int r = S(w_.DZC / 2);
    const int Lc = xc - r, Rc = xc + r, Tc = yc - r, Bc = yc + r;
    c_.Ellipse({Lc, Tc}, {Rc, Bc});
    if (DowelsDrawn(in_)) {
        const int n = in_.params.dowelCount;
        const int rt = S(w_.DZC / 2 - c);
        c_.Ellipse({xc - rt, yc - rt}, {xc + rt, yc + rt});
        c_.SetPen(Thick());
        c_.SetBrush({kBlack, false});
        const double rho = Finite((w_.DZC / 2 - c) * s_ - m_.roundDowelInset);
        DrawPoint previous{};
        for (int j = 0; j < n; ++j) {
            const double theta = j * 2.0 * std::numbers::pi / n;
            const DrawPoint d{xc - N(rho * std::cos(theta)), yc - N(rho * std::sin(theta))};
            // Dowels closer than a device unit draw once.
            if (j == 0 || !(d == previous)) Dot(d.x, d.y, m_.roundDowelBefore, m_.roundDowelAfter);
            previous = d;
        }
        c_.SetBrush({kWhite, false});
    }
    return {Lc, Tc, Rc, Bc};
}

// The column's width (its diameter) above it, a rectangular column's
// height right of it.
void SheetPainter::PlanColumnDimensions(const ColumnBox& column) {
    const int g = m_.g, t = m_.t, e = m_.e;
    const int Lc = column.L, Tc = column.T, Rc = column.R, Bc = column.B;
    c_.SetPen(Thin());
    Normal();
    const int th = Th();
    const int level = Tc - Pick(kPlanColumnWidthLevel) * g;
    HorizontalDimension(Lc, Rc, level, Tc - g, Tc - g - e);
    const std::string width = Size(circular_ ? w_.DZC : w_.BXC);
    TextAt((Lc + Rc) / 2 - c_.TextWidth(width) / 2, level - th, width);
    if (!circular_) {
        VerticalDimension(Tc, Bc, Rc + g + t, Rc + g, Rc + g + e);
        TurnedText(Rc + g + t - th, (Tc + Bc) / 2, Size(w_.AYC));
    }
}

// The bars fill the triangle below the diagonal of the plan's lower-left
// quarter.
void SheetPainter::PlanBars(int L, int B, int xm, int ym) {
    const int xL = L, xR = xm, yT = ym, yB = B;
    c_.SetPen(Thin());
    c_.Line({xL, yT}, {xR, yB});
    const DrawPoint slashes = PlanBarLines(xL, xR, yT, yB);
    PlanBarLabels(xL, xR, yT, yB, slashes);
}

DrawPoint SheetPainter::PlanBarLines(int xL, int xR, int yT, int yB) {
    const int g = m_.g, p = m_.p;
    const int wq = xR - xL, hq = yB - yT;
    const bool printer = m_.printer;

    // Bars along AYM, seen lengthwise as vertical lines; the first two
    // slashed.
    const int ys = yT + N((hq - p - g) * Pick(kPlanAYMSlash) / kPlanAYMSlashParts);
    for (int i = 0; i < kPlanBarsAlongAYM; ++i) {
        const int x = xL + g + N(wq / kPlanAYMBarParts) * i, y = yT + g + N(hq / kPlanAYMBarParts) * i;
        c_.SetPen(Thick());
        c_.Line({x, y}, {x, yB - p});
        if (i < 2) {
            c_.SetPen(Thin());
            Slash(x, ys);
        }
    }
    // Bars along BXM, horizontal lines; the sheet's layout slashes the last
    // two on the screen, the last one on paper.
    const int xs = xL + N((wq - p - g) * Pick(kPlanBXMSlash) / kPlanBXMSlashParts);
    for (int i = 0; i < kPlanBarsAlongBXM; ++i) {
        const int x = xL + g + N(wq / kPlanBXMBarParts) * i, y = yT + g + N(hq / kPlanBXMBarParts) * i;
        c_.SetPen(Thick());
        c_.Line({x, y}, {xL + p, y});
        if (i == kPlanBarsAlongBXM - 1 || (i == kPlanBarsAlongBXM - 2 && !printer)) {
            c_.SetPen(Thin());
            Slash(xs, y);
        }
    }
    return {xs, ys};
}

// Mark 2 hangs down from the slashes of the bars along BXM and runs left;
// mark 1 runs left from the slashes of the bars along AYM.
void SheetPainter::PlanBarLabels(int xL, int xR, int yT, int yB, DrawPoint slashes) {
    const int g = m_.g, p = m_.p;
    const int wq = xR - xL;
    const int xs = slashes.x, ys = slashes.y;
    const bool printer = m_.printer;

    c_.SetPen(Thin());
    Normal();
    const int th = Th();
    const std::string label2 = BarLabel(in_.params.countBXM, in_.params.diameterBXM);
    const std::string label1 = BarLabel(in_.params.countAYM, in_.params.diameterAYM);
    c_.SetFont(Lettering(m_.normalFont));
    const int tau2 = c_.TextWidth(" " + label2 + " ");
    const int tau1 = c_.TextWidth(" " + label1 + " ");
    const int wLabel1 = c_.TextWidth(label1);

    const int K = g + m_.e + m_.t + m_.m;
    const int y2 = yB + K;
    const int x2 = xL - N((wq - p - g) * kPlanMark2LeaderEnd / kPlanMark2LabelParts) - tau2;
    c_.Line({xs, (2 * yB + yT - Pick(kPlanMark2LeaderNudge)) / 3}, {xs, y2});
    c_.Line({xs, y2}, {x2, y2});
    const int label2X = xL - N((wq - p - g) * Pick(kPlanMark2Label) / kPlanMark2LabelParts);
    if (printer) {
        TextAt(label2X, yB + K - th, label2);
    } else {
        TextAt(label2X, y2 - N(kPlanMark2LabelLift * th), label2);
    }
    Normal();
    MarkCircle(x2, y2, th, "2");

    c_.Line({(2 * xL + xR + Pick(kPlanMark1LeaderNudge)) / 3, ys}, {xL - tau1, ys});
    c_.SetFont(Lettering(m_.normalFont));
    TextAt(xL - wLabel1, ys - th, label1);
    Normal();
    MarkCircle(xL - tau1 - 2 * th, ys, th, "1");
}

// ---- Sections ----

// Section 1-1 cuts along BXM (bottom left), section 2-2 along AYM (top
// right); `alongBXM` picks the sizes, the offset and the roles of the bars.
void SheetPainter::Section(bool alongBXM) {
    const SectionFrame sec = SectionFrameOf(alongBXM);
    SectionOutline(sec);
    SectionLeanConcrete(sec);
    SectionDimensions(sec);
    SectionStub(sec);
    SectionTitle(sec);
    if (!in_.params.configChosen) {
        return;
    }
    const SectionBars bars = SectionBottomBars(sec);
    if (DowelsDrawn(in_)) {
        SectionDowels(sec, bars.P);
    }
    SectionBarLabels(sec, bars);
}

SectionFrame SheetPainter::SectionFrameOf(bool alongBXM) const {
    SectionFrame sec;
    sec.alongBXM = alongBXM;
    sec.size = alongBXM ? w_.BXM : w_.AYM;
    sec.offset = alongBXM ? w_.ex : w_.ey;
    sec.wc = circular_ ? w_.DZC : (alongBXM ? w_.BXC : w_.AYC);
    const int centreX = alongBXM ? qx_ : qx_ + cx_;
    const int centreY = alongBXM ? qy_ + cy_ : qy_;
    sec.L = centreX - S(sec.size / 2);
    sec.R = centreX + S(sec.size / 2);
    sec.T = centreY - S(w_.HZM / 2);
    sec.B = centreY + S(w_.HZM / 2);
    sec.xm = (sec.L + sec.R) / 2;
    sec.sloped = in_.params.slopedTop;
    sec.V = S(w_.HZM - in_.params.stepHeight);
    return sec;
}

// A rectangle, or with a sloping top an open outline from one column face
// round to the other (the stub closes it).
void SheetPainter::SectionOutline(const SectionFrame& sec) {
    const int L = sec.L, R = sec.R, T = sec.T, B = sec.B;
    c_.SetPen(Thin());
    if (!sec.sloped) {
        c_.Rectangle({L, T}, {R, B});
        return;
    }
    const DrawPoint outline[] = {
        {L + S(sec.size / 2 + sec.offset - sec.wc / 2), T}, {L, T + sec.V}, {L, B}, {R, B}, {R, T + sec.V},
        {R - S(sec.size / 2 - sec.offset - sec.wc / 2), T}};
    c_.Polyline(outline);
}

// Lean concrete below the footing and its hatch, within the sheet.
void SheetPainter::SectionLeanConcrete(const SectionFrame& sec) {
    const int L = sec.L, R = sec.R, B = sec.B;
    const int M = S(kLeanConcreteCm / f_);
    const DrawPoint lean[] = {{L, B}, {L - M, B}, {L - M, B + M}, {R + M, B + M}, {R + M, B}, {R, B}};
    c_.Polyline(lean);
    const int pitch = std::max(1, m_.hatchPitch);
    const int from = std::max(L - M, -pitch), to = std::min(R + M, width_ + pitch);
    int x = from - ((from % pitch) + pitch) % pitch;
    if (x < from) x += pitch;
    for (; x <= to; x += pitch) {
        c_.Line({x, B}, {x, B + M});
    }
}

// The size below; the height on the right: the sloping edge's in section
// 1-1, the footing's otherwise.
void SheetPainter::SectionDimensions(const SectionFrame& sec) {
    const int g = m_.g, t = m_.t, e = m_.e, h = m_.h;
    const int L = sec.L, R = sec.R, T = sec.T, B = sec.B;
    Normal();
    const int below = B + kSectionSizeLevel * g;
    HorizontalDimension(L, R, below + t, below, below + e);
    const std::string sizeText = Size(sec.size);
    TextAt(sec.xm - c_.TextWidth(sizeText) / 2, below + t - h - c_.TextHeight(sizeText), sizeText);
    const int right = R + kSectionHeightLevel * g;
    const int hx = right + t;
    const int th = Th();
    if (sec.sloped && sec.alongBXM) {
        VerticalDimension(T + sec.V, B, hx, right, right + e);
        TurnedText(hx - th, (T + sec.V + B) / 2, Size(in_.params.stepHeight));
    } else {
        VerticalDimension(T, B, hx, right, right + e);
        TurnedText(hx - th, (T + B) / 2, Size(w_.HZM));
    }
}

// The column stub with its break line, and the column's width above it.
void SheetPainter::SectionStub(const SectionFrame& sec) {
    const int g = m_.g, e = m_.e, T = sec.T;
    const int th = Th();
    const int mw = N(sec.wc / kStubBreakParts * s_);
    const int Lc = sec.xm + S(sec.offset) - S(sec.wc / 2), Rc = sec.xm + S(sec.offset) + S(sec.wc / 2);
    const DrawPoint stub[] = {{Lc, T},
                              {Lc, T - m_.zs},
                              {Lc + 2 * mw, T - m_.zs},
                              {Lc + 2 * mw, T - m_.zu},
                              {Lc + 4 * mw, T - m_.zd},
                              {Lc + 4 * mw, T - m_.zs},
                              {Rc, T - m_.zs},
                              {Rc, T}};
    c_.Polyline(stub);
    const int widthLevel = T - Pick(kSectionColumnWidthLevel) * g;
    const int widthExt = T - Pick(kSectionColumnWidthExtension) * g;
    HorizontalDimension(Lc, Rc, widthLevel, widthExt, widthExt - e);
    const std::string wcText = Size(sec.wc);
    TextAt((Lc + Rc) / 2 - c_.TextWidth(wcText) / 2, widthLevel - th, wcText);
}

void SheetPainter::SectionTitle(const SectionFrame& sec) {
    c_.SetFont(Tahoma(m_.largeFont, true));
    const char* title = sec.alongBXM ? " 1-1 " : " 2-2 ";
    const int titleLevel = sec.T - Pick(kSectionTitleLevel) * m_.g;
    const int tw = c_.TextWidth(title);
    TextAt(sec.xm - tw / 2, titleLevel - Th(), title);
    c_.SetPen(Thick());
    c_.Line({sec.xm - tw / 2, titleLevel}, {sec.xm + tw / 2, titleLevel});
}

// Along BXM the bars along BXM are the upper layer seen lengthwise and the
// bars along AYM the dots; along AYM the other way round. The bars along
// BXM lie p above the bars along AYM in both.
SectionBars SheetPainter::SectionBottomBars(const SectionFrame& sec) {
    const int g = m_.g, p = m_.p;
    const int L = sec.L, R = sec.R, T = sec.T;
    const DrawingParameters& dp = in_.params;
    SectionBars bars;
    bars.P = (sec.B - T) / kSectionParts;
    const double level = kSectionBarFifths * bars.P;
    bars.lineY = T + N(sec.alongBXM ? level - p : level);
    bars.dotY = T + N(sec.alongBXM ? level : level - p);
    const int dotCount = sec.alongBXM ? dp.countAYM : dp.countBXM;
    c_.SetPen(Thick());
    c_.Line({L + g, bars.lineY}, {R - g, bars.lineY});

    // A count of 1 leaves no spacing: one dot at the first place.
    bars.Q = dotCount > 1 ? Finite(static_cast<double>(R - L - 4 * g) / (dotCount - 1)) : 0.0;
    c_.SetBrush({kBlack, false});
    bars.lastDot = L + 2 * g;
    for (int i = 0; i < dotCount; ++i) {
        const int dx = L + 2 * g + N(i * bars.Q);
        if (i == 0 || dx != bars.lastDot) Dot(dx, bars.dotY, m_.dotBefore, m_.dotAfter);
        bars.lastDot = dx;
    }
    c_.SetBrush({kWhite, false});
    return bars;
}

// The dowels stand on the bars along BXM and reach zw above the footing,
// their ties from 100 mm above the bars every 150 mm up to the stub.
void SheetPainter::SectionDowels(const SectionFrame& sec, double P) {
    const DrawingParameters& dp = in_.params;
    SectionDowelMarks d;
    d.nh = dp.dowelCount / 2;
    d.barLevel = sec.T + N(kSectionBarFifths * P - m_.p);
    d.firstTie = kFirstTieCm / f_ * s_;
    d.tiePitch = kTiePitchCm / f_ * s_;
    Normal();
    d.th = Th();
    d.label = BarLabel(dp.dowelCount, dp.dowelDiameter);
    c_.SetFont(Lettering(m_.normalFont));
    d.tau = c_.TextWidth(" " + d.label + "  ");
    d.labelWidth = c_.TextWidth(d.label);
    d.labelY = sec.T - m_.zl;
    if (sec.alongBXM) {
        SectionDowelsAlongBXM(sec, P, d);
    } else {
        SectionDowelsAlongAYM(sec, P, d);
    }
}

void SheetPainter::SectionTies(const SectionFrame& sec, double P, const SectionDowelMarks& d, int x1, int x2) {
    const int T = sec.T;
    c_.SetPen(Thin());
    int previous = 0;
    for (int j = 0; j < kMaxTies; ++j) {
        const int y = T + N(kSectionBarFifths * P - m_.p - d.firstTie - j * d.tiePitch);
        if (j == 0 || y != previous) c_.Line({x1, y}, {x2, y});
        previous = y;
        if (!(T - m_.zw <= d.barLevel - (j + 1) * d.tiePitch)) break;
    }
}

void SheetPainter::SectionDowel(const SectionFrame& sec, SectionDowelMarks& d, int x) {
    if (d.anyDowel && x == d.lastDowel) return;  // closer than a device unit
    c_.Line({x, d.barLevel}, {x, sec.T - m_.zw});
    d.lastDowel = x;
    d.anyDowel = true;
}

// The dowels' label text and circle at the left of the section.
void SheetPainter::SectionDowelLabel(const SectionFrame& sec, const SectionDowelMarks& d) {
    c_.SetFont(Lettering(m_.normalFont));
    TextAt(sec.L - d.labelWidth, d.labelY - d.th, d.label);
    Normal();
    MarkCircle(sec.L - d.tau - 2 * d.th, d.labelY, d.th, "3");
}

// Section 1-1 shows the dowels of one side spread over the column's width
// less the covers; the label's leader crosses them at the label line.
void SheetPainter::SectionDowelsAlongBXM(const SectionFrame& sec, double P, SectionDowelMarks& d) {
    const double c = cover_, wc = sec.wc;
    const int nh = d.nh;
    const double inset = kDowelInsetCovers * c;
    const int x1 = sec.L + S(sec.size / 2 + sec.offset - wc / 2 + inset);
    int lastLine, lastSlash;
    if (!circular_) {
        const int step = nh > 1 ? DeviceCoord((wc - 2 * inset) * s_ / (nh - 1)) : 0;
        lastLine = Step(x1, nh - 1, step);
        lastSlash = lastLine;
        SectionTies(sec, P, d, x1, lastLine);
        c_.SetPen(Thick());
        for (int i = 0; i < nh; ++i)
            SectionDowel(sec, d, Step(x1, i, step));
    } else {
        // A circular column shows one dowel more, spread over the same
        // width; the slashes stand where a rectangular column's would.
        const int step = nh > 0 ? DeviceCoord((wc - 2 * inset) * s_ / nh) : 0;
        lastLine = Step(x1, nh, step);
        SectionTies(sec, P, d, x1, lastLine);
        c_.SetPen(Thick());
        for (int i = 0; i <= nh; ++i)
            SectionDowel(sec, d, Step(x1, i, step));
        lastSlash = Step(x1, nh - 1, nh > 1 ? DeviceCoord((wc - 2 * inset) * s_ / (nh - 1)) : 0);
    }
    c_.SetPen(Thin());
    Slash(x1, d.labelY);
    Slash(lastSlash, d.labelY);
    c_.Line({lastSlash + N(P / 2), d.labelY}, {sec.L - d.tau, d.labelY});
    SectionDowelLabel(sec, d);
}

// Section 2-2 shows the ties across the column; a rectangular column's
// dowels there are the two on its faces, a circular column's spread as in
// section 1-1. The label hangs from the second tie at the column's centre.
void SheetPainter::SectionDowelsAlongAYM(const SectionFrame& sec, double P, SectionDowelMarks& d) {
    const double c = cover_, wc = sec.wc;
    const int L = sec.L, p = m_.p;
    const double faceOffset = sec.size / 2 + sec.offset;
    const double inset = kDowelInsetCovers * c;
    if (!circular_) {
        const int x1 = L + S(faceOffset - wc / 2 + inset);
        const int x2 = L + S(faceOffset + wc / 2 - inset);
        SectionTies(sec, P, d, x1, x2);
    } else {
        const int x1 = L + S(faceOffset - wc / 2 + inset);
        const int step = d.nh > 0 ? DeviceCoord((wc - 2 * inset) * s_ / d.nh) : 0;
        SectionTies(sec, P, d, x1, Step(x1, d.nh, step));
        c_.SetPen(Thick());
        for (int i = 0; i <= d.nh; ++i)
            SectionDowel(sec, d, Step(x1, i, step));
    }
    c_.SetPen(Thin());
    const int xd = L + S(faceOffset);
    const int y0 = sec.T + N(kSectionBarFifths * P - p - d.firstTie - d.tiePitch);
    Slash(xd, y0);
    c_.Line({xd, y0 + p}, {xd, d.labelY});
    c_.Line({xd, d.labelY}, {L - d.tau, d.labelY});
    SectionDowelLabel(sec, d);
    if (!circular_) {
        c_.SetPen(Thick());
        SectionDowel(sec, d, L + S(faceOffset - wc / 2 + kFaceDowelCovers * c));
        SectionDowel(sec, d, L + S(faceOffset + wc / 2 - kFaceDowelCovers * c));
    }
}

// The labels of the dots and of the lengthwise bars, both measured in the
// lettering before either is drawn.
void SheetPainter::SectionBarLabels(const SectionFrame& sec, const SectionBars& bars) {
    const DrawingParameters& dp = in_.params;
    const std::string labelAYM = BarLabel(dp.countAYM, dp.diameterAYM);
    const std::string labelBXM = BarLabel(dp.countBXM, dp.diameterBXM);
    SectionLabel dots{sec.alongBXM ? labelAYM : labelBXM, sec.alongBXM ? "1" : "2"};
    SectionLabel lengthwise{sec.alongBXM ? labelBXM : labelAYM, sec.alongBXM ? "2" : "1"};
    c_.SetPen(Thin());
    Normal();
    const int th = Th();
    c_.SetFont(Lettering(m_.normalFont));
    dots.tau = c_.TextWidth(" " + dots.text + "  ");
    lengthwise.tau = c_.TextWidth(" " + lengthwise.text + "  ");
    lengthwise.width = c_.TextWidth(lengthwise.text);
    SectionEndOnLabel(sec, bars, dots, th);
    SectionLengthwiseLabel(sec, bars, lengthwise, th);
}

// A V from the last two spaces of the dots up to a line above the section,
// the count and diameter on it and the mark at its end. Starts in the
// lettering.
void SheetPainter::SectionEndOnLabel(const SectionFrame& sec, const SectionBars& bars, const SectionLabel& label,
                                     int th) {
    const int F = bars.lastDot, G = bars.dotY, top = sec.T - kSectionDotLabelLevel * m_.g;
    const DrawPoint v[] = {{F - N(2 * bars.Q), G}, {F, top}, {F - N(bars.Q), G}};
    c_.Polyline(v);
    c_.Line({F, top}, {F + label.tau, top});
    TextAt(F, top - th, label.text);
    Normal();
    MarkCircle(F + label.tau, top, th, label.mark);
}

// A slash on the lengthwise bars between the first two dots, a leader down
// to mid-height and left of the section.
void SheetPainter::SectionLengthwiseLabel(const SectionFrame& sec, const SectionBars& bars, const SectionLabel& label,
                                          int th) {
    const int g = m_.g, p = m_.p, L = sec.L, T = sec.T;
    const double P = bars.P;
    const int F = L + 2 * g + N(bars.Q / 2);
    const int mid = T + S(w_.HZM / 2);
    int slashY, start;
    if (sec.alongBXM) {
        slashY = T + N(kSectionBarFifths * P - p);
        start = T + N(kSectionLeaderFifths * P - p);
    } else {
        slashY = T + N(kSectionLeaderFifths * P) - N(P / 2);
        start = T + N(kSectionLeaderFifths * P);
    }
    Slash(F, slashY);
    c_.Line({F, start}, {F, mid});
    c_.Line({F, mid}, {L - label.tau, mid});
    c_.SetFont(Lettering(m_.normalFont));
    TextAt(L - label.width, mid - th, label.text);
    Normal();
    MarkCircle(L - label.tau - 2 * th, mid, th, label.mark);
}

// ---- Schedule and notes ----

DrawPoint SheetPainter::ScheduleOrigin() {
    const int g = m_.g;
    c_.SetFont(Tahoma(m_.largeFont));
    const int thLarge = Th();
    if (m_.printer) {
        return {cx_ + kPrintedScheduleRight * g,
                cy_ - kPrintedScheduleRiseHeights * thLarge + kPrintedScheduleRiseGaps * g};
    }
    return {cx_, cy_ - thLarge};
}

void SheetPainter::Schedule() {
    auto [x0, Y0] = ScheduleOrigin();
    ScheduleTitle(x0, Y0);
    const ScheduleCells cells = ScheduleCellsOf();
    SchedulePlace at;
    // The length written in the shape column stands 2g in on the screen.
    at.shapeInset = m_.printer ? 0 : kScheduleShapeLengthInset * m_.g;
    at.columns = FitSchedule(cells, x0, at.shapeInset);
    at.x0 = x0;
    at.Y0 = Y0;
    at.th = Th();
    ScheduleTexts(cells, at);
    ScheduleGrid(cells, at);
    ScheduleShapes(at);
}

// In the large font ScheduleOrigin left set; underlined on paper.
void SheetPainter::ScheduleTitle(int x0, int Y0) {
    const std::string title = kScheduleTitle;
    const int left = x0 - Pick(kScheduleTitleLeft) * m_.g;
    TextAt(left, Y0, title);
    if (m_.printer) {
        c_.SetPen(Thick());
        const int tw = c_.TextWidth(title), tht = c_.TextHeight(title);
        c_.Line({left, Y0 + tht}, {left + tw, Y0 + tht});
    }
}

ScheduleCells SheetPainter::ScheduleCellsOf() const {
    ScheduleCells out;
    out.rows = ScheduleRows(in_);
    out.rowCount = std::min<std::size_t>(out.rows.size(), kMaxScheduleRows);
    for (int col = 0; col < kScheduleColumns; ++col) {
        if (kScheduleHeaders[col].first) out.cells[col].push_back(kScheduleHeaders[col].first);
        out.cells[col].push_back(kScheduleHeaders[col].second);
    }
    for (std::size_t i = 0; i < out.rowCount; ++i) {
        const SheetScheduleRow& r = out.rows[i];
        out.lengths.push_back(Trim(FormatFixed(r.length, 6, 0)));
        out.cells[0].push_back(std::to_string(r.mark));
        out.cells[2].push_back(std::to_string(r.diameter));
        out.cells[3].push_back(std::to_string(r.count));
        out.cells[4].push_back(out.lengths.back());
        out.cells[5].push_back(Trim(FormatFixed(r.total, 6, 0)));
        out.cells[6].push_back(Trim(FormatFixed(r.weight, 8, 2)));
    }
    return out;
}

// Columns start where their measuring prefixes end; ours: a column whose
// neighbour's cells would reach into it (a wider font than the layout was
// measured in, a long number) moves right so no cell overlaps.
ScheduleColumns SheetPainter::LayOutSchedule(const ScheduleCells& cells, int x0, int shapeInset) {
    const int g = m_.g;
    int widest[kScheduleColumns] = {};
    for (int col = 0; col < kScheduleColumns; ++col) {
        for (const std::string& text : cells.cells[col])
            widest[col] = std::max(widest[col], c_.TextWidth(text));
    }
    for (const std::string& text : cells.lengths)
        widest[1] = std::max(widest[1], shapeInset + c_.TextWidth(text));
    ScheduleColumns l;
    const int textLeft = x0 - kScheduleTextLeft * g;
    l.textX[0] = textLeft;
    for (int col = 1; col < kScheduleColumns; ++col) {
        l.textX[col] = std::max(textLeft + c_.TextWidth(kSchedulePrefixes[col]),
                                l.textX[col - 1] + widest[col - 1] + kScheduleCellGap * g);
    }
    l.fullRight = std::max(x0 - kScheduleHeaderLineLeft * g + c_.TextWidth(kHeaderLine),
                           l.textX[kScheduleColumns - 1] + widest[kScheduleColumns - 1] + kScheduleLastCellGap * g);
    return l;
}

// Ours: long numbers can push the table past the sheet's right edge. It
// then moves left just as far as it must, to the sheet's left edge at most;
// a table wider than the whole sheet is set a point smaller at a time. The
// title stays over the notes; a table that fits stands where the layout
// puts it.
ScheduleColumns SheetPainter::FitSchedule(const ScheduleCells& cells, int& x0, int shapeInset) {
    int points = m_.scheduleFont;
    c_.SetFont(Tahoma(points));
    c_.SetPen(Thin());
    ScheduleColumns columns = LayOutSchedule(cells, x0, shapeInset);
    const int lastPixel = width_ - 1;
    if (columns.fullRight > lastPixel) {
        const int left = x0 - kScheduleFrameLeft * m_.g;
        while (points > 1 && columns.fullRight - left > lastPixel) {
            c_.SetFont(Tahoma(--points));
            columns = LayOutSchedule(cells, x0, shapeInset);
        }
        x0 -= std::clamp(columns.fullRight - lastPixel, 0, std::max(left, 0));
        columns = LayOutSchedule(cells, x0, shapeInset);
    }
    return columns;
}

// Screen rows are offset by g; the printed rows stand on whole text heights.
int SheetPainter::ScheduleRowTop(const SchedulePlace& at, OnScreenAndPaper<double> k) const {
    return m_.printer ? at.Y0 + N(k.paper * at.th) : at.Y0 + N(k.screen * at.th) + m_.g;
}

void SheetPainter::ScheduleTexts(const ScheduleCells& cells, const SchedulePlace& at) {
    const int* textX = at.columns.textX;
    const int header1 = ScheduleRowTop(at, kScheduleHeader1), header2 = ScheduleRowTop(at, kScheduleHeader2);
    for (int col = 0; col < kScheduleColumns; ++col) {
        if (kScheduleHeaders[col].first) TextAt(textX[col], header1, kScheduleHeaders[col].first);
        TextAt(textX[col], header2, kScheduleHeaders[col].second);
    }
    TextAt(textX[4], header1, kScheduleLengthHeader);

    const std::size_t rowCount = cells.rowCount;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const int y = ScheduleRowTop(at, {kScheduleRows[i], kPrintedScheduleRows[i]});
        const int lengthY = m_.printer ? y : at.Y0 + N(kScheduleShapeLengths[i] * at.th) + m_.g;
        TextAt(textX[0], y, std::to_string(cells.rows[i].mark));
        TextAt(textX[1] + at.shapeInset, lengthY, cells.lengths[i]);
        for (int col = 2; col < kScheduleColumns; ++col) {
            TextAt(textX[col], y, cells.cells[col][cells.cells[col].size() - rowCount + i]);
        }
    }
}

// The frame closes the table: its right edge where the full-width lines
// end, its bottom on the last line.
void SheetPainter::ScheduleGrid(const ScheduleCells& cells, const SchedulePlace& at) {
    const bool printer = m_.printer;
    const int Y0 = at.Y0, th = at.th;
    const int left = at.x0 - kScheduleFrameLeft * m_.g;
    auto gridX = [&](int col) { return at.columns.textX[col] - m_.g; };
    const bool dowelRows = cells.rowCount > 2;
    const int top = Y0 + N(Pick(kScheduleFrameTop) * th);
    const double bottomK =
        printer ? (dowelRows ? kPrintedScheduleDowelBottom : kPrintedScheduleBottom) : kScheduleBottom;
    const int bottom = Y0 + N(bottomK * th);
    const int subLevel = Y0 + N(Pick(kScheduleSubLevel) * th);
    const int fullRight = at.columns.fullRight;
    c_.SetBrush({kWhite, true});
    c_.Rectangle({left, top}, {fullRight, bottom});
    c_.SetBrush({kWhite, false});
    // The total-length column's line starts under "Chiều dài (mm)".
    for (int col = 1; col < kScheduleColumns; ++col) {
        c_.Line({gridX(col), col == 5 ? subLevel : top}, {gridX(col), bottom});
    }
    c_.Line({gridX(4), subLevel}, {gridX(6), subLevel});
    std::vector<double> levels;
    if (printer) {
        levels.assign(std::begin(kPrintedScheduleLevels), std::end(kPrintedScheduleLevels));
        if (dowelRows) {
            levels.insert(levels.end(), std::begin(kPrintedScheduleDowelLevels), std::end(kPrintedScheduleDowelLevels));
        }
    } else {
        levels.assign(std::begin(kScheduleLevels), std::end(kScheduleLevels));
    }
    for (const double k : levels) {
        const int y = Y0 + N(k * th);
        c_.Line({left, y}, {fullRight, y});
    }
}

// The straight bars of rows 1 and 2.
void SheetPainter::ScheduleShapes(const SchedulePlace& at) {
    const int g = m_.g;
    c_.SetPen(Thick());
    const int shapeFrom = at.x0 - kScheduleTextLeft * g + c_.TextWidth(kPrefixShapeLine);
    const int shapeTo = at.columns.textX[2] - kScheduleShapeEnd * g;
    const int shape1 = at.Y0 + N(Pick(kScheduleShape1) * at.th);
    const int shape2 = at.Y0 + N(Pick(kScheduleShape2) * at.th);
    c_.Line({shapeFrom, shape1}, {shapeTo, shape1});
    c_.Line({shapeFrom, shape2}, {shapeTo, shape2});
}

void SheetPainter::Notes() {
    const bool printer = m_.printer;
    // The block stands where it stands below a schedule, with or without one.
    const auto [x0, Y0] = ScheduleOrigin();
    c_.SetFont(Tahoma(printer ? m_.scheduleFont : m_.normalFont));
    const int th = Th();
    const int X = Y0 + N(Pick(kNotesLevel) * th);

    c_.SetFont(Tahoma(m_.largeFont));
    const std::string title = kNotesTitle;
    const int left = x0 - kScheduleFrameLeft * m_.g;
    TextAt(left, X, title);
    c_.SetPen(Thick());
    const int tw = c_.TextWidth(title), tht = c_.TextHeight(title);
    c_.Line({left, X + tht}, {left + tw, X + tht});

    c_.SetFont(Tahoma(printer ? m_.scheduleFont : m_.normalFont));
    const std::vector<std::string> lines = Split(in_.problem.drawing.notes, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = X + N(th * (i + Pick(kNotesFirstLine)));
        if (y > height_) break;  // ours: the lines below the sheet's edge are not seen
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) TextAt(left, y, line);
    }
}

}  // namespace

// The sheet's layout on the screen: SheetMetrics' defaults (the stub's zs,
// zu, zd at 20, 25, 15 among them), e following the measured t.
SheetMetrics ScreenSheetMetrics(int t) {
    SheetMetrics m;
    m.t = t;
    m.e = m.g + t;
    return m;
}

// The sheet's layout on paper, every value (the stub's zs, zu, zd at 80,
// 90, 70 among them).
SheetMetrics PrinterSheetMetrics() {
    SheetMetrics m;
    m.g = 20;
    m.t = 80;
    m.e = 100;
    m.h = 10;
    m.k = 10;
    m.m = 80;
    m.p = 10;
    m.thinPen = 2;
    m.thickPen = 5;
    m.normalFont = 30;
    m.largeFont = 50;
    m.scheduleFont = 30;
    m.zs = 80;
    m.zu = 90;
    m.zd = 70;
    m.zw = 80;
    m.zl = 40;
    m.hatchPitch = 10;
    m.dotBefore = 4;
    m.dotAfter = 4;
    m.roundDowelBefore = 4;
    m.roundDowelAfter = 8;
    m.roundDowelInset = 8;
    m.printer = true;
    return m;
}

// 25 mm is 2.5 cm; with 100 cm to the unit that is 0.025.
double DowelCover(const Problem& p) { return rebar::kDowelCoverMm / 10.0 / CentimetresPerUnit(p); }

std::vector<SheetScheduleRow> ScheduleRows(const SheetInput& in) {
    const WorkingValues& w = in.problem.work;
    const DrawingParameters& dp = in.params;
    const double f = CentimetresPerUnit(in.problem);
    const double mm = f * 10.0;  // millimetres per length unit
    RebarScheduleInput s;
    s.sideAYM = w.AYM * f * 10.0;
    s.sideBXM = w.BXM * f * 10.0;
    s.alongAYM = {std::to_string(dp.diameterAYM), static_cast<double>(dp.diameterAYM), dp.countAYM};
    s.alongBXM = {std::to_string(dp.diameterBXM), static_cast<double>(dp.diameterBXM), dp.countBXM};
    s.dowels = DowelsDrawn(in);
    s.depth = w.depth * mm;
    s.height = w.HZM * mm;
    s.dowelDiameter = dp.dowelDiameter;
    s.dowelCount = dp.dowelCount;
    s.tieDiameter = dp.dowelTieDiameter;
    s.tieSpacing = dp.dowelTieSpacing;
    s.circularColumn = in.problem.options.footingShape == FootingShape::CircularColumn;
    s.columnBXC = w.BXC * mm;
    s.columnAYC = w.AYC * mm;
    s.columnDZC = w.DZC * mm;
    s.countLimit = kMaxDeviceCoord;
    std::vector<SheetScheduleRow> rows;
    for (const RebarScheduleRow& r : BuildRebarSchedule(s)) {
        // The diameters and bar counts are the form's whole numbers, the
        // tie count is held in the drawing's range.
        rows.push_back({r.mark, r.length, static_cast<int>(r.diameter), static_cast<int>(r.count), r.total, r.weight});
    }
    return rows;
}

// The third value is true for every screen size other than the three named here; the window size
// itself is the screen's.
SheetWindowSize SheetWindowSizeFor(int screenWidth, int screenHeight) {
    const bool listed = (screenWidth == 1024 && screenHeight == 768) || (screenWidth == 800 && screenHeight == 600) ||
                        (screenWidth == 640 && screenHeight == 480);
    return {screenWidth, screenHeight, !listed};
}

void DrawReinforcementSheet(const SheetInput& in, const SheetMetrics& metrics, int width, int height, Canvas& canvas) {
    canvas.FillRect({0, 0}, {width, height}, kWhite);
    SheetPainter(in, metrics, width, height, canvas).Sheet();
}

Picture RecordReinforcementSheet(const SheetInput& in, int width, int height, const TextMetrics& metrics) {
    RecordingCanvas canvas(metrics, width, height, 96);
    FontStyle probe;
    probe.pointSize = 9;
    // Measures the normal text height before any drawing, at the same 96 dpi as the canvas, so the
    // gaps made from it fit the texts placed later.
    const int t = metrics.Height(probe, 96, "1");
    DrawReinforcementSheet(in, ScreenSheetMetrics(t), width, height, canvas);
    return canvas.TakePicture();
}

void DrawReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, Canvas& canvas) {
    canvas.FillRect({0, 0}, {pageWidth, pageHeight}, kWhite);
    const SheetMetrics metrics = PrinterSheetMetrics();
    SheetPainter painter(in, metrics, pageWidth, pageHeight, canvas);
    painter.PrintFrame();
    painter.Sheet();
}

Picture RecordReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, const TextMetrics& metrics) {
    RecordingCanvas canvas(metrics, pageWidth, pageHeight, 96);
    DrawReinforcementPrint(in, pageWidth, pageHeight, canvas);
    Picture picture = canvas.TakePicture();
    // Text is measured as on the screen, but the units are the page's.
    picture.SetPage(PageFrame{0, 0, pageWidth, pageHeight, kSheetPageDpi});
    return picture;
}

}  // namespace fundo
