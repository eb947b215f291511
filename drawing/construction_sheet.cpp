/*
 * Lays a footing out on one A4, A3 or A2 sheet and records it as a picture. ConstructionFootingOf
 * turns the problem into millimetres. BuildConstructionSheet then draws the footing at several
 * scales, measures the views on paper, picks a pair of scales and an arrangement that fit, and
 * stores the two builds, the placement of each view, and the frame, title block and notes in paper
 * millimetres. SheetOnPaper maps the builds through those placements into one drawing at 1:1,
 * which RecordConstructionSheet paints. Paper coordinates start at the bottom-left corner with y
 * upwards, so rows and columns are filled by subtracting from a top level.
 */
#include "drawing/construction_sheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "drawing/drawing_canvas.h"
#include "drawing/drawing_parameters.h"
#include "drawing/rebar_schedule.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// The frame after TCVN: a wider margin on the bound side.
constexpr double kFrameLeftMm = 20;
constexpr double kFrameMarginMm = 10;
// Between the frame and the views, and between views.
constexpr double kInsetMm = 6;
constexpr double kViewGapMm = 8;
// The frame's line, heavier than any of the views'.
constexpr double kFrameLineMm = 0.7;
constexpr double kBlockLineMm = 0.5;

// The title block: people on the left, the work on the right.
constexpr double kBlockWidthMm = 180;
constexpr double kPeopleWidthMm = 95;
// The three widths must add up to kPeopleWidthMm (30 + 40 + 25 = 95): the last column ends at the
// line between the two halves. The work takes the other 180 - 95 = 85 mm.
constexpr double kPeopleColumnsMm[] = {30, 40, 25};
constexpr int kPeople = 6;
// The rows of the title block: the people's header and rows on the left;
// on the right, top to bottom, the firm, investor, project, item, drawing
// title, then two rows of three cells. An A4 takes the compact block, the
// only one that leaves an A4 room for the views.
struct BlockRows {
    double header, person;
    std::array<double, 7> work;
    // Only the left half is counted, so the rows in `work` must add up to the same height or the
    // right half misses the block's bottom edge. Full: 6 + 6 x 8 = 54 and 12 + 7 + 7 + 7 + 9 + 6 +
    // 6 = 54. Compact: 5 + 6 x 5 = 35 and 7 + 5 + 5 + 5 + 6 + 3.5 + 3.5 = 35.
    double Height() const { return header + kPeople * person; }
};
constexpr BlockRows kFullBlock{6, 8, {12, 7, 7, 7, 9, 6, 6}};       // 54 mm
constexpr BlockRows kCompactBlock{5, 5, {7, 5, 5, 5, 6, 3.5, 3.5}};  // 35 mm
const BlockRows& BlockOf(PaperSize paper) { return paper == PaperSize::A4 ? kCompactBlock : kFullBlock; }

// Lines of the notes, in text heights.
constexpr double kNoteLineShare = 1.6;


// More entities than this is no footing: the converter's bound.
constexpr long long kMaxConstructionEntities = 20000;

// Pens for paper-space entities.
class PaperPen {
public:
    explicit PaperPen(Drawing& d) : d_(d) {}
    void Line(Layer layer, Point a, Point b) { Add(layer, LineShape{a, b}); }
    void Rect(Layer layer, double x0, double y0, double x1, double y1, double width = 0) {
        Add(layer, PolylineShape{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, width});
    }
    void Text(Point at, const std::string& text, double height, HAlign h = HAlign::Left, VAlign v = VAlign::Middle) {
        Add(Layer::Text, TextShape{at, height, text, 0, h, v});
    }
    // A text in a cell: its height shrunk until it fits the width and the
    // row (`rowHeight`).
    void CellText(double x0, double x1, double yMid, const std::string& text, double height, double rowHeight,
                  HAlign h = HAlign::Left) {
        // The row limits the height first, then the width scales it down in proportion. A text of
        // height 3 that measures 50 mm in a 40 mm cell has 38 mm of room after 1 mm of padding on
        // each side, so it is written at 3 x 38 / 50 = 2.28. Shrinking stops at 1 mm, even if the
        // text is then still wider than its cell.
        height = std::min(height, 0.6 * rowHeight);
        const double room = x1 - x0 - 2.0;
        const double w = TypicalTextWidth(text, height);
        const double fitted = w > room && w > 0 ? height * room / w : height;
        const double x = h == HAlign::Left ? x0 + 1.0 : h == HAlign::Centre ? (x0 + x1) / 2 : x1 - 1.0;
        Text({x, yMid}, text, std::max(fitted, 1.0), h, VAlign::Middle);
    }

private:
    // Paper-space entities carry the same View::Schedule tag as the footing's own schedule. The
    // tag tells them apart only while paperSpace and the builds are separate drawings, not after
    // SheetOnPaper has merged them.
    void Add(Layer layer, Shape shape) { d_.entities.push_back(Entity{layer, View::Schedule, std::move(shape)}); }
    // Not owned: the drawing must outlive the pen.
    Drawing& d_;
};

