// Every comparison that decides a verdict or ends a loop, with a case exactly
// on it and one just past it. The values are chosen so that the compared
// quantities come out exact in binary floating point.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bearing.h"
#include "engine/calculation.h"
#include "engine/engine_common.h"
#include "engine/footing_strength.h"
#include "engine/report.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"
#include "tests/engine/check_problem.h"

using namespace fundo;
using fundo::testing::CheckProblem;
using fundo::testing::DesignProblem;
using fundo::testing::ScratchDir;
using fundo::testing::Validate;

TEST(VerdictBoundaries, SizingAcceptsEqualPressures) {
    struct Case {
        double R, mean, corner;
        bool accepted;
    } cases[] = {
        {20, 20, 20, true},         // R equal to σtb
        {19.999, 20, 20, false},
        {20, 20, 24, true},         // 1.2·R equal to σmax
        {20, 20, 24.001, false},
        {20, 20.5, 20.5, false},    // σtb ≥ σmax alone does not accept
        {21, 21, 21, true},         // σtb equal to σmax
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeAccepted(c.R, {c.mean, c.corner}), c.accepted) << c.R << " " << c.mean << " " << c.corner;
    }
}

// A 2 × 3 base under Nz 102: σtb = 17 + 3 = 20; My 20 adds 6·20/12 = 10 at
// the corner. Both checks are strict: equality fails.
TEST(VerdictBoundaries, RtcAndPuChecksFailOnEquality) {
    struct Case {
        const char* name;
        const char* My;
        const char* rtc;
        const char* pu;  // Fs = 2
        bool verdict;
    } cases[] = {
        {"σtb equal", "0", "20", "40", false},
        {"σtb above", "0", "20.001", "40.002", true},
        {"σmax equal", "20", "25", "50", false},
        {"σmax above", "20", "25.001", "50.002", true},
    };
    for (const auto& c : cases) {
        ScratchDir s;
        Problem p = CheckProblem(s, "2", "3", "0.5");
        p.loads = {"102", "0", "0", "0", c.My};
        p.options.rtcMethod = RtcMethod::UserValue;
        p.options.puMethod = PuMethod::UserValue;
        p.params.userRtc = c.rtc;
        p.params.userPu = c.pu;
        ASSERT_TRUE(Validate(p));
        const BaseStress stress = BasePressures(p);
        ASSERT_EQ(stress.mean, 20.0);
        ReportSet reports;
        EXPECT_EQ(CheckRtc(p, reports), c.verdict) << c.name;
        EXPECT_EQ(CheckPu(p, reports), c.verdict) << c.name;
    }
}

// Square 2 × 2 base, column 0.5: both cantilevers are 0.75 long under an
// even 28, so the shear per unit width is exactly 21 and the height 0.5
// carries it exactly when 0.8·Rk = 42 or 0.35·Rn = 42.
TEST(VerdictBoundaries, ShearLoopsRaiseTheHeightOnlyBelowTheForce) {
    struct Case {
        const char* name;
        const char* Rk;
        const char* Rn;
        int raises;  // 5 % steps from 0.5
    } cases[] = {
        {"tension on the bound", "52.5", "1e6", 0},
        {"tension below", "52.4", "1e6", 1},
        {"compression on the bound", "1e6", "120", 0},
        {"compression below", "1e6", "119", 1},
        {"compression at half", "1e6", "60", 15},  // needs HZM ≥ 1: 0.5·1.05^15
    };
    for (const auto& c : cases) {
        ScratchDir s;
        Problem p = CheckProblem(s, "2", "2", "0.5");
        p.column = {"0.5", "0.5", ""};
        p.params.Rk = c.Rk;
        p.params.Rn = c.Rn;
        ASSERT_TRUE(Validate(p));
        ScriptedUserInterface ui;
        ReportSet reports;
        ComputeFootingHeight(p, ui, reports);
        double expected = 0.5;
        for (int i = 0; i < c.raises; ++i) {
            expected *= 1.05;
        }
        EXPECT_EQ(p.work.HZM, expected) << c.name;
    }
}

