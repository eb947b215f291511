/*
 * Records the stress diagram, on screen and on paper, and compares the lines, curves and texts
 * found in the picture with coordinates worked out by hand. StressProblem supplies a small
 * settlement table; DrawWindow sends it through StressLayoutFor and RecordStressDiagram, DrawPrint
 * through RecordStressPrint, and both hand the picture to Walk, whose Drawn result the tests
 * search by pen, text or position. FixedTextMetrics gives texts a known width, so label positions
 * can be checked to the unit. Depth maps to y and stress to x, so most expected numbers are a
 * margin plus a value times ky or kx. The later tests feed zero, NaN, infinite and oversized input
 * and check that the coordinates stay within bounds.
 */
#include "drawing/stress_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "model/text.h"
#include "tests/drawing/picture_probe.h"
#include "tests/drawing/stress_fixture.h"

using namespace fundo;
using fundo::testing::Drawn;
using fundo::testing::StressProblem;
using fundo::testing::Walk;

namespace {

// The window tests find the parts of the diagram by these pens, so each must equal the pen used in
// drawing in both colour and width; a mismatch leaves the lookup empty and shows up as a wrong
// count.
const PenStyle kAxisPen{{255, 0, 0}, 2};
const PenStyle kCurvePen{{0, 0, 255}, 2};
const PenStyle kValuePen{{0, 0, 128}, 1};
const PenStyle kMarkPen{{0, 0, 0}, 1};
const PenStyle kFootingPen{{0, 128, 128}, 5};

// The default size selects the 800 row: axis at x = 350, base mark at 180, layer marks at 750.
// With the fixture's depth of 4.0 that gives ky = 110, the scale behind most numbers below.
Drawn DrawWindow(const Problem& p, int screenW = 800, int screenH = 600) {
    const FixedTextMetrics metrics;
    return Walk(RecordStressDiagram(p, StressLayoutFor(screenW, screenH), metrics));
}

// y of every level line (the 60-unit line of a mark) standing at x.
std::vector<int> MarkLevels(const Drawn& d, int x) {
    // Levels come back in drawing order with duplicates kept. Two marks at the same height
    // therefore give two entries, which is how a layer top lying on the zone bottom is told from a
    // missing one.
    std::vector<int> ys;
    for (const auto& l : d.LinesIn(kMarkPen)) {
        if (l.a.x == x - 30 && l.b.x == x + 30 && l.a.y == l.b.y) ys.push_back(l.a.y);
    }
    return ys;
}

std::vector<std::string> TextsOf(const Drawn& d) {
    std::vector<std::string> out;
    for (const auto& t : d.texts)
        out.push_back(t.text);
    return out;
}

}  // namespace

TEST(StressLayout, EveryScreenThatIsNotExactlyATableRowGetsThe800Row) {
    struct Case {
        int w, h;
        StressLayout expected;
    } cases[] = {
        {1024, 768, {1024, 768, 924, 688, 462, 250, 974}},  {640, 480, {640, 480, 540, 410, 270, 130, 590}},
        {800, 600, {800, 600, 700, 520, 350, 180, 750}},    {1280, 1024, {800, 600, 700, 520, 350, 180, 750}},
        {1024, 769, {800, 600, 700, 520, 350, 180, 750}},   {768, 1024, {800, 600, 700, 520, 350, 180, 750}},
        {639, 480, {800, 600, 700, 520, 350, 180, 750}},    {0, 0, {800, 600, 700, 520, 350, 180, 750}},
        {-1024, -768, {800, 600, 700, 520, 350, 180, 750}},
    };
    // Only an exact match of both width and height selects a row. 1280x1024 is larger than every
    // row and 1024x769 is one unit off, yet both fall back to 800x600, as do zero and negative
    // sizes.
    for (const auto& c : cases) {
        const StressLayout l = StressLayoutFor(c.w, c.h);
        const auto& e = c.expected;
        EXPECT_EQ(l.windowWidth, e.windowWidth) << c.w << "x" << c.h;
        EXPECT_EQ(l.windowHeight, e.windowHeight) << c.w << "x" << c.h;
        EXPECT_EQ(l.drawWidth, e.drawWidth) << c.w << "x" << c.h;
        EXPECT_EQ(l.drawHeight, e.drawHeight) << c.w << "x" << c.h;
        EXPECT_EQ(l.axisX, e.axisX) << c.w << "x" << c.h;
        EXPECT_EQ(l.baseMarkX, e.baseMarkX) << c.w << "x" << c.h;
        EXPECT_EQ(l.layerMarkX, e.layerMarkX) << c.w << "x" << c.h;
    }
}