// Only an empty text gives way to the fallback; one made of blanks is kept.
std::string Or(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// The plan's scale comes first: 25 and 20 give "1:25; 1:20", while 20 and 20 give just "1:20".
std::string ScaleText(long long a, long long b) {
    return a == b ? "1:" + std::to_string(a) : "1:" + std::to_string(a) + "; 1:" + std::to_string(b);
}

// The title block after TCVN 5571, its bottom-right corner on the frame's.
Box DrawTitleBlock(PaperPen& pen, const Box& frame, const BlockRows& block, const TitleInfo& t,
                   const std::string& date, long long planScale, long long sectionScale,
                   const std::string& drawingTitle) {
    const double x1 = frame.maxX, y0 = frame.minY;
    const double x0 = x1 - kBlockWidthMm, y1 = y0 + block.Height();
    const double th = kConstructionTextHeight;
    pen.Rect(Layer::Table, x0, y0, x1, y1, kBlockLineMm);
    const double xm = x0 + kPeopleWidthMm;
    pen.Line(Layer::Table, {xm, y0}, {xm, y1});

    // People: header, then a row each.
    const std::pair<const char*, const std::string*> people[kPeople] = {
        {"Thiết kế", &t.designer},       {"Vẽ", &t.drafter},
        {"Kiểm tra", &t.checker},        {"Chủ trì thiết kế", &t.chiefDesigner},
        {"Chủ nhiệm dự án", &t.projectManager}, {"Phê duyệt", &t.approver}};
    // Column edges from left to right: cx[0] is the block's left side and cx[3] lands on xm. Both
    // of those lines are already drawn, so the loop that draws the separators covers the two inner
    // edges only.
    double cx[4] = {x0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        cx[i + 1] = cx[i] + kPeopleColumnsMm[i];
    }
    for (int i = 1; i < 3; ++i) {
        pen.Line(Layer::Table, {cx[i], y0}, {cx[i], y1});
    }
    const double header = y1 - block.header;
    pen.Line(Layer::Table, {x0, header}, {xm, header});
    const char* heads[] = {"Chức danh", "Họ và tên", "Chữ ký"};
    for (int i = 0; i < 3; ++i) {
        pen.CellText(cx[i], cx[i + 1], header + block.header / 2, heads[i], th, block.header, HAlign::Centre);
    }
    for (int r = 0; r < kPeople; ++r) {
        const double top = header - r * block.person;
        // The top of row 0 is the header's lower line, drawn above.
        if (r > 0) {
            pen.Line(Layer::Table, {x0, top}, {xm, top});
        }
        pen.CellText(cx[0], cx[1], top - block.person / 2, people[r].first, th, block.person);
        pen.CellText(cx[1], cx[2], top - block.person / 2, *people[r].second, th, block.person);
    }

    // The work.
    double top = y1;
    const std::size_t n = block.work.size();
    // Eight levels bound the seven rows: row i lies between rows[i] and rows[i + 1], which is what
    // `mid` and the cell separators rely on. The bottom of the last row gets no line because the
    // block's outline runs there.
    std::array<double, 8> rows{};
    for (std::size_t i = 0; i < n; ++i) {
        rows[i] = top;
        top -= block.work[i];
        if (i + 1 < n) {
            pen.Line(Layer::Table, {xm, top}, {x1, top});
        }
    }
    rows.back() = top;
    auto mid = [&rows](std::size_t i) { return (rows[i] + rows[i + 1]) / 2; };
    const double firmRow = block.work[0];
    // The first row holds two lines of text, each fitted to its own share of the height. In a 12
    // mm row the caption is centred 2.4 mm below the top in a 4.8 mm strip, and the firm's name
    // 7.44 mm below in a 7.2 mm strip, from 3.84 to 11.04 mm. CellText limits a text to 0.6 of its
    // strip, so the two do not touch.
    pen.CellText(xm, x1, rows[0] - 0.2 * firmRow, "ĐƠN VỊ THIẾT KẾ", 0.8 * th, 0.4 * firmRow, HAlign::Centre);
    pen.CellText(xm, x1, rows[0] - 0.62 * firmRow, Or(t.firm, ""), 1.2 * th, 0.6 * firmRow, HAlign::Centre);
    pen.CellText(xm, x1, mid(1), "Chủ đầu tư: " + t.investor, th, block.work[1]);
    pen.CellText(xm, x1, mid(2), "Công trình: " + t.project, th, block.work[2]);
    pen.CellText(xm, x1, mid(3), "Hạng mục: " + t.item, th, block.work[3]);
    pen.CellText(xm, x1, mid(4), drawingTitle, 1.4 * th, block.work[4], HAlign::Centre);
    const double w3 = (x1 - xm) / 3;
    for (std::size_t r : {std::size_t{5}, std::size_t{6}}) {
        for (int i = 1; i < 3; ++i) {
            pen.Line(Layer::Table, {xm + i * w3, rows[r]}, {xm + i * w3, rows[r + 1]});
        }
    }
    // Both scales must be settled before the block is drawn, as they are written here. A date in
    // the title data wins over the `date` passed in.
    const std::string cells[2][3] = {
        {"Tỷ lệ: " + ScaleText(planScale, sectionScale), "Ngày: " + (t.date.empty() ? date : t.date),
         "Giai đoạn: " + Or(t.designStage, "TKBVTC")},
        {"Số bản vẽ: " + t.drawingNumber, "Lần sửa: " + t.revision, "Tờ: " + Or(t.sheetNumber, "1/1")}};
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 3; ++i) {
            pen.CellText(xm + i * w3, xm + (i + 1) * w3, mid(5 + r), cells[r][i], 0.9 * th, block.work[5 + r]);
        }
    }
    // The block's extents on paper, which the caller keeps with the sheet.
    Box b;
    b.Add(Point{x0, y0});
    b.Add(Point{x1, y1});
    return b;
}

