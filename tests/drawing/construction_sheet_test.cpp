// The construction sheet: its scales, where its views stand, what its
// labels and schedule say, and the plan measured on the recorded page.
#include "drawing/construction_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/numbers.h"
#include "tests/drawing/picture_probe.h"

namespace fundo {
namespace {

// Recording a page needs these metrics; BuildConstructionSheet is called without them, so the
// layout tests do not depend on them.
const FixedTextMetrics kMetrics;

// One row of the table below, lengths in millimetres. An H1 of 0 means a flat top, not an edge of
// no height: the schedule test gets the full prism B x A x H from it. A circular column sets dzc
// and leaves bxc and ayc at 0.
struct Footing {
    const char* name;
    double B, A, H, H1, depth;
    double bxc, ayc;
    std::optional<double> dzc;
    double ex, ey;
    bool dowels;
    long long n1, n2;  // bars of marks 1 and 2
    // InputOf hands mark 1 over as the bars along AYM and mark 2 as those along BXM.
    double d1, d2, s1, s2;
};

// Turns a table row into the builder's input. The dowel sizes are filled in for a footing without
// dowels too, where the flag alone tells them apart. The label test expects them as "8Ø20" and "Ø8
// a200".
ConstructionInput InputOf(const Footing& f, PaperSize paper) {
    ConstructionInput in;
    FootingDrawingInput& p = in.footing;
    p.BXM = f.B;
    p.AYM = f.A;
    p.HZM = f.H;
    p.H1M = f.H1;
    p.depth = f.depth;
    p.BXC = f.bxc;
    p.AYC = f.ayc;
    p.DZC = f.dzc;
    p.ex = f.ex;
    p.ey = f.ey;
    p.dowels = f.dowels;
    p.dowelDiameter = 20;
    p.dowelCount = 8;
    p.tieDiameter = 8;
    p.tieSpacing = 200;
    // A bar set takes its diameter both as text and as a number; formatting the text from the
    // number keeps the two equal.
    p.alongAYM = {FormatGeneral(f.d1), f.d1, f.n1};
    p.alongBXM = {FormatGeneral(f.d2), f.d2, f.n2};
    p.spacingAYM = f.s1;
    p.spacingBXM = f.s2;
    // The mark and the designer's name are looked for on finished sheets, in "CHI TIẾT MÓNG M1"
    // and in the plan's title, so a change here has to be carried into those tests.
    in.title.footingMark = "M1";
    in.title.firm = "Công ty Tư vấn Ánh Dương";
    in.title.designer = "Nguyễn Văn An";
    in.title.date = "02/01/2027";
    in.notes = {"- Bê tông lót móng mác #50", "- Cốt thép móng Ra = 28000.00Tấn/Mét2"};
    in.paper = paper;
    return in;
}

// Tests pick rows by index as well as looping over them: 0 for the largest scale and the bar
// thinning, 1 for the scales and the hand calculation, 2 for the labels and the sloped volume, 4
// as the base of the oversized footing. New rows belong at the end.
const Footing kFootings[] = {
    {"square_small", 800, 800, 300, 0, 1000, 300, 300, std::nullopt, 0, 0, false, 6, 6, 12, 12, 150, 150},
    {"rect_basic", 3200, 3900, 400, 0, 1500, 300, 400, std::nullopt, 0, 0, false, 26, 22, 22, 20, 150, 150},
    {"sloped_dowels", 2400, 2800, 600, 300, 1800, 300, 400, std::nullopt, 0, 0, true, 15, 13, 16, 16, 200, 200},
    {"circular_eccentric", 2600, 2600, 500, 0, 1500, 0, 0, 400.0, 300, -200, true, 14, 14, 14, 14, 200, 200},
    {"large", 6000, 7000, 900, 400, 2500, 500, 600, std::nullopt, 0, 0, true, 31, 36, 25, 25, 200, 200},
};

// The slack of 1e-9 mm lets a box that lies exactly on the frame count as inside after rounding in
// its coordinates.
bool Inside(const Box& inner, const Box& outer) {
    return inner.minX >= outer.minX - 1e-9 && inner.maxX <= outer.maxX + 1e-9 && inner.minY >= outer.minY - 1e-9 &&
           inner.maxY <= outer.maxY + 1e-9;
}

// Every view within the frame, apart from the others and from the title block.
TEST(ConstructionSheet, ViewsStandInsideTheFrameApartFromEachOtherAndTheTitleBlock) {
    for (const Footing& f : kFootings) {
        for (PaperSize paper : {PaperSize::A4, PaperSize::A3, PaperSize::A2}) {
            SCOPED_TRACE(std::string(f.name) + " " + PaperOf(paper).name);
            ConstructionSheet sheet;
            try {
                sheet = BuildConstructionSheet(InputOf(f, paper));
            } catch (const SheetTooSmall&) {
                EXPECT_EQ(paper, PaperSize::A4) << "only an A4 may be too small for these footings";
                continue;
            }
            // The fatal check comes before the loop because a wrong number of views would make the
            // pairwise comparison below mean little.
            ASSERT_EQ(sheet.views.size(), 4u);
            const Drawing onPaper = SheetOnPaper(sheet);
            for (const PlacedView& v : sheet.views) {
                // The placed box is the view's own entities on the paper.
                const Drawing& build =
                    v.view == View::Section11 || v.view == View::Section22 ? sheet.sectionBuild : sheet.planBuild;
                // The sections are drawn in a build of their own, since they may have another
                // scale than the plan. Mapping a view from the wrong build would give a box of the
                // wrong size.
                const Box mapped = ViewOnPaper(build, v).Extents();
                EXPECT_NEAR(mapped.minX, v.paperBox.minX, 1e-6);
                EXPECT_NEAR(mapped.maxY, v.paperBox.maxY, 1e-6);
                EXPECT_TRUE(Inside(v.paperBox, sheet.frame));
                EXPECT_FALSE(v.paperBox.Overlaps(sheet.titleBlock)) << static_cast<int>(v.view);
                for (const PlacedView& w : sheet.views) {
                    // Compared by address, as both loops walk the same vector: a view overlaps
                    // itself, so it has to be left out.
                    if (&w != &v) {
                        EXPECT_FALSE(v.paperBox.Overlaps(w.paperBox))
                            << static_cast<int>(v.view) << " / " << static_cast<int>(w.view);
                    }
                }
            }
            // The paper's box starts at 0,0 and takes in what the views' boxes do not cover, such
            // as the frame and the title block.
            EXPECT_TRUE(Inside(onPaper.Extents(), Box{0, 0, sheet.paper.width, sheet.paper.height, false}));
            // Scales are denominators, so less or equal means drawn at least as large: sections at
            // 1:20 beside a plan at 1:50 pass, the reverse does not.
            EXPECT_LE(sheet.sectionScale, sheet.planScale);
        }
    }
}

// The largest scale of the series that fits: a small footing takes the
// largest of all; a bigger paper never takes a smaller scale.
TEST(ConstructionSheet, ScalesAreTheLargestOfTheSeriesThatFit) {
    // The denominator 10 is the expected end of the series: the 800 mm sides take 80 mm on paper.
    const ConstructionSheet small = BuildConstructionSheet(InputOf(kFootings[0], PaperSize::A2));
    EXPECT_EQ(small.planScale, 10);
    EXPECT_EQ(small.sectionScale, 10);
    for (const Footing& f : kFootings) {
        // Both stay empty until some paper has taken the footing. The value in plan is not
        // compared later; it only tells that a smaller paper succeeded.
        std::optional<long long> plan, section;
        // The order from small to large matters, because each result is held against the one from
        // the paper before it.
        for (PaperSize paper : {PaperSize::A4, PaperSize::A3, PaperSize::A2}) {
            SCOPED_TRACE(std::string(f.name) + " " + PaperOf(paper).name);
            try {
                const ConstructionSheet s = BuildConstructionSheet(InputOf(f, paper));
                EXPECT_TRUE(std::find(std::begin(kConstructionScales), std::end(kConstructionScales), s.planScale) !=
                            std::end(kConstructionScales));
                if (plan) {
                    // Readable sections come before a larger plan, so only the
                    // sections are sure to grow with the paper.
                    EXPECT_LE(s.sectionScale, *section);
                }
                // Reached only when the sheet was built, so a refused A4 leaves nothing for A3 to
                // be compared with.
                plan = s.planScale;
                section = s.sectionScale;
            } catch (const SheetTooSmall&) {
                EXPECT_FALSE(plan.has_value()) << "a larger paper refused what a smaller one took";
            }
        }
    }
    // The rectangular footing: at 1:50 on A3, its sections at 1:20 on A2.
    const ConstructionSheet a3 = BuildConstructionSheet(InputOf(kFootings[1], PaperSize::A3));
    // The 400 mm height would be 8 mm on paper at 1:50, under the 10 mm a readable section needs;
    // at 1:20 it is 20 mm. That is why A2 spends its room on the sections.
    EXPECT_EQ(a3.planScale, 50);
    const ConstructionSheet a2 = BuildConstructionSheet(InputOf(kFootings[1], PaperSize::A2));
    EXPECT_EQ(a2.sectionScale, 20);
}

TEST(ConstructionSheet, AFootingTooLargeForThePaperIsRefusedWithTheReason) {
    // Only the sides grow; the bars and the column stay those of the large footing, so the refusal
    // comes from the size.
    Footing huge = kFootings[4];
    huge.B = 40000;
    huge.A = 45000;
    try {
        BuildConstructionSheet(InputOf(huge, PaperSize::A3));
        FAIL() << "a 40 m footing fitted an A3";
    } catch (const SheetTooSmall& e) {
        // Only the words naming the paper are looked for, which leaves the rest of the message
        // free to change.
        EXPECT_NE(e.message.find("khổ giấy A3"), std::string::npos) << e.message;
    }
}

// The plan's outline as the page shows it: the sides over the written
// scale, within a device unit.
TEST(ConstructionSheet, ThePlanMeasuredOnThePageIsTheFootingOverTheWrittenScale) {
    // A2 is used throughout because the smaller A4 may refuse some of these footings, and an
    // exception would end the test.
    for (const Footing& f : kFootings) {
        SCOPED_TRACE(f.name);
        const ConstructionSheet sheet = BuildConstructionSheet(InputOf(f, PaperSize::A2));
        const Picture page = RecordConstructionSheet(sheet, kMetrics);
        EXPECT_EQ(page.Page().width, static_cast<int>(std::lround(594 / 25.4 * kConstructionDpi)));
        const testing::Drawn drawn = testing::Walk(page);
        // The title carries the scale that the measured sides are multiplied by below, so the
        // drawing is checked against what a reader of the page is told.
        const std::string title = "MẶT BẰNG MÓNG M1 — TL 1:" + std::to_string(sheet.planScale);
        ASSERT_NE(drawn.FindText(title), nullptr) << title;
        // The footing's outline is the plan's first closed outline.
        const Drawing plan = ViewOnPaper(sheet.planBuild, sheet.views[0]);
        // Points into the entities of plan, which therefore has to stay alive until the page has
        // been searched.
        const PolylineShape* outline = nullptr;
        for (const Entity& e : plan.entities) {
            const auto* p = std::get_if<PolylineShape>(&e.shape);
            if (e.layer == Layer::Outline && p && p->closed) {
                outline = p;
                break;
            }
        }
        ASSERT_NE(outline, nullptr);
        // Device units per millimetre of paper.
        const double k = kConstructionDpi / 25.4;
        const auto match = std::find_if(drawn.paths.begin(), drawn.paths.end(), [&](const testing::DrawnPath& p) {
            // A closed outline of four corners is recorded with its first point repeated, hence
            // five points. The page counts y downwards from its top edge, so the paper's y is
            // taken from the height. One unit of slack covers different rounding on the two sides.
            return p.points.size() == 5 && std::abs(p.points[0].x - std::lround(outline->points[0].x * k)) <= 1 &&
                   std::abs(p.points[0].y - std::lround((sheet.paper.height - outline->points[0].y) * k)) <= 1;
        });
        ASSERT_NE(match, drawn.paths.end());
        int minX = match->points[0].x, maxX = minX, minY = match->points[0].y, maxY = minY;
        for (const DrawPoint& q : match->points) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        const double s = static_cast<double>(sheet.planScale);
        // Dividing by k gives millimetres on paper, multiplying by s millimetres of footing. Each
        // edge may be off by half a unit, so a side may be off by one; the limit of 1.5 units
        // leaves a little room above that.
        EXPECT_NEAR((maxX - minX) / k * s, f.B, 1.5 / k * s);
        EXPECT_NEAR((maxY - minY) / k * s, f.A, 1.5 / k * s);
    }
}

TEST(ConstructionSheet, LabelsAndLevelsReadAsASiteReadsThem) {
    // The texts are computed while the table is filled. A spacing of 0 drops the "a" part of a bar
    // label, and levels are given in metres with three decimals.
    struct Case {
        std::string got, expected;
    } cases[] = {
        {SiteBarLabel(26, 22, 170), "26Ø22 a170"},
        {SiteBarLabel(8, 20, 0), "8Ø20"},
        {SiteBarLabel(12, 12.5, 100), "12Ø12.5 a100"},
        {SiteTieLabel(8, 200), "Ø8 a200"},
        {LevelText(0), "±0.000"},
        {LevelText(-1.5), "-1.500"},
        {LevelText(0.3), "+0.300"},
        {LevelText(-0.0004), "±0.000"},  // rounds to nought: no sign
        {LevelText(-0.0005), "-0.001"},  // the first that does not
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
    // The levels expected below follow from this footing: bottom at -1.800, top 0.6 m higher at
    // -1.200, sloped edge 0.3 m above the bottom at -1.500, and the underside of 0.1 m of lean
    // concrete at -1.900.
    const ConstructionSheet sheet = BuildConstructionSheet(InputOf(kFootings[2], PaperSize::A3));
    const Drawing onPaper = SheetOnPaper(sheet);
    std::vector<std::string> texts;
    for (const Entity& e : onPaper.entities) {
        // Labels come from two places, free texts and the labels of dimensions, and both have to
        // be gathered for the search.
        if (const auto* t = std::get_if<TextShape>(&e.shape)) {
            texts.push_back(t->text);
        } else if (const auto* d = std::get_if<DimensionShape>(&e.shape)) {
            texts.push_back(d->label.text);
        }
    }
    // Compares whole texts, so "8Ø20" is not satisfied by a longer label that contains it.
    auto has = [&texts](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const char* expected : {"15Ø16 a200", "13Ø16 a200", "8Ø20", "Ø8 a200", "±0.000", "-1.800", "-1.200",
                                 "-1.500", "-1.900", kLeanConcreteText, "CHI TIẾT MÓNG M1", "Nguyễn Văn An"}) {
        EXPECT_TRUE(has(expected)) << expected;
    }
}

// The schedule's totals against a hand calculation.
TEST(ConstructionSheet, TheScheduleTotalsTheSteelAndTheConcrete) {
    FootingDrawingInput flat = InputOf(kFootings[1], PaperSize::A3).footing;
    EXPECT_NEAR(FootingConcreteM3(flat), 3.2 * 3.9 * 0.4, 1e-12);
    // The lean concrete reaches 100 mm past the footing on each side and is 100 mm thick: 3.4 x
    // 4.1 x 0.1 = 1.394 m³, the figure looked for in the schedule below.
    EXPECT_NEAR(LeanConcreteM3(flat), 3.4 * 4.1 * 0.1, 1e-12);
    // Sloped: the prism up to the edge, then the frustum to the column's
    // 0.3 x 0.4: 2.4·2.8·0.3 + 0.3/6·(6.72 + 0.12 + 4·1.35·1.6).
    FootingDrawingInput sloped = InputOf(kFootings[2], PaperSize::A3).footing;
    EXPECT_NEAR(FootingConcreteM3(sloped), 2.016 + 0.05 * (6.72 + 0.12 + 8.64), 1e-12);
    // A flat top given as an edge height equal to the height.
    sloped.H1M = sloped.HZM;
    EXPECT_NEAR(FootingConcreteM3(sloped), 2.4 * 2.8 * 0.6, 1e-12);

    const ConstructionSheet sheet = BuildConstructionSheet(InputOf(kFootings[1], PaperSize::A3));
    std::vector<std::string> schedule;
    double weight = 0;
    for (const RebarScheduleRow& r : sheet.planBuild.schedule) {
        // Adds the weights as printed, so the expected total is what a reader gets by summing the
        // rows, not the sum of unrounded weights.
        weight += std::stod(r.weightText());
    }
    for (const Entity& e : sheet.planBuild.entities) {
        // Only texts of the schedule view count; the same number in another view would prove
        // nothing.
        if (const auto* t = std::get_if<TextShape>(&e.shape); t && e.view == View::Schedule) {
            schedule.push_back(t->text);
        }
    }
    for (const std::string& expected : {FormatFixed(weight, 0, 2), std::string("4.992"), std::string("1.394"),
                                        std::string("Tổng khối lượng thép (kg)"), std::string("Bê tông móng (m³)"),
                                        std::string("Bê tông lót (m³)")}) {
        EXPECT_TRUE(std::find(schedule.begin(), schedule.end(), expected) != schedule.end()) << expected;
    }
}

// A section's footing 10 mm high on paper is readable, a hair less is not.
TEST(ConstructionSheet, ASectionIsReadableFromTenMillimetresOnPaper) {
    // The height over the scale decides: 200 / 20 and 500 / 50 are both exactly 10 mm, 199.99 / 20
    // is 9.9995 and 400 / 50 is 8.
    EXPECT_TRUE(SectionReadable(200, 20));
    EXPECT_FALSE(SectionReadable(199.99, 20));
    EXPECT_TRUE(SectionReadable(500, 50));
    EXPECT_FALSE(SectionReadable(400, 50));
}

// The plan's bars at exactly 1 mm apart on paper are all drawn; closer,
// one in so many and the last.
TEST(ConstructionSheet, BarsCloserThanAMillimetreOnPaperAreThinned) {
    // Builds a plan with n bars each way and returns the x of those running along y, in the order
    // drawn.
    auto planBars = [](long long n) {
        FootingDrawingInput p = InputOf(kFootings[0], PaperSize::A3).footing;
        // The footing drawing is built directly here, so the style and scale have to be set by
        // hand before the thinning can apply.
        p.style = DrawingStyle::Construction;
        p.scale = 50;
        // The bars start 50 mm in from each side and the origin is the centre, so they run from
        // -500 to 500.
        p.BXM = p.AYM = 1100;  // bars over 1000 mm
        p.alongAYM.count = p.alongBXM.count = n;
        std::vector<double> xs;
        for (const Entity& e : BuildFootingDrawing(p).entities) {
            const auto* line = std::get_if<PolylineShape>(&e.shape);
            // A bar seen in plan is a polyline of two points; equal x picks one direction, so the
            // count is not doubled by the other.
            if (e.view == View::Plan && e.layer == Layer::Bars && line && line->points.size() == 2 &&
                line->points[0].x == line->points[1].x) {
                xs.push_back(line->points[0].x);
            }
        }
        return xs;
    };
    EXPECT_EQ(planBars(21).size(), 21u);  // 50 mm apart: 1 mm at 1:50
    const std::vector<double> thinned = planBars(22);  // 47.6 mm: every second and the last
    // Of 22 bars the indices 0, 2 up to 20 make 11, and the last, index 21, is added as the
    // twelfth.
    EXPECT_EQ(thinned.size(), 12u);
    // The outermost bars survive the thinning, so the drawn width of the mesh stays true.
    EXPECT_DOUBLE_EQ(thinned.front(), -500);
    EXPECT_DOUBLE_EQ(thinned.back(), 500);
}

// Case is ignored but nothing else is: an unknown size or a trailing blank gives no paper. The
// papers lie on their long side, A4 being 297 wide and A2 420 high.
TEST(ConstructionSheet, PapersAreNamedInAnyCase) {
    EXPECT_EQ(PaperNamed("a3"), PaperSize::A3);
    EXPECT_EQ(PaperNamed("A2"), PaperSize::A2);
    EXPECT_EQ(PaperNamed("A4"), PaperSize::A4);
    EXPECT_FALSE(PaperNamed("A5").has_value());
    EXPECT_FALSE(PaperNamed("A3 ").has_value());
    EXPECT_EQ(PaperOf(PaperSize::A4).width, 297);
    EXPECT_EQ(PaperOf(PaperSize::A2).height, 420);
}

}  // namespace
}  // namespace fundo
