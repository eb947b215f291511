// The reinforcement sheet on recorded pictures with fixed text metrics, so
// every position can be worked out by hand: an 800 x 600 sheet has its
// quarter centres at (200, 150), (600, 150) and (200, 450); Tahoma 9 is 15
// units high, so t = 15 and e = 21.
#include "drawing/reinforcement_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "drawing/stress_diagram.h"
#include "tests/drawing/picture_probe.h"

namespace fundo {
namespace {

using testing::Drawn;
using testing::DrawnBox;
using testing::Walk;

const FixedTextMetrics kMetrics;
constexpr PenStyle kThin{kBlack, 1};
constexpr PenStyle kThick{kBlack, 2};

// BXM 2.4 x AYM 2.0 x HZM 0.8 m, column 0.3 x 0.4 m: s = min(200 / 2.4,
// 150 / 2) = 75. Plan (110, 75) .. (290, 225); section 1-1 (110, 420) ..
// (290, 480); section 2-2 (525, 120) .. (675, 180).
struct Sheet {
    Problem p;
    DrawingParameters dp;
    bool dowels = false;

    Sheet() {
        p.work.BXM = 2.4;
        p.work.AYM = 2.0;
        p.work.HZM = 0.8;
        p.work.BXC = 0.3;
        p.work.AYC = 0.4;
        p.work.DZC = 0.4;
        p.work.depth = 1.5;
        dp.configChosen = true;
        dp.countBXM = 12;
        dp.diameterBXM = 14;
        dp.countAYM = 10;
        dp.diameterAYM = 12;
        dp.stepHeight = 0.6;
    }
    void Circular() { p.options.footingShape = FootingShape::CircularColumn; }
    void Dowels(int count, int diameter = 16, int tie = 8, int spacing = 200) {
        dowels = true;
        dp.dowelCount = static_cast<std::uint16_t>(count);
        dp.dowelDiameter = static_cast<std::uint16_t>(diameter);
        dp.dowelTieDiameter = static_cast<std::uint16_t>(tie);
        dp.dowelTieSpacing = static_cast<std::uint16_t>(spacing);
    }
    SheetInput Input() const { return SheetInput{p, dp, dowels}; }
    Picture Screen(int w = 800, int h = 600) const { return RecordReinforcementSheet(Input(), w, h, kMetrics); }
    Drawn ScreenDrawn(int w = 800, int h = 600) const { return Walk(Screen(w, h)); }
};

bool Inside(DrawPoint q, int left, int top, int right, int bottom) {
    return q.x >= left && q.x <= right && q.y >= top && q.y <= bottom;
}

std::vector<DrawnBox> Ellipses(const Drawn& d, int left, int top, int right, int bottom, int size = -1) {
    std::vector<DrawnBox> out;
    for (const DrawnBox& b : d.boxes) {
        if (b.ellipse && Inside(b.topLeft, left, top, right, bottom) &&
            (size < 0 || b.bottomRight.x - b.topLeft.x == size)) {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<testing::DrawnLine> Lines(const Drawn& d, const PenStyle& pen, int left, int top, int right, int bottom) {
    std::vector<testing::DrawnLine> out;
    for (const auto& l : d.lines) {
        if (l.pen == pen && Inside(l.a, left, top, right, bottom) && Inside(l.b, left, top, right, bottom)) {
            out.push_back(l);
        }
    }
    return out;
}

const testing::DrawnText* TextAt(const Drawn& d, const std::string& text, DrawPoint at) {
    for (const auto& t : d.texts) {
        if (t.text == text && t.at == at) return &t;
    }
    return nullptr;
}

bool HasBox(const Drawn& d, DrawPoint tl, DrawPoint br, bool ellipse) {
    return std::any_of(d.boxes.begin(), d.boxes.end(),
                       [&](const DrawnBox& b) { return b.topLeft == tl && b.bottomRight == br && b.ellipse == ellipse; });
}

TEST(SheetPlan, SquareFootingOnAWideSheetIsASquareOfSideQyCentredOnTheQuarter) {
    Sheet sheet;
    sheet.p.work.BXM = 2.0;
    const Drawn d = sheet.ScreenDrawn();
    // s = qy / AYM = 75: a square of side 150 around (200, 150).
    EXPECT_TRUE(HasBox(d, {125, 75}, {275, 225}, false));
}

TEST(SheetPlan, DimensionsTicksAndTurnedText) {
    const Drawn d = Sheet().ScreenDrawn();
    // BXM below: the line at B + g + t = 246 runs g beyond the measured
    // points, the ticks stand on them.
    EXPECT_TRUE(d.HasLine({104, 246}, {296, 246}));
    EXPECT_TRUE(d.HasLine({110, 231}, {110, 252}));
    EXPECT_TRUE(d.HasLine({106, 250}, {114, 242}));
    EXPECT_TRUE(d.HasLine({286, 250}, {294, 242}));
    // "2400" centred on xm = 200 (4 characters of 6), its top h + 15 above.
    EXPECT_NE(TextAt(d, "2400", {188, 228}), nullptr);
    // AYM on the right at x = R + g + t = 311, ticks the other way round.
    EXPECT_TRUE(d.HasLine({311, 69}, {311, 231}));
    EXPECT_TRUE(d.HasLine({307, 71}, {315, 79}));
    EXPECT_TRUE(d.HasLine({307, 221}, {315, 229}));
    // Turned text: left edge R + g + t - h - 15, centred on ym = 150.
    const auto* aym = TextAt(d, "2000", {293, 162});
    ASSERT_NE(aym, nullptr);
    EXPECT_EQ(aym->font.escapement, 900);
    // The font turns back for the next text.
    const auto* column = d.FindText("300");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->font.escapement, 0);
}

// The extension line that leaves the measured point `at` in the direction
// (dx, dy), the nearest one drawn with `pen` on that ray: its gap from the
// point and its length (-1 when there is none).
struct Extension {
    int gap = -1, length = -1;
};

Extension ExtensionFrom(const Drawn& d, const PenStyle& pen, DrawPoint at, int dx, int dy) {
    Extension found;
    for (const auto& l : d.lines) {
        const bool onRay = dx != 0 ? l.a.y == at.y && l.b.y == at.y : l.a.x == at.x && l.b.x == at.x;
        if (l.pen != pen || !onRay) continue;
        const int from = dx != 0 ? (l.a.x - at.x) * dx : (l.a.y - at.y) * dy;
        const int to = dx != 0 ? (l.b.x - at.x) * dx : (l.b.y - at.y) * dy;
        if (std::min(from, to) <= 0) continue;
        if (found.gap < 0 || std::min(from, to) < found.gap) {
            found = {std::min(from, to), std::abs(to - from)};
        }
    }
    return found;
}

// Every extension line of the footing's dimensions starts its gap away from
// the corner it measures and is g + t long, on the screen (g 6, t 15) and
// on paper (g 20, t 80): below and right of the plan the gap is g, below
// section 1-1 it is 3g and right of it 2g.
TEST(SheetDimensions, ExtensionLinesStartTheirGapAwayFromTheMeasuredPoint) {
    const Sheet sheet;
    const Drawn screen = sheet.ScreenDrawn();
    const Drawn paper = Walk(RecordReinforcementPrint(sheet.Input(), kSheetA4Width, kSheetA4Height, kMetrics));
    struct Case {
        const char* name;
        const Drawn& d;
        PenStyle pen;
        DrawPoint at;
        int dx, dy;
        int gap, length;
    };
    constexpr PenStyle kPaperThin{kBlack, 2};
    // On paper s = min(877 / 2.4, 620 / 2) = 310: the plan (505, 310) ..
    // (1249, 930), section 1-1 (505, 1736) .. (1249, 1984).
    const Case cases[] = {
        {"screen plan BXM left", screen, kThin, {110, 225}, 0, 1, 6, 21},
        {"screen plan BXM right", screen, kThin, {290, 225}, 0, 1, 6, 21},
        {"screen plan AYM top", screen, kThin, {290, 75}, 1, 0, 6, 21},
        {"screen plan AYM bottom", screen, kThin, {290, 225}, 1, 0, 6, 21},
        {"screen 1-1 BXM left", screen, kThin, {110, 480}, 0, 1, 18, 21},
        {"screen 1-1 BXM right", screen, kThin, {290, 480}, 0, 1, 18, 21},
        {"screen 1-1 HZM top", screen, kThin, {290, 420}, 1, 0, 12, 21},
        {"screen 1-1 HZM bottom", screen, kThin, {290, 480}, 1, 0, 12, 21},
        {"paper plan BXM left", paper, kPaperThin, {505, 930}, 0, 1, 20, 100},
        {"paper plan BXM right", paper, kPaperThin, {1249, 930}, 0, 1, 20, 100},
        {"paper plan AYM top", paper, kPaperThin, {1249, 310}, 1, 0, 20, 100},
        {"paper plan AYM bottom", paper, kPaperThin, {1249, 930}, 1, 0, 20, 100},
        {"paper 1-1 BXM left", paper, kPaperThin, {505, 1984}, 0, 1, 60, 100},
        {"paper 1-1 BXM right", paper, kPaperThin, {1249, 1984}, 0, 1, 60, 100},
        {"paper 1-1 HZM top", paper, kPaperThin, {1249, 1736}, 1, 0, 40, 100},
        {"paper 1-1 HZM bottom", paper, kPaperThin, {1249, 1984}, 1, 0, 40, 100},
    };
    for (const Case& c : cases) {
        const Extension x = ExtensionFrom(c.d, c.pen, c.at, c.dx, c.dy);
        EXPECT_EQ(x.gap, c.gap) << c.name;
        EXPECT_EQ(x.length, c.length) << c.name;
    }
}

TEST(SheetPlan, SectionCutMarksAreThickWithBoldDigits) {
    const Drawn d = Sheet().ScreenDrawn();
    const auto thick = d.LinesIn(kThick);
    auto has = [&](DrawPoint a, DrawPoint b) {
        return std::any_of(thick.begin(), thick.end(), [&](const auto& l) { return l.a == a && l.b == b; });
    };
    EXPECT_TRUE(has({200, 49}, {200, 69}));    // 2-2 above: T - g - m .. T - g
    EXPECT_TRUE(has({200, 252}, {200, 272}));  // below: B + g + e ..
    EXPECT_TRUE(has({104, 150}, {84, 150}));   // 1-1 left
    EXPECT_TRUE(has({317, 150}, {337, 150}));  // right: R + g + e ..
    int bold = 0;
    for (const auto& t : d.texts) {
        if ((t.text == "1" || t.text == "2") && t.font.bold && t.font.pointSize == 11) ++bold;
    }
    EXPECT_EQ(bold, 4);
}

TEST(SheetPlan, SlopedTopJoinsRectangularColumnCornersOnly) {
    for (const bool circular : {false, true}) {
        Sheet sheet;
        sheet.dp.slopedTop = true;
        if (circular) sheet.Circular();
        const Drawn d = sheet.ScreenDrawn();
        // Column 0.3 x 0.4 at (200, 150): corners (189, 135) .. (211, 165).
        const int joined = d.HasLine({189, 135}, {110, 75}) + d.HasLine({189, 165}, {110, 225}) +
                           d.HasLine({211, 135}, {290, 75}) + d.HasLine({211, 165}, {290, 225});
        EXPECT_EQ(joined, circular ? 0 : 4) << "circular " << circular;
    }
}

TEST(SheetPlan, RectangularColumnDowelsStandInPairsOfRows) {
    // Six dowels: three on each long side; seven draw the same six.
    for (const int n : {6, 7}) {
        Sheet sheet;
        sheet.Dowels(n);
        const Drawn d = sheet.ScreenDrawn();
        const auto dots = Ellipses(d, 150, 100, 250, 200, 3);
        ASSERT_EQ(dots.size(), 6u) << n;
        // x_i = xc - <BXC/2 - 1.5c> + (i - 1) nint((BXC - 3c) s / 2): 200 - 8
        // + 0, 8, 17 (0.225 * 75 / 2 = 8.4375); y = 150 -+ <0.2 - 0.0375>.
        std::set<std::pair<int, int>> centres;
        for (const auto& b : dots) centres.insert({b.topLeft.x + 1, b.topLeft.y + 1});
        const std::set<std::pair<int, int>> expected{{192, 138}, {200, 138}, {208, 138},
                                                     {192, 162}, {200, 162}, {208, 162}};
        EXPECT_EQ(centres, expected) << n;
        // The tie rectangle inside the column: xc +- <0.125>, yc +- <0.175>.
        EXPECT_TRUE(HasBox(d, {191, 137}, {209, 163}, false));
    }
}

TEST(SheetPlan, CircularColumnDowelsGoRoundFromTheLeftAndShareAnEccentricCentre) {
    Sheet sheet;
    sheet.Circular();
    sheet.p.work.ex = 0.2;   // 15 units right
    sheet.p.work.ey = 0.4;   // 30 units up
    sheet.Dowels(8);
    const Drawn d = sheet.ScreenDrawn();
    const int xc = 215, yc = 120;
    EXPECT_TRUE(HasBox(d, {xc - 15, yc - 15}, {xc + 15, yc + 15}, true));  // column, <0.2> = 15
    EXPECT_TRUE(HasBox(d, {xc - 13, yc - 13}, {xc + 13, yc + 13}, true));  // ties, <0.175> = 13
    const auto dots = Ellipses(d, xc - 20, yc - 20, xc + 20, yc + 20, 3);
    ASSERT_EQ(dots.size(), 8u);
    // rho = 0.175 * 75 - 2 = 11.125; the first dot at the left end of the
    // horizontal diameter, the next one a quarter of the way up.
    EXPECT_EQ(dots[0].topLeft, (DrawPoint{xc - 11 - 1, yc - 1}));
    EXPECT_EQ(dots[2].topLeft, (DrawPoint{xc - 1, yc - 11 - 1}));
    int sx = 0, sy = 0;
    for (const auto& b : dots) {
        sx += b.topLeft.x + 1;
        sy += b.topLeft.y + 1;
    }
    EXPECT_EQ(sx, 8 * xc);
    EXPECT_EQ(sy, 8 * yc);
}

TEST(SheetPlan, WithoutConfigurationNoBarsLabelsOrSchedule) {
    Sheet chosen;
    chosen.Dowels(4);
    Sheet bare = chosen;
    bare.dp.configChosen = false;
    const Drawn with = chosen.ScreenDrawn();
    const Drawn without = bare.ScreenDrawn();
    // Plan's lower-left quarter: bars are thick lines there.
    EXPECT_FALSE(Lines(with, kThick, 110, 150, 200, 225).empty());
    EXPECT_TRUE(Lines(without, kThick, 110, 150, 200, 225).empty());
    for (const auto& t : without.texts) {
        EXPECT_NE(t.font.family, "vnMono") << t.text;
    }
    EXPECT_EQ(without.FindText(kScheduleTitle), nullptr);
    EXPECT_NE(with.FindText(kScheduleTitle), nullptr);
    // Outlines, dowels, dimensions and the notes remain, the notes in place.
    EXPECT_EQ(Ellipses(without, 150, 100, 250, 200, 3).size(), 4u);
    ASSERT_NE(without.FindText(kNotesTitle), nullptr);
    EXPECT_EQ(without.FindText(kNotesTitle)->at, with.FindText(kNotesTitle)->at);
}

TEST(SheetPlan, BarLabelsReadCountDashDiameterWithTheirMarks) {
    const Drawn d = Sheet().ScreenDrawn();
    const auto* along1 = d.FindText("10—12");  // bars along AYM, mark 1
    const auto* along2 = d.FindText("12—14");  // bars along BXM, mark 2
    ASSERT_NE(along1, nullptr);
    ASSERT_NE(along2, nullptr);
    EXPECT_EQ(along1->font.family, "vnMono");
    // Mark 1 in the plan: lambda right-aligned on xL = 110 (5 characters
    // of 6 units, one of them the dash), its top th above the leader.
    EXPECT_EQ(along1->at.x, 110 - 30);
}

TEST(SheetSection, SlopedTopWithStepHeightDimensions) {
    Sheet sheet;
    sheet.dp.slopedTop = true;
    const Drawn d = sheet.ScreenDrawn();
    // 1-1: V = <0.2> = 15; faces at L + <1.2 - 0.15> = 110 + 79 and
    // R - <1.05>.
    const std::vector<DrawPoint> outline{{189, 420}, {110, 435}, {110, 480}, {290, 480}, {290, 435}, {211, 420}};
    const bool found = std::any_of(d.paths.begin(), d.paths.end(), [&](const auto& p) { return p.points == outline; });
    EXPECT_TRUE(found);
    // Heights: H1M (600) in 1-1, HZM (800) in 2-2, both turned.
    const auto* h1m = d.FindText("600");
    const auto* hzm = d.FindText("800");
    ASSERT_NE(h1m, nullptr);
    ASSERT_NE(hzm, nullptr);
    EXPECT_EQ(h1m->font.escapement, 900);
    EXPECT_GT(hzm->at.x, 600);  // section 2-2's
    EXPECT_LT(hzm->at.y, 300);
}

TEST(SheetSection, LeanConcreteIsHatchedAtThePitch) {
    const Drawn d = Sheet().ScreenDrawn();
    // M = <10 cm> = 8 below B = 480 of 1-1: from L - M = 102 to R + M = 298.
    int hatch = 0;
    for (const auto& l : d.lines) {
        if (l.a.y == 480 && l.b.y == 488 && l.a.x == l.b.x && l.a.x >= 102 && l.a.x <= 298) {
            EXPECT_EQ(l.a.x % 5, 0);
            ++hatch;
        }
    }
    EXPECT_EQ(hatch, (295 - 105) / 5 + 1);
}

TEST(SheetSection, EightDowelsOnARectangularColumn) {
    Sheet sheet;
    sheet.Dowels(8);
    const Drawn d = sheet.ScreenDrawn();
    // Dowels run from the bars (T + nint(4P - p), P = 12) up to T - zw.
    auto dowels = [&](int top) {
        std::set<int> xs;
        for (const auto& l : d.LinesIn(kThick)) {
            if (l.a.x == l.b.x && l.a.y == top + 45 && l.b.y == top - 18) xs.insert(l.a.x);
        }
        return xs;
    };
    // 1-1: four over BXC - 3c from L + <1.2 - 0.15 + 0.0375> = 110 + 82,
    // nint(0.225 * 75 / 3) = 6 apart.
    EXPECT_EQ(dowels(420), (std::set<int>{192, 198, 204, 210}));
    // 2-2: two at 1.2c inside the faces: 525 + <1 - 0.2 + 0.03> = 587 (62.25)
    // and 525 + <1.17> = 613 (87.75).
    EXPECT_EQ(dowels(120), (std::set<int>{587, 613}));
    // Ties every 0.15 m from 0.1 m above the bars: y = T + nint(37.5 -
    // 11.25 j), the next drawn while T - zw <= 465 - 11.25 (j + 1): the
    // sixth (j = 5) is the last, 397.5 < 402 stops there.
    std::set<int> ties;
    for (const auto& l : d.LinesIn(kThin)) {
        if (l.a.y == l.b.y && l.a.x == 192 && l.b.x == 210) ties.insert(l.a.y);
    }
    EXPECT_EQ(ties, (std::set<int>{401, 412, 424, 435, 446, 458}));
}

TEST(SheetSection, ATieIsDrawnWhenTheNextLevelFallsExactlyOnTheStubTop) {
    // s = 80 (BXM 2.5, AYM 1.875), HZM 0.7: 1-1 from T = 422 to 478, the
    // bars at T + nint(4P - p) = T + 42, ties every 12 from 8 above them.
    // After tie 4 the next level 42 - 5 * 12 = -18 is exactly T - zw, so
    // tie 5 is drawn too (a strict comparison would stop at five ties).
    Sheet sheet;
    sheet.p.work.BXM = 2.5;
    sheet.p.work.AYM = 1.875;
    sheet.p.work.HZM = 0.7;
    sheet.Dowels(8);
    const Drawn d = sheet.ScreenDrawn();
    std::set<int> ties;
    for (const auto& l : d.LinesIn(kThin)) {
        if (l.a.y == l.b.y && l.a.x == 191 && l.b.x == 209 && l.a.y > 300) ties.insert(l.a.y);
    }
    EXPECT_EQ(ties, (std::set<int>{396, 408, 420, 432, 444, 456}));
}

TEST(SheetSection, TiesAndCoverAreMetresInEveryLengthUnit) {
    // The same footing in millimetres draws the same ties and dowels.
    Sheet metres;
    metres.Dowels(8);
    Sheet mm = metres;
    mm.p.units.lengthUnit = LengthUnit::Millimetre;
    for (double* v : {&mm.p.work.BXM, &mm.p.work.AYM, &mm.p.work.HZM, &mm.p.work.BXC, &mm.p.work.AYC,
                      &mm.p.work.DZC, &mm.p.work.depth, &mm.dp.stepHeight}) {
        *v *= 1000.0;
    }
    EXPECT_DOUBLE_EQ(DowelCover(mm.p), 25.0);
    EXPECT_EQ(metres.Screen().Listing(), mm.Screen().Listing());
    const auto a = ScheduleRows(metres.Input()), b = ScheduleRows(mm.Input());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].length, b[i].length, 1e-9);
        EXPECT_EQ(a[i].count, b[i].count);
        EXPECT_NEAR(a[i].weight, b[i].weight, 1e-9);
    }
}

TEST(SheetSection, ASingleBarSeenEndOnIsOneDotAtTheFirstPlace) {
    Sheet sheet;
    sheet.dp.countAYM = 1;  // the dots of 1-1
    const Drawn d = sheet.ScreenDrawn();
    // L + 2g = 122 at T + nint(4P) = 468.
    const auto dots = Ellipses(d, 100, 440, 300, 500, 3);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].topLeft, (DrawPoint{121, 467}));
    for (const DrawPoint q : d.allPoints) {
        EXPECT_LT(std::abs(q.x), 10000);
        EXPECT_LT(std::abs(q.y), 10000);
    }
}