// The notes: the chooser's memo, then what the drawing itself states.
std::vector<std::string> NoteLines(const ConstructionInput& in) {
    // Blank notes are dropped and the others kept untrimmed. The two closing lines are added in
    // every case, so the list is never empty and the notes take up room on every sheet.
    std::vector<std::string> lines;
    for (const std::string& n : in.notes) {
        if (!Trim(n).empty()) {
            lines.push_back(n);
        }
    }
    lines.push_back("- Lớp bê tông bảo vệ cốt thép đáy móng " + FormatGeneral(rebar::kBottomCoverMm) + " mm");
    lines.push_back("- Kích thước ghi bằng mm, cao độ ghi bằng m");
    return lines;
}

// The notes' size on paper.
Box NotesBox(const std::vector<std::string>& lines, double th) {
    // The widths are estimates, made at the same text heights DrawNotes uses. The height counts
    // one line more than the notes, for the heading: three notes at text height 1.8 need 1.6 x 1.8
    // x 4 = 11.52 mm. Change this together with DrawNotes, or the room reserved in LayOut no
    // longer matches what is drawn.
    double w = EstimatedTextWidth(std::string(kSiteNotesTitle) + ":", 1.2 * th);
    for (const std::string& l : lines) {
        w = std::max(w, EstimatedTextWidth(l, th));
    }
    Box b;
    b.Add(Point{0, 0});
    b.Add(Point{w, kNoteLineShare * th * static_cast<double>(lines.size() + 1)});
    return b;
}

// Texts are anchored at their middle, so the heading sits half a line below the top and note i at
// i + 1.5 lines. The last of n notes is centred at n + 0.5 lines, which leaves it inside the n + 1
// lines that NotesBox reserves.
void DrawNotes(PaperPen& pen, Point topLeft, const std::vector<std::string>& lines, double th) {
    const double line = kNoteLineShare * th;
    pen.Text({topLeft.x, topLeft.y - line / 2}, std::string(kSiteNotesTitle) + ":", 1.2 * th);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        pen.Text({topLeft.x, topLeft.y - line * (static_cast<double>(i) + 1.5)}, lines[i], th);
    }
}

