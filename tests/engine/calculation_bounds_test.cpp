// A calculation ends within bounded work, and what it leaves on disk is
// whole: a table stopped by its bound is written up to the stop, and the
// reports of one run replace the previous ones as a set or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/bearing.h"
#include "engine/calculation.h"
#include "engine/engine_common.h"
#include "engine/settlement.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"
#include "tests/engine/check_problem.h"

using namespace fundo;
using fundo::testing::CheckProblem;
using fundo::testing::DesignProblem;
using fundo::testing::ScratchDir;
using fundo::testing::Validate;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

// A bounded loop runs exactly the passes it allows; the next one stops the
// calculation as not converging.
TEST(CalculationBounds, LoopGuardAllowsExactlyItsPasses) {
    for (const int allowed : {0, 1, 3, kMaxEnlargements}) {
        LoopGuard guard(allowed);
        int ran = 0;
        bool stopped = false;
        try {
            for (;;) {
                EXPECT_EQ(guard.Spent(), ran == allowed) << allowed;
                guard.Pass();
                ++ran;
            }
        } catch (const CalcStop& stop) {
            stopped = true;
            EXPECT_EQ(stop.notice, kNoConvergenceNotice);
        }
        EXPECT_TRUE(stopped) << allowed;
        EXPECT_EQ(ran, allowed);
    }
}

// When the settlement says no larger base can hold, growing the base really
// never brings it within the allowance.
TEST(CalculationBounds, HopelessSettlementIsHopelessForEveryLargerBase) {
    std::mt19937 rng(15122026);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto num = [](double v) { return FormatGeneral(v); };
    int hopeless = 0;
    int helped = 0;
    for (int i = 0; i < 120; ++i) {
        ScratchDir s;
        Problem p = CheckProblem(s, num(uni(0.8, 4)), num(uni(0.8, 4)), "0.5");
        p.loads.Nz = num(uni(5, 500));
        p.footing.depth = num(uni(0.5, 3));
        p.soilLayers.clear();
        for (int k = 0; k < 1 + i % 3; ++k) {
            p.soilLayers.push_back(num(uni(0.5, 4)) + "\t" + num(uni(1.5, 2.1)) + "\t30\t1\t" + num(uni(100, 3000)));
        }
        p.params.meanUnitWeight = num(uni(1, 12));
        p.params.sliceThickness = num(uni(0.2, 1));
        p.params.allowableSettlement = num(uni(1, 15));
        ASSERT_TRUE(Validate(p));
        const SettlementOutcome first = SettlementRun(p).outcome();
        if (first == SettlementOutcome::Holds) {
            continue;
        }
        bool held = false;
        for (int pass = 0; pass < 30 && !held; ++pass) {
            p.work.BXM *= 1.05;
            p.work.AYM *= 1.05;
            p.work.F = p.work.BXM * p.work.AYM;
            held = SettlementRun(p).outcome() == SettlementOutcome::Holds;
        }
        if (first == SettlementOutcome::ExceedsForEveryLargerBase) {
            ++hopeless;
            EXPECT_FALSE(held) << i;
        } else if (held) {
            ++helped;
        }
    }
    // Both kinds of problem were met, or the test proves nothing.
    EXPECT_GT(hopeless, 0);
    EXPECT_GT(helped, 0);
}

// A mean unit weight far too large: the base pressure cannot drop below
// γtb·H however large the base, so the growth stops at once.
TEST(CalculationBounds, SettlementGrowthStopsWhenGrowingCannotHelp) {
    ScratchDir s;
    Problem p = DesignProblem(s);
    p.params.meanUnitWeight = "220";
    Problem sized = p;
    ASSERT_TRUE(Validate(sized));
    ScriptedUserInterface quiet;
    SizeByRtc(sized, quiet);
    SizeByPu(sized, quiet);
    ScriptedUserInterface ui;
    EXPECT_FALSE(RunCalculation(p, ui));
    EXPECT_EQ(ui.notices, std::vector<std::string>{kNoConvergenceNotice});
    EXPECT_EQ(p.work.BXM, sized.work.BXM);  // not one pass of growth
    // The report left is the one of the last size computed, whole.
    const auto lun = s.Lines("bai.LUN");
    EXPECT_TRUE(Has(lun, "      Kích thước BXM   : " + FormatFixed(p.work.BXM, 0, 2)));
    EXPECT_TRUE(Has(lun, "Độ lún tổng cộng của móng đơn"));
}

namespace {

// The lower bound of the settlement at the current sizes as the allowance
// is compared with it (cm, with its margin against rounding): a larger base
// brings the pressure down towards γtb·H less the soil's own weight, so the
// settlement without any column load is that bound itself.
double LowerBoundCm(Problem p) {
    p.work.Nz = 0.0;
    p.work.allowableSettlement = 1e9;
    SettlementRun{p};  // fills the results
    return p.results.totalSettlement * (1.0 + 1e-9) * p.units.lengthToCm();
}

}  // namespace