// Ha + D = 4, so ky = (Hd - 80) / 4; yB = 40 + nint(1.5 ky).
TEST(StressDiagram, AxisAndMarksStandAtTheColumnsOfTheScreenRow) {
    // For 1024x768 the drawing height is 688, so ky = (688 - 80) / 4 = 152. The base lies at 40 +
    // 228 = 268, the second layer top at 40 + 2 * 152 = 344 and the zone bottom at 40 + 608 = 648.
    struct Case {
        int screenW, screenH;
        int pictureW, pictureH;
        int cx, yB, yb, x1, x2;
        std::vector<int> layerLevels;  // tops 0, 2, 4 and the bottom at 4
    } cases[] = {
        {1024, 768, 1024, 768, 462, 268, 648, 250, 974, {40, 344, 648, 648}},
        {800, 600, 800, 600, 350, 205, 480, 180, 750, {40, 260, 480, 480}},
        {1280, 1024, 800, 600, 350, 205, 480, 180, 750, {40, 260, 480, 480}},
        // ky = 82.5: f = nint(123.75) = 124.
        {640, 480, 640, 480, 270, 164, 370, 130, 590, {40, 205, 370, 370}},
    };
    const Problem p = StressProblem();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        const FixedTextMetrics metrics;
        const Picture picture = RecordStressDiagram(p, StressLayoutFor(c.screenW, c.screenH), metrics);
        // The picture takes the size of the chosen row, not of the screen: a 1280x1024 screen
        // still yields 800x600.
        EXPECT_EQ(picture.Width(), c.pictureW);
        EXPECT_EQ(picture.Height(), c.pictureH);
        EXPECT_EQ(picture.Dpi(), 96);
        const Drawn d = Walk(picture);

        // A single fill reaches the far corner of the picture, so the background covers the whole
        // window and nothing is filled afterwards.
        ASSERT_EQ(d.fills.size(), 1u);
        EXPECT_EQ(d.fills[0].bottomRight, (DrawPoint{c.pictureW, c.pictureH}));

        const auto axis = d.LinesIn(kAxisPen);
        ASSERT_EQ(axis.size(), 1u);
        EXPECT_EQ(axis[0].a, (DrawPoint{c.cx, c.yB}));
        EXPECT_EQ(axis[0].b, (DrawPoint{c.cx, c.yb}));

        EXPECT_EQ(MarkLevels(d, c.x1), std::vector<int>{c.yB});
        // The last two levels coincide: the third layer starts at 2.0 + 2.0 = 4.0, just where the
        // compressible zone ends, and both the layer top and the bottom get a mark.
        EXPECT_EQ(MarkLevels(d, c.x2), c.layerLevels);
    }
}

TEST(StressDiagram, FootingSymbolIsLiftedThreeUnitsAndItsSlabIsTheLowestThirdOfTheDepth) {
    // f = 165: slab from 40 - 3 + 110 down to 40 + 165 - 3.
    const Drawn d = DrawWindow(StressProblem());
    const auto symbol = d.PolylinesIn(kFootingPen);
    ASSERT_EQ(symbol.size(), 2u);
    // The slab is a closed path of five points, 50 units to each side of the axis. Its top is at
    // 37 + 110 = 147 and its bottom at 37 + 165 = 202, where 110 is two thirds of f.
    EXPECT_EQ(symbol[0].points, (std::vector<DrawPoint>{{300, 147}, {400, 147}, {400, 202}, {300, 202}, {300, 147}}));
    // The column is left open at the bottom, where the slab's top edge closes it. It is 10 units
    // wide to each side of the axis and starts at 40 - 3 = 37.
    EXPECT_EQ(symbol[1].points, (std::vector<DrawPoint>{{340, 147}, {340, 37}, {360, 37}, {360, 147}}));
}