// The footing drawn in the construction style at 1:scale.
Drawing BuildAt(const ConstructionInput& in, long long scale) {
    // Works on a copy, so the caller's input keeps its own style and scale. The scale goes into
    // the build, not just into the mapping afterwards, so each scale needs a build of its own.
    FootingDrawingInput p = in.footing;
    p.style = DrawingStyle::Construction;
    p.scale = scale;
    p.textHeight = ConstructionTextHeight(in.paper);
    p.footingMark = in.title.footingMark;
    return BuildFootingDrawing(p);
}

// A view's extents at its scale, on paper.
struct PaperSizeOfView {
    double w = 0, h = 0;
};
// Dividing by the scale turns the build's millimetres into paper millimetres: an extent of 3000 at
// 1:25 takes 120 mm.
PaperSizeOfView SizeOn(const Drawing& d, View v, long long scale) {
    const Box b = d.ExtentsOf(v);
    return {b.width() / static_cast<double>(scale), b.height() / static_cast<double>(scale)};
}

// Where the views may go: the frame less its inset; the part above the
// title block for what stands over it.
struct Area {
    Box all;
    double aboveBlock = 0;  // the lowest level a view over the title block may reach
    double blockLeft = 0;   // the title block's left edge
};

struct Layout {
    bool fits = false;
    Point plan, s11, s22, schedule, notes;  // top-left corners on paper
};

// Two ways to lay the sheet out, tried in turn:
// - Sections apart: the plan over section 1-1 on the left; section 2-2, the
//   schedule and the notes on the right;
// - Sections together: the plan, the schedule and the notes on the left;
//   section 2-2 over section 1-1 on the right.
// The right column stands above the title block; the left one too when it
// reaches over it.
// - Narrow: the plan over the schedule on the left; the sections and the
//   notes on the right (what an A4 holds).
enum class Arrangement { SectionsApart, SectionsTogether, Narrow };

// One stack of views with kViewGapMm between neighbours and none at the ends. Items of height 100,
// 40 and 30 give 100 + 40 + 30 + 2 x 8 = 186. From a top of 281, Places puts them at 281, 173 and
// 125, and the last ends at 95 = 281 - 186.
struct Column {
    std::vector<std::pair<double, double>> items;  // width, height, top to bottom
    double Width() const {
        double w = 0;
        for (const auto& [iw, ih] : items) {
            w = std::max(w, iw);
        }
        return w;
    }
    double Height() const {
        double h = 0;
        for (const auto& [iw, ih] : items) {
            h += ih;
        }
        // The empty case is handled apart because size() - 1 is unsigned and would wrap round to a
        // huge count.
        return h + kViewGapMm * static_cast<double>(items.empty() ? 0 : items.size() - 1);
    }
    // Top-left corners, each item centred in the column.
    std::vector<Point> Places(double x, double top) const {
        std::vector<Point> out;
        const double w = Width();
        for (const auto& [iw, ih] : items) {
            out.push_back({x + (w - iw) / 2, top});
            top -= ih + kViewGapMm;
        }
        return out;
    }
};

