/*
 * Sets up a problem, checks its start values, overwrites nearly all of its fields, calls
 * ResetProblem once and then checks which values are emptied, which go back to a default and which
 * survive. Filling comes before the reset because a field that was never changed could not show
 * the difference.
 */
#include <gtest/gtest.h>

#include "model/problem.h"

using namespace fundo;

TEST(Problem, StartStateAndReset) {
    Problem p;
    EXPECT_EQ(p.params.safetyFactor, "1.5");
    EXPECT_EQ(p.params.allowableSettlement, "8");
    EXPECT_EQ(p.currentDataFile, "Baitoan1");
    EXPECT_EQ(p.options.problemKind, ProblemKind::Design);
    EXPECT_EQ(p.units.lengthToCm(), 100.0);

    // Fill everything, then reset: what is cleared and what is kept.
    p.column = {"0.3", "0.4", "0.5"};
    p.footing.BXM = "2";
    p.footing.offsetX = "0.1";
    p.footing.offsetSide = OffsetSide::Top;
    p.footing.eccentricCheck = p.footing.eccentricDesign = true;
    p.loads = {"1", "2", "3", "4", "5"};
    p.params = {"1", "2", "3", "4", "5", "6", "7", "25", "30"};
    p.soilLayers = {"1\t2\t3\t4\t5"};
    p.drawing.sizeBXM = "       2.1";
    p.results.barProposalsBXM = {"   7 thanh đường kính 12"};
    p.options = {FootingShape::CircularColumn,
                 ConstructionForm::None,
                 RtcMethod::UserValue,
                 PuMethod::NotComputed,
                 SettlementMethod::NotComputed,
                 true,
                 true,
                 ProblemKind::Check};
    p.units.lengthUnit = LengthUnit::Millimetre;
    p.units.forceUnit = ForceUnit::Kilogram;
    ResetProblem(p);

    EXPECT_EQ(p.column.BXC, "");
    EXPECT_EQ(p.column.AYC, "");
    // The diameter survives although the other two column sizes are emptied.
    EXPECT_EQ(p.column.DZC, "0.5");
    EXPECT_EQ(p.footing.BXM, "");
    EXPECT_EQ(p.footing.offsetX, "");
    // The side is kept, while the offset that goes with it is cleared.
    EXPECT_EQ(p.footing.offsetSide, OffsetSide::Top);
    EXPECT_FALSE(p.footing.eccentricCheck);
    EXPECT_FALSE(p.footing.eccentricDesign);
    EXPECT_EQ(p.loads.Nz, "");
    EXPECT_EQ(p.params.Rn, "");
    // A fresh problem starts at 1.5, but a reset gives 2.5, so resetting is not the same as
    // constructing a new Problem.
    EXPECT_EQ(p.params.safetyFactor, "2.5");
    // None of the nine values assigned above is 8, so this one was restored and not merely left
    // alone.
    EXPECT_EQ(p.params.allowableSettlement, "8");
    EXPECT_EQ(p.params.userRtc, "25");
    EXPECT_EQ(p.params.userPu, "30");
    EXPECT_TRUE(p.soilLayers.empty());
    EXPECT_EQ(p.drawing.sizeBXM, "");
    EXPECT_TRUE(p.results.barProposalsBXM.empty());
    EXPECT_EQ(p.options.footingShape, FootingShape::RectangularColumn);
    EXPECT_EQ(p.options.constructionForm, ConstructionForm::Monolithic);
    EXPECT_EQ(p.options.rtcMethod, RtcMethod::Computed);
    EXPECT_EQ(p.options.puMethod, PuMethod::Computed);
    EXPECT_EQ(p.options.settlementMethod, SettlementMethod::Summation);
    EXPECT_EQ(p.options.problemKind, ProblemKind::Design);
    EXPECT_TRUE(p.options.stepMode);
    EXPECT_TRUE(p.options.reportFlag);
    EXPECT_EQ(p.units.lengthUnit, LengthUnit::Millimetre);
    EXPECT_EQ(p.units.forceUnit, ForceUnit::Kilogram);
    // One millimetre is 0.1 cm, so the conversion follows the unit that was kept.
    EXPECT_DOUBLE_EQ(p.units.lengthToCm(), 0.1);
}