TEST(StressDiagram, CurvesStartAtTheBaseAndRoundEachPointToTheNearestEvenOnTies) {
    // kx = (620 - 350) / 10 = 27; ky = 110.
    const Drawn d = DrawWindow(StressProblem());
    const auto curves = d.PolylinesIn(kCurvePen);
    ASSERT_EQ(curves.size(), 2u);
    // Five points give six vertices, because the first stress is also drawn at the base level. For
    // 3.6 the x is 350 - 97.2, rounded to 253, and it appears at y = 205 (base) and y = 260 (depth
    // 2.0). Self-weight goes left of the axis, additional stress right, both on the same kx taken
    // from the largest stress, 10.
    EXPECT_EQ(curves[0].points,
              (std::vector<DrawPoint>{{253, 205}, {253, 260}, {226, 315}, {199, 370}, {172, 425}, {145, 480}}));
    // 350 + 7.5 * 27 = 552.5 and 350 + 3.5 * 27 = 444.5 go to the even side.
    EXPECT_EQ(curves[1].points,
              (std::vector<DrawPoint>{{620, 205}, {620, 260}, {552, 315}, {492, 370}, {444, 425}, {353, 480}}));
}

TEST(StressDiagram, ValueLabelsSelfWeightKeepsItsBlanksAdditionalHasNone) {
    const Drawn d = DrawWindow(StressProblem());
    std::vector<std::string> selfWeight, additional;
    for (const auto& t : d.texts) {
        // Size and colour single out the value labels: level labels are blue and captions are red
        // in size 12. The side of the axis then tells which curve a label belongs to.
        if (t.font.pointSize != 10 || t.font.color != kBlack) continue;
        (t.at.x < 350 ? selfWeight : additional).push_back(t.text);
    }
    // Self-weight values are padded to six characters, so 3.600 gets one leading blank. That blank
    // counts in the text width and so shifts the label.
    EXPECT_EQ(selfWeight, (std::vector<std::string>{" 3.600", " 4.600", " 5.600", " 6.600", " 7.600"}));
    EXPECT_EQ(additional, (std::vector<std::string>{"10.000", "7.500", "5.250", "3.500", "0.125"}));

    // Point 1 at y = 260; TW(" 3.600") = 39 and TH("1") = 16 in Tahoma 10
    // of the fixed metrics; nint(3.6 * 27) = 97.
    const auto* bt = d.FindText(" 3.600");
    ASSERT_NE(bt, nullptr);
    // Works out to (184, 252): left of the axis by the length of the value line, the text width
    // and a gap of 30, and raised by half the text height to centre it on the point's level.
    EXPECT_EQ(bt->at, (DrawPoint{350 - 30 - 39 - 97, 260 - 8}));
    const auto* gl = d.FindText("10.000");
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->at, (DrawPoint{350 + 270 + 20, 252}));

    const auto values = d.LinesIn(kValuePen);
    // Five points times two curves. The lines alternate, self-weight first and then additional
    // stress for the same point, so entries 0 and 1 share y = 260; each runs from its curve to the
    // axis.
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0].a, (DrawPoint{253, 260}));
    EXPECT_EQ(values[0].b, (DrawPoint{350, 260}));
    EXPECT_EQ(values[1].a, (DrawPoint{620, 260}));
    EXPECT_EQ(values[1].b, (DrawPoint{350, 260}));
}

TEST(StressDiagram, PointLabelsGrowWithTheSliceButNeverBeyondTenPoints) {
    // ky = 110, so the size asked for is nint(3 h 110 / 4) = nint(82.5 h).
    struct Case {
        double slice;
        int size;
    } cases[] = {
        {0.1, 8},          // 8.25
        {0.11, 9},         // 9.075
        {4.0 / 33.0, 10},  // 10: on the limit
        {0.13, 10},        // 10.725 would give 11
        {0.5, 10},         // 41.25
        {0.0, 1},          // a size of 0 would ask for the default font
        {-0.5, 1},        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const auto& c : cases) {
        Problem p = StressProblem();
        // The slice thickness affects only the label size here; the points come from the fixture's
        // finished table and stay where they are. That keeps "10.000" available as the probe text
        // in each case.
        p.work.sliceThickness = c.slice;
        const Drawn d = DrawWindow(p);
        const auto* label = d.FindText("10.000");
        ASSERT_NE(label, nullptr) << c.slice;
        // Rounding comes before the limit of 10, and the lower bound of 1 also catches the
        // negative and NaN slices, which have no usable size.
        EXPECT_EQ(label->font.pointSize, c.size) << c.slice;
        EXPECT_EQ(label->font.family, "Tahoma");
        EXPECT_FALSE(label->font.underline);
    }
}