// Stacks the views for one arrangement, with the left column against the left edge and the right
// column against the right edge. The corners are filled in even when the columns do not fit, so
// `fits` must be checked before they are used.
Layout LayOut(const Area& a, Arrangement arrangement, PaperSizeOfView plan, PaperSizeOfView s11,
              PaperSizeOfView s22, PaperSizeOfView schedule, const Box& notes) {
    const std::pair<double, double> P{plan.w, plan.h}, A{s11.w, s11.h}, B{s22.w, s22.h}, S{schedule.w, schedule.h},
        N{notes.width(), notes.height()};
    Column left, right;
    switch (arrangement) {
        case Arrangement::SectionsApart:
            left.items = {P, A};
            right.items = {B, S, N};
            break;
        case Arrangement::SectionsTogether:
            left.items = {P, S, N};
            right.items = {B, A};
            break;
        case Arrangement::Narrow:
            left.items = {P, S};
            right.items = {B, A, N};
            break;
    }
    Layout l;
    const double wLeft = left.Width(), wRight = right.Width();
    // The left column may run down to the bottom of the area as long as it ends left of the title
    // block. On A3 the area starts at x = 26 and the block's limit is 410 - 180 - 6 = 224, so a
    // left column up to 198 mm wide has the full height.
    const bool leftOverBlock = a.all.minX + wLeft > a.blockLeft;
    const double leftFloor = leftOverBlock ? a.aboveBlock : a.all.minY;
    const double top = a.all.maxY;
    l.fits = a.all.width() > 0 && wLeft + kViewGapMm + wRight <= a.all.width() &&
             top - left.Height() >= leftFloor && top - right.Height() >= a.aboveBlock;
    // The indices below follow the order in which `items` was filled above; a change to one switch
    // needs the same change in the other.
    const std::vector<Point> lp = left.Places(a.all.minX, top);
    const std::vector<Point> rp = right.Places(a.all.maxX - wRight, top);
    switch (arrangement) {
        case Arrangement::SectionsApart:
            l.plan = lp[0];
            l.s11 = lp[1];
            l.s22 = rp[0];
            l.schedule = rp[1];
            // Notes start at the column's left edge, unlike the other items, which stay centred;
            // only their level is taken from Places.
            l.notes = {a.all.maxX - wRight, rp[2].y};
            break;
        case Arrangement::SectionsTogether:
            l.plan = lp[0];
            l.schedule = lp[1];
            l.notes = {a.all.minX, lp[2].y};
            l.s22 = rp[0];
            l.s11 = rp[1];
            break;
        case Arrangement::Narrow:
            l.plan = lp[0];
            l.schedule = lp[1];
            l.s22 = rp[0];
            l.s11 = rp[1];
            l.notes = {a.all.maxX - wRight, rp[2].y};
            break;
    }
    return l;
}

// `origin` is where the build's (0, 0) lands on paper, chosen so that the view's top-left corner
// falls on `topLeft`. With minX = -100, scale 20 and topLeft.x = 26, origin.x is 26 + 5 = 31, and
// Map takes x = -100 back to 31 - 5 = 26.
PlacedView Place(const Drawing& d, View v, long long scale, Point topLeft) {
    const Box b = d.ExtentsOf(v);
    const double s = static_cast<double>(scale);
    PlacedView p;
    p.view = v;
    p.scale = scale;
    p.origin = {topLeft.x - b.minX / s, topLeft.y - b.maxY / s};
    p.paperBox.Add(Point{topLeft.x, topLeft.y - b.height() / s});
    p.paperBox.Add(Point{topLeft.x + b.width() / s, topLeft.y});
    return p;
}

// Scales about the build's origin, then shifts. There is no turn or mirroring, so angles and
// alignments carry over unchanged.
Point Map(const PlacedView& v, Point p) {
    const double s = static_cast<double>(v.scale);
    return {v.origin.x + p.x / s, v.origin.y + p.y / s};
}

// Positions go through Map, while sizes such as widths, radii and text heights are only divided by
// the scale. A size left undivided would come out `scale` times too large on paper.
Shape MapShape(const PlacedView& v, const Shape& shape) {
    const double s = static_cast<double>(v.scale);
    auto text = [&](TextShape t) {
        t.at = Map(v, t.at);
        t.height /= s;
        return t;
    };
    if (const auto* l = std::get_if<LineShape>(&shape)) {
        return LineShape{Map(v, l->a), Map(v, l->b)};
    }
    if (const auto* p = std::get_if<PolylineShape>(&shape)) {
        PolylineShape out{{}, p->closed, p->width / s};
        out.points.reserve(p->points.size());
        for (const Point& q : p->points) {
            out.points.push_back(Map(v, q));
        }
        return out;
    }
    if (const auto* c = std::get_if<CircleShape>(&shape)) {
        return CircleShape{Map(v, c->centre), c->radius / s};
    }
    if (const auto* d = std::get_if<DotShape>(&shape)) {
        return DotShape{Map(v, d->centre), d->radius / s};
    }
    if (const auto* t = std::get_if<TextShape>(&shape)) {
        return text(*t);
    }
    // Whatever was not matched above is taken to be a dimension; std::get throws on any other
    // kind, so a new shape needs its own branch before this line.
    const auto& dim = std::get<DimensionShape>(shape);
    DimensionShape out = dim;
    out.a = Map(v, dim.a);
    out.b = Map(v, dim.b);
    // `at` is a single coordinate, not a point: an x for a vertical dimension and a y for the
    // others, so it is shifted by that axis of the origin alone.
    out.at = dim.vertical ? v.origin.x + dim.at / s : v.origin.y + dim.at / s;
    out.label = text(dim.label);
    out.gap /= s;
    out.extPast /= s;
    out.tick /= s;
    return out;
}

}  // namespace