TEST(SheetSection, TheLowerLayerIsAlongAYMInBothSections) {
    const Drawn d = Sheet().ScreenDrawn();
    // 1-1 (P = 12): the bars along BXM lengthwise at T + nint(4P - p), the
    // bars along AYM as ten dots at T + nint(4P).
    EXPECT_TRUE(d.HasLine({116, 465}, {284, 465}));
    EXPECT_EQ(Ellipses(d, 100, 466, 300, 468, 3).size(), 10u);
    // 2-2: the bars along AYM lengthwise at T + nint(4P), twelve dots p above.
    EXPECT_TRUE(d.HasLine({531, 168}, {669, 168}));
    EXPECT_EQ(Ellipses(d, 500, 163, 700, 165, 3).size(), 12u);
}

TEST(SheetSection, TitlesAreBoldAndUnderlined) {
    const Drawn d = Sheet().ScreenDrawn();
    for (const auto& [title, xm, top] : {std::tuple{" 1-1 ", 200, 420}, std::tuple{" 2-2 ", 600, 120}}) {
        const auto* t = d.FindText(title);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->font.bold);
        EXPECT_EQ(t->at.y, top - 60 - 18);  // T - 10g - th of the bold 11
        const int half = (xm - t->at.x);
        EXPECT_TRUE(d.HasLine({xm - half, top - 60}, {xm + half, top - 60})) << title;
    }
}