TEST(StressDiagram, LevelZeroReadsThePaddedValueWithoutSignAndDeeperLevelsReadMinus) {
    const Drawn d = DrawWindow(StressProblem());
    // Tahoma 10: TW("   0.000") = 3 * 4 + 5 * 7 = 47, TH = 16.
    struct Case {
        const char* text;
        DrawPoint at;
    } cases[] = {
        {"   0.000", {750 - 10 - 47, 40 - 14 - 16}},
        {"-2.000", {693, 260 - 30}},
        {"-1.500", {180 - 10 - 47, 205 - 30}},
    };
    // Each label ends 10 units left of its mark's x and 14 above the level. The width subtracted
    // is 47, that of the padded eight-character text, even where the shorter "-2.000" is drawn:
    // 750 - 10 - 47 = 693.
    for (const auto& c : cases) {
        const auto* t = d.FindText(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->at, c.at) << c.text;
        EXPECT_EQ(t->font.pointSize, 10);
        EXPECT_EQ(t->font.color, (Rgb{0, 0, 255}));
        EXPECT_FALSE(t->font.underline);
    }
    const auto texts = TextsOf(d);
    // Level zero must appear only in its padded form. No stress in the fixture is 0, so an
    // unpadded "0.000" could not come from a value label either.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "-0.000"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0.000"), 0);
    // The layer top at 4.0 = Ha + D and the bottom of the zone.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "-4.000"), 2);
}

TEST(StressDiagram, LayerTopsBelowTheCompressibleZoneGetNoMark) {
    struct Case {
        std::vector<double> thicknesses;
        std::vector<int> levels;  // at X2, the bottom mark last
    } cases[] = {
        {{2.0, 2.0, 100.0}, {40, 260, 480, 480}},  // top exactly at Ha + D = 4.0
        {{2.0, 2.5, 100.0}, {40, 260, 480}},       // 4.5 lies below
        {{2.0, 1.9999, 100.0}, {40, 260, 480, 480}},
        {{2.0, 2.0001, 100.0}, {40, 260, 480}},
        {{5.0, 100.0}, {40, 480}},
        {{}, {480}},
    };
    // Tops are running sums of the thicknesses before a layer, so the 100.0 of the last layer
    // never matters. 2.0 + 1.9999 is still marked and rounds to the same y = 480 as the bottom,
    // while 2.0 + 2.0001 is dropped. With no layers only the bottom mark remains.
    for (const auto& c : cases) {
        Problem p = StressProblem();
        p.work.soil.clear();
        for (const double h : c.thicknesses)
            p.work.soil.push_back(WorkingLayer{1.9, 30, 0, 1000, h});
        const Drawn d = DrawWindow(p);
        EXPECT_EQ(MarkLevels(d, 750), c.levels) << c.thicknesses.size() << " layers";
        const auto texts = TextsOf(d);
        // The label has to vanish together with its mark; 4.5 is the top skipped in the second
        // case.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "-4.500"), 0);
    }
}

TEST(StressDiagram, CaptionsAreRedUnderlinedTahoma12BelowThePlot) {
    const Drawn d = DrawWindow(StressProblem());
    // Tahoma 12: px 16, TW("M") = 13; (Wd - cx) div 2 = 175.
    const auto* left = d.FindText("Biểu đồ ứng suất bản thân");
    const auto* right = d.FindText("Biểu đồ ứng suất gây lún");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The left caption starts at 350 - 175 - 52 = 123 and the right one at 350 + 175 - 104 = 421,
    // each shifted by whole widths of "M" instead of its own measured width.
    EXPECT_EQ(left->at, (DrawPoint{350 - 175 - 4 * 13, 505}));
    EXPECT_EQ(right->at, (DrawPoint{350 + 175 - 8 * 13, 505}));
    EXPECT_EQ(left->font, (FontStyle{"Tahoma", 12, false, true, 0, {255, 0, 0}}));
}