// The limit itself counts as readable. A footing 600 mm high is 24 mm on paper at 1:25 and 12 mm
// at 1:50.
bool SectionReadable(double heightMm, long long scale) {
    return heightMm / static_cast<double>(scale) >= kReadableHeightMm;
}

double ConstructionTextHeight(PaperSize paper) { return paper == PaperSize::A4 ? 1.8 : kConstructionTextHeight; }

// Sheets lie on their long side, width before height, in millimetres. The last return is reached
// only by a value outside the three sizes handled.
Paper PaperOf(PaperSize size) {
    switch (size) {
        case PaperSize::A4: return {PaperSize::A4, 297, 210, "A4"};
        case PaperSize::A3: return {PaperSize::A3, 420, 297, "A3"};
        case PaperSize::A2: return {PaperSize::A2, 594, 420, "A2"};
    }
    return {};
}

// Case is ignored, but the whole name must match: "a3" gives A3, while "A3 " and "A30" give
// nothing.
std::optional<PaperSize> PaperNamed(std::string_view name) {
    std::string upper(name);
    // The parameter is an unsigned char because std::toupper is undefined for negative values,
    // which the bytes of UTF-8 letters can be where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (PaperSize s : {PaperSize::A4, PaperSize::A3, PaperSize::A2}) {
        if (upper == PaperOf(s).name) {
            return s;
        }
    }
    return std::nullopt;
}

FootingDrawingInput ConstructionFootingOf(const SheetInput& in) {
    const WorkingValues& w = in.problem.work;
    const DrawingParameters& dp = in.params;
    double f = in.problem.units.lengthToCm();
    // Written as !(f > 0.0) so that a NaN is caught along with zero and negative factors. The
    // fallback of 100 cm reads the lengths as metres.
    if (!(f > 0.0) || !std::isfinite(f)) {
        f = 100.0;
    }
    // Problem units to centimetres, then to millimetres: with a factor of 100, a length of 2.4
    // becomes 2400. Bar diameters and spacings below do not pass through it and are copied as
    // given.
    auto mm = [f](double v) { return v * f * 10.0; };
    FootingDrawingInput d;
    d.style = DrawingStyle::Construction;
    d.BXM = mm(w.BXM);
    d.AYM = mm(w.AYM);
    d.HZM = mm(w.HZM);
    d.H1M = mm(dp.stepHeight);
    d.depth = mm(w.depth);
    d.BXC = mm(w.BXC);
    d.AYC = mm(w.AYC);
    // For any other footing shape DZC keeps its default value.
    if (in.problem.options.footingShape == FootingShape::CircularColumn) {
        d.DZC = mm(w.DZC);
    }
    d.ex = mm(w.ex);
    d.ey = mm(w.ey);
    // Fewer than four dowels turn them off even when they were asked for.
    d.dowels = in.dowels && dp.dowelCount >= 4;
    d.dowelDiameter = dp.dowelDiameter;
    d.dowelCount = dp.dowelCount;
    d.tieDiameter = dp.dowelTieDiameter;
    d.tieSpacing = dp.dowelTieSpacing;
    d.spacingAYM = LeadingNumber(dp.spacingTextAYM);
    d.spacingBXM = LeadingNumber(dp.spacingTextBXM);
    // BarCount needs the side in millimetres and the spacing, so d.AYM, d.BXM and both spacings
    // must be set before these two lines.
    d.alongAYM = {dp.diameterTextAYM, static_cast<double>(dp.diameterAYM), rebar::BarCount(d.AYM, d.spacingAYM)};
    d.alongBXM = {dp.diameterTextBXM, static_cast<double>(dp.diameterBXM), rebar::BarCount(d.BXM, d.spacingBXM)};
    return d;
}