// The step-mode prompts take any answer from half to five times the size
// they propose, the bounds included.
TEST(VerdictBoundaries, StepPromptsTakeHalfToFiveTimesTheProposal) {
    using Step = std::function<double(Problem&, ScriptedUserInterface&)>;
    struct Prompt {
        const char* name;
        Step prepare;  // brings the problem to the step
        Step step;     // runs it and returns the size it asks for
    } prompts[] = {
        {"width by Rtc", [](Problem&, ScriptedUserInterface&) { return 0.0; },
         [](Problem& p, ScriptedUserInterface& ui) {
             SizeByRtc(p, ui);
             return p.work.BXM;
         }},
        {"width by Pu",
         [](Problem& p, ScriptedUserInterface& ui) {
             SizeByRtc(p, ui);
             return 0.0;
         },
         [](Problem& p, ScriptedUserInterface& ui) {
             SizeByPu(p, ui);
             return p.work.BXM;
         }},
        {"height",
         [](Problem& p, ScriptedUserInterface&) {
             p.work.BXM = p.work.AYM = 2;
             p.work.F = 4;
             return 0.0;
         },
         [](Problem& p, ScriptedUserInterface& ui) {
             ReportSet reports;
             ComputeFootingHeight(p, ui, reports);
             return p.work.HZM;
         }},
    };
    struct Answer {
        double factor;
        bool taken;
    } answers[] = {
        {5 * (1 - 1e-9), true}, {5 * (1 + 1e-9), false}, {0.5 * (1 + 1e-9), true}, {0.5 * (1 - 1e-9), false}};
    for (const auto& prompt : prompts) {
        ScratchDir s;
        Problem base = DesignProblem(s);
        ASSERT_TRUE(Validate(base));
        ScriptedUserInterface quiet;
        prompt.prepare(base, quiet);
        Problem plain = base;
        const double proposed = prompt.step(plain, quiet);
        ASSERT_GT(proposed, 0.0) << prompt.name;
        for (const auto& a : answers) {
            Problem p = base;
            p.options.stepMode = true;
            ScriptedUserInterface ui;
            const std::string answer = FormatGeneral(proposed * a.factor);
            const std::string fallback = FormatGeneral(proposed);
            ui.valueAnswers = {answer, fallback};
            const double got = prompt.step(p, ui);
            ASSERT_EQ(ui.prompts.size(), a.taken ? 1u : 2u) << prompt.name << " " << a.factor;
            EXPECT_EQ(got, *ParseNumber(a.taken ? answer : fallback)) << prompt.name << " " << a.factor;
        }
    }
}

TEST(VerdictBoundaries, UserPuThatNoBaseCanPassStopsTheDesign) {
    const std::string notice = "Giá trị sức chịu tải của nền nhỏ hơn áp lực do móng và đất đắp";
    struct Case {
        const char* pu;
        const char* Fs;
        bool stops;
    } cases[] = {
        {"6", "2", true},       // Pu/Fs equal to γtb·H = 3
        {"6.5", "2", false},
        {"2.9", "1", true},
        {"3", "1", true},
    };
    for (const auto& c : cases) {
        ScratchDir s;
        Problem p = DesignProblem(s);
        p.loads.Nz = "60";
        p.options.puMethod = PuMethod::UserValue;
        p.params.userPu = c.pu;
        p.params.safetyFactor = c.Fs;
        ScriptedUserInterface ui;
        const bool ran = RunCalculation(p, ui);
        if (c.stops) {
            EXPECT_FALSE(ran) << c.pu;
            EXPECT_EQ(ui.notices, std::vector<std::string>{notice}) << c.pu;
        } else {
            EXPECT_TRUE(std::find(ui.notices.begin(), ui.notices.end(), notice) == ui.notices.end()) << c.pu;
        }
    }
}

// The sizing compares a user Pu directly with σtb, the check divides it by
// Fs: the final design loop must go on until the check holds.
TEST(VerdictBoundaries, DesignEndsOnlyWhenThePuCheckHolds) {
    ScratchDir s;
    Problem p = DesignProblem(s);
    p.loads.Nz = "60";
    p.options.rtcMethod = RtcMethod::UserValue;
    p.params.userRtc = "1000";
    p.options.puMethod = PuMethod::UserValue;
    p.params.userPu = "30";
    ScriptedUserInterface ui;
    ASSERT_TRUE(RunCalculation(p, ui));
    const BaseStress stress = BasePressures(p);
    EXPECT_GT(15.0, stress.mean);  // Pu/Fs above σtb: F > 60/12
    EXPECT_GT(p.work.BXM * p.work.AYM, 5.0);
    ReportSet reports;
    EXPECT_TRUE(CheckPu(p, reports));
}

TEST(VerdictBoundaries, NoBaseGrowsBeyondAThousandMetres) {
    struct Case {
        LengthUnit lengthUnit;
        double size;  // 500 m in the unit
        double factor;
        bool alongX;  // which side is the larger one
        bool grows;
    } cases[] = {
        {LengthUnit::Metre, 500, 2, false, true},
        {LengthUnit::Centimetre, 50000, 2, false, true},
        {LengthUnit::Millimetre, 500000, 2, false, true},
        {LengthUnit::Metre, 500, 2, true, true},
        {LengthUnit::Metre, 500, 2.000001, false, false},
        {LengthUnit::Metre, 500, 2.000001, true, false},
        {LengthUnit::Millimetre, 500000, 2.000001, false, false},
    };
    for (const auto& c : cases) {
        Problem p;
        ResetProblem(p);
        p.units.lengthUnit = c.lengthUnit;
        p.work.BXM = c.alongX ? c.size : c.size / 2;
        p.work.AYM = c.alongX ? c.size / 2 : c.size;
        bool stopped = false;
        try {
            GrowBase(p, c.factor);
        } catch (const CalcStop& stop) {
            stopped = true;
            EXPECT_EQ(stop.notice, kNoConvergenceNotice);
        }
        EXPECT_EQ(!stopped, c.grows) << CodeOf(c.lengthUnit) << " " << c.factor;
        if (c.grows) {
            EXPECT_EQ(p.work.F, p.work.BXM * p.work.AYM);
        } else {
            EXPECT_EQ(c.alongX ? p.work.BXM : p.work.AYM, c.size);  // untouched
        }
    }
}