TEST(StressDiagram, DegenerateTablesDrawWithinThePicture) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each change is
        // applied to a fresh fixture, so the cases don't add up.
        void (*change)(Problem&);
    } cases[] = {
        {"every stress 0",
         [](Problem& p) {
             for (auto& s : p.results.settlementPoints)
                 s.sigmaBt = s.sigmaGl = 0;
         }},
        {"Ha + D = 0",
         [](Problem& p) {
             p.work.depth = 0;
             p.results.compressibleDepth = 0;
         }},
        {"Ha + D < 0", [](Problem& p) { p.results.compressibleDepth = -1.5; }},
        {"nan stress", [](Problem& p) { p.results.settlementPoints[2].sigmaGl = std::nan(""); }},
        {"infinite stress", [](Problem& p) { p.results.settlementPoints[1].sigmaBt = HUGE_VAL; }},
        {"huge stress", [](Problem& p) { p.results.settlementPoints[1].sigmaBt = 1e300; }},
        {"nan depth", [](Problem& p) { p.work.depth = std::nan(""); }},
        {"infinite zone", [](Problem& p) { p.results.compressibleDepth = HUGE_VAL; }},
        {"no point", [](Problem& p) { p.results.pointCount = 0; }},
        {"one point", [](Problem& p) { p.results.pointCount = 1; }},
        {"count beyond the table", [](Problem& p) { p.results.pointCount = 1000; }},
        {"negative count", [](Problem& p) { p.results.pointCount = -3; }},
        {"nan layer", [](Problem& p) { p.work.soil[1].thickness = std::nan(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem p = StressProblem();
        c.change(p);
        const Drawn d = DrawWindow(p);
        // Lines and curves stay on the picture; a label may reach out as far
        // as its text is long (1e300 is written with 301 digits).
        for (const auto& l : d.lines) {
            // The limits are inclusive: a coordinate of 800 or 600 lies on the far edge and still
            // counts as on the picture.
            for (const DrawPoint& pt : {l.a, l.b}) {
                ASSERT_TRUE(pt.x >= 0 && pt.x <= 800 && pt.y >= 0 && pt.y <= 600) << pt.x << "," << pt.y;
            }
        }
        for (const auto& path : d.paths) {
            for (const DrawPoint& pt : path.points) {
                ASSERT_TRUE(pt.x >= 0 && pt.x <= 800 && pt.y >= 0 && pt.y <= 600) << pt.x << "," << pt.y;
            }
        }
        for (const auto& t : d.texts) {
            // At 7 units a digit, the 305 characters of 1e300 with three decimals take about 2135
            // units, so 8000 leaves room for a long label while still catching a runaway
            // coordinate.
            ASSERT_TRUE(std::abs(t.at.x) <= 8000 && t.at.y >= -20 && t.at.y <= 600) << t.text;
        }
        // The axis is drawn once whatever the table holds, even with no points or a depth that is
        // not finite.
        EXPECT_EQ(d.LinesIn(kAxisPen).size(), 1u);
    }
}

TEST(StressDiagram, PointsFarBelowAVanishingZoneAreClampedNotWrapped) {
    // ky = 440 / 2e-300: the base lies half-way down (D ky = 220), the
    // points some 1e302 units down.
    Problem p = StressProblem();
    // The sum 2e-300 is tiny but positive, so unlike the Ha + D = 0 case it still yields a scale,
    // 2.2e302. A point at depth 2.0 then lands far outside the range of int, and converting that
    // without clamping first would be undefined behaviour.
    p.work.depth = 1e-300;
    p.results.compressibleDepth = 1e-300;
    const Drawn d = DrawWindow(p);
    const auto curves = d.PolylinesIn(kCurvePen);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].points.front().y, 260);
    EXPECT_EQ(curves[0].points.back().y, kMaxDeviceCoord);
    for (const DrawPoint& pt : d.allPoints) {
        ASSERT_LE(std::abs(pt.x), kMaxDeviceCoord);
        ASSERT_LE(std::abs(pt.y), kMaxDeviceCoord);
    }
}

TEST(StressDiagram, EveryStressZeroLaysBothCurvesOnTheAxis) {
    Problem p = StressProblem();
    // With the largest stress 0, a scale of width over maximum would divide by zero and 0 times
    // the result would be NaN. The curves must instead keep all six vertices and collapse onto x =
    // 350.
    for (auto& s : p.results.settlementPoints)
        s.sigmaBt = s.sigmaGl = 0;
    const Drawn d = DrawWindow(p);
    const auto curves = d.PolylinesIn(kCurvePen);
    ASSERT_EQ(curves.size(), 2u);
    for (const auto& c : curves) {
        ASSERT_EQ(c.points.size(), 6u);
        for (const auto& pt : c.points)
            EXPECT_EQ(pt.x, 350);
    }
    ASSERT_NE(d.FindText(" 0.000"), nullptr);
    ASSERT_NE(d.FindText("0.000"), nullptr);
}