ConstructionSheet BuildConstructionSheet(const ConstructionInput& in) {
    {
        // The entities are counted before anything is built, so an input with far too many bars is
        // refused before the search below draws the footing again and again.
        FootingDrawingInput p = in.footing;
        p.style = DrawingStyle::Construction;
        p.scale = kConstructionScales[0];
        p.textHeight = ConstructionTextHeight(in.paper);
        if (CountFootingDrawing(p).entities > kMaxConstructionEntities) {
            throw SheetTooSmall{"Bản vẽ có quá nhiều đối tượng (hơn " + std::to_string(kMaxConstructionEntities) +
                                "): kiểm tra lại khoảng cách các thanh thép"};
        }
    }
    ConstructionSheet sheet;
    sheet.paper = PaperOf(in.paper);
    PaperPen pen(sheet.paperSpace);
    sheet.frame.Add(Point{kFrameLeftMm, kFrameMarginMm});
    sheet.frame.Add(Point{sheet.paper.width - kFrameMarginMm, sheet.paper.height - kFrameMarginMm});

    // On A4 the frame runs from (20, 10) to (287, 200), which gives an area from (26, 16) to (281,
    // 194). Views over the title block stay above 10 + 35 + 6 = 51, so the right column has 194 -
    // 51 = 143 mm of height.
    Area area;
    area.all.Add(Point{sheet.frame.minX + kInsetMm, sheet.frame.minY + kInsetMm});
    area.all.Add(Point{sheet.frame.maxX - kInsetMm, sheet.frame.maxY - kInsetMm});
    const BlockRows& block = BlockOf(in.paper);
    area.aboveBlock = sheet.frame.minY + block.Height() + kInsetMm;
    area.blockLeft = sheet.frame.maxX - kBlockWidthMm - kInsetMm;
    const std::vector<std::string> notes = NoteLines(in);
    const Box notesBox = NotesBox(notes, ConstructionTextHeight(in.paper));

    // Each scale is built once and shared by every pair that tries it. The container must keep its
    // elements in place: the search holds a reference to one build while asking for another, and
    // std::map leaves references valid on insertion.
    std::map<long long, Drawing> builds;
    auto build = [&](long long scale) -> const Drawing& {
        auto it = builds.find(scale);
        if (it == builds.end()) {
            it = builds.emplace(scale, BuildAt(in, scale)).first;
        }
        return it->second;
    };
    // Among the scales that fit, the sections are to be readable: their
    // footing at least kReadableHeightMm high on paper. The plan takes the
    // largest scale that leaves the sections readable, the sections the
    // largest beside it; when no pair makes them readable, the sections
    // come first. The sections never take a smaller scale than the plan.
    struct Candidate {
        long long sp, ss;
        Layout layout;
    };
    std::vector<Candidate> fitting;
    for (long long sp : kConstructionScales) {
        for (long long ss : kConstructionScales) {
            // Stopping here instead of skipping relies on kConstructionScales being in ascending
            // order, as does the error message below, which quotes the last entry as the smallest
            // scale tried.
            if (ss > sp) {
                break;
            }
            const Drawing& plan = build(sp);
            const Drawing& sections = build(ss);
            for (Arrangement arrangement :
                 {Arrangement::SectionsApart, Arrangement::SectionsTogether, Arrangement::Narrow}) {
                // The schedule is measured in the plan's build and both sections in the sections'
                // build. The views must later be placed from the same builds, or their sizes no
                // longer match this layout.
                const Layout l = LayOut(area, arrangement, SizeOn(plan, View::Plan, sp),
                                        SizeOn(sections, View::Section11, ss), SizeOn(sections, View::Section22, ss),
                                        SizeOn(plan, View::Schedule, sp), notesBox);
                if (l.fits) {
                    fitting.push_back({sp, ss, l});
                    // The first arrangement that fits wins for this pair of scales, so the order
                    // of the list above is the order of preference.
                    break;
                }
            }
        }
    }
    auto readable = [&](const Candidate& c) {
        return SectionReadable(in.footing.HZM, c.ss);
    };
    const Candidate* best = nullptr;
    const bool anyReadable = std::any_of(fitting.begin(), fitting.end(), readable);
    for (const Candidate& c : fitting) {
        if (anyReadable && !readable(c)) {
            continue;
        }
        // The numbers are denominators, so the smaller pair is the larger drawing. Between (plan
        // 25, sections 20) and (plan 50, sections 10), the first wins when both are readable
        // because the plan is compared first; when no candidate is readable, the second wins on
        // its sections.
        const bool better = !best || (anyReadable ? std::pair{c.sp, c.ss} < std::pair{best->sp, best->ss}
                                                  : std::pair{c.ss, c.sp} < std::pair{best->ss, best->sp});
        if (better) {
            best = &c;
        }
    }
    // A default Layout does not fit, so an empty list of candidates ends in the exception below.
    // `best` points into `fitting`, which must not grow after the choice.
    Layout chosen;
    if (best) {
        chosen = best->layout;
        sheet.planScale = best->sp;
        sheet.sectionScale = best->ss;
    }
    if (!chosen.fits) {
        throw SheetTooSmall{std::string("Móng quá lớn để vẽ trên khổ giấy ") + sheet.paper.name +
                            " ở tỷ lệ 1:" + std::to_string(std::end(kConstructionScales)[-1]) +
                            ": chọn khổ giấy lớn hơn"};
    }
    // Copied out of the local cache, so the sheet owns its builds and stays usable after this
    // function returns.
    sheet.planBuild = build(sheet.planScale);
    sheet.sectionBuild = build(sheet.sectionScale);
    sheet.views = {Place(sheet.planBuild, View::Plan, sheet.planScale, chosen.plan),
                   Place(sheet.sectionBuild, View::Section11, sheet.sectionScale, chosen.s11),
                   Place(sheet.sectionBuild, View::Section22, sheet.sectionScale, chosen.s22),
                   Place(sheet.planBuild, View::Schedule, sheet.planScale, chosen.schedule)};

    pen.Rect(Layer::Outline, sheet.frame.minX, sheet.frame.minY, sheet.frame.maxX, sheet.frame.maxY, kFrameLineMm);
    const std::string title =
        std::string(kConstructionTitle) + (in.title.footingMark.empty() ? "" : " " + in.title.footingMark);
    sheet.titleBlock =
        DrawTitleBlock(pen, sheet.frame, block, in.title, in.today, sheet.planScale, sheet.sectionScale, title);
    DrawNotes(pen, chosen.notes, notes, ConstructionTextHeight(in.paper));
    return sheet;
}