struct ScheduleCase {
    const char* name;
    double bxm, aym, hzm, depth;
    bool circular;
    int dowelDiameter, tieSpacing;
    int mark;
    double length, total, weight;
    int count;
};

TEST(SheetSchedule, RowValues) {
    const ScheduleCase cases[] = {
        // 12 bars of 14 mm over 2.0 m: 12 * 1.9 * pi 0.014^2 / 4 * 7850.
        {"bars along BXM", 2.0, 2.0, 0.6, 1.5, false, 16, 200, 2, 1900, 22800, 27.5518, 12},
        {"bars along AYM", 2.0, 3.0, 0.6, 1.5, false, 16, 200, 1, 2900, 29000, 25.7466, 10},
        {"dowels", 2.0, 2.0, 0.6, 1.5, false, 16, 200, 3, 1920, 7680, 12.1216, 4},
        {"ties, rectangular", 2.0, 2.0, 0.6, 1.5, false, 16, 200, 4, 1300, 6500, 2.5648, 5},
        {"ties, circular", 2.0, 2.0, 0.6, 1.5, true, 16, 200, 4, 1278.0972, 6390.4862, 2.5216, 5},
        // nint((HZM mm - 100 + 20 dd + 200) / st) on its ties: 5.5 -> 6, 4.5 -> 4.
        {"tie count tie up", 2.0, 2.0, 0.68, 1.5, false, 16, 200, 4, 1300, 7800, 3.0778, 6},
        {"tie count tie down", 2.0, 2.0, 0.48, 1.5, false, 16, 200, 4, 1300, 5200, 2.0518, 4},
    };
    for (const ScheduleCase& c : cases) {
        Sheet sheet;
        sheet.p.work.BXM = c.bxm;
        sheet.p.work.AYM = c.aym;
        sheet.p.work.HZM = c.hzm;
        sheet.p.work.depth = c.depth;
        if (c.circular) sheet.Circular();
        sheet.Dowels(4, c.dowelDiameter, 8, c.tieSpacing);
        const auto rows = ScheduleRows(sheet.Input());
        ASSERT_EQ(rows.size(), 4u);
        const SheetScheduleRow& r = rows[c.mark - 1];
        EXPECT_EQ(r.mark, c.mark) << c.name;
        EXPECT_NEAR(r.length, c.length, 1e-4) << c.name;
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_NEAR(r.total, c.total, 1e-4) << c.name;
        EXPECT_NEAR(r.weight, c.weight, 1e-4) << c.name;
    }
}