TEST(StressDiagram, PointCountDecidesTheCurves) {
    struct Case {
        int count;
        std::size_t curves, vertices;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 2, 3}, {5, 2, 6}, {9, 2, 6}};
    for (const auto& c : cases) {
        Problem p = StressProblem();
        p.results.pointCount = c.count;
        const auto curves = DrawWindow(p).PolylinesIn(kCurvePen);
        ASSERT_EQ(curves.size(), c.curves) << c.count;
        for (const auto& curve : curves)
            EXPECT_EQ(curve.points.size(), c.vertices) << c.count;
    }
}

// ---- The printed layout ----------------------------------------------------

namespace {

// A4 landscape at 600 dpi. Tahoma 10 in the fixed metrics: px 83, th 103,
// TW("M") 67.
constexpr int kPW = 7016;
constexpr int kPH = 4961;
// Print margins are built from these two, line heights vertically and widths of "M" horizontally,
// so they scale with the font where the window uses fixed units.
constexpr int kTh = 103;
constexpr int kWm = 67;

// The resolution stays at 600 dpi whatever the page size, so the text sizes above hold for every
// page passed in.
Drawn DrawPrint(const Problem& p, int pageW = kPW, int pageH = kPH) {
    const FixedTextMetrics metrics;
    return Walk(RecordStressPrint(p, pageW, pageH, 600, metrics));
}

}  // namespace

TEST(StressPrint, TitleLineStandsBelowTheBorderThatEndsTwoLinesAboveThePageBottom) {
    const Drawn d = DrawPrint(StressProblem());
    const auto* title = d.FindText(
        "Công ty Kora - Veldra  ------  Chương trình tính toán móng đơn Fundo  ------  Biểu đồ ứng suất đáy móng");
    ASSERT_NE(title, nullptr);
    // The title's top is at 4961 - 103 = 4858 and the border ends at 4961 - 206 = 4755. That
    // leaves one free line between them, and the title fills the last line of the page.
    EXPECT_EQ(title->at, (DrawPoint{kWm, kPH - kTh}));
    EXPECT_EQ(title->font, (FontStyle{"Tahoma", 10, false, false, 0, kBlack}));
    const auto border = d.PolylinesIn(PenStyle{kBlack, 1});
    ASSERT_FALSE(border.empty());
    EXPECT_EQ(border[0].points,
              (std::vector<DrawPoint>{
                  {kWm, kTh}, {kPW - kWm, kTh}, {kPW - kWm, kPH - 2 * kTh}, {kWm, kPH - 2 * kTh}, {kWm, kTh}}));
}

TEST(StressPrint, EverythingIsBlack) {
    const FixedTextMetrics metrics;
    const Picture picture = RecordStressPrint(StressProblem(), kPW, kPH, 600, metrics);
    // The raw records are read instead of the Drawn result, so a coloured pen or font fails the
    // test even if nothing is drawn with it. No fill is allowed, which leaves the paper as it is.
    for (const PictureRecord& r : picture.Records()) {
        if (const auto* pen = std::get_if<record::Pen>(&r)) {
            EXPECT_EQ(pen->pen.color, kBlack);
        }
        if (const auto* font = std::get_if<record::Font>(&r)) {
            EXPECT_EQ(font->font.color, kBlack);
        }
        EXPECT_EQ(std::get_if<record::FillRect>(&r), nullptr);
    }
}

TEST(StressPrint, SelfWeightCurveBreaksAtLayerTopsStrictlyBetweenPoints) {
    // Tops at 0 (above the base), 2.0 (exactly at point 1: no vertex of its
    // own) and 3.25 (between the points at 3.0 and 3.5).
    Problem p = StressProblem({2.0, 1.25, 100.0});
    const Drawn d = DrawPrint(p);
    // With everything black, the width alone tells the curves (2) from the border and other thin
    // lines (1).
    const auto curves = d.PolylinesIn(PenStyle{kBlack, 2});
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0].points.size(), 7u);
    ASSERT_EQ(curves[1].points.size(), 6u);

    // Three line heights lie above level zero, which puts it at y = 309. The scale is (4961 - 618)
    // / 1.3 / 4.0, about 835.2 units per unit of depth.
    const double ky = (kPH - 6.0 * kTh) / 1.3 / 4.0;
    const int cx = kPW / 2;
    const double kx = ((kPW - 3 * kWm) - cx) / 1.5 / 10.0;
    // Self-weight stress at 3.25: 1.8 * 2.0 + 2.0 * 1.25.
    const DrawPoint vertex{static_cast<int>(std::nearbyint(cx - 6.1 * kx)),
                           static_cast<int>(std::nearbyint(3 * kTh + 3.25 * ky))};
    // Index 4 follows the base and the points at 2.0, 2.5 and 3.0. The vertex is at x = 3508 - 6.1
    // * 220.47, about 2163, and y = 309 + 3.25 * 835.19, about 3023.
    EXPECT_EQ(curves[0].points[4], vertex);
    // Its neighbours are the points at 3.0 and 3.5.
    EXPECT_EQ(curves[0].points[3].y, static_cast<int>(std::nearbyint(3 * kTh + 3.0 * ky)));
    EXPECT_EQ(curves[0].points[5].y, static_cast<int>(std::nearbyint(3 * kTh + 3.5 * ky)));
    // The additional-stress curve has no such vertex.
    EXPECT_EQ(curves[1].points[4].y, curves[0].points[5].y);
}