// Picks one view out of a build and maps it to paper. The result is already in paper millimetres,
// hence its scale of 1 and the divided text height.
Drawing ViewOnPaper(const Drawing& build, const PlacedView& view) {
    Drawing d;
    d.scale = 1;
    d.textHeight = build.textHeight / static_cast<double>(view.scale);
    for (const Entity& e : build.entities) {
        if (e.view == view.view) {
            d.entities.push_back(Entity{e.layer, e.view, MapShape(view, e.shape)});
        }
    }
    return d;
}

Drawing SheetOnPaper(const ConstructionSheet& sheet) {
    Drawing d = sheet.paperSpace;
    for (const PlacedView& v : sheet.views) {
        // Must split the views as BuildConstructionSheet did: each origin was computed from the
        // extents in that build, and another build would land in the wrong place or at the wrong
        // size.
        const Drawing& build = v.view == View::Section11 || v.view == View::Section22 ? sheet.sectionBuild
                                                                                      : sheet.planBuild;
        Drawing placed = ViewOnPaper(build, v);
        d.entities.insert(d.entities.end(), std::make_move_iterator(placed.entities.begin()),
                          std::make_move_iterator(placed.entities.end()));
    }
    return d;
}

Picture RecordConstructionSheet(const ConstructionSheet& sheet, const TextMetrics& metrics, int dpi) {
    // Dots per millimetre. An A3 sheet at 96 dpi becomes 1587 x 1123 units, from 1587.40 and
    // 1122.52 rounded.
    const double k = dpi / 25.4;
    const int w = static_cast<int>(std::lround(sheet.paper.width * k));
    const int h = static_cast<int>(std::lround(sheet.paper.height * k));
    RecordingCanvas canvas(metrics, w, h, dpi);
    // The white page goes down first; painted later, it would cover the drawing.
    canvas.FillRect({0, 0}, {w, h}, kWhite);
    // Paper y runs upwards and canvas y downwards, so the paper's full height in dots is the
    // offset that puts y = 0 on the bottom edge of the page.
    PaintDrawingMapped(SheetOnPaper(sheet), DrawingMapping{k, 0, sheet.paper.height * k, true}, canvas);
    Picture picture = canvas.TakePicture();
    picture.SetPage(PageFrame{0, 0, w, h, dpi});
    return picture;
}

}  // namespace fundo