TEST(SheetSchedule, RowsFollowTheMarksAndDowelRowsNeedTickedDowelsOfAtLeastFour) {
    Sheet sheet;
    EXPECT_EQ(ScheduleRows(sheet.Input()).size(), 2u);
    sheet.Dowels(3);  // not what the form accepts: no dowels drawn
    EXPECT_EQ(ScheduleRows(sheet.Input()).size(), 2u);
    sheet.Dowels(4);
    const auto rows = ScheduleRows(sheet.Input());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].diameter, 12);  // mark 1: along AYM
    EXPECT_EQ(rows[0].count, 10);
    EXPECT_EQ(rows[1].diameter, 14);  // mark 2: along BXM
    sheet.dowels = false;
    EXPECT_EQ(ScheduleRows(sheet.Input()).size(), 2u);
}

TEST(SheetSchedule, ScreenCellsAndEmptyDowelRowsKeepTheirGrid) {
    Sheet sheet;
    const Drawn d = sheet.ScreenDrawn();
    // Y0 = cy - 18 (the large font's "1"); row 1 at Y0 + nint(3.7 * 15) + g.
    const int y0 = 300 - 18;
    const auto* mark1 = TextAt(d, "1", {400 - 30, y0 + 56 + 6});
    ASSERT_NE(mark1, nullptr);
    EXPECT_EQ(mark1->font.pointSize, 9);
    EXPECT_NE(d.FindText("33.35"), nullptr);  // mark 2: 12 bars of 14 mm over 2.3 m
    // The grid's full-width lines at Y0 + 4 th, + nint(5.3 th), + nint(7.8
    // th), + nint(9.1 th) stand without dowel rows too.
    std::set<int> levels;
    for (const auto& l : d.LinesIn(kThin)) {
        if (l.a.y == l.b.y && l.a.x == 400 - 36) levels.insert(l.a.y);
    }
    for (const int y : {y0 + 60, y0 + 80, y0 + 117, y0 + 136}) {
        EXPECT_TRUE(levels.count(y)) << y;
    }
}