TEST(StressPrint, MarksAndTheirLabels) {
    const Drawn d = DrawPrint(StressProblem());
    const double ky = (kPH - 6.0 * kTh) / 1.3 / 4.0;
    const int cx = kPW / 2;
    const int yB = 3 * kTh + static_cast<int>(std::nearbyint(1.5 * ky));
    // M kx = (xr - cx) / 1.5 whatever M is.
    const int markX = cx + 10 * kWm + static_cast<int>(std::nearbyint((kPW - 3 * kWm - cx) / 1.5));
    // The base mark stands left of the axis at 3508 - 2010 = 1498, the layer marks right of it at
    // 3508 + 670 + 2205 = 6383.
    const int baseX = cx - 30 * kWm;
    EXPECT_TRUE(d.HasLine({baseX - 30, yB}, {baseX + 30, yB}));
    EXPECT_TRUE(d.HasLine({markX - 30, 3 * kTh}, {markX + 30, 3 * kTh}));

    // Tahoma 10: TW("   4.000") = 3 * 27 + 5 * 42 = 291 (blank px/3, digits (px + 1) / 2).
    const int w8 = 3 * 27 + 5 * 42;
    const int bottomY = 3 * kTh + static_cast<int>(std::nearbyint(4.0 * ky));
    std::vector<DrawPoint> fours;
    // Both "-4.000" labels have the same text and height, so only drawing order and x tell them
    // apart: 6383 - 291 - 20 = 6072 for the layer top and 6092 for the zone bottom.
    for (const auto& t : d.texts) {
        if (t.text == "-4.000") fours.push_back(t.at);
    }
    // Layer top at 4.0 first, 20 further left; then the bottom mark.
    ASSERT_EQ(fours.size(), 2u);
    EXPECT_EQ(fours[0], (DrawPoint{markX - w8 - 20, bottomY - kTh - 30}));
    EXPECT_EQ(fours[1], (DrawPoint{markX - w8, bottomY - kTh - 30}));
    const auto* zero = d.FindText("   0.000");
    ASSERT_NE(zero, nullptr);
    // Level zero is a layer top, so its label is moved the extra 20 as well; the base label below
    // is not.
    EXPECT_EQ(zero->at, (DrawPoint{markX - w8 - 20, 3 * kTh - kTh - 30}));
    const auto* base = d.FindText("-1.500");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->at, (DrawPoint{baseX - w8, yB - kTh - 30}));
}

TEST(StressPrint, DegeneratePagesAndTablesStayFinite) {
    struct Case {
        int w, h;
        bool zeroStress;
    } cases[] = {{kPW, kPH, true}, {0, 0, false}, {-5, -5, false}, {1, 1, true}, {1 << 30, 1 << 30, false}};
    for (const auto& c : cases) {
        Problem p = StressProblem();
        if (c.zeroStress) {
            for (auto& s : p.results.settlementPoints)
                s.sigmaBt = s.sigmaGl = 0;
        }
        const Drawn d = DrawPrint(p, c.w, c.h);
        for (const DrawPoint& pt : d.allPoints) {
            // Widening to long long before abs matters because abs of the smallest int overflows.
            // The test asks only for bounded coordinates, not for ones on the page, since a page
            // of 0 or -5 units has no inside.
            ASSERT_LE(std::abs(static_cast<long long>(pt.x)), 2LL * kMaxDeviceCoord);
            ASSERT_LE(std::abs(static_cast<long long>(pt.y)), 2LL * kMaxDeviceCoord);
        }
    }
}