// The final loop (after the footing height) stops at once on a settlement
// that no larger base can bring within the allowance. A heavy fill (γtb 20
// on soil of 1.8) makes a wider base settle more, and a large horizontal
// force fails Rtc once the footing height is known, so the final loop grows
// a base whose first settlement held.
TEST(CalculationBounds, FinalLoopStopsWhenGrowingCannotHelpTheSettlement) {
    ScratchDir s;
    Problem p = DesignProblem(s);
    p.params.meanUnitWeight = "20";
    p.loads.Nz = "20";
    p.loads.Qx = "150";
    Problem sized = p;
    ASSERT_TRUE(Validate(sized));
    ScriptedUserInterface quiet;
    SizeByRtc(sized, quiet);
    SizeByPu(sized, quiet);
    std::vector<Problem> pass = {sized};  // pass[k]: the sizes after k passes of the final loop
    for (int k = 1; k <= 2; ++k) {
        pass.push_back(pass.back());
        GrowBase(pass.back(), 1.05);
    }
    const double onBound = LowerBoundCm(pass[1]);
    ASSERT_GT(LowerBoundCm(pass[2]), onBound);  // pass 2 is hopeless for both allowances

    struct Case {
        const char* name;
        double allowance;
        std::size_t passes;  // of the final loop before it stops
    };
    const Case cases[] = {
        {"lower bound of pass 1 on the allowance", onBound, 2},
        {"lower bound of pass 1 just beyond the allowance", std::nextafter(onBound, 0.0), 1},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", c.allowance);
        Problem run = p;
        run.params.allowableSettlement = text;
        Problem first = sized;
        first.work.allowableSettlement = c.allowance;
        ASSERT_EQ(SettlementRun(first).outcome(), SettlementOutcome::Holds) << c.name;  // no growth before the height

        ScriptedUserInterface ui;
        EXPECT_FALSE(RunCalculation(run, ui)) << c.name;
        EXPECT_EQ(run.work.allowableSettlement, c.allowance) << c.name;
        EXPECT_EQ(ui.notices, std::vector<std::string>{kNoConvergenceNotice}) << c.name;
        EXPECT_EQ(run.work.BXM, pass[c.passes].work.BXM) << c.name;
        // The report left is the one of the last size computed.
        EXPECT_TRUE(Has(s.Lines("bai.LUN"), "      Kích thước BXM   : " + FormatFixed(run.work.BXM, 0, 2))) << c.name;
    }
}

TEST(CalculationBounds, SettlementTableStoppedByItsBoundIsWrittenUpToTheStop) {
    ScratchDir s;
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.loads.Nz = "60";
    p.params.sliceThickness = "0.0001";  // needs tens of thousands of slices
    ScriptedUserInterface ui;
    EXPECT_FALSE(RunCalculation(p, ui));
    EXPECT_EQ(ui.notices, std::vector<std::string>{kNoConvergenceNotice});
    const auto lun = s.Lines("bai.LUN");
    EXPECT_FALSE(Has(lun, "Độ lún tổng cộng"));
    EXPECT_EQ(p.results.pointCount, kMaxSettlementPoints);
    ASSERT_FALSE(lun.empty());
    // Points 1 to 10000 with the slice below each: the last line is slice 10000.
    EXPECT_EQ(lun.back().substr(0, 12), "       10000");
    EXPECT_EQ(std::count_if(lun.begin(), lun.end(), [](const std::string& l) { return l.rfind("  10000 ", 0) == 0; }),
              1);
}

TEST(CalculationBounds, ReportsAreReplacedAsASet) {
    ScratchDir s;
    for (const char* ext : {".RTC", ".CLN", ".CLM"}) {
        WriteFileAtomically(s.File(std::string("bai") + ext), "cũ\r\n");
    }
    // The .LUN cannot be written (a folder stands in its place), as on a
    // disk that fills up in the middle of the set.
    ASSERT_TRUE(std::filesystem::create_directory(fundo::testing::Utf8Path(s.File("bai.LUN"))));
    Problem p = CheckProblem(s, "2", "2", "0.5");
    p.loads.Nz = "60";
    ScriptedUserInterface ui;
    EXPECT_FALSE(RunCalculation(p, ui));
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].rfind("Không ghi được tệp kết quả " + s.File("bai.LUN") + " : ", 0), 0u);
    for (const char* ext : {".RTC", ".CLN", ".CLM"}) {
        EXPECT_EQ(ReadWholeFile(s.File(std::string("bai") + ext)), "cũ\r\n") << ext;
    }
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"bai.CLM", "bai.CLN", "bai.LUN", "bai.RTC"}));

    // Once the way is clear, the whole set is written.
    std::filesystem::remove(s.File("bai.LUN"));
    ScriptedUserInterface again;
    EXPECT_TRUE(RunCalculation(p, again));
    for (const char* ext : {".RTC", ".CLN", ".LUN", ".CLM"}) {
        EXPECT_NE(ReadWholeFile(s.File(std::string("bai") + ext)), "cũ\r\n") << ext;
    }
}

// An absurd design whose base would have to grow through many tables of
// thousands of points each: the enlargement loops give up once they have
// computed their budget of points.
TEST(CalculationBounds, EnlargementLoopsStopAtTheirBudgetOfPoints) {
    ScratchDir s;
    const std::string path = s.File("ngansach.FDO");
    WriteFileAtomically(path, ReadWholeFile(std::string(FUNDO_FIXTURES_DIR) + "/growth_beyond_budget.FDO"));
    Problem p;
    ResetProblem(p);
    ScriptedUserInterface ui;
    ASSERT_EQ(ReadDataFile(p, path, ui), ReadResult::Loaded);
    EXPECT_FALSE(RunCalculation(p, ui));
    EXPECT_EQ(ui.notices, std::vector<std::string>{kNoConvergenceNotice});
    EXPECT_TRUE(FileExists(s.File("ngansach.LUN")));
}