TEST(SheetSchedule, WideCellsPushTheirNeighboursRightOnScreenAndOnPaper) {
    // 30 m of footing: totals of seven digits, weights of five.
    Sheet sheet;
    sheet.p.work.BXM = 30;
    sheet.p.work.AYM = 30;
    sheet.dp.countBXM = 3001;
    sheet.dp.countAYM = 3001;
    sheet.Dowels(4);
    for (const bool print : {false, true}) {
        const Picture pic = print ? RecordReinforcementPrint(sheet.Input(), kSheetA4Width, kSheetA4Height, kMetrics)
                                  : sheet.Screen();
        const Drawn d = Walk(pic);
        const auto* title = d.FindText(kScheduleTitle);
        ASSERT_NE(title, nullptr);
        std::map<int, std::vector<std::pair<int, int>>> rows;  // y -> (x, right)
        for (const auto& t : d.texts) {
            if (t.at.y > title->at.y && t.at.x >= title->at.x - 200 && t.font.family == "Tahoma" &&
                t.font.pointSize == (print ? 30 : 9) && !t.font.bold && t.text != kNotesTitle) {
                rows[t.at.y].push_back({t.at.x, t.at.x + kMetrics.Width(t.font, 96, t.text)});
            }
        }
        ASSERT_GE(rows.size(), 4u);
        for (auto& [y, cells] : rows) {
            std::sort(cells.begin(), cells.end());
            for (std::size_t i = 1; i < cells.size(); ++i) {
                EXPECT_GE(cells[i].first, cells[i - 1].second) << (print ? "print" : "screen") << " y " << y;
            }
        }
        EXPECT_NE(d.FindText("89729900"), nullptr);
    }
}

