/*
 * Pins the engine's calculation steps to hand-worked numbers and to the wording of the reports
 * they produce. A test builds a problem whose inputs are text and validates it, then runs one or
 * more steps that leave numbers in the problem and report text in a ReportSet. Report files are
 * read back only after Write, so the order is validate, adjust parsed values, compute, write,
 * read. The later tests drive the whole calculation through a scripted user interface instead and
 * look at its notices, prompts and progress messages. Each test makes its own scratch directory,
 * so no report passes from one test to another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "engine/bearing.h"
#include "engine/calculation.h"
#include "engine/engine_common.h"
#include "engine/footing_strength.h"
#include "engine/report.h"
#include "engine/settlement.h"
#include "engine/validation.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "tests/common/scratch_dir.h"
#include "tests/engine/check_problem.h"

using namespace fundo;
using Scratch = fundo::testing::ScratchDir;
using fundo::testing::CheckProblem;
using fundo::testing::Validate;

namespace {

// Matches a whole line exactly, leading blanks included, so a shift in the report's column layout
// fails the test as surely as a wrong number.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The first line that starts with `label`; empty when there is none.
std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& label) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test
    // that doesn't scan the rest.
    const auto it =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
    return it == lines.end() ? std::string() : *it;
}

// The line `label` and the `count` lines that follow it; fewer when the
// report ends first, none when the line is missing.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, const std::string& label, std::size_t count) {
    auto it = std::find(lines.begin(), lines.end(), label);
    std::vector<std::string> out;
    // The bound is <= because the label line is counted too: with count 4 the loop stops once five
    // lines are collected.
    for (; it != lines.end() && out.size() <= count; ++it) {
        out.push_back(*it);
    }
    return out;
}

// Two blanks and 73 tildes, 75 characters in all. It is used both to find the table in a report
// and to build the expected text, so a change of table width has to be made here.
const std::string kRule = "  " + std::string(73, '~');

// The rows of the settlement table: the lines between its column header and
// its closing rule.
std::vector<std::string> SettlementRows(const std::vector<std::string>& lines) {
    std::vector<std::size_t> rules;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == kRule) {
            rules.push_back(i);
        }
    }
    // The table has one rule above the column header, one below it and one after the last row. Any
    // other number means the layout has changed, and the empty result then fails the caller's size
    // check instead of yielding wrong rows.
    if (rules.size() != 3) {
        return {};
    }
    return {lines.begin() + static_cast<std::ptrdiff_t>(rules[1] + 1),
            lines.begin() + static_cast<std::ptrdiff_t>(rules[2])};
}

// The header every report of the 2 × 2 × 0.5 check problem starts with.
std::string HeaderOfTheSquareProblem(const std::string& title) {
    // Holds the two title lines, the units and the dimensions. The title is the only part that
    // differs between reports. Line ends are CRLF because the callers compare the raw bytes of the
    // file, not split lines.
    const std::string titles = "  Chương trình tính toán móng đơn Fundo - Kora - Veldra\r\n  " + title + "\r\n";
    return titles +
           "\r\n"
           "1. Đơn vị sử dụng\r\n"
           "      Đơn vị chiều dài :Mét\r\n"
           "      Đơn vị lực       :Tấn\r\n"
           "\r\n"
           "2. Kích thước móng\r\n"
           "      Kích thước BXM   : 2.00\r\n"
           "      Kích thước AYM   : 2.00\r\n"
           "      Chiều cao        : 0.50\r\n"
           "      Chiều sâu        : 1.50\r\n"
           "\r\n";
}

}  // namespace

// The first check ties Nq to its closed form at 30°, where exp(π/√3) is about 6.134 and the sum
// 9.134. The wider tolerance of 0.005 on the others accepts whatever rounds to the two decimals
// given.
TEST(Bearing, FactorsAt30Degrees) {
    const auto f = BearingCapacityFactors(30);
    EXPECT_NEAR(f.Nq, 3 + std::exp(M_PI / std::sqrt(3.0)), 1e-12);
    EXPECT_NEAR(f.Nq, 9.13, 0.005);
    EXPECT_NEAR(f.Nc, 5.27, 0.005);
    EXPECT_NEAR(f.Ngamma, 8.45, 0.005);
}

// Uses pressures that come out as whole numbers, so that the strict comparison can be tested at
// exact equality. Both reports are compared in full, which also fixes their section numbers and
// blank lines.
TEST(Bearing, ChecksCompareStrictlyAndReportUnfactoredPu) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.options.rtcMethod = RtcMethod::UserValue;
    p.options.puMethod = PuMethod::UserValue;
    p.params.userRtc = "25";
    p.params.userPu = "30";
    p.loads.Nz = "68";  // σtb = 68/4 + 2·1.5 = 20
    ASSERT_TRUE(Validate(p));
    ReportSet reports;
    // The factor printed later is the smaller of 25/20 = 1.25 and 1.2·25/20 = 1.5, hence 1.25.
    EXPECT_TRUE(CheckRtc(p, reports));  // 25 > 20, 30 > 20
    // Pu 30 with Fs 2: 15 < 20 fails the check.
    EXPECT_FALSE(CheckPu(p, reports));
    // The steps above only filled the set; the files read below come from this call.
    reports.Write();
    // No moment: σmax = σtb = 20; k = min(R/20, 1.2·R/20).
    EXPECT_EQ(ReadWholeFile(s.File("bai.RTC")),
              HeaderOfTheSquareProblem("Kết quả kiểm tra ứng suất đáy móng so với Rtc") +
                  "3. Xác định áp lực tính toán qui ước\r\n"
                  "      Rtc = 25.00\r\n"
                  "\r\n"
                  "4. ứng suất đáy móng\r\n"
                  "      Tại tâm móng : 20.00\r\n"
                  "      Tại góc móng : 20.00\r\n"
                  "\r\n"
                  "5. Hệ số an toàn : 1.25\r\n");
    // The report gives Pu itself, not Pu/Fs.
    EXPECT_EQ(ReadWholeFile(s.File("bai.CLN")),
              HeaderOfTheSquareProblem("Kết quả tính toán khả năng chịu lực của nền đất") +
                  "3. Khả năng chịu lực cực hạn của nền đất\r\n"
                  "      Pu = 30.00\r\n"
                  "\r\n"
                  "4. ứng suất đáy móng\r\n"
                  "      Tại tâm móng : 20.00\r\n"
                  "      Tại góc móng : 20.00\r\n"
                  "\r\n"
                  "5. Hệ số an toàn : 1.50\r\n");
    // Rtc exactly σtb: the check fails.
    p.params.userRtc = "20";
    // The input text is changed after validation, so this relies on CheckRtc taking userRtc from
    // the problem at the time of the call. 20 > 20 is false, which is why equality fails.
    EXPECT_FALSE(CheckRtc(p, reports));
    // Pu not computed: true, and no .CLN built.
    Scratch t;
    Problem q = CheckProblem(t, "2", "2", "0.5");
    q.options.puMethod = PuMethod::NotComputed;
    ASSERT_TRUE(Validate(q));
    ReportSet none;
    EXPECT_TRUE(CheckPu(q, none));
    EXPECT_TRUE(none.empty());
}

// The load is chosen for round numbers: 115/1.15 = 100, over 4 m² gives 25, and 2·1.5 = 3 for
// footing and soil makes 28. Taking off the soil's own 1.8·1.5 = 2.7 leaves the additional 25.3.
TEST(Settlement, FirstRowTotalsAndVerdict) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.loads.Nz = "115";
    // Tab-separated fields, beginning with thickness, unit weight and friction angle. A single
    // layer 10 thick keeps soil boundaries out of the slicing.
    p.soilLayers = {"10\t1.8\t30\t1\t1000"};
    ASSERT_TRUE(Validate(p));
    ReportSet reports;
    ASSERT_TRUE(ComputeSettlement(p, reports));
    reports.Write();
    EXPECT_DOUBLE_EQ(p.results.serviceBasePressure, 28.0);
    EXPECT_NEAR(p.results.additionalBasePressure, 25.3, 1e-12);
    const auto rows = SettlementRows(s.Lines("bai.LUN"));
    // An assertion rather than an expectation, since the rows are indexed next and an unrecognised
    // table yields none.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "    1         1.500               2.700            25.300");
    // A slice row leaves the point number blank and starts with the number of its soil layer, here
    // 1.
    EXPECT_EQ(rows[1].substr(0, 12), "           1");
    // A point, then the slice below it, ... ending on the last point.
    EXPECT_EQ(rows.size(), 2u * static_cast<std::size_t>(p.results.pointCount) - 1u);
    EXPECT_EQ(static_cast<int>(p.results.settlementPoints.size()), p.results.pointCount);
    const auto& last = p.results.settlementPoints.back();
    // The summation ends at the first point whose additional pressure is below a tenth of the
    // soil's own pressure, so the last stored point has to satisfy that. The compressible depth is
    // counted from the base at 1.5, not from the ground.
    EXPECT_LT(last.sigmaGl, 0.1 * last.sigmaBt);
    EXPECT_DOUBLE_EQ(p.results.compressibleDepth, last.z - 1.5);
}

// The stop rule is already met at the first point: 0.1·2.7 = 0.27 is more than 0.217, and a
// negative pressure is below it as well. No slice is formed, so depth and settlement are zero, yet
// the step still succeeds and writes a table with one row.
TEST(Settlement, StopsAtTheBaseWhenThereIsLittleOrNoAdditionalPressure) {
    // σbt at the base is 1.8·1.5 = 2.7; p = Nz/4/1.15 + γtb·1.5.
    struct Case {
        const char* Nz;
        const char* meanUnitWeight;
        const char* firstRow;
    } cases[] = {
        // p_gl = 0.217 > 0 but below 0.1·σbt.
        {"1", "1.8", "    1         1.500               2.700             0.217"},
        // p_gl = 1.5000217 − 2.7 < 0.
        {"0.0001", "1", "    1         1.500               2.700            -1.200"},
    };
    for (const auto& c : cases) {
        // A directory for each case, so the second one can't pass on a report left by the first.
        Scratch s;
        Problem p = CheckProblem(s, "2", "2", "0.5");
        p.loads.Nz = c.Nz;
        p.params.meanUnitWeight = c.meanUnitWeight;
        ASSERT_TRUE(Validate(p));
        ReportSet reports;
        EXPECT_TRUE(ComputeSettlement(p, reports)) << c.Nz;
        reports.Write();
        EXPECT_EQ(p.results.pointCount, 1);
        EXPECT_EQ(p.results.compressibleDepth, 0.0);
        EXPECT_EQ(ReadWholeFile(s.File("bai.LUN")),
                  HeaderOfTheSquareProblem("Kết quả tính lún của móng đơn") +
                      "3. Kết quả phân tích lún tại tâm móng\r\n" + kRule +
                      "\r\n"
                      "  STT Lớp PT Độ sâu  Chiều dày     Usbt   Usbttb     Usgl   Usgltb   Độ lún\r\n" +
                      kRule + "\r\n" + c.firstRow + "\r\n" + kRule +
                      "\r\n"
                      "\r\n"
                      "      Độ lún tổng cộng của móng đơn = 0.00 cm\r\n"
                      "      Phạm vi lún tính từ đáy móng = 0.00\r\n"
                      "\r\n")
            << c.Nz;
    }
}

// With the base at 1.5 and soil boundaries at 1.75 and 1.75 + 0.65 = 2.40, the cuts show in the
// depths of the points. After a cut the next slice starts again at the full nominal thickness,
// hence 1.75 + 0.4 = 2.15.
TEST(Settlement, SlicesAreCutAtSoilBoundaries) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.soilLayers = {"1.75\t1.8\t30\t1\t1000", "0.65\t1.9\t30\t1\t1500", "5\t1.9\t30\t1\t2000"};
    ASSERT_TRUE(Validate(p));
    ReportSet reports;
    // The verdict is ignored, because only the positions of the points matter here.
    ComputeSettlement(p, reports);
    const auto& pts = p.results.settlementPoints;
    ASSERT_GE(pts.size(), 4u);
    EXPECT_NEAR(pts[1].z, 1.75, 1e-12);  // cut 0.25 below the base
    EXPECT_NEAR(pts[2].z, 2.15, 1e-12);  // then the nominal 0.4
    EXPECT_NEAR(pts[3].z, 2.40, 1e-12);  // cut again at the next boundary
    // A boundary exactly one slice below the base causes no cut.
    Scratch t;
    Problem q = CheckProblem(t, "2", "2", "0.5");
    q.soilLayers = {"1.9\t1.8\t30\t1\t1000", "5\t1.9\t30\t1\t2000"};
    ASSERT_TRUE(Validate(q));
    ComputeSettlement(q, reports);
    // 1.5 + 0.4 lands on the boundary at 1.9. The next point at 2.3 shows that rounding in that
    // sum leaves no sliver of a slice between the two.
    EXPECT_NEAR(q.results.settlementPoints[1].z, 1.9, 1e-12);
    EXPECT_NEAR(q.results.settlementPoints[2].z, 2.3, 1e-12);
}

// Covers the conversion of the total to centimetres, the comparison with the allowance at and just
// below equality, and the case where settlement is switched off. The same problem is reused
// throughout, so the order of the blocks matters.
TEST(Settlement, MillimetresAllowanceAndSkipping) {
    Scratch s;
    Problem p = CheckProblem(s, "2000", "2000", "500");
    p.units.lengthUnit = LengthUnit::Millimetre;
    p.footing.depth = "1500";
    p.column = {"400", "400", ""};
    p.loads.Nz = "115000000";  // scaled so that the summation is the metre one in mm
    p.soilLayers = {"10000\t0.0000018\t30\t1\t1"};
    p.params.meanUnitWeight = "0.000002";
    p.params.sliceThickness = "400";
    ASSERT_TRUE(Validate(p));
    ReportSet reports;
    ComputeSettlement(p, reports);
    reports.Write();
    // The total is kept in the problem's length unit, so 1 mm counts as 0.1 cm. The report line
    // and the allowance below are both in centimetres.
    const double cm = p.results.totalSettlement * 0.1;
    EXPECT_EQ(LineStartingWith(s.Lines("bai.LUN"), "      Độ lún tổng cộng"),
              "      Độ lún tổng cộng của móng đơn = " + FormatFixed(cm, 0, 2) + " cm");
    // Allowance exactly equal: holds, no warning lines.
    p.work.allowableSettlement = cm;
    EXPECT_TRUE(ComputeSettlement(p, reports));
    reports.Write();
    EXPECT_FALSE(Contains(s.Lines("bai.LUN"), "  ***Độ lún tính toán lớn hơn độ lún cho phép"));
    p.work.allowableSettlement = cm * 0.999;
    EXPECT_FALSE(ComputeSettlement(p, reports));
    reports.Write();
    const auto warned = s.Lines("bai.LUN");
    // The warning line appears three times, and an empty line closes the report.
    EXPECT_EQ(std::count(warned.begin(), warned.end(), "  ***Độ lún tính toán lớn hơn độ lún cho phép"), 3);
    EXPECT_EQ(warned.back(), "");
    // Not computed: no report is built and the old one stays untouched.
    const std::string before = ReadWholeFile(s.File("bai.LUN"));
    p.options.settlementMethod = SettlementMethod::NotComputed;
    EXPECT_TRUE(ComputeSettlement(p, reports));
    // The set held a report until the last Write, so this also needs Write to have emptied it.
    EXPECT_TRUE(reports.empty());
    reports.Write();
    EXPECT_EQ(ReadWholeFile(s.File("bai.LUN")), before);
}

// Each face of the 0.4 column is 0.8 from the edge of the 2 m footing. With a uniform pressure of
// 28 the moment is 28·2·0.8²/2 = 17.92, the same both ways because everything is square.
TEST(FootingStrength, ReinforcementWorkedExample) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.soilLayers = {"10\t1.8\t30\t1\t1000"};
    ASSERT_TRUE(Validate(p));
    ScriptedUserInterface ui;
    ReportSet reports;
    ComputeFootingHeight(p, ui, reports);
    // Replaces whatever height the previous step settled on, so that the expected steel area
    // doesn't depend on how far the height grew. It has to come after ComputeFootingHeight, which
    // sets this value, and before ComputeReinforcement.
    p.work.HZM = 0.5;
    ComputeReinforcement(p, reports);
    ComputeOverturning(p, reports);
    reports.Write();
    const auto lines = s.Lines("bai.CLM");
    EXPECT_TRUE(Contains(lines, "   Mô men lớn nhất theo phương ngang    : 17.92"));
    EXPECT_TRUE(Contains(lines, "   Mô men lớn nhất theo phương dọc      : 17.92"));
    EXPECT_TRUE(Contains(lines, "   Diện tích cốt thép theo phương ngang : 14.22 cm2"));
    EXPECT_TRUE(Contains(lines, "   Diện tích cốt thép theo phương dọc   : 14.22 cm2"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "      Khả năng chống lật : 103.00"), 2);
    // Bars: 14.22 cm² needs 19 of 10 mm ... down to the first diameter needing 2.
    ASSERT_FALSE(p.results.barProposalsBXM.empty());
    // A 10 mm bar has 0.785 cm², and 14.22/0.785 = 18.1 is rounded up to 19.
    EXPECT_EQ(p.results.barProposalsBXM.front(), "  19 thanh đường kính 10");
    EXPECT_EQ(p.results.barProposalsBXM.back().substr(0, 4), "   2");
    // Equal edge pressures: each face carries p0.
    Direction d{2, 2, 0.4, 28, 28, 0.8, 0.8};
    FacePressures(d);
    EXPECT_EQ(d.sA, 28);
    EXPECT_EQ(d.sB, 28);
}

// Proposals start at 10 mm and go up through the diameters until one needs only two bars. Two is
// also the least ever proposed, so an area of one bar, or of zero, gives the same single line as
// an area of two.
TEST(FootingStrength, BarProposals) {
    // Area of a 10 mm bar in cm²: π·1²/4.
    const double bar10 = M_PI * 0.25;
    EXPECT_EQ(BarProposals(bar10), std::vector<std::string>{"   2 thanh đường kính 10"});
    EXPECT_EQ(BarProposals(0), std::vector<std::string>{"   2 thanh đường kính 10"});
    EXPECT_EQ(BarProposals(2 * bar10), std::vector<std::string>{"   2 thanh đường kính 10"});
    const auto three = BarProposals(3 * bar10);
    EXPECT_EQ(three.front(), "   3 thanh đường kính 10");
    // A 12 mm bar has π·1.2²/4 = π·0.36 cm², so this asks for 6.5 of them and expects 7. The 12 mm
    // line is the second entry, after the one for 10 mm.
    const auto seven12 = BarProposals(6.5 * M_PI * 0.36);
    EXPECT_EQ(seven12[1], "   7 thanh đường kính 12");
    const auto large = BarProposals(1e6);
    EXPECT_EQ(large.size(), 14u);  // never reaches 2 bars: ends at 42 mm
}

TEST(FootingStrength, MinimumHeightPlainConcreteAndLiftedEdge) {
    {
        Scratch s;
        Problem p = CheckProblem(s, "2", "2", "0.1");
        ASSERT_TRUE(Validate(p));
        ScriptedUserInterface ui;
        ReportSet reports;
        ComputeFootingHeight(p, ui, reports);
        reports.Write();
        // The given height of 0.1 is raised to at least 0.2, and the report ends with the raised
        // value.
        EXPECT_GE(p.work.HZM, 0.2);
        EXPECT_EQ(s.Lines("bai.CLM").back(), "   Chiều cao              : " + FormatFixed(p.work.HZM, 0, 2));
    }
    {
        // Plain concrete form 5: the spreading rule replaces punching.
        Scratch s;
        Problem p = CheckProblem(s, "2", "1.8", "0.3");
        p.column = {"0.8", "0.8", ""};
        p.options.constructionForm = ConstructionForm::Plain100;
        ASSERT_TRUE(Validate(p));
        ScriptedUserInterface ui;
        ReportSet reports;
        EXPECT_TRUE(ComputeFootingHeight(p, ui, reports));
        reports.Write();
        // The overhangs are (2 − 0.8)/2 = 0.6 and (1.8 − 0.8)/2 = 0.5. The larger one sets the
        // height, above the 0.3 given.
        EXPECT_DOUBLE_EQ(p.work.HZM, 0.6);
        EXPECT_EQ(LinesFrom(s.Lines("bai.CLM"), "3. Tính toán chọc thủng", 4),
                  (std::vector<std::string>{"3. Tính toán chọc thủng", "  Tính toán chiều cao móng không cốt thép",
                                            "  Chiều cao móng : 0.6", "", "4. Kích thước đáy móng"}));
    }
    {
        // A large moment lifts the left edge: printed negative, counted as 0.
        Scratch s;
        Problem p = CheckProblem(s, "2", "2", "0.5");
        p.loads.My = "60";
        ASSERT_TRUE(Validate(p));
        ScriptedUserInterface ui;
        ReportSet reports;
        ComputeFootingHeight(p, ui, reports);
        reports.Write();
        const auto lines = s.Lines("bai.CLM");
        // The moment adds 60/(2·2²/6) = 45 on one side and takes it off the other: 28 + 45 = 73
        // and 28 − 45 = −17.
        EXPECT_EQ(LineStartingWith(lines, "         PXphai :"), "         PXphai :" + FormatFixed(28 + 45, 0, 2));
        EXPECT_EQ(LineStartingWith(lines, "         PXtrai :"), "         PXtrai :-17.00");
        EXPECT_EQ(p.results.edgePressures.PXtrai, 0.0);
        Direction d{2, 2, 0.4, 73, -17, 0.8, 0.8};
        FacePressures(d);
        // The pressure falls linearly from 73 to zero over the contact length, 2·73/(73 + 17) =
        // 1.622. The slope is 45 per metre, so face A, 0.8 from the loaded edge, carries 73 − 36 =
        // 37.
        const double L0 = 2 * 73.0 / 90.0;
        EXPECT_DOUBLE_EQ(d.sA, (L0 - 0.8) * 73 / L0);
        EXPECT_EQ(d.PB, 0.0);
        // Face B lies inside the contact length: the B cantilever shortens.
        EXPECT_DOUBLE_EQ(d.cB, L0 - 1.2);
        EXPECT_DOUBLE_EQ(d.sB, (L0 - 1.2) * 73 / L0);
        // Side A lifted instead: the same, mirrored.
        Direction mirrored{2, 2, 0.4, -17, 73, 0.8, 0.8};
        FacePressures(mirrored);
        EXPECT_EQ(mirrored.PA, 0.0);
        EXPECT_DOUBLE_EQ(mirrored.sB, d.sA);
        EXPECT_DOUBLE_EQ(mirrored.cA, d.cB);
        EXPECT_DOUBLE_EQ(mirrored.sA, d.sB);
        // Here the contact length is 2·73/243 = 0.60, shorter than the 0.8 to face A, so neither
        // face is reached and both pressures have to be zero, not negative.
        Direction far{2, 2, 0.4, 73, -170, 0.8, 0.8};
        FacePressures(far);
        EXPECT_EQ(far.sB, 0.0);  // face B beyond the contact length
        EXPECT_EQ(far.sA, 0.0);
    }
}

TEST(FootingStrength, FlushColumnAndPunchingCutByTheEdge) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.3");
    p.footing.eccentricCheck = true;
    p.footing.offsetX = "0.79";  // prism reaches past the right edge
    p.footing.offsetY = "0";
    ASSERT_TRUE(Validate(p));
    // Set after validation, as it is a parsed value. The expected area below is worked out for a
    // height of 0.3 and would be wrong if the punching check raised it.
    p.work.Rk = 1e6;  // no shear growth: the height stays 0.3
    ScriptedUserInterface ui;
    ReportSet reports;
    ComputeFootingHeight(p, ui, reports);
    reports.Write();
    ASSERT_DOUBLE_EQ(p.work.HZM, 0.3);
    // x_R = 0.79 + 0.3 + 0.2 = 1.29, beyond 1.0 by 0.29.
    const double ring = (0.6 + 0.4) * (0.6 + 0.4) - 0.16 - 0.29 * (0.6 + 0.4);
    const std::string label = "   Diện tích đáy của khối lăng trụ chọc thủng        : ";
    EXPECT_EQ(LineStartingWith(s.Lines("bai.CLM"), label), label + FormatFixed(0.16 + ring, 0, 2));

    // Flush with the right edge: that cantilever is 0 and carries nothing.
    Direction d{2, 2, 0.4, 30, 20, 0.0, 1.6};
    FacePressures(d);
    // At zero distance from edge A the interpolation has to return the full edge pressure: 20 + 10
    // = 30.
    EXPECT_DOUBLE_EQ(d.sA, 20 + 10 * 2.0 / 2.0);
}

// Each case spoils one thing in a problem that otherwise passes, and expects the run to return
// false with exactly one notice, so a second message would fail it too.
TEST(Calculation, StopMessages) {
    struct Case {
        const char* name;
        std::function<void(Problem&)> edit;
        std::string notice;
    } cases[] = {
        {"check settlement", [](Problem& p) { p.params.allowableSettlement = "0.001"; },
         "Độ lún tính toán lớn hơn độ lún cho phép - Bạn cần tăng kích thước đáy móng"},
        {"check bearing", [](Problem& p) { p.loads.Nz = "1000"; }, "Không đảm bảo khả năng chịu lực của đất"},
        {"check height",
         [](Problem& p) {
             p.footing.BXM = p.footing.AYM = "4";
             p.column = {"0.2", "0.2", ""};
             p.loads.Nz = "200";
             p.footing.HZM = "0.2";
             p.soilLayers = {"5\t1.8\t30\t1\t3000"};
         },
         "Chiều cao móng không đảm bảo khả năng chịu lực"},
        {"user Rtc too small",
         [](Problem& p) {
             p.options.problemKind = ProblemKind::Design;
             p.footing.aspectRatio = std::string("1");  // the literal: a false -Wrestrict in GCC 12
             p.options.rtcMethod = RtcMethod::UserValue;
             // Equal to the weight of footing and soil, 2·1.5 = 3, which leaves nothing for the
             // load. Equality therefore already counts as too small.
             p.params.userRtc = "3";  // γtb·H = 3
         },
         "Giá trị áp lực tính toán qui ước nhỏ hơn áp lực do móng và đất đắp"},
        {"user Pu too small",
         [](Problem& p) {
             p.options.problemKind = ProblemKind::Design;
             p.footing.aspectRatio = std::string("1");  // the literal: a false -Wrestrict in GCC 12
             p.options.puMethod = PuMethod::UserValue;
             p.params.userPu = "2.9";
         },
         "Giá trị sức chịu tải của nền nhỏ hơn áp lực do móng và đất đắp"},
        {"friction 90",
         [](Problem& p) {
             p.options.problemKind = ProblemKind::Design;
             p.footing.aspectRatio = "1";
             // Only the friction angle, the third field, is extreme. The tangent has no finite
             // value at 90°, and the run has to end with a notice instead of searching on.
             p.soilLayers = {"5\t1.8\t90\t1\t1000"};
         },
         kNoConvergenceNotice},
    };
    for (const auto& c : cases) {
        Scratch s;
        Problem p = CheckProblem(s, "2", "2", "0.5");
        p.loads.Nz = "60";
        // Applied after the load is set, so that a case can override it.
        c.edit(p);
        ScriptedUserInterface ui;
        EXPECT_FALSE(RunCalculation(p, ui)) << c.name;
        EXPECT_EQ(ui.notices, std::vector<std::string>{c.notice}) << c.name;
    }
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.loads.Nz = "12,5";
    ScriptedUserInterface ui;
    EXPECT_FALSE(RunCalculation(p, ui));
    // Input with a decimal comma is refused: first the notice for the field, then the general one,
    // and no report file is written. The extra parentheses keep the macro from splitting the list
    // at its comma.
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"Giá trị lực dọc chân cột không phù hợp", kInvalidInputNotice}));
    EXPECT_FALSE(FileExists(s.File("bai.RTC")));
}

// A first run accepts each proposal and records the prompts. A second run with the same settings
// answers the first prompt with a value taken from that record, so the two problems must stay
// alike.
TEST(Calculation, StepModeAsksInDesignOnlyAndRefusesTenTimes) {
    Scratch s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.options.problemKind = ProblemKind::Design;
    p.options.stepMode = true;
    p.footing.aspectRatio = "1";
    ScriptedUserInterface probe;
    ASSERT_TRUE(RunCalculation(p, probe));
    ASSERT_GE(probe.prompts.size(), 4u);
    EXPECT_EQ(probe.prompts[0].rfind("Kích thước BXM của móng (tính theo Rtc) :", 0), 0u);
    EXPECT_EQ(probe.prompts[1].rfind("Kích thước BXM của móng (tính theo Pu) :", 0), 0u);
    EXPECT_EQ(probe.prompts[2].rfind("Chiều cao tính toán của móng :", 0), 0u);
    EXPECT_EQ(probe.prompts[3].rfind("Chiều cao tính toán của móng :", 0), 0u);

    // Answer the first prompt with ten times the proposal, then accept.
    Problem q = CheckProblem(s, "2", "2", "0.5");
    q.options.problemKind = ProblemKind::Design;
    q.options.stepMode = true;
    q.footing.aspectRatio = "1";
    // The proposed number stands between the colon that ends the label and the next " . " in the
    // prompt.
    const std::string proposed = probe.prompts[0].substr(probe.prompts[0].find(':') + 1,
                                                         probe.prompts[0].find(" . ") - probe.prompts[0].find(':') - 1);
    ScriptedUserInterface ui;
    ui.valueAnswers = {FormatFixed(10 * *ParseNumber(proposed), 0, 3)};
    ASSERT_TRUE(RunCalculation(q, ui));
    EXPECT_EQ(ui.notices, std::vector<std::string>{"Gía trị đưa vào không quá lớn hoặc quá nhỏ"});
    // A refused answer has to leave the proposal unchanged, so the question is repeated word for
    // word.
    EXPECT_EQ(ui.prompts[0], ui.prompts[1]);  // the computed value shown again
    // The chosen height closes the height sections, after an empty line;
    // the reinforcement follows.
    const auto clm = s.Lines("bai.CLM");
    const std::string chosen = LineStartingWith(clm, "   Chiều cao lựa chọn     : ");
    ASSERT_FALSE(chosen.empty());
    const std::vector<std::string> around = {"", chosen, "", "5. Tính toán cốt thép móng đơn"};
    // Searches for the four lines as one unbroken run, which checks their order and the blank
    // lines as well as their presence.
    EXPECT_NE(std::search(clm.begin(), clm.end(), around.begin(), around.end()), clm.end());

    // Check mode never asks.
    Problem c = CheckProblem(s, "2", "2", "0.5");
    c.options.stepMode = true;
    ScriptedUserInterface none;
    RunCalculation(c, none);
    EXPECT_TRUE(none.prompts.empty());
}

// 2.13 is shown as 2.2, so sizes are rounded up to a tenth, while 2.2 stays as it is and isn't
// pushed to 2.3. The texts are padded to ten characters.
TEST(Calculation, DrawingTextsAndProgress) {
    Scratch s;
    Problem p = CheckProblem(s, "2.13", "2.2", "0.5");
    p.loads.Nz = "60";
    ScriptedUserInterface ui;
    ASSERT_TRUE(RunCalculation(p, ui));
    EXPECT_EQ(p.drawing.sizeBXM, "       2.2");
    EXPECT_EQ(p.drawing.sizeAYM, "       2.2");
    EXPECT_EQ(p.drawing.sizeHZM, p.drawing.stepHeight);
    EXPECT_EQ(ui.progress.front(), "title:Chương trình Fundo - Tiến hành tính toán xử lý");
    EXPECT_EQ(ui.progress.back(), "task:Đã hoàn thành tính toán");
    EXPECT_TRUE(Contains(ui.progress, "Đang tiến hành kiểm tra chiều cao của móng|80"));
}

// Random valid problems: every calculation ends within its bounds and no
// report holds nan or inf.
TEST(Calculation, RandomProblemsEndCleanly) {
    // The fixed seed repeats the same problems on every run with the same standard library, so the
    // index printed on a failure is enough to find the case again.
    std::mt19937 rng(20261215);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto num = [](double v) { return FormatGeneral(v); };
    Scratch s;
    for (int i = 0; i < 300; ++i) {
        Problem p;
        ResetProblem(p);
        p.currentDataFile = s.File("r.FDO");
        // The options follow from the index with different divisors, so that their combinations
        // vary. The casts from i % 3 and i % 4 below depend on the numeric values of the
        // enumerators.
        const bool design = i % 2 == 0;
        p.options.problemKind = design ? ProblemKind::Design : ProblemKind::Check;
        p.options.footingShape = i % 5 == 0 ? FootingShape::CircularColumn : FootingShape::RectangularColumn;
        p.options.rtcMethod = i % 7 == 0 ? RtcMethod::UserValue : RtcMethod::Computed;
        p.options.puMethod = static_cast<PuMethod>(i % 3);
        p.options.settlementMethod = i % 11 == 0 ? SettlementMethod::NotComputed : SettlementMethod::Summation;
        // The test for 13 comes first, so index 221, divisible by both 13 and 17, gets Plain067.
        p.options.constructionForm = i % 13 == 0   ? ConstructionForm::Plain067
                                     : i % 17 == 0 ? ConstructionForm::None
                                                   : ConstructionForm::Monolithic;
        // Values in a braced list are evaluated from left to right, so the random draws go to the
        // fields in a fixed order here and in the other lists below.
        p.column = {num(uni(0.2, 0.8)), num(uni(0.2, 0.8)), num(uni(0.2, 0.8))};
        const double bxm = uni(0.8, 5);
        p.footing.BXM = num(bxm);
        p.footing.AYM = num(bxm * uni(1, 2));
        p.footing.HZM = num(uni(0, 1.2));
        p.footing.aspectRatio = num(uni(1, 2));
        p.footing.eccentricDesign = i % 4 == 0;
        p.footing.offsetSide = static_cast<OffsetSide>(i % 4);
        p.footing.depth = num(uni(0.5, 4));
        p.loads = {num(uni(5, 800)), num(uni(-20, 20)), num(uni(-20, 20)), num(uni(-80, 80)), num(uni(-80, 80))};
        const int layers = 1 + i % 5;
        for (int k = 0; k < layers; ++k) {
            p.soilLayers.push_back(num(uni(0.2, 4)) + "\t" + num(uni(1.5, 2.1)) + "\t" + num(uni(2, 45)) + "\t" +
                                   num(uni(0.01, 5)) + "\t" + num(uni(50, 5000)));
        }
        p.params = {num(uni(500, 2000)), num(uni(50, 150)), num(uni(20000, 40000)), num(uni(1, 3)), num(uni(1.8, 2.2)),
                    num(uni(0.05, 1)),   num(uni(2, 15)),   num(uni(5, 60)),        num(uni(5, 60))};
        ScriptedUserInterface ui;
        // The result is ignored, because stopping with a notice is a proper end for a random
        // problem.
        RunCalculation(p, ui);
        for (const char* ext : {".RTC", ".CLN", ".LUN", ".CLM"}) {
            // A run that stops early may leave some reports unwritten.
            if (!FileExists(s.File(std::string("r") + ext))) {
                continue;
            }
            const std::string text = ReadWholeFile(s.File(std::string("r") + ext));
            // Both cases are searched because printf-style output uses either, depending on the
            // conversion. A new report label containing one of these letter runs would fail here
            // too.
            EXPECT_EQ(text.find("NAN"), std::string::npos) << i << ext;
            EXPECT_EQ(text.find("INF"), std::string::npos) << i << ext;
            EXPECT_EQ(text.find("nan"), std::string::npos) << i << ext;
            EXPECT_EQ(text.find("inf"), std::string::npos) << i << ext;
            // All iterations share the same file names, so a report left behind would be checked
            // again under a later index.
            std::remove(s.File(std::string("r") + ext).c_str());
        }
    }
}
