// The drawing before it is written: bars at their counts, dowels only when
// drawn, the column's shape, tie levels, text heights and views that keep
// apart.
#include "sheetconv/footing_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "model/numbers.h"
#include "sheetconv/schedule.h"
#include "tests/sheetconv/kqv_text.h"

namespace fundo {
namespace {

using testing::Kqv;
using Changes = std::map<int, std::string>;

// Builds footing drawings from small changes to a default parameter file and checks the entities
// that come out. Sheet turns the changed lines into file text, parses it and builds the drawing;
// Shapes, OpenPolylines and Texts then pick entities by view, layer and shape, and the tests
// compare them with numbers worked out by hand or taken from the parsed parameters. Lengths in the
// file are in metres while the drawing is in millimetres, so 2 becomes 2000. The size tests work
// from the other end: they count entities from the parameters alone and hold that count against
// the built drawing and the limit.
Drawing Sheet(const Changes& changes) { return BuildFootingSheet(ParseParameterFile(Kqv(changes))); }

// Filters by view and layer, then by the type the variant holds, so an entity on the right layer
// with another shape is passed over silently. Matches are copied in the order of d.entities, and
// callers that read [0] or [1] depend on that order.
template <class S>
std::vector<S> Shapes(const Drawing& d, View view, Layer layer) {
    std::vector<S> out;
    for (const Entity& e : d.entities) {
        if (e.view == view && e.layer == layer) {
            if (const S* s = std::get_if<S>(&e.shape)) {
                out.push_back(*s);
            }
        }
    }
    return out;
}

// Keeps the polylines drawn as open lines, which is how the tests find bars and dowels; a closed
// outline on the same layer would otherwise spoil the counts.
std::vector<PolylineShape> OpenPolylines(const Drawing& d, View view, Layer layer) {
    std::vector<PolylineShape> out;
    for (const PolylineShape& p : Shapes<PolylineShape>(d, view, layer)) {
        if (!p.closed) {
            out.push_back(p);
        }
    }
    return out;
}

// Equal texts fold into one entry, so this can show that a text is present but not how often. A
// text placed on a layer other than Text is not found.
std::set<std::string> Texts(const Drawing& d, View view) {
    std::set<std::string> out;
    for (const TextShape& t : Shapes<TextShape>(d, view, Layer::Text)) {
        out.insert(t.text);
    }
    return out;
}

TEST(FootingSheet, BarsFollowTheirCounts) {
    struct Case {
        const char* name;
        Changes changes;
        std::size_t alongBXM, alongAYM;  // counts: 2000/200 + 1 and 1600/150 + 1 for the default
        double B, A;                     // footing, mm
    };
    // The expected counts fit side / spacing rounded to the nearest whole number, plus one. Bars
    // along AYM in the default: 1600 / 150 = 10.67, so 11 + 1 = 12. One bar: 1600 / 5000 = 0.32,
    // so 0 + 1 = 1. Wide footing along BXM: 3200 / 250 = 12.8, so 13 + 1 = 14.
    const Case cases[] = {
        {"default", {}, 11, 12, 2000, 1600},
        {"one bar each way", {{8, "8=12 5"}, {9, "9=14 5"}}, 1, 1, 2000, 1600},
        {"wide footing", {{3, "3=3.2 2.4 0.8 0.8 2"}, {8, "8=16 0.1"}, {9, "9=18 0.25"}}, 14, 25, 3200, 2400},
    };
    for (const Case& c : cases) {
        const Drawing d = Sheet(c.changes);
        std::size_t horizontal = 0, vertical = 0;
        for (const PolylineShape& bar : OpenPolylines(d, View::Plan, Layer::Bars)) {
            // Must stop the test here, since the next line reads points[1].
            ASSERT_EQ(bar.points.size(), 2U) << c.name;
            const Point a = bar.points[0], b = bar.points[1];
            // The comparison is exact: both ends of a horizontal bar must carry the very same y. A
            // bar even slightly askew goes to the other branch and fails there, because its x
            // values differ.
            if (a.y == b.y) {
                ++horizontal;
                // The bar ends 50 mm short of the footing at both ends, so a 2000 mm side gives a
                // 1900 mm bar.
                EXPECT_DOUBLE_EQ(std::fabs(b.x - a.x), c.B - 100) << c.name;
                // The outermost bar may lie exactly on the 50 mm cover; the 1e-9 only absorbs
                // rounding.
                EXPECT_LE(std::fabs(a.y), c.A / 2 - 50 + 1e-9) << c.name;
            } else {
                ++vertical;
                EXPECT_DOUBLE_EQ(a.x, b.x) << c.name;
                EXPECT_DOUBLE_EQ(std::fabs(b.y - a.y), c.A - 100) << c.name;
                EXPECT_LE(std::fabs(a.x), c.B / 2 - 50 + 1e-9) << c.name;
            }
        }
        EXPECT_EQ(horizontal, c.alongBXM) << c.name;
        EXPECT_EQ(vertical, c.alongAYM) << c.name;
        // Section 1-1 cuts the bars along AYM, section 2-2 those along BXM.
        EXPECT_EQ(Shapes<DotShape>(d, View::Section11, Layer::Bars).size(), c.alongAYM) << c.name;
        EXPECT_EQ(Shapes<DotShape>(d, View::Section22, Layer::Bars).size(), c.alongBXM) << c.name;
        // Each section shows one direction as dots and the other as a single line, however many
        // bars that other direction has.
        EXPECT_EQ(OpenPolylines(d, View::Section11, Layer::Bars).size(), 1U) << c.name;
        EXPECT_EQ(OpenPolylines(d, View::Section22, Layer::Bars).size(), 1U) << c.name;
    }
}

TEST(FootingSheet, BarsAlongAYMAreTheLowerLayer) {
    const Drawing d = Sheet({});
    // Index 0 is enough because the bars of one direction share a level within a section. Y grows
    // upwards, so the lower layer has the smaller y.
    const double line11 = OpenPolylines(d, View::Section11, Layer::Bars)[0].points[0].y;
    const double dots11 = Shapes<DotShape>(d, View::Section11, Layer::Bars)[0].centre.y;
    const double line22 = OpenPolylines(d, View::Section22, Layer::Bars)[0].points[0].y;
    const double dots22 = Shapes<DotShape>(d, View::Section22, Layer::Bars)[0].centre.y;
    EXPECT_LT(dots11, line11);  // 1-1: the bars along AYM are the dots
    EXPECT_LT(line22, dots22);  // 2-2: they are the line
}

TEST(FootingSheet, TextHeightsFollowScaleAndHeight) {
    struct Case {
        const char* scale;
        const char* height;
        double expected;
    };
    // The height in the drawing is the paper height times the scale's denominator: 2.5 mm at 1:20
    // gives 50 mm. The last case keeps a value below 1, which rounding to whole millimetres would
    // lose.
    for (const Case& c :
         {Case{"1=20", "2=2.5", 50}, Case{"1=25", "2=3", 75}, Case{"1=50", "2=2", 100}, Case{"1=1", "2=0.5", 0.5}}) {
        const Drawing d = Sheet({{1, c.scale}, {2, c.height}});
        EXPECT_DOUBLE_EQ(d.textHeight, c.expected) << c.scale << " " << c.height;
        std::size_t texts = 0;
        for (const Entity& e : d.entities) {
            if (const auto* t = std::get_if<TextShape>(&e.shape)) {
                EXPECT_DOUBLE_EQ(t->height, c.expected) << t->text;
                ++texts;
            }
        }
        // Without this the loop above would pass on a drawing that has no text at all.
        EXPECT_GT(texts, 0U);
    }
}

TEST(FootingSheet, ViewsKeepApart) {
    // Extreme proportions, where views placed at fixed distances would run into each other. With
    // large text, 3 mm at 1:50 gives letters 150 mm high beside a footing of only 600 mm. The
    // flush column reaches the footing's edge: 850 + 300 / 2 = 1000 = 2000 / 2.
    const std::map<std::string, Changes> cases = {
        {"default", {}},
        {"wide and thin", {{3, "3=6 1 0.4 0.4 1"}, {4, "4=0.4 0.3"}}},
        {"narrow and deep", {{3, "3=1 6 2.5 1 3"}, {4, "4=0.3 0.6"}, {6, "6=20 12"}, {7, "7=10 0.15"}}},
        {"circular eccentric", {{4, "4=0.4 0.4 0.4"}, {5, "5=0.8 -0.5"}, {6, "6=16 8"}, {7, "7=8 0.2"}}},
        {"large text on a small footing", {{1, "1=50"}, {2, "2=3"}, {3, "3=0.6 0.6 0.3 0.3 0.8"}, {4, "4=0.2 0.2"}}},
        {"flush column", {{5, "5=0.85 0.6"}, {6, "6=16 8"}, {7, "7=8 0.2"}}},
    };
    const View views[] = {View::Plan, View::Section11, View::Section22, View::Schedule};
    for (const auto& [name, changes] : cases) {
        const Drawing d = Sheet(changes);
        for (std::size_t i = 0; i < 4; ++i) {
            // Starting at i + 1 gives the six distinct pairs and never compares a view with
            // itself. The numbers in the failure message are positions in views.
            for (std::size_t j = i + 1; j < 4; ++j) {
                EXPECT_FALSE(d.ExtentsOf(views[i]).Overlaps(d.ExtentsOf(views[j]))) << name << ": " << i << "/" << j;
            }
        }
    }
}

TEST(FootingSheet, PlanOutlineIsTheFootingCentredOnTheOrigin) {
    const Drawing d = Sheet({{3, "3=2.4 1.8 0.6 0.6 1.5"}, {5, "5=0.3 -0.2"}});
    // Shapes does not ask whether a polyline is closed, so the count of two also shows that no
    // open polyline strays onto this layer. The order matters below: the footing comes first, the
    // column second.
    const std::vector<PolylineShape> closed = Shapes<PolylineShape>(d, View::Plan, Layer::Outline);
    ASSERT_EQ(closed.size(), 2U);  // footing and column
    Box footing;
    for (const Point& p : closed[0].points) {
        footing.Add(p);
    }
    EXPECT_DOUBLE_EQ(footing.minX, -1200);
    EXPECT_DOUBLE_EQ(footing.maxX, 1200);
    EXPECT_DOUBLE_EQ(footing.minY, -900);
    EXPECT_DOUBLE_EQ(footing.maxY, 900);
    Box column;
    for (const Point& p : closed[1].points) {
        column.Add(p);
    }
    // The 300 x 400 column is centred on the offset (300, -200): x runs from 300 - 150 to 300 +
    // 150 and y from -200 - 200 to -200 + 200. A minimum of 150 also relies on a fresh Box not
    // holding the origin.
    EXPECT_DOUBLE_EQ(column.minX, 150);
    EXPECT_DOUBLE_EQ(column.maxX, 450);
    EXPECT_DOUBLE_EQ(column.minY, -400);
    EXPECT_DOUBLE_EQ(column.maxY, 0);
}

TEST(FootingSheet, ColumnShapeAndSlopedLines) {
    struct Case {
        const char* name;
        Changes changes;
        bool circle;
        std::size_t slopedLines;
    };
    // The four lines appear when the edge height H1M lies below the full height HZM, 0.4 against
    // 0.6 by default. With both at 0.6 the top is flat and there are none. A circular column gets
    // none even over a sloped top.
    const Case cases[] = {
        {"rectangular, sloped", {}, false, 4},
        {"rectangular, flat", {{3, "3=2 1.6 0.6 0.6 1.5"}}, false, 0},
        {"circular, sloped", {{4, "4=0.3 0.4 0.5"}, {5, "5=0.2 -0.1"}}, true, 0},
    };
    for (const Case& c : cases) {
        const Drawing d = Sheet(c.changes);
        const std::vector<CircleShape> circles = Shapes<CircleShape>(d, View::Plan, Layer::Outline);
        EXPECT_EQ(Shapes<LineShape>(d, View::Plan, Layer::Outline).size(), c.slopedLines) << c.name;
        if (!c.circle) {
            EXPECT_TRUE(circles.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(circles.size(), 1U) << c.name;
        // From 5=0.2 -0.1 and the diameter 0.5 m: the centre is at (200, -100) and the radius is
        // 500 / 2. The 0.3 and 0.4 before the diameter play no part here.
        EXPECT_DOUBLE_EQ(circles[0].centre.x, 200);
        EXPECT_DOUBLE_EQ(circles[0].centre.y, -100);
        EXPECT_DOUBLE_EQ(circles[0].radius, 250);
    }
}

TEST(FootingSheet, DowelsOnlyWhenDrawn) {
    struct Case {
        const char* name;
        Changes changes;
        std::size_t planDowels;  // circles in plan, the ties' circle not counted
        std::size_t dowels11, dowels22;
    };
    // Three dowels are given but not drawn, as fewer than four are left out. The section counts
    // fit one line for each distinct place seen from that side. Six dowels evenly round a circle
    // of radius r, one of them on the X axis, have x at r, r/2, -r/2 and -r, so section 1-1 shows
    // 4; their y takes three values, so section 2-2 shows 3.
    const Case cases[] = {
        {"none given", {}, 0, 0, 0},
        {"switched off", {{6, "6=16 8 0"}, {7, "7=8 0.2"}}, 0, 0, 0},
        {"three", {{6, "6=16 3"}, {7, "7=8 0.2"}}, 0, 0, 0},
        {"eight on a rectangle", {{6, "6=16 8"}, {7, "7=8 0.2"}}, 8, 4, 2},
        {"five on a rectangle", {{6, "6=16 5"}, {7, "7=8 0.2"}}, 5, 3, 2},
        {"six on a circle", {{4, "4=0.4 0.4 0.4"}, {6, "6=16 6"}, {7, "7=8 0.2"}}, 6, 4, 3},
    };
    const View views[] = {View::Plan, View::Section11, View::Section22, View::Schedule};
    for (const Case& c : cases) {
        const ConverterParameters p = ParseParameterFile(Kqv(c.changes));
        const Drawing d = BuildFootingSheet(p);
        if (c.planDowels == 0) {
            // Looks through the schedule as well as the plan and sections, and at any shape, so
            // neither ties nor labels may be left behind on the dowels' layer.
            for (View v : views) {
                for (const Entity& e : d.entities) {
                    EXPECT_FALSE(e.view == v && e.layer == Layer::Dowels) << c.name;
                }
            }
            continue;
        }
        // The column's centre and half sizes in mm; dowels stand inside the ties.
        const double cx = p.ex * 1000, cy = p.ey * 1000;
        // The factor 500 turns metres into millimetres and halves in one step; the ties run 25 mm
        // inside the column's face. A 0.3 m side gives 300 / 2 - 25 = 125.
        const double hx = p.columnWidthX() * 500 - 25, hy = p.columnWidthY() * 500 - 25;
        std::size_t dowels = 0;
        for (const CircleShape& circle : Shapes<CircleShape>(d, View::Plan, Layer::Dowels)) {
            // On a circular column the ties are a circle on the same layer, told apart by a radius
            // exactly equal to hx, 0.4 * 500 - 25 = 175. If the builder worked it out differently
            // in the last digit, the ties would be counted as a seventh dowel.
            if (p.circular() && circle.radius == hx) {
                continue;  // the ties
            }
            ++dowels;
            EXPECT_LT(std::fabs(circle.centre.x - cx), hx) << c.name;
            EXPECT_LT(std::fabs(circle.centre.y - cy), hy) << c.name;
        }
        EXPECT_EQ(dowels, c.planDowels) << c.name;
        EXPECT_EQ(OpenPolylines(d, View::Section11, Layer::Dowels).size(), c.dowels11) << c.name;
        EXPECT_EQ(OpenPolylines(d, View::Section22, Layer::Dowels).size(), c.dowels22) << c.name;
    }
}

// Ties: the first one 100 mm above the dowels' feet, then every 150 mm,
// the last one not above the footing's top. A case puts one exactly on it.
TEST(FootingSheet, TiesStandEveryPitchUpToTheTop) {
    const Changes dowels = {{6, "6=16 8"}, {7, "7=8 0.2"}};
    // Measures section 1-1: base becomes the lowest point of the outline, foot the lowest point of
    // the dowels, and the result holds the ties' levels from the bottom up. Both references are
    // overwritten on each call, so they belong to the drawing passed last.
    auto levels = [](const Drawing& d, double& base, double& foot) {
        base = 1e300;
        for (const PolylineShape& p : Shapes<PolylineShape>(d, View::Section11, Layer::Outline)) {
            for (const Point& q : p.points) {
                base = std::min(base, q.y);
            }
        }
        foot = 1e300;
        for (const PolylineShape& p : OpenPolylines(d, View::Section11, Layer::Dowels)) {
            for (const Point& q : p.points) {
                foot = std::min(foot, q.y);
            }
        }
        std::vector<double> ties;
        for (const LineShape& l : Shapes<LineShape>(d, View::Section11, Layer::Dowels)) {
            ties.push_back(l.a.y);
        }
        std::sort(ties.begin(), ties.end());
        return ties;
    };
    double base = 0, foot = 0;
    // Called for base and foot alone; the levels it returns are not needed.
    levels(Sheet(dowels), base, foot);
    const double footAboveBase = foot - base;  // set by the bars' symbols, not by the height
    // The height at which the fourth tie meets the top: the feet's level plus 100 + 3 * 150 = 550
    // mm.
    const double onTop = footAboveBase + rebar::kFirstTieMm + 3 * rebar::kTiePitchMm;
    // Half a millimetre below onTop the fourth tie no longer fits, so the pair of heights pins the
    // limit from both sides. 600 and 1234.5 are ordinary heights with the top between two ties.
    for (double height : {onTop, onTop - 0.5, 600.0, 1234.5}) {
        Changes changes = dowels;
        // An edge height of 0 makes the top flat and is valid with any height, so changing HZM
        // cannot cause a refusal over H1M.
        changes[3] = "3=2 1.6 " + FormatGeneral(height / 1000) + " 0 1.5";
        const std::vector<double> ties = levels(Sheet(changes), base, foot);
        ASSERT_FALSE(ties.empty()) << height;
        EXPECT_NEAR(ties.front() - foot, rebar::kFirstTieMm, 1e-6) << height;
        for (std::size_t i = 1; i < ties.size(); ++i) {
            EXPECT_NEAR(ties[i] - ties[i - 1], rebar::kTiePitchMm, 1e-6) << height;
        }
        EXPECT_LE(ties.back() - base, height + 1e-6) << height;
        // Together with the line before, this fixes the last tie: it is not above the top, and one
        // more pitch would be. A missing top tie fails here, an extra one there.
        EXPECT_GT(ties.back() + rebar::kTiePitchMm - base, height) << height;
        if (height == onTop) {
            EXPECT_EQ(ties.size(), 4U);
        }
    }
}

TEST(FootingSheet, LabelsAndScheduleTexts) {
    const ConverterParameters p = ParseParameterFile(Kqv({{6, "6=16 8"}, {7, "7=8 0.2"}}));
    const Drawing d = BuildFootingSheet(p);
    const std::set<std::string> plan = Texts(d, View::Plan);
    // A label reads count, dash, diameter: 12 bars of 12 mm along AYM and 11 of 14 mm along BXM.
    // In the sections below, 8—16 stands for the dowels and 5—8 for the ties.
    EXPECT_TRUE(plan.contains("12—12") && plan.contains("11—14") && plan.contains(kPlanTitle));
    for (View v : {View::Section11, View::Section22}) {
        const std::set<std::string> s = Texts(d, v);
        EXPECT_TRUE(s.contains("12—12") && s.contains("11—14") && s.contains("8—16") && s.contains("5—8"));
        for (const char* mark : {"1", "2", "3", "4"}) {
            EXPECT_TRUE(s.contains(mark)) << mark;
        }
    }
    EXPECT_TRUE(Texts(d, View::Section11).contains(kSection11Title));
    EXPECT_TRUE(Texts(d, View::Section22).contains(kSection22Title));
    const std::set<std::string> schedule = Texts(d, View::Schedule);
    // The rows are built afresh from the same parameters, so the sheet must show the very texts
    // the schedule code gives. Whether the weights themselves are right is not decided here.
    const std::vector<RebarScheduleRow> rows = BuildSchedule(p);
    for (const RebarScheduleRow& r : rows) {
        EXPECT_TRUE(schedule.contains(r.weightText()) && schedule.contains(r.totalText())) << r.mark;
    }
    EXPECT_TRUE(schedule.contains(TotalWeightText(rows)));
    EXPECT_TRUE(schedule.contains(kScheduleTitle));
}

// The count the converter checks before building is what the drawing has,
// whatever shape of footing, column and dowels.
TEST(FootingSheetSize, CountIsWhatTheDrawingHas) {
    const Changes cases[] = {
        {},
        {{6, "6=16 8 0"}, {7, "7=8 0.2"}},
        {{3, "3=1.8 1.8 0.5 0 1.2"}, {6, "6=16 9"}, {7, "7=8 0.15"}},
        {{4, "4=0.4 0.4 0.4"}, {5, "5=0.3 -0.2"}, {6, "6=18 6"}, {7, "7=8 0.2"}},
        {{4, "4=0.4 0.4 0.4"}, {6, "6=18 7"}, {7, "7=8 0.2"}},
        {{5, "5=0.85 -0.6"}, {6, "6=16 5"}, {7, "7=8 0.2"}},           // column flush with two edges
        {{3, "3=2 1.6 1.85 0.4 1.5"}, {6, "6=16 8"}, {7, "7=8 0.2"}},  // a tie exactly on the top
        {{3, "3=30 20 3 1 2"}, {8, "8=12 0.1"}, {9, "9=14 0.1"}, {1, "1=50"}},
        {{8, "8=12 5"}, {9, "9=14 5"}},  // one bar each way
    };
    for (const Changes& c : cases) {
        const ConverterParameters p = ParseParameterFile(Kqv(c));
        const SheetSize size = CountFootingSheet(p);
        const Drawing d = BuildFootingSheet(p);
        EXPECT_EQ(size.entities, static_cast<long long>(d.entities.size())) << Kqv(c);
        std::size_t bars = 0, dots = 0;
        for (const Entity& e : d.entities) {
            // The comparison adds 0 or 1. The single line that stands for bars in each section is
            // counted by neither sum, since it is not in the plan and is not a dot.
            bars += e.layer == Layer::Bars && e.view == View::Plan;
            dots += e.layer == Layer::Bars && std::holds_alternative<DotShape>(e.shape);
        }
        EXPECT_EQ(size.barsAlongAYM + size.barsAlongBXM, static_cast<long long>(bars + dots)) << Kqv(c);
        // Each bar gives two entities, a line in the plan and a dot in the section that cuts it.
        // The default's 12 bars along AYM therefore count as 24.
        EXPECT_EQ(size.barsAlongAYM, 2 * rebar::BarCount(p.AYM * 1000, p.alongAYM.spacing * 1000)) << Kqv(c);
    }
}

// A file whose drawing has exactly `entities` entities: 9=... sets the bars
// along BXM on a 60 m side (two entities each), the dowel count the parity.
std::string KqvWithEntities(long long entities) {
    for (int dowels = 8; dowels <= 11; ++dowels) {
        auto file = [dowels](long long bars) {
            char spacing[64];
            // Bars are spacings plus one, so 60 m over (bars - 1) gives back exactly the wanted
            // count. Seventeen significant digits keep the double intact through the text; fewer
            // could shift the count by one near the limit.
            std::snprintf(spacing, sizeof spacing, "%.17g", 60.0 / static_cast<double>(bars - 1));
            return Kqv({{3, "3=60 1.6 0.6 0.4 1.5"},
                        {4, "4=0.6 0.6"},
                        {6, "6=16 " + std::to_string(dowels)},
                        {7, "7=8 0.2"},
                        {9, std::string("9=14 ") + spacing}});
        };
        // A trial file with 1000 bars along BXM has 2000 entities from them; what is left over is
        // the share that does not depend on their number.
        const long long rest = CountFootingSheet(ParseParameterFile(file(1000))).entities - 2000;
        // Bars add two entities at a time, so an odd remainder cannot be filled and the next dowel
        // count is tried.
        if ((entities - rest) % 2 == 0) {
            return file((entities - rest) / 2);
        }
    }
    // With no fit the empty text is refused by the parser, so the calling test fails instead of
    // passing on a wrong size.
    return {};
}

TEST(FootingSheetSize, BoundIsExactlyAtItsLimit) {
    const std::string atLimit = KqvWithEntities(kMaxSheetEntities);
    const ConverterParameters p = ParseParameterFile(atLimit);
    // Shows that the helper really landed on the limit; otherwise the checks below would not test
    // the boundary.
    ASSERT_EQ(CountFootingSheet(p).entities, kMaxSheetEntities);
    EXPECT_NO_THROW(CheckFootingSheetSize(p));
    EXPECT_EQ(static_cast<long long>(BuildFootingSheet(p).entities.size()), kMaxSheetEntities);

    const ConverterParameters above = ParseParameterFile(KqvWithEntities(kMaxSheetEntities + 1));
    ASSERT_EQ(CountFootingSheet(above).entities, kMaxSheetEntities + 1);
    try {
        CheckFootingSheetSize(above);
        ADD_FAILURE() << "accepted";
    } catch (const ParameterFileError& e) {
        EXPECT_EQ(e.line(), 9);
        EXPECT_EQ(e.detail(), "bản vẽ có quá nhiều đối tượng (20001, hơn 20000), phần lớn do các giá trị ở dòng này");
    }
}

// The message names the line whose values give most of the entities.
TEST(FootingSheetSize, RefusalNamesTheLineThatGivesMost) {
    struct Case {
        const char* name;
        Changes changes;
        int line;
    };
    const Case cases[] = {
        {"bars along AYM", {{3, "3=2 1000 0.6 0.4 1.5"}, {8, "8=12 0.05"}}, 8},
        {"bars along BXM", {{3, "3=1000 1.6 0.6 0.4 1.5"}, {9, "9=14 0.05"}}, 9},
        {"both, AYM first on a tie", {{3, "3=100 100 0.6 0.4 1.5"}, {8, "8=12 0.01"}, {9, "9=14 0.01"}}, 8},
        {"dowels", {{3, "3=25 25 0.6 0.4 1.5"}, {4, "4=20 20"}, {6, "6=16 30000"}, {7, "7=8 0.2"}}, 6},
        {"circular column dowels", {{3, "3=25 25 0.6 0.4 1.5"}, {4, "4=0 0 20"}, {6, "6=16 30000"}, {7, "7=8 0.2"}}, 6},
        // Ties stand every 150 mm up a 1000 m footing, whatever their spacing.
        {"ties of a tall footing with bars",
         {{3, "3=30 30 1000 0 1.5"}, {6, "6=16 8"}, {7, "7=8 1"}, {8, "8=12 0.02"}, {9, "9=14 0.02"}},
         3},
    };
    for (const Case& c : cases) {
        const ConverterParameters p = ParseParameterFile(Kqv(c.changes));
        try {
            CheckFootingSheetSize(p);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ParameterFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.detail();
            // The count in the message must be the one CountFootingSheet gives, so the two cannot
            // drift apart.
            EXPECT_NE(e.detail().find("(" + std::to_string(CountFootingSheet(p).entities) + ", hơn 20000)"),
                      std::string::npos)
                << c.name << ": " << e.detail();
        }
    }
}

}  // namespace
}  // namespace fundo

namespace fundo {
namespace {

// Places of the plan's bars: x of the lines parallel to Y (mark 1), y of
// those parallel to X (mark 2), each sorted.
struct PlanBarPlaces {
    std::vector<double> xs, ys;
};

// Takes each bar's fixed coordinate from its first point. Sorting lets the checks below use
// neighbours and the outermost bars whatever order they were drawn in.
PlanBarPlaces PlanBars(const Drawing& d) {
    PlanBarPlaces b;
    for (const PolylineShape& bar : OpenPolylines(d, View::Plan, Layer::Bars)) {
        const Point a = bar.points.front(), z = bar.points.back();
        if (std::fabs(a.x - z.x) < 1e-9) {
            b.xs.push_back(a.x);
        } else {
            b.ys.push_back(a.y);
        }
    }
    std::sort(b.xs.begin(), b.xs.end());
    std::sort(b.ys.begin(), b.ys.end());
    return b;
}

// The outer bars lie on the end covers and the pitch is one for the whole
// set: (side - 2 covers) / (n - 1). A single bar lies midway.
void ExpectEvenlyOnTheCovers(const std::vector<double>& places, double side, std::size_t n, const char* what) {
    // Guards front() and back() against an empty list. A failed ASSERT leaves only this helper;
    // the calling test goes on with its next check.
    ASSERT_EQ(places.size(), n) << what;
    const double cover = rebar::kBarEndCoverMm;
    // A single bar has no pitch, and n - 1 would be a division by zero below.
    if (n == 1) {
        EXPECT_NEAR(places[0], 0.0, 1e-9) << what;
        return;
    }
    EXPECT_NEAR(places.front(), -side / 2 + cover, 1e-6) << what;
    EXPECT_NEAR(places.back(), side / 2 - cover, 1e-6) << what;
    // The drawn pitch follows from the count and need not equal the file's spacing. Twelve bars
    // across 2000 mm stand (2000 - 100) / 11 = 172.7 mm apart, although the file says 150.
    const double pitch = (side - 2 * cover) / static_cast<double>(n - 1);
    for (std::size_t i = 1; i < n; ++i) {
        EXPECT_NEAR(places[i] - places[i - 1], pitch, 1e-6) << what << " bar " << i;
    }
}

TEST(FootingSheet, BarsLieOnTheCoversAtOnePitch) {
    struct Case {
        const char* name;
        Changes changes;
        std::size_t n1, n2;  // mark 1 across BXM, mark 2 across AYM
        double B, A;         // footing, mm
    };
    const Case cases[] = {
        {"default: 12 and 11 bars", {}, 12, 11, 2000, 1600},
        {"two bars each, the fewest with a pitch: 1600/1600 + 1, 2000/2000 + 1",
         {{8, "8=12 1.6"}, {9, "9=14 2"}},
         2,
         2,
         2000,
         1600},
        {"three bars each", {{8, "8=12 0.8"}, {9, "9=14 1"}}, 3, 3, 2000, 1600},
        {"one bar each, midway", {{8, "8=12 5"}, {9, "9=14 5"}}, 1, 1, 2000, 1600},
        {"wide footing", {{3, "3=3.2 2.4 0.8 0.8 2"}, {8, "8=16 0.1"}, {9, "9=18 0.25"}}, 25, 14, 3200, 2400},
    };
    for (const Case& c : cases) {
        const Drawing d = Sheet(c.changes);
        const PlanBarPlaces places = PlanBars(d);
        ExpectEvenlyOnTheCovers(places.xs, c.B, c.n1, c.name);
        ExpectEvenlyOnTheCovers(places.ys, c.A, c.n2, c.name);
        // The description's numbers are the places drawn.
        EXPECT_EQ(d.barsAlongAYM, places.xs) << c.name;
        // Compared exactly, without a tolerance: the drawing's own lists must be in ascending
        // order and hold the same doubles as the lines in the plan.
        EXPECT_EQ(d.barsAlongBXM, places.ys) << c.name;
    }
}

}  // namespace
}  // namespace fundo