// The schedule's records (after its title, before the notes), each moved
// right by dx.
Picture SchedulePart(const Picture& pic, int dx) {
    Picture part(pic.Width(), pic.Height(), pic.Dpi());
    auto move = [dx](DrawPoint& q) { q.x += dx; };
    bool inSchedule = false;
    for (PictureRecord rec : pic.Records()) {
        if (const auto* t = std::get_if<record::Text>(&rec)) {
            if (t->utf8 == kScheduleTitle) {
                inSchedule = true;
                continue;
            }
            if (t->utf8 == kNotesTitle) break;
        }
        if (!inSchedule) continue;
        std::visit(
            [&](auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, record::Line>) {
                    move(r.a);
                    move(r.b);
                } else if constexpr (std::is_same_v<R, record::Rectangle> || std::is_same_v<R, record::Ellipse> ||
                                     std::is_same_v<R, record::FillRect>) {
                    move(r.topLeft);
                    move(r.bottomRight);
                } else if constexpr (std::is_same_v<R, record::Text>) {
                    move(r.topLeft);
                } else if constexpr (std::is_same_v<R, record::Polyline> || std::is_same_v<R, record::Polygon>) {
                    for (DrawPoint& q : r.points) move(q);
                }
                part.Add(r);
            },
            rec);
    }
    return part;
}

std::vector<std::string> ScheduleListing(const Picture& pic, int dx) { return SchedulePart(pic, dx).Listing(); }

// The leftmost and the rightmost x the schedule reaches: its frame, lines
// and texts.
std::pair<int, int> ScheduleExtent(const Picture& pic) {
    const Drawn d = Walk(SchedulePart(pic, 0));
    int left = kMaxDeviceCoord, right = -kMaxDeviceCoord;
    for (const auto& l : d.lines) {
        left = std::min({left, l.a.x, l.b.x});
        right = std::max({right, l.a.x, l.b.x});
    }
    for (const auto& b : d.boxes) {
        left = std::min(left, b.topLeft.x);
        right = std::max(right, b.bottomRight.x - 1);
    }
    for (const auto& t : d.texts) {
        left = std::min(left, t.at.x);
        right = std::max(right, t.at.x + kMetrics.Width(t.font, 96, t.text) - 1);
    }
    return {left, right};
}

TEST(SheetSchedule, ATableThatWouldRunPastTheSheetsEdgeMovesLeft) {
    // 10 m of footing with 99 bars a set: totals of six digits.
    Sheet sheet;
    sheet.p.work.BXM = 10;
    sheet.p.work.AYM = 10;
    sheet.dp.countBXM = 99;
    sheet.dp.countAYM = 99;
    sheet.Dowels(8);
    const int wide = 1600;
    const Picture reference = sheet.Screen(wide);
    // How far the frame's right edge stands from the sheet's middle: on a
    // sheet narrower than twice that it ran past the edge.
    const int reach = ScheduleExtent(reference).second - wide / 2;
    ASSERT_GT(reach, 300);
    const struct {
        const char* name;
        int width;
        int shift;  // how far the table moves left of its place
    } cases[] = {
        {"right edge on the last pixel", 2 * reach + 2, 0},
        {"odd width, last pixel", 2 * reach + 1, 0},
        {"one beyond", 2 * reach, 1},
        {"far beyond", 2 * reach - 60, 31},
    };
    for (const auto& c : cases) {
        const Picture pic = sheet.Screen(c.width);
        EXPECT_EQ(ScheduleListing(pic, 0), ScheduleListing(reference, c.width / 2 - wide / 2 - c.shift)) << c.name;
        const auto [left, right] = ScheduleExtent(pic);
        EXPECT_EQ(right, c.width - 1) << c.name;
        EXPECT_EQ(left, c.width / 2 - 36 - c.shift) << c.name;
        // The title keeps its place over the notes.
        EXPECT_EQ(Walk(pic).FindText(kScheduleTitle)->at.x, c.width / 2 - 36) << c.name;
    }
    EXPECT_NE(Walk(reference).FindText("980100"), nullptr);
}

TEST(SheetSchedule, ATableWiderThanTheSheetIsSetSmallerAndStaysOnIt) {
    Sheet sheet;
    sheet.p.work.BXM = 10;
    sheet.p.work.AYM = 10;
    sheet.dp.countBXM = 99;
    sheet.dp.countAYM = 99;
    sheet.Dowels(8);
    for (const int width : {250, 300}) {
        const Picture pic = sheet.Screen(width);
        const auto [left, right] = ScheduleExtent(pic);
        EXPECT_GE(left, 0) << width;
        EXPECT_LE(right, width - 1) << width;
        const Drawn d = Walk(pic);
        const auto* total = d.FindText("980100");
        ASSERT_NE(total, nullptr);
        EXPECT_LT(total->font.pointSize, 9) << width;
    }
    // Printed: the same numbers reach past a page of this width.
    sheet.dp.countBXM = 9999999;
    sheet.dp.countAYM = 9999999;
    for (const int width : {kSheetA4Width, 2480}) {
        const Picture pic = RecordReinforcementPrint(sheet.Input(), width, kSheetA4Height, kMetrics);
        const auto [left, right] = ScheduleExtent(pic);
        EXPECT_GE(left, 0) << width;
        EXPECT_LE(right, width - 1) << width;
    }
}

TEST(SheetNotes, MemoLinesKeepTheirPlacesEmptyLinesIncluded) {
    Sheet sheet;
    sheet.p.drawing.notes = "Bê tông B20\n\nThép AII";
    const Drawn d = sheet.ScreenDrawn();
    const auto* title = d.FindText(kNotesTitle);
    ASSERT_NE(title, nullptr);
    // X = Y0 + 9 th9 = 282 + 135; lines at X + nint(15 (i + 1.5)).
    EXPECT_EQ(title->at, (DrawPoint{364, 417}));
    EXPECT_NE(TextAt(d, "Bê tông B20", {364, 417 + 22}), nullptr);  // 22.5 -> 22
    EXPECT_NE(TextAt(d, "Thép AII", {364, 417 + 52}), nullptr);     // 52.5 -> 52
}

TEST(SheetPrint, TitleBorderPrinterMetricsAndScheduleRows) {
    Sheet sheet;
    sheet.Dowels(4);
    const Picture pic = RecordReinforcementPrint(sheet.Input(), kSheetA4Width, kSheetA4Height, kMetrics);
    EXPECT_EQ(pic.Width(), kSheetA4Width);
    EXPECT_EQ(pic.Dpi(), 96);
    const Drawn d = Walk(pic);
    // Tahoma 30 at 96 dpi: 40 units, "M" 32 wide, "1" 50 high.
    const std::string title =
        std::string(kPrintTitleCompany) + kPrintTitleProduct + kSheetPrintTitle;
    EXPECT_NE(TextAt(d, title, {32, kSheetA4Height - 50}), nullptr);
    EXPECT_TRUE(HasBox(d, {32, 50}, {kSheetA4Width - 32, kSheetA4Height - 50}, false));
    for (const auto& l : d.lines) {
        EXPECT_TRUE(l.pen.width == 2 || l.pen.width == 5) << l.pen.width;
    }
    // The printed schedule lists the dowels and their ties too, below the
    // bars at the same pitch of the font 30 (th 50): Qs = cy - 3 th50 + 3g
    // with th50 = 67 + 16.
    const int qs = 1240 - 3 * 83 + 60;
    const int x = 1754 + 200 - 100;  // cx' - 5g
    EXPECT_NE(TextAt(d, "3", {x, qs + 375}), nullptr);  // 7.5 th
    EXPECT_NE(TextAt(d, "4", {x, qs + 438}), nullptr);  // nint(437.5)
    EXPECT_NE(d.FindText("1920"), nullptr);
}

TEST(SheetNotes, ALongMemoStopsAtTheSheetsEdge) {
    Sheet sheet;
    std::string memo;
    for (int i = 0; i < 100000; ++i) memo += "dòng\n";
    sheet.p.drawing.notes = memo;
    const Drawn d = sheet.ScreenDrawn();
    int lines = 0;
    for (const auto& t : d.texts) {
        if (t.text == "dòng") {
            ++lines;
            EXPECT_LE(t.at.y, 600);
        }
    }
    // X = 417, lines every 15 from 439: 439 + 15 * 10 = 589 the last.
    EXPECT_EQ(lines, 11);
}

TEST(SheetRobustness, DegenerateSizesStayOnTheSheetAndBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double bxm, aym, hzm, dzc;
    } cases[] = {
        {"zero", 0, 0, 0, 0},      {"nan", nan, 2, 0.8, 0.4}, {"inf", inf, inf, inf, 0.4},
        {"tiny", 1e-12, 1e-12, 1000, 1e-12}, {"huge", 1000, 1000, 1e-9, 1000},
    };
    for (const Case& c : cases) {
        for (const bool circular : {false, true}) {
            Sheet sheet;
            sheet.p.work.BXM = c.bxm;
            sheet.p.work.AYM = c.aym;
            sheet.p.work.HZM = c.hzm;
            sheet.p.work.DZC = c.dzc;
            sheet.dp.slopedTop = true;
            if (circular) sheet.Circular();
            sheet.Dowels(65535);
            const Picture pic = sheet.Screen();
            EXPECT_LT(pic.Records().size(), 20000u) << c.name << " circular " << circular;
            // A few clamped terms added: far from the integer range.
            for (const DrawPoint q : Walk(pic).allPoints) {
                ASSERT_LE(std::abs(q.x), 8 * kMaxDeviceCoord) << c.name;
                ASSERT_LE(std::abs(q.y), 8 * kMaxDeviceCoord) << c.name;
            }
        }
    }
}

TEST(SheetWindow, ListedScreensAreFilledOthersMaximised) {
    for (const auto& [w, h, max] : {std::tuple{1024, 768, false}, std::tuple{800, 600, false},
                                    std::tuple{640, 480, false}, std::tuple{1280, 1024, true},
                                    std::tuple{1024, 769, true}, std::tuple{800, 601, true}}) {
        const SheetWindowSize s = SheetWindowSizeFor(w, h);
        EXPECT_EQ(s.maximised, max) << w << "x" << h;
        EXPECT_EQ(s.width, w);
        EXPECT_EQ(s.height, h);
    }
}

// Whole recorded sheets against the listings they had when the painter was
// split into its steps: a record count and an FNV-1a hash of Listing(), a
// line each with its '\n'. A change of any call, coordinate, pen or font
// shows here; on a mismatch the listing is written next to the test's
// temporary files, to compare with the same case on the old code.
std::uint64_t ListingHash(const std::vector<std::string>& lines) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const std::string& line : lines) {
        for (const char ch : line + "\n") {
            h ^= static_cast<unsigned char>(ch);
            h *= 0x100000001b3u;
        }
    }
    return h;
}

TEST(SheetGolden, RecordedSheetsKeepTheirListings) {
    struct Case {
        const char* name;
        bool print;
        int width, height;
        void (*set)(Sheet&);
        std::size_t lines;
        std::uint64_t hash;
    } cases[] = {
        {"screen_rect_flat", false, 800, 600, [](Sheet&) {}, 341, 0xa57fdb3a57cc93a4u},
        {"screen_rect_sloped_dowels7", false, 800, 600,
         [](Sheet& s) {
             s.dp.slopedTop = true;
             s.Dowels(7);
         },
         412, 0xaed83ca5dbc18cd0u},
        {"screen_circ_sloped_dowels12", false, 800, 600,
         [](Sheet& s) {
             s.Circular();
             s.dp.slopedTop = true;
             s.Dowels(12, 20, 10, 150);
         },
         415, 0xcfa4c034e85c35b8u},
        {"screen_circ_dowels4_ecc", false, 800, 600,
         [](Sheet& s) {
             s.Circular();
             s.p.work.ex = 0.3;
             s.p.work.ey = -0.2;
             s.Dowels(4);
         },
         399, 0x5e74286c018809b7u},
        {"screen_rect_ecc_dowels10_1024", false, 1024, 768,
         [](Sheet& s) {
             s.p.work.ex = -0.25;
             s.p.work.ey = 0.15;
             s.Dowels(10);
         },
         434, 0x8b4543a7160b566du},
        {"screen_noconfig", false, 800, 600,
         [](Sheet& s) {
             s.dp.configChosen = false;
             s.Dowels(8);
         },
         196, 0x077d106ea2d5d148u},
        {"screen_notes", false, 800, 600,
         [](Sheet& s) {
             s.p.drawing.notes = "Bê tông B20\r\n\nThép AII\nLớp bảo vệ 50";
             s.Dowels(8);
         },
         414, 0x6e18e5be3eb5bb52u},
        {"screen_wide_numbers_small", false, 400, 300,
         [](Sheet& s) {
             s.p.work.BXM = 123456.7;
             s.p.work.AYM = 99999.9;
             s.dp.countBXM = 9999;
             s.dp.countAYM = 8888;
             s.Dowels(8);
         },
         458, 0xe12b4cce9f7f8b88u},
        {"print_rect_flat_dowels8", true, 0, 0, [](Sheet& s) { s.Dowels(8); }, 495, 0x2a28a2ee78bbdc8du},
        {"print_circ_sloped_dowels12", true, 0, 0,
         [](Sheet& s) {
             s.Circular();
             s.dp.slopedTop = true;
             s.Dowels(12, 20, 10, 150);
         },
         499, 0x7d79c78b7e4ba6f7u},
        {"print_mm_units_circ", true, 0, 0,
         [](Sheet& s) {
             s.p.units.lengthUnit = LengthUnit::Millimetre;
             s.Circular();
             s.p.work.BXM = 2400;
             s.p.work.AYM = 2000;
             s.p.work.HZM = 800;
             s.p.work.BXC = 300;
             s.p.work.AYC = 400;
             s.p.work.DZC = 400;
             s.p.work.depth = 1500;
             s.dp.stepHeight = 600;
             s.dp.slopedTop = true;
             s.Dowels(8);
         },
         491, 0x0a99996dacbd3eb7u},
        {"print_noconfig", true, 0, 0,
         [](Sheet& s) {
             s.dp.configChosen = false;
             s.Dowels(8);
         },
         280, 0xcbf866299225e5f1u},
        {"print_notes", true, 0, 0,
         [](Sheet& s) {
             s.p.drawing.notes = "Bê tông B20\r\n\nThép AII\nLớp bảo vệ 50";
             s.Dowels(8);
         },
         498, 0xcbba11706bd6d142u},
        {"print_wide_numbers", true, 0, 0,
         [](Sheet& s) {
             s.p.work.BXM = 123456.7;
             s.p.work.AYM = 99999.9;
             s.dp.countBXM = 9999;
             s.dp.countAYM = 8888;
             s.Dowels(8);
         },
         1688, 0x75a7f67018fff300u},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        c.set(sheet);
        const Picture pic = c.print ? RecordReinforcementPrint(sheet.Input(), kSheetA4Width, kSheetA4Height, kMetrics)
                                    : sheet.Screen(c.width, c.height);
        const std::vector<std::string> lines = pic.Listing();
        const std::uint64_t hash = ListingHash(lines);
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(hash, c.hash) << c.name << ": now 0x" << std::hex << hash;
        if (lines.size() != c.lines || hash != c.hash) {
            const std::string path = ::testing::TempDir() + c.name + ".txt";
            std::ofstream out(path);
            for (const std::string& line : lines)
                out << line << '\n';
            ADD_FAILURE() << c.name << ": listing written to " << path;
        }
    }
}

}  // namespace
}  // namespace fundo
