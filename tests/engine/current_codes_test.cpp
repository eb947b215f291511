// The footing by the current codes, beside the classic run: the two worked
// examples of the formula sheet through the whole product, partial contact,
// the stop rule of the settlement, each setting changing only what it
// names, and the JSON section of fundo-calc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

#include "cli/calc_tool.h"
#include "engine/calculation.h"
#include "engine/current_codes.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"
#include "tests/engine/current_code_examples.h"

using namespace fundo;
using fundo::testing::Example;
using fundo::testing::Example1;
using fundo::testing::Example2;

namespace {

// A number as a text that reads back as the same double.
std::string Text(double v) {
    // Seventeen significant digits are enough for any IEEE double. The stream's default of six
    // could shift a value by up to 5e-6 of itself, half of the 1e-5 that the unit test allows for
    // the whole calculation.
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}

// One problem seen by both calculations: the classic run's record and the run by the current
// codes, so a test can set them side by side.
struct Computed {
    CalculationRecord record;
    CurrentCodeRun run;
};

Computed Compute(Example e) {
    ScriptedUserInterface ui;
    Computed c;
    // The order matters: RunCalculation turns the texts of the problem into working values and
    // results, and RunCurrentCodes works from those. The example is a copy, so neither call
    // reaches the caller's data.
    RunCalculation(e.problem, ui, &c.record);
    c.run = RunCurrentCodes(e.problem, e.inputs);
    return c;
}

// The reference points into the run passed in, so the run must outlive it. Tests that keep the
// reference hold the Computed in a local variable first; ValueOf returns a plain double and may be
// given a temporary.
const CurrentCodeCheck& CheckOf(const CurrentCodeRun& run, const std::string& id) {
    const CurrentCodeCheck* c = run.Find(id);
    if (c == nullptr) {
        // A failed lookup still has to return a reference to something. The static object lives on
        // after the return, and ADD_FAILURE marks the test as failed while letting it run on to
        // report further mismatches.
        static CurrentCodeCheck none;
        ADD_FAILURE() << "no check " << id;
        return none;
    }
    return *c;
}

// A value of a check by the name it is recorded under ("result", "limit" or
// a value's name).
double ValueOf(const CurrentCodeRun& run, const std::string& id, const std::string& name) {
    // "result" and "limit" are reserved words here and are answered before the recorded values are
    // searched, so a recorded value with either name could not be reached. Among the values the
    // first match wins.
    const RecordCheck& c = CheckOf(run, id).check;
    if (name == "result") {
        return c.result.value;
    }
    if (name == "limit") {
        return c.limit.value;
    }
    for (const RecordValue& v : c.values) {
        if (v.name == name) {
            return v.value;
        }
    }
    ADD_FAILURE() << "no value " << name << " in " << id;
    // NaN compares false with everything, so a caller's EXPECT_NEAR or ordering check fails too
    // and cannot pass on a number that was not there.
    return std::nan("");
}

// One expected number: the check's id, the name ValueOf looks it up by, the value, and the
// tolerance as a fraction of that value. A fraction of 0 is for values that must agree exactly,
// such as counts of points.
struct Golden {
    const char* id;
    const char* name;
    double value;
    double relative;
};

// Rounding to six significant digits can move a value by at most 5e-6 of itself, so 1e-5 covers
// the rounding and leaves little more. For 276.916 it allows about 0.0028.
constexpr double kClosed = 1e-5;  // closed-form values against six significant digits
constexpr double kSettle = 1e-4;  // settlement with the exact α
constexpr double kScan = 1e-4;    // the shear scan

void ExpectGolden(const CurrentCodeRun& run, const std::vector<Golden>& table) {
    for (const Golden& g : table) {
        const double v = ValueOf(run, g.id, g.name);
        // The absolute value keeps the tolerance positive for negative entries such as M_B,tc =
        // -61.3043. The added 1e-12 leaves room for the last bits when the relative part is 0.
        EXPECT_NEAR(v, g.value, std::abs(g.value) * g.relative + 1e-12) << g.id << " " << g.name;
    }
}

TEST(CurrentCodesExamples, Example1GoldenValues) {
    fundo::testing::ScratchDir s;
    const Computed c = Compute(Example1(s));
    // For the concrete h0 = 0.6 − 0.05 = 0.55. The punching perimeter is 4·(0.4 + 0.55) = 3.8, so
    // Fb,ult = 900·3.8·0.55 = 1881. The force leaves out the pressure under the pyramid's base of
    // side 0.4 + 2·0.55 = 1.5: 1200 − 208.333·2.25 = 731.25. At the column face Q =
    // 208.333·2.4·1.0 = 500 and M = 500·0.5 = 250.
    ExpectGolden(c.run, {
                            {"code.rtc.mean", "γ'II", 17.5, kClosed},
                            {"code.rtc.mean", "limit", 276.916, kClosed},
                            {"code.rtc.mean", "N_tc = N/n", 1043.48, kClosed},
                            {"code.rtc.mean", "G = γtb·Df·L·B", 172.8, kClosed},
                            {"code.rtc.mean", "result", 211.159, kClosed},
                            {"code.settlement", "σbt(Df)", 26.25, kClosed},
                            {"code.settlement", "p0 = p_tb − σbt(Df)", 184.909, kClosed},
                            {"code.settlement", "số điểm", 13, 0},
                            {"code.settlement", "H_c", 4.8, kClosed},
                            {"code.settlement", "result", 1.58167, kSettle},
                            {"code.punching", "u", 3.8, kClosed},
                            {"code.punching", "Fb,ult", 1881, kClosed},
                            {"code.punching", "F", 731.25, kClosed},
                            {"code.punching", "result", 0.388756, kClosed},
                            {"code.shear.x", "Q tại mặt cột", 500, kClosed},
                            {"code.shear.x", "Qb,max = 2,5·Rbt·b·h0", 2970, kClosed},
                            {"code.shear.x", "r0 = Q/Qb,max", 0.16835, kClosed},
                            {"code.shear.x", "r (nhánh hyperbol)", 0.127538, kScan},
                            {"code.strut.x", "limit", 4554, kClosed},
                            {"code.bending.x", "M", 250, kClosed},
                            {"code.bending.x", "result", 0.0299437, kClosed},
                            {"code.bending.x", "ξ", 0.030406, kClosed},
                            {"code.bending.x", "ξR", 0.583333, kClosed},
                            {"code.bending.x", "As", 17.7524, kClosed},
                            {"code.bending.x", "As = M/(0,9·Rs·h0)", 19.425, kClosed},
                            // The square footing: the same along Y.
                            {"code.bending.y", "As", 17.7524, kClosed},
                        });
    // R by the closed form instead of the table.
    fundo::testing::ScratchDir s2;
    Example closed = Example1(s2);
    closed.inputs.coefficients = BearingCoefficients::ClosedForm;
    // The closed form lies only 0.3 kPa below the table's 276.916, but the tolerance is about
    // 0.003, so the test does tell the two sets of coefficients apart.
    EXPECT_NEAR(ValueOf(Compute(closed).run, "code.rtc.mean", "limit"), 276.617, 276.617 * kClosed);
    for (const char* id : {"code.rtc.mean", "code.rtc.edge", "code.rtc.corner", "code.rtc.min", "code.settlement",
                           "code.punching", "code.shear.x", "code.strut.x", "code.bending.x"}) {
        EXPECT_TRUE(CheckOf(c.run, id).check.holds) << id;
    }
    // The settlement stops at z = 6.3 on the 0.2 rule: 19.986 ≤ 0.2·115.05.
    ASSERT_EQ(c.run.tables.size(), 1u);
    // In a row, index 1 is the depth from the ground, 2 the self-weight stress, 3 the added stress
    // and 4 the factor of the stop rule. The last depth is Df + H_c = 1.5 + 4.8 = 6.3, where the
    // soil weighs 17·1.0 + 18.5·5.3 = 115.05.
    const auto& last = c.run.tables[0].rows.back();
    EXPECT_NEAR(last[1], 6.3, 1e-9);
    EXPECT_NEAR(last[2], 115.05, 1e-6);
    EXPECT_NEAR(last[3], 19.986, 1e-3);
    EXPECT_EQ(last[4], 0.2);
}

TEST(CurrentCodesExamples, Example2GoldenValues) {
    fundo::testing::ScratchDir s;
    const Computed c = Compute(Example2(s));
    // The moments in the punching check are capped by the force. Σ M/Mb,ult = 0.261219 exceeds
    // F/Fb,ult = 0.196629, so reading A counts the force ratio twice, 0.393258. Reading B halves
    // the moments, but 0.1306 is still above half the force ratio, so it gives 1.5·0.196629 =
    // 0.294943. The recorded result is reading A.
    ExpectGolden(c.run, {
                            {"code.rtc.mean", "γ'II", 18.1111, kClosed},
                            {"code.rtc.mean", "limit", 262.819, kClosed},
                            {"code.rtc.mean", "N_tc = N/n", 782.609, kClosed},
                            {"code.rtc.mean", "G = γtb·Df·L·B", 237.6, kClosed},
                            {"code.rtc.mean", "M_L,tc", 180.870, kClosed},
                            {"code.rtc.mean", "M_B,tc", -61.3043, kClosed},
                            {"code.rtc.min", "e_L", 0.177287, kClosed},
                            {"code.rtc.min", "e_B", 0.06009, 1e-4},  // printed with four digits
                            {"code.rtc.mean", "result", 154.577, kClosed},
                            {"code.rtc.edge", "6·M_L,tc/(B·L²)", 54.809, kClosed},
                            {"code.rtc.edge", "6·M_B,tc/(L·B²)", 25.3324, kClosed},
                            {"code.rtc.edge", "p_max theo L", 209.386, kClosed},
                            {"code.rtc.edge", "p_max theo B", 179.909, kClosed},
                            {"code.rtc.edge", "limit", 315.383, kClosed},
                            {"code.rtc.corner", "result", 234.718, kClosed},
                            {"code.rtc.min", "result", 74.4357, kClosed},
                            {"code.settlement", "σbt(Df)", 32.6, kClosed},
                            {"code.settlement", "p0 = p_tb − σbt(Df)", 121.977, kClosed},
                            {"code.settlement", "số điểm", 15, 0},
                            {"code.settlement", "H_c", 5.4, kClosed},
                            {"code.settlement", "k dừng", 0.1, 0},
                            {"code.settlement", "result", 3.02415, kSettle},
                            {"code.punching", "La", 1.15, kClosed},
                            {"code.punching", "Lb", 0.95, kClosed},
                            {"code.punching", "u", 4.2, kClosed},
                            {"code.punching", "Fb,ult", 2579.85, kClosed},
                            {"code.punching", "phản lực trong đáy tháp", 392.727, kClosed},
                            {"code.punching", "F", 507.273, kClosed},
                            {"code.punching", "Wb,L", 1.53333, kClosed},
                            {"code.punching", "Wb,B", 1.39333, kClosed},
                            {"code.punching", "Mb,ult,L", 941.85, kClosed},
                            {"code.punching", "Mb,ult,B", 855.855, kClosed},
                            {"code.punching", "F/Fb,ult", 0.196629, kClosed},
                            {"code.punching", "Σ M/Mb,ult", 0.261219, kClosed},
                            {"code.punching", "cách đọc A", 0.393258, kClosed},
                            {"code.punching", "cách đọc B", 0.294943, kClosed},
                            {"code.punching", "result", 0.393258, kClosed},
                            {"code.shear.x", "p mép", 199.394, kClosed},
                            {"code.shear.x", "Q tại mặt cột", 476.111, kClosed},
                            {"code.shear.x", "Qb,max = 2,5·Rbt·b·h0", 3378.38, kClosed},
                            {"code.shear.x", "r0 = Q/Qb,max", 0.140929, kClosed},
                            {"code.shear.x", "r (nhánh hyperbol)", 0.121639, kScan},
                            {"code.bending.x", "p mép", 199.394, kClosed},
                            {"code.bending.x", "p mặt cột", 146.869, kClosed},
                            {"code.bending.x", "M", 312.616, kClosed},
                            {"code.bending.x", "result", 0.0257722, kClosed},
                            {"code.bending.x", "ξ", 0.0261131, kClosed},
                            {"code.bending.x", "ξR", 0.533333, kClosed},
                            {"code.bending.x", "As", 13.9231, kClosed},
                            {"code.bending.x", "As = M/(0,9·Rs·h0)", 15.2682, kClosed},
                            {"code.bending.y", "p mép", 165.496, kClosed},
                            {"code.bending.y", "p mặt cột", 140.336, kClosed},
                            {"code.bending.y", "M", 212.687, kClosed},
                            {"code.bending.y", "result", 0.0128583, kClosed},
                            {"code.bending.y", "ξ", 0.012942, kClosed},
                            {"code.bending.y", "As", 9.40976, kClosed},
                            {"code.bending.y", "As = M/(0,9·Rs·h0)", 10.3876, kClosed},
                        });
    fundo::testing::ScratchDir s2;
    Example closed = Example2(s2);
    closed.inputs.coefficients = BearingCoefficients::ClosedForm;
    // The table gives 262.819 for the same footing; the tolerance of about 0.0026 is far smaller
    // than the difference of 0.109.
    EXPECT_NEAR(ValueOf(Compute(closed).run, "code.rtc.mean", "limit"), 262.71, 262.71 * kClosed);
    // The points of the sheet, the soft layer switching the rule at 4.0 m.
    const std::vector<std::array<double, 3>> points = {
        {1.8, 32.600, 121.977}, {2.2, 40.200, 119.257}, {2.6, 47.800, 106.584}, {3.0, 55.400, 88.196},
        {3.4, 63.000, 70.431},  {3.8, 70.600, 55.798},  {4.0, 74.400, 49.749}};
    // The points go down in steps of 0.4 m, but the step from 3.8 is cut to 0.2 so that a point
    // falls on the layer boundary at 0.8 + 3.2 = 4.0. From there eight more steps of 0.4 reach
    // 7.2, which makes 15 rows in all.
    const auto& rows = c.run.tables.at(0).rows;
    // The loop below reads the first seven rows by index, so a shorter table must stop the test
    // here.
    ASSERT_EQ(rows.size(), 15u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(rows[i][1], points[i][0], 1e-9);
        EXPECT_NEAR(rows[i][2], points[i][1], 5e-4);
        EXPECT_NEAR(rows[i][3], points[i][2], 5e-4);
    }
    // The last row meets the 0.1 rule: the self-weight is 74.4 + 18.2·3.2 = 132.64, a tenth of it
    // is 13.264, and the added stress of 11.996 lies below that.
    EXPECT_NEAR(rows.back()[1], 7.2, 1e-9);
    EXPECT_NEAR(rows.back()[2], 132.640, 5e-4);
    EXPECT_NEAR(rows.back()[3], 11.996, 5e-4);
    // Moments in both directions, no lifting: no partial contact.
    EXPECT_EQ(c.run.Find("code.contact"), nullptr);
}

// The classic checks the current ones stand beside keep the sheet's classic values.
TEST(CurrentCodesExamples, ClassicValuesBeside) {
    fundo::testing::ScratchDir s;
    const Computed one = Compute(Example1(s));
    // The last record with the id is taken, so if the classic run records a check more than once,
    // its final state counts. The pointer leads into the record's own vector and stays valid only
    // as long as that record does; null means the id was not recorded.
    auto classic = [](const CalculationRecord& r, const std::string& id) {
        const RecordCheck* last = nullptr;
        for (const RecordCheck& c : r.checks) {
            if (c.id == id) {
                last = &c;
            }
        }
        return last;
    };
    const RecordCheck* rtc = classic(one.record, "rtc.mean");
    ASSERT_NE(rtc, nullptr);
    EXPECT_NEAR(rtc->limit.value, 205.965, 205.965 * kClosed);
    // The classic pressure takes N undivided: 1200/5.76 + 20·1.5 = 238.333, where the current
    // check divides N by n = 1.15 and gets 211.159.
    EXPECT_NEAR(rtc->result.value, 238.333, 238.333 * kClosed);
    // The two calculations disagree on this footing: the classic check fails with 238.333 against
    // 205.965, while the current one holds with 211.159 against 276.916.
    EXPECT_FALSE(rtc->holds);
    const RecordCheck* settlement = classic(one.record, "settlement");
    ASSERT_NE(settlement, nullptr);
    EXPECT_NEAR(settlement->result.value, 1.65998, 1.65998 * kSettle);
    fundo::testing::ScratchDir s2;
    const Computed two = Compute(Example2(s2));
    rtc = classic(two.record, "rtc.mean");
    ASSERT_NE(rtc, nullptr);
    EXPECT_NEAR(rtc->limit.value, 222.814, 222.814 * kClosed);
    // Again without the load factor: 900/6.6 + 20·1.8 = 172.364, against 154.577 in the current
    // check.
    EXPECT_NEAR(rtc->result.value, 172.364, 172.364 * kClosed);
    settlement = classic(two.record, "settlement");
    ASSERT_NE(settlement, nullptr);
    EXPECT_NEAR(settlement->result.value, 3.02415, 3.02415 * kSettle);
}

// A thin footing in tonnes with moments both ways, by hand: L = B = 3.0,
// H = 0.3 (h0 = 0.25), column 0.3 × 0.4, N = 100 T, My = 8 T·m, Mx = 6 T·m,
// B20 with γb1 = 0.9. The classic check is about √2·(H/h0)·(u_H/u_h0)·
// (Rk/Rbt) ≈ 2.0 times weaker in resistance and its force 5 % smaller; the
// moments add 1.43 more by reading A. Current: Fb,ult = 810·2.4·0.25 = 486,
// F = 981 − 109·0.8·0.9 = 902.52, Mb,ult = 810·Wb·0.25 with Wb,L = 0.55·0.65
// + 0.55²/3, Wb,B = 0.55·0.65 + 0.65²/3; classic: Rk·Fxq = √2·90·0.3·2.6,
// Pct = 100 − (100/9 + 2·1.5)·0.9·1.0.
TEST(CurrentCodesPunching, ThinFootingInTonnesByHand) {
    fundo::testing::ScratchDir s;
    // Example 1 is only a frame here. Once the units change to tonnes, every load, soil weight,
    // modulus and strength has to be given anew, because the texts are read in the problem's
    // units.
    Example e = Example1(s);
    Problem& p = e.problem;
    p.units = {LengthUnit::Metre, ForceUnit::Tonne};
    p.column = {"0.3", "0.4", ""};
    p.footing.BXM = "3.0";
    p.footing.AYM = "3.0";
    p.footing.HZM = "0.3";
    p.loads = {"100", "0", "0", "6", "8"};
    p.soilLayers = {"1.0\t1.7\t10\t0.1\t500", "10\t1.85\t30\t1e-9\t2000"};
    p.params = {"1150", "90", "28000", "2", "2", "0.4", "8", "", ""};
    // Example 1 sets γb1 = 1.0, which would raise Fb,ult from 486 to 540. The defaults bring back
    // B20 with 0.9 and a bar centroid of 0.05, hence h0 = 0.25.
    e.inputs = DefaultCurrentCodeInputs();
    const Computed c = Compute(e);
    // The critical contour measures La = 0.3 + 0.25 = 0.55 by Lb = 0.4 + 0.25 = 0.65. Each modulus
    // is La·Lb plus a third of the square of the side along its moment, which gives 0.458333 and
    // 0.498333.
    const double Wl = 0.55 * 0.65 + 0.55 * 0.55 / 3.0, Wb = 0.55 * 0.65 + 0.65 * 0.65 / 3.0;
    // The design pressure is 981/9 = 109 kPa and the pyramid's base 0.8·0.9 = 0.72 m². The force
    // ratio becomes 902.52/486 = 1.857037, and the moments add 0.845576 + 0.583278 = 1.428854.
    const double fF = (981.0 - 109.0 * 0.72) / 486.0;
    const double fM = 8 * 9.81 / (810.0 * Wl * 0.25) + 6 * 9.81 / (810.0 * Wb * 0.25);
    // The expected sums below are written without a cap. With moments above the force ratio, as in
    // Example 2, they would no longer describe the check, so this condition has to hold before the
    // comparison makes sense.
    ASSERT_LT(fM, fF);  // neither cap acts: fM ≤ fF and fM/2 ≤ fF/2
    ExpectGolden(c.run, {
                            {"code.punching", "h0", 0.25, 1e-12},
                            {"code.punching", "u", 2.4, 1e-12},
                            {"code.punching", "Fb,ult", 486.0, 1e-12},
                            {"code.punching", "phản lực trong đáy tháp", 78.48, 1e-9},
                            {"code.punching", "F", 902.52, 1e-12},
                            {"code.punching", "M_L cột", 78.48, 1e-12},
                            {"code.punching", "M_B cột", 58.86, 1e-12},
                            {"code.punching", "Mb,ult,L", 810.0 * Wl * 0.25, 1e-12},
                            {"code.punching", "Mb,ult,B", 810.0 * Wb * 0.25, 1e-12},
                            {"code.punching", "F/Fb,ult", fF, 1e-12},
                            {"code.punching", "Σ M/Mb,ult", fM, 1e-12},
                            {"code.punching", "cách đọc A", fF + fM, 1e-12},
                            {"code.punching", "cách đọc B", fF + fM / 2.0, 1e-12},
                            {"code.punching", "result", fF + fM, 1e-12},
                        });
    // This guards the test's own formulas and not the engine: 1.857037 + 1.428854 must give the
    // figure worked out by hand.
    EXPECT_NEAR(fF + fM, 3.285891, 1e-6);
    const RecordCheck* classic = nullptr;
    for (const RecordCheck& k : c.record.checks) {
        if (k.id == "punching") {
            classic = &k;
        }
    }
    ASSERT_NE(classic, nullptr);
    // The classic perimeter is taken at half the slope and with the whole height H: 2·(0.3 + 0.4)
    // + 4·0.3 = 2.6. The bar cover plays no part here, while the current check works with h0.
    EXPECT_NEAR(classic->limit.value, std::sqrt(2.0) * 90.0 * 0.3 * 2.6, 1e-9);
    EXPECT_NEAR(classic->result.value, 100.0 - (100.0 / 9.0 + 3.0) * 0.9, 1e-9);
}

// ---- partial contact ----------------------------------------------------------

// The sheet's third footing (2.0 × 1.8, H 0.5, Df 1.2, column 0.3 × 0.3,
// N = 300 kN and M = 150 kN·m along L): beyond the kern in one direction.
Example OneWayLifted(const fundo::testing::ScratchDir& s) {
    // Soil, materials and current-code inputs stay those of Example 1. Under design loads e =
    // 150/300 = 0.5 lies beyond L/6 = 0.333. Under service loads the weight of 86.4 kN brings it
    // back to 130.435/347.27 = 0.3756, which is still beyond the kern.
    Example e = Example1(s);
    Problem& p = e.problem;
    p.column = {"0.3", "0.3", ""};
    p.footing.BXM = "2.0";
    p.footing.AYM = "1.8";
    p.footing.HZM = "0.5";
    p.footing.depth = "1.2";
    p.loads = {"300", "0", "0", "0", "150"};
    return e;
}

TEST(CurrentCodesPartialContact, OneWayTriangle) {
    fundo::testing::ScratchDir s;
    const Computed c = Compute(OneWayLifted(s));
    // The resultant stands c0 = 1.0 − 0.375601 = 0.624399 from the edge, so the triangle is 3·c0 =
    // 1.8732 long and peaks at 2·347.27/(1.8·1.8732) = 205.987. The rtc checks keep the linear
    // field beside it, which is why p_min is still recorded as −12.2319.
    ExpectGolden(c.run, {
                            {"code.rtc.min", "e_L", 0.375601, kClosed},
                            {"code.rtc.mean", "result", 96.4638, kClosed},
                            {"code.rtc.edge", "p_max theo L", 205.159, kClosed},
                            {"code.rtc.min", "result", -12.2319, kClosed},
                            {"code.contact", "c0", 0.624399, kClosed},
                            {"code.contact", "3·c0", 1.87320, kClosed},
                            {"code.contact", "3·c0/l", 0.936599, kClosed},
                            {"code.contact", "result", 205.987, kClosed},
                            // The design pressure is the triangle too (e = 0.5, contact 1.5 m).
                            {"code.punching", "phản lực trong đáy tháp", 107.556, kClosed},
                            {"code.punching", "F", 192.444, kClosed},
                            {"code.punching", "Fb,ult", 1215, kClosed},
                            {"code.punching", "F/Fb,ult", 0.15839, kClosed},
                            {"code.punching", "Σ M/Mb,ult", 0.493827, kClosed},
                            {"code.punching", "cách đọc A", 0.316781, kClosed},
                            {"code.punching", "cách đọc B", 0.237586, kClosed},
                            {"code.shear.x", "p mép", 222.222, kClosed},
                            {"code.shear.x", "Q tại mặt cột", 243.667, kClosed},
                            {"code.shear.x", "r0 = Q/Qb,max", 0.133699, kClosed},
                            {"code.shear.x", "r (nhánh hyperbol)", 0.126874, kScan},
                            {"code.bending.x", "p mặt cột", 96.2963, kClosed},
                            {"code.bending.x", "M", 117.206, kClosed},
                            {"code.bending.x", "As", 10.1617, kClosed},
                            {"code.bending.x", "As = M/(0,9·Rs·h0)", 11.1306, kClosed},
                        });
    // p_min < 0 fails by default; the partial contact is accepted when asked for.
    EXPECT_FALSE(CheckOf(c.run, "code.rtc.min").check.holds);
    fundo::testing::ScratchDir s2;
    Example accepted = OneWayLifted(s2);
    accepted.inputs.acceptPartialContact = true;
    const Computed a = Compute(accepted);
    // Accepting the lift leaves the verdict of the contact check itself as it was; what may change
    // is the verdict of p_min.
    EXPECT_EQ(CheckOf(a.run, "code.contact").check.holds, CheckOf(c.run, "code.contact").check.holds);
    const double R = ValueOf(a.run, "code.rtc.mean", "limit");
    // Once accepted, p_min is judged by the triangle's peak against 1.2·R. The other condition,
    // 3·c0 ≥ 0.75·l, is met here with 0.9366, so the pressure alone decides.
    EXPECT_EQ(CheckOf(a.run, "code.rtc.min").check.holds, 205.987 <= 1.2 * R);
}

// The same footing turned a quarter: the moment about x lifts it along B,
// and every value of the lift moves to the B direction unchanged.
TEST(CurrentCodesPartialContact, OneWayAlongB) {
    // Both signs are run because the lift depends on the size of the moment only: e_B and the peak
    // pressure are expected to be the same positive numbers for each.
    for (const char* mx : {"150", "-150"}) {
        fundo::testing::ScratchDir s;
        Example e = OneWayLifted(s);
        // Only the two base sizes trade places. The column is 0.3 × 0.3, so it needs no turning,
        // and the values of OneWayTriangle can be reused with x replaced by y.
        e.problem.footing.BXM = "1.8";
        e.problem.footing.AYM = "2.0";
        e.problem.loads = {"300", "0", "0", mx, "0"};
        const Computed c = Compute(e);
        EXPECT_EQ(CheckOf(c.run, "code.contact").check.name, "Tách đáy một phần theo phương dọc (AYM)") << mx;
        ExpectGolden(c.run, {
                                {"code.rtc.min", "e_B", 0.375601, kClosed},
                                {"code.contact", "c0", 0.624399, kClosed},
                                {"code.contact", "3·c0/l", 0.936599, kClosed},
                                {"code.contact", "result", 205.987, kClosed},
                                {"code.punching", "F", 192.444, kClosed},
                                {"code.shear.y", "Q tại mặt cột", 243.667, kClosed},
                                {"code.bending.y", "M", 117.206, kClosed},
                            });
        EXPECT_FALSE(CheckOf(c.run, "code.rtc.min").check.holds) << mx;
    }
}

// The 75 % contact bound, on it and beyond it. With n = 1 and Df = 1,
// N_tc + G = 300 + 72 = 372 kN, and M = 186 kN·m puts e at 0.5 m and 3·c0
// at exactly 0.75·l.
TEST(CurrentCodesPartialContact, ContactRatioBound) {
    for (const auto& [my, holds] : std::vector<std::pair<const char*, bool>>{{"186", true}, {"186.1", false}}) {
        fundo::testing::ScratchDir s;
        Example e = OneWayLifted(s);
        e.problem.footing.depth = "1.0";
        e.problem.loads = {"300", "0", "0", "0", my};
        // Without the load factor the figures stay round: e = 186/372 = 0.5 exactly. Any rounding
        // in e could push a case that sits on the bound to either side of it.
        e.inputs.loadFactor = 1.0;
        e.inputs.acceptPartialContact = true;
        e.inputs.m1 = 3.0;  // R large enough that only the contact ratio decides
        const Computed c = Compute(e);
        // For 186.1 the eccentricity is 0.500269, so 3·c0/l = 3·0.499731/2 = 0.749597. The pair
        // shows that the bound itself still passes and that a shortfall of 0.0004 does not.
        EXPECT_NEAR(ValueOf(c.run, "code.contact", "3·c0/l"), holds ? 0.75 : 0.7495967741935484, 1e-12) << my;
        EXPECT_EQ(CheckOf(c.run, "code.contact").check.holds, holds) << my;
        // With the lift accepted and R out of the way, p_min has nothing left to fail on but the
        // contact ratio, so it has to follow the contact check in both cases.
        EXPECT_EQ(CheckOf(c.run, "code.rtc.min").check.holds, holds) << my;
    }
}

TEST(CurrentCodesPartialContact, BothDirections) {
    fundo::testing::ScratchDir s;
    Example e = OneWayLifted(s);
    e.problem.loads = {"300", "0", "0", "-60", "150"};  // both moments: the corner lifts
    e.inputs.acceptPartialContact = true;
    const Computed c = Compute(e);
    const CurrentCodeCheck& contact = CheckOf(c.run, "code.contact");
    // Acceptance covers a lift in one direction. With both moments acting the contact check fails
    // although the setting is on, and its utilization is not a finite number, so code that prints
    // or compares utilizations must be ready for that.
    EXPECT_FALSE(contact.check.holds);
    EXPECT_FALSE(std::isfinite(contact.utilization));
    EXPECT_FALSE(CheckOf(c.run, "code.rtc.min").check.holds);  // not accepted in two directions
    // The concrete takes the iterated contact pressure: it balances N, so
    // the punching force is below N and the moment arm grows the edge pressure.
    const double F = ValueOf(c.run, "code.punching", "F");
    EXPECT_GT(F, 0.0);
    // The ground pressure inside the pyramid's base is taken off N, so a correct field must leave
    // a force between 0 and 300 kN. Only the bounds are tested, not a value.
    EXPECT_LT(F, 300.0);
    EXPECT_TRUE(std::isfinite(ValueOf(c.run, "code.punching", "result")));
}

// The iterated contact pressure of a one-way case equals the triangle: the
// solver and the closed form agree where both apply.
TEST(CurrentCodesPartialContact, IterationMatchesTriangleWhenTheOtherMomentIsTiny) {
    fundo::testing::ScratchDir s;
    Example e = OneWayLifted(s);
    // The second moment is not zero, which takes the case out of the one-way closed form, yet it
    // shifts the resultant by only about 3e-9 m. The targets are therefore those of
    // OneWayTriangle, with 1e-4 allowed for the iteration.
    e.problem.loads = {"300", "0", "0", "-1e-6", "150"};
    const Computed c = Compute(e);
    EXPECT_NEAR(ValueOf(c.run, "code.punching", "F"), 192.444, 192.444 * 1e-4);
    EXPECT_NEAR(ValueOf(c.run, "code.bending.x", "M"), 117.206, 117.206 * 1e-4);
}

// ---- the settlement's stop rule ----------------------------------------------

TEST(CurrentCodesSettlement, StopRuleSwitchesAtSoftLayer) {
    struct Case {
        const char* name;
        const char* lowerModulus;
        double k;
    };
    // Example 2's lower clay: soft (4500), on the bound (5000: not soft) and firm.
    for (const Case& k : std::vector<Case>{{"soft", "4500", 0.1}, {"bound", "5000", 0.2}, {"firm", "6000", 0.2}}) {
        fundo::testing::ScratchDir s;
        Example e = Example2(s);
        // Only the modulus of the lowest layer varies. Its weight stays 18.2, so the self-weight
        // stresses are the same in all three cases and the stop factor is what decides where the
        // zone ends.
        e.problem.soilLayers[2] = std::string("10\t18.2\t10\t10\t") + k.lowerModulus;
        const Computed c = Compute(e);
        EXPECT_EQ(ValueOf(c.run, "code.settlement", "k dừng"), k.k) << k.name;
        const auto& last = c.run.tables.at(0).rows.back();
        // Together with the check on the row before, this shows that the zone ends at the first
        // point that meets the rule: the last row is within the limit and the one above it is not
        // yet.
        EXPECT_LE(last[3], k.k * last[2]) << k.name;
        const auto& before = c.run.tables.at(0).rows[c.run.tables.at(0).rows.size() - 2];
        EXPECT_GT(before[3], k.k * before[2]) << k.name;
    }
}

// A soft layer directly below the layer where the 0.2 limit falls carries
// the zone on; one further down does not.
TEST(CurrentCodesSettlement, SoftLayerDirectlyBelowTheLimit) {
    // The two layouts differ only in what follows the sand. In both of them the 0.2 limit is met
    // far above the sand's lower edge, so the choice of the factor rests on the layer that comes
    // next.
    for (const auto& [layout, k] :
         std::vector<std::pair<const char*, double>>{{"soft right under", 0.1}, {"firm between", 0.2}}) {
        fundo::testing::ScratchDir s;
        Example e = Example1(s);
        // Sand from 1.0 to 21.0 holds the 0.2 limit at 6.3; soft clay right
        // under it, or under a firm clay of 1 m between.
        if (std::string(layout) == "soft right under") {
            e.problem.soilLayers = {"1.0\t17\t10\t1\t5000", "20\t18.5\t30\t1e-9\t20000", "10\t18\t10\t10\t4000"};
        } else {
            // One metre of firm clay is enough to separate the sand from the soft layer, and the
            // factor then stays at 0.2.
            e.problem.soilLayers = {"1.0\t17\t10\t1\t5000", "20\t18.5\t30\t1e-9\t20000", "1\t19\t20\t30\t20000",
                                    "10\t18\t10\t10\t4000"};
        }
        const Computed c = Compute(e);
        EXPECT_EQ(ValueOf(c.run, "code.settlement", "k dừng"), k) << layout;
    }
}

TEST(CurrentCodesSettlement, GroundwaterBuoyantWeight) {
    fundo::testing::ScratchDir s;
    const Computed dry = Compute(Example1(s));
    fundo::testing::ScratchDir s2;
    Example wet = Example1(s2);
    // The base lies at 1.5 m, so this water level is below it and can affect the settlement only.
    wet.inputs.groundwaterDepthM = 3.0;
    const Computed c = Compute(wet);
    // Above the water nothing changes: σbt(Df), p0 and R.
    for (const char* name : {"σbt(Df)", "p0 = p_tb − σbt(Df)"}) {
        // Exact equality is meant: with the water below the base the same numbers go into these
        // values, so not even the last bit may differ.
        EXPECT_EQ(ValueOf(c.run, "code.settlement", name), ValueOf(dry.run, "code.settlement", name)) << name;
    }
    EXPECT_EQ(ValueOf(c.run, "code.rtc.mean", "limit"), ValueOf(dry.run, "code.rtc.mean", "limit"));
    // Below it the self-weight grows by γ − γw per metre: at 3.0 it is a
    // cut point, and the zone reaches deeper.
    const auto& rows = c.run.tables.at(0).rows;
    // The dry run has 13 points over 4.8 m, steps of 0.4 from 1.5, which would pass from 2.7 to
    // 3.1. A row at 3.0 is there because the water level cuts a step.
    bool cut = false;
    for (const auto& r : rows) {
        if (std::abs(r[1] - 3.0) < 1e-9) {
            cut = true;
            EXPECT_NEAR(r[2], 17.0 + 18.5 * 2.0, 1e-9);
        }
        if (r[1] > 3.0 + 1e-9) {
            const double z = r[1];
            // Below the water the sand counts with 18.5 − 10 = 8.5 per metre, added to the 54 kPa
            // reached at 3.0.
            EXPECT_NEAR(r[2], 17.0 + 18.5 * 2.0 + 8.5 * (z - 3.0), 1e-6);
        }
    }
    EXPECT_TRUE(cut);
    // A smaller self-weight lowers the limit 0.2·σbt while the added stress stays the same, so the
    // zone has to go deeper before the rule is met, and the extra depth adds settlement.
    EXPECT_GT(ValueOf(c.run, "code.settlement", "H_c"), ValueOf(dry.run, "code.settlement", "H_c"));
    EXPECT_GT(ValueOf(c.run, "code.settlement", "result"), ValueOf(dry.run, "code.settlement", "result"));
    // Water above the base: buoyant γII and γ'II lower R.
    fundo::testing::ScratchDir s3;
    Example high = Example1(s3);
    high.inputs.groundwaterDepthM = 0.5;
    const Computed h = Compute(high);
    EXPECT_NEAR(ValueOf(h.run, "code.rtc.mean", "γII"), 8.5, 1e-12);
    // The 1.5 m above the base fall into three parts of 0.5 m: dry topsoil at 17, topsoil under
    // water at 7 and sand under water at 8.5. The mean is 16.25/1.5 = 10.83, against 17.5 in the
    // dry run.
    EXPECT_NEAR(ValueOf(h.run, "code.rtc.mean", "γ'II"), (17.0 * 0.5 + 7.0 * 0.5 + 8.5 * 0.5) / 1.5, 1e-12);
    EXPECT_LT(ValueOf(h.run, "code.rtc.mean", "limit"), ValueOf(dry.run, "code.rtc.mean", "limit"));
}

// ---- each setting changes only what it names ----------------------------------

// Every number of every check, by check id and value name.
std::map<std::string, double> Numbers(const CurrentCodeRun& run) {
    // A key is the check's id, a space and the value's name, as in "code.rtc.min holds".
    // InputsReachOnlyTheirChecks cuts it at the first space to get the id back, so an id must not
    // contain one.
    std::map<std::string, double> out;
    for (const CurrentCodeCheck& c : run.checks) {
        for (const RecordValue& v : c.check.values) {
            out[c.check.id + " " + v.name] = v.value;
        }
        out[c.check.id + " result"] = c.check.result.value;
        out[c.check.id + " limit"] = c.check.limit.value;
        // The verdict is stored as 1 or 0, so a check that turns over shows up as a changed number
        // like any other.
        out[c.check.id + " holds"] = c.check.holds;
    }
    return out;
}

TEST(CurrentCodesSettings, EachChangesOnlyWhatItNames) {
    // This table is stricter than the one in InputsReachOnlyTheirChecks: it names single values
    // rather than checks, and every value it names has to move.
    struct Setting {
        const char* name;
        std::function<void(CurrentCodeInputs&)> set;
        std::vector<std::string> changes;  // keys that must change; any other must not
    };
    // The steel case moves the required area in both directions. Along x the minimum falls from
    // 14.3 to 7.15 cm², so the 13.9231 from bending takes over. Along y it falls from 19.5 to 9.75
    // and still governs over 9.40976. For punching both readings are recorded whatever the
    // setting, so only the result moves, from 0.393258 to 0.294943.
    const std::vector<Setting> settings = {
        {"corner 1.5R",
         [](CurrentCodeInputs& in) { in.cornerLimit = CornerLimit::FifteenTenthsR; },
         {"code.rtc.corner limit", "code.rtc.corner hệ số giới hạn"}},
        {"punching B",
         [](CurrentCodeInputs& in) { in.punchingMoments = PunchingMoments::Halved; },
         {"code.punching result"}},
        {"μmin 0.05 %",
         [](CurrentCodeInputs& in) { in.minSteelRatio = MinSteelRatio::FiveHundredthsPercent; },
         {"code.bending.x μmin (%)", "code.bending.x As,min", "code.bending.x As yêu cầu", "code.bending.y μmin (%)",
          "code.bending.y As,min", "code.bending.y As yêu cầu"}},
        {"closed form",
         [](CurrentCodeInputs& in) { in.coefficients = BearingCoefficients::ClosedForm; },
         {"code.rtc.mean hệ số A", "code.rtc.mean hệ số B", "code.rtc.mean hệ số D", "code.rtc.mean R",
          "code.rtc.mean limit", "code.rtc.edge R", "code.rtc.edge limit", "code.rtc.corner R",
          "code.rtc.corner limit"}},
    };
    fundo::testing::ScratchDir s;
    const auto base = Numbers(Compute(Example2(s)).run);
    for (const Setting& setting : settings) {
        fundo::testing::ScratchDir s2;
        Example e = Example2(s2);
        setting.set(e.inputs);
        const auto changed = Numbers(Compute(e).run);
        // Equal sizes, and at() finding each key of the base run, together mean that both runs
        // hold the same keys: no setting in this table may add or remove a value.
        ASSERT_EQ(changed.size(), base.size()) << setting.name;
        for (const auto& [key, value] : base) {
            const bool named = std::find(setting.changes.begin(), setting.changes.end(), key) != setting.changes.end();
            const double now = changed.at(key);
            // The comparison is exact on purpose, and two NaN count as the same, since NaN never
            // equals itself and would otherwise look like a change.
            const bool same = now == value || (std::isnan(now) && std::isnan(value));
            // One line tests both directions: a named value that stays the same is an error just
            // as much as an unnamed one that moves.
            EXPECT_EQ(same, !named) << setting.name << ": " << key << " " << value << " → " << now;
        }
    }
}

// Each input reaches the checks it names and no other: by check, what may
// change; at least one number of them does.
TEST(CurrentCodesSettings, InputsReachOnlyTheirChecks) {
    struct Input {
        const char* name;
        std::function<void(Example&)> set;
        std::vector<std::string> checks;  // ids whose numbers may change
    };
    const std::vector<std::string> soil = {"code.rtc.mean", "code.rtc.edge", "code.rtc.corner", "code.rtc.min",
                                           "code.settlement"};
    const std::vector<std::string> concrete = {"code.punching", "code.strut.x", "code.shear.x",  "code.bending.x",
                                               "code.strut.y",  "code.shear.y", "code.bending.y"};
    // These are the checks whose limit is a multiple of R. An input that enters only R leaves the
    // pressures alone, so code.rtc.min and the settlement are missing here and stand only in the
    // wider soil group.
    const std::vector<std::string> rtc = {"code.rtc.mean", "code.rtc.edge", "code.rtc.corner"};
    const std::vector<std::string> bending = {"code.bending.x", "code.bending.y"};
    // The values are chosen to differ from those of Example 2, or nothing could move. S_gh = 2.0
    // also lies below the settlement of 3.02415, so the verdict turns over along with the limit.
    const std::vector<Input> inputs = {
        {"m1", [](Example& e) { e.inputs.m1 = 1.1; }, rtc},
        {"m2", [](Example& e) { e.inputs.m2 = 1.2; }, rtc},
        {"ktc", [](Example& e) { e.inputs.ktc = 1.1; }, rtc},
        {"n", [](Example& e) { e.inputs.loadFactor = 1.2; }, soil},
        {"S_gh", [](Example& e) { e.inputs.allowableSettlementCm = 2.0; }, {"code.settlement"}},
        {"γb1", [](Example& e) { e.inputs.gammaB1 = 1.0; }, concrete},
        {"class", [](Example& e) { e.inputs.concrete = ConcreteClass::B30; }, concrete},
        {"grade", [](Example& e) { e.inputs.steel = SteelGrade::CB500V; }, bending},
        {"a", [](Example& e) { e.inputs.barCentroidM = 0.07; }, concrete},
        // Below the base only the settlement feels the water; above it R too.
        {"water below", [](Example& e) { e.inputs.groundwaterDepthM = 3.0; }, {"code.settlement"}},
        {"water above",
         [](Example& e) { e.inputs.groundwaterDepthM = 1.0; },
         {"code.settlement", "code.rtc.mean", "code.rtc.edge", "code.rtc.corner"}},
    };
    fundo::testing::ScratchDir s;
    const auto base = Numbers(Compute(Example2(s)).run);
    for (const Input& input : inputs) {
        fundo::testing::ScratchDir s2;
        Example e = Example2(s2);
        input.set(e);
        const auto changed = Numbers(Compute(e).run);
        ASSERT_EQ(changed.size(), base.size()) << input.name;
        int moved = 0;
        for (const auto& [key, value] : base) {
            const double now = changed.at(key);
            const bool same = now == value || (std::isnan(now) && std::isnan(value));
            const std::string id = key.substr(0, key.find(' '));
            const bool named = std::find(input.checks.begin(), input.checks.end(), id) != input.checks.end();
            if (!named) {
                // Within the named checks a value is free to move or not; outside them it must be
                // identical.
                EXPECT_TRUE(same) << input.name << ": " << key << " " << value << " → " << now;
            }
            // A bool adds 0 or 1, which counts the moved values. The count must end above zero, so
            // an input that reached nothing would be caught.
            moved += !same;
        }
        EXPECT_GT(moved, 0) << input.name;
    }
    // The two switches on the footing they are about: accepting the one-way
    // partial contact moves only the verdict of p_min; the pressure ratio
    // adds its check and changes nothing else.
    fundo::testing::ScratchDir s3;
    Example lifted = OneWayLifted(s3);
    // R has to be large enough for the peak pressure to pass. With the contact ratio at 0.9366 the
    // lift can then be accepted, and the verdict of p_min really turns from false to true.
    lifted.inputs.m1 = 3.0;
    const auto strict = Numbers(Compute(lifted).run);
    lifted.inputs.acceptPartialContact = true;
    const auto accepted = Numbers(Compute(lifted).run);
    ASSERT_EQ(accepted.size(), strict.size());
    for (const auto& [key, value] : strict) {
        const double now = accepted.at(key);
        // The right-hand side is true for every key but one, so the line demands that all other
        // numbers stay equal and that this single verdict changes.
        EXPECT_EQ(now == value || (std::isnan(now) && std::isnan(value)), key != "code.rtc.min holds") << key;
    }
    lifted.inputs.minPressureRatio = true;
    const auto withRatio = Numbers(Compute(lifted).run);
    for (const auto& [key, value] : withRatio) {
        if (key.rfind("code.rtc.ratio ", 0) == 0) {
            continue;
        }
        // Any key that is new without belonging to code.rtc.ratio stops the test here, before at()
        // could throw on it.
        ASSERT_EQ(accepted.count(key), 1u) << key;
        const double was = accepted.at(key);
        EXPECT_TRUE(was == value || (std::isnan(was) && std::isnan(value))) << key;
    }
    EXPECT_EQ(withRatio.size(), accepted.size() + 5);  // its two values, result, limit and verdict
}

// The stricter reading of each setting is its default.
TEST(CurrentCodesSettings, DefaultsAreTheStricterReadings) {
    const CurrentCodeInputs d = DefaultCurrentCodeInputs();
    EXPECT_EQ(d.cornerLimit, CornerLimit::TwelveTenthsR);
    EXPECT_EQ(d.punchingMoments, PunchingMoments::Full);
    EXPECT_EQ(d.minSteelRatio, MinSteelRatio::OneTenthPercent);
    EXPECT_FALSE(d.acceptPartialContact);
    EXPECT_EQ(d.loadFactor, 1.15);
    // The list names the inputs that stand at their default value; on the defaults themselves that
    // is all 17. A new input changes this number, the 15 below and the table in
    // InputsCarryTheMarksOfTheirValues.
    EXPECT_EQ(DefaultedInputs(d).size(), 17u);
    CurrentCodeInputs changed = d;
    changed.m1 = 1.2;
    changed.groundwaterDepthM = 2.0;
    const auto defaulted = DefaultedInputs(changed);
    EXPECT_EQ(std::count(defaulted.begin(), defaulted.end(), "m1"), 0);
    EXPECT_EQ(std::count(defaulted.begin(), defaulted.end(), "groundwaterDepth"), 0);
    // Two inputs were given other values, so 17 − 2 = 15 remain.
    EXPECT_EQ(defaulted.size(), 15u);
}

// ---- the marks of the sources ------------------------------------------------

// Each check's marks as the sources stand: the rule, the clause number as
// given, and the parts that carry a mark. A footing per case so that every
// row that can appear is seen: the linear field, the one-way and the
// biaxial lift, the accepted lift, the pressure ratio, the steel by αm or by
// μmin.
TEST(CurrentCodesMarks, EachCheckCarriesTheMarksOfItsSources) {
    using M = SourceMark;
    constexpr M C = M::Confirmed, O = M::OneSource, U = M::Unconfirmed;
    // One expected outcome: the footing to run, the check to look at, the mark of its rule, the
    // clause text, the clause's own mark and the list of marked parts. The rule and its clause are
    // marked separately, so a confirmed rule can carry an unconfirmed clause number.
    struct Row {
        const char* footing;
        const char* id;
        M mark;
        const char* clause;
        M clauseMark;
        std::vector<MarkedItem> items;
    };
    const std::vector<MarkedItem> rItems = {{"4.6.9, CT (3)", O},
                                            {"4.6.10", U},
                                            {"ktc = 1,0/1,1", O},
                                            {"bảng m1, m2 (giá trị của SP 22.13330)", U},
                                            {"R không có số hạng tầng hầm", U}};
    const std::vector<MarkedItem> punching = {{"mô men theo cách đọc A", U},
                                              {"CT (123)–(128), CT (129)", O},
                                              {"điều khoản con 8.1.6.2 / 8.1.6.2.1 / 8.1.6.3.1", U}};
    const std::vector<MarkedItem> minimum = {{"μmin = 0,1 %", U}, {"μmin: 10.3.1.1", U}};
    // Both bending rows share this clause text, but their rule marks differ. Steel governed by
    // bending is confirmed; steel governed by the minimum takes over the unconfirmed mark of μmin.
    const char* const bending = "TCVN 5574:2018, 8.1.2.2, CT (31)–(35); μmin: 10.3.1.1";
    const std::vector<Row> rows = {
        {"vd2", "code.rtc.mean", C, "TCVN 9362:2012, 4.6.9, CT (3); 4.6.10", U, rItems},
        {"vd2", "code.rtc.edge", C, "TCVN 9362:2012, 4.6.19", U, {{"4.6.19", U}}},
        {"vd2", "code.rtc.corner", U, "TCVN 9362:2012, 4.6.19", U, {{"góc ≤ 1,2·R", U}, {"4.6.19", U}}},
        {"vd2", "code.rtc.min", C, "TCVN 9362:2012, 4.6.10 / 4.6.20", U, {{"4.6.10 / 4.6.20", U}}},
        {"vd2",
         "code.settlement",
         C,
         "TCVN 9362:2012, Phụ lục C (C.1.1–C.1.6, CT (C.5)); Bảng 16",
         O,
         {{"h_i ≤ 0,4·b", O}, {"S_gh = 8 cm (nhà khung BTCT, Bảng 16)", O}, {"Bảng 16", O}}},
        {"vd2", "code.punching", U, "TCVN 5574:2018, 8.1.6 (CT (123)–(128); mô men từ CT (129))", U, punching},
        {"vd2", "code.strut.x", C, "TCVN 5574:2018, 8.1.3.2, CT (88)", C, {}},
        {"vd2", "code.shear.y", C, "TCVN 5574:2018, 8.1.3.3, CT (90)", C, {}},
        // Example 1's steel comes from αm (17.75 cm² > 13.2); Example 2's
        // along B from μmin (9.41 < 19.5).
        {"vd1", "code.bending.x", C, bending, U, minimum},
        {"vd2", "code.bending.y", U, bending, U, minimum},
        {"one-way", "code.contact", U, "TCVN 9362:2012, mục 4.6", U, {{"3·c0 ≥ 0,75·l", U}, {"mục 4.6", U}}},
        {"one-way", "code.rtc.min", C, "TCVN 9362:2012, 4.6.10 / 4.6.20", U, {{"4.6.10 / 4.6.20", U}}},
        {"accepted",
         "code.rtc.min",
         U,
         "TCVN 9362:2012, 4.6.10 / 4.6.20",
         U,
         {{"chấp nhận tách đáy khi 3·c0 ≥ 0,75·l", U}, {"4.6.10 / 4.6.20", U}}},
        {"biaxial", "code.contact", C, "TCVN 9362:2012, mục 4.6", U, {{"mục 4.6", U}}},
        {"ratio",
         "code.rtc.ratio",
         U,
         "SP RK 5.01-102-2013; TCVN 9362:2012 chưa rõ điều khoản",
         U,
         {{"p_min/p_max ≥ 0,25", U}, {"điều khoản của TCVN 9362:2012", U}}},
        {"1.5R", "code.rtc.corner", U, "TCVN 9362:2012, 4.6.19", U, {{"góc ≤ 1,5·R", U}, {"4.6.19", U}}},
    };
    const std::map<std::string, std::function<Example(const fundo::testing::ScratchDir&)>> footings = {
        {"vd1", Example1},
        {"vd2", Example2},
        {"one-way", OneWayLifted},
        {"accepted",
         [](const fundo::testing::ScratchDir& s) {
             Example e = OneWayLifted(s);
             e.inputs.acceptPartialContact = true;
             return e;
         }},
        {"biaxial",
         [](const fundo::testing::ScratchDir& s) {
             Example e = OneWayLifted(s);
             e.problem.loads = {"300", "0", "0", "-60", "150"};
             return e;
         }},
        {"ratio",
         [](const fundo::testing::ScratchDir& s) {
             Example e = Example2(s);
             e.inputs.minPressureRatio = true;
             return e;
         }},
        {"1.5R",
         [](const fundo::testing::ScratchDir& s) {
             Example e = Example2(s);
             e.inputs.cornerLimit = CornerLimit::FifteenTenthsR;
             return e;
         }},
    };
    // Each footing is calculated once and its run is kept by name, since several rows look at the
    // same run. The run holds its own data, so the scratch directory may go at the end of each
    // turn.
    std::map<std::string, CurrentCodeRun> runs;
    for (const auto& [name, make] : footings) {
        fundo::testing::ScratchDir s;
        runs[name] = Compute(make(s)).run;
    }
    for (const Row& r : rows) {
        const CurrentCodeCheck& c = CheckOf(runs.at(r.footing), r.id);
        const std::string at = std::string(r.footing) + " " + r.id;
        EXPECT_EQ(c.mark, r.mark) << at;
        EXPECT_EQ(c.clause, r.clause) << at;
        EXPECT_EQ(c.clauseMark, r.clauseMark) << at;
        // Whole vectors are compared, so the order of the marked parts counts as well as their
        // wording.
        EXPECT_EQ(c.marks, r.items) << at;
    }
    // Every check that appears is in the table (the two directions as one).
    const auto family = [](std::string id) {
        // Dropping the last two characters makes code.strut.x and code.strut.y one family, so a
        // single row is enough to cover both directions.
        const bool direction = id.size() > 2 && (id.ends_with(".x") || id.ends_with(".y"));
        return direction ? id.substr(0, id.size() - 2) : id;
    };
    for (const auto& [name, run] : runs) {
        for (const CurrentCodeCheck& c : run.checks) {
            // This is the reverse of the loop above: it starts from the checks that appeared, so a
            // check added to the engine without a row in the table fails here.
            const bool listed =
                std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return family(r.id) == family(c.check.id); });
            EXPECT_TRUE(listed) << name << " " << c.check.id;
        }
    }
}

// The inputs' marks: ktc by one source, m1 and m2 from another code's table,
// the readings of unsettled rules, and S_gh by the row of Bảng 16 it is.
TEST(CurrentCodesMarks, InputsCarryTheMarksOfTheirValues) {
    using M = SourceMark;
    // The run is left empty because no calculation is needed: its allowable settlement is filled
    // in by hand further down, for the one key whose mark depends on the value.
    CurrentCodeRun run;
    const std::vector<std::pair<const char*, M>> keys = {
        {"concreteClass", M::Confirmed},
        {"steelGrade", M::Confirmed},
        {"gammaB1", M::Confirmed},
        {"m1", M::Unconfirmed},
        {"m2", M::Unconfirmed},
        {"ktc", M::OneSource},
        {"n", M::Confirmed},
        {"barCentroid", M::Confirmed},
        {"groundwaterDepth", M::Confirmed},
        {"waterUnitWeight", M::Confirmed},
        {"cornerLimit", M::Unconfirmed},
        {"punchingMoments", M::Unconfirmed},
        {"minSteelRatio", M::Unconfirmed},
        {"acceptPartialContact", M::Unconfirmed},
        {"minPressureRatio", M::Unconfirmed},
        {"coefficients", M::Confirmed},
    };
    // The table has 16 keys and allowableSettlement is tested apart, which makes 17. An input
    // added without an expected mark breaks this equality.
    ASSERT_EQ(keys.size() + 1, DefaultedInputs(DefaultCurrentCodeInputs()).size());  // and allowableSettlement
    for (const auto& [key, mark] : keys) {
        EXPECT_EQ(InputMark(run, key), mark) << key;
    }
    // S_gh: 8 cm has one source, the other rows of Bảng 16 are remembered,
    // and a value of the user's own, even next to 8, carries none.
    for (const auto& [cm, mark] : std::vector<std::pair<double, M>>{{8.0, M::OneSource},
                                                                    {7.999, M::Confirmed},
                                                                    {8.001, M::Confirmed},
                                                                    {10.0, M::Unconfirmed},
                                                                    {12.0, M::Unconfirmed},
                                                                    {15.0, M::Unconfirmed},
                                                                    {5.0, M::Confirmed}}) {
        // The mark goes by the exact value: 7.999 and 8.001 are already treated as the user's own
        // figures, not as the 8 cm of the table.
        run.allowableSettlementCm = cm;
        EXPECT_EQ(InputMark(run, "allowableSettlement"), mark) << cm;
    }
}

// ---- units, and what the classic run keeps ------------------------------------

// The same footing in tonnes and centimetres: 1 T = 9.81 kN.
TEST(CurrentCodesUnits, TonnesAndCentimetres) {
    fundo::testing::ScratchDir s;
    const Computed kn = Compute(Example2(s));
    fundo::testing::ScratchDir s2;
    Example t = Example2(s2);
    Problem& p = t.problem;
    p.units = {LengthUnit::Centimetre, ForceUnit::Tonne};
    // Sizes are converted through Text so that the strings handed to the problem keep the full
    // precision of the division or product; the comparison at the end allows only 1e-5.
    auto cm = [](const char* m) { return Text(std::stod(m) * 100.0); };
    auto tonnes = [](double kN) { return Text(kN / 9.81); };
    p.column = {cm("0.5"), cm("0.3"), ""};
    p.footing.BXM = cm("3.0");
    p.footing.AYM = cm("2.2");
    p.footing.HZM = cm("0.7");
    p.footing.depth = cm("1.8");
    // Moments change in both force and length: 60 kN·m is 60·100/9.81 = 611.6 T·cm. The plain
    // forces take only the division by 9.81.
    p.loads = {tonnes(900), tonnes(40), tonnes(-15), tonnes(60 * 100.0), tonnes(180 * 100.0)};
    // γ in T/cm³, c and E in T/cm².
    auto weight = [](double kNm3) { return Text(kNm3 / 9.81 / 1e6); };
    // One square metre has 1e4 cm², so a pressure is divided by 9.81 and by 1e4. For weights the
    // volume gives 1e6 in the same way.
    auto stress = [](double kPa) { return Text(kPa / 9.81 / 1e4); };
    p.soilLayers = {"80\t" + weight(17) + "\t10\t" + stress(1) + "\t" + stress(5000),
                    "320\t" + weight(19) + "\t16\t" + stress(25) + "\t" + stress(10000),
                    "1000\t" + weight(18.2) + "\t10\t" + stress(10) + "\t" + stress(4500)};
    p.params = {stress(13050), stress(945), stress(350000), "2", weight(20), "40", "8", "", ""};
    const Computed c = Compute(t);
    for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>>{{"code.rtc.mean", "limit"},
                                                                                   {"code.rtc.corner", "result"},
                                                                                   {"code.settlement", "result"},
                                                                                   {"code.punching", "F"},
                                                                                   {"code.bending.x", "M"}}) {
        const double expected = ValueOf(kn.run, id, name);
        // Both runs are compared without converting anything back, since the current codes report
        // in kN and metres whatever the problem's units are.
        EXPECT_NEAR(ValueOf(c.run, id, name), expected, std::abs(expected) * 1e-5) << id << " " << name;
    }
}

// The current codes read the problem and change nothing of it.
TEST(CurrentCodesRun, LeavesTheProblemAsItWas) {
    fundo::testing::ScratchDir s;
    Example e = Example2(s);
    ScriptedUserInterface ui;
    RunCalculation(e.problem, ui);
    // The copies have to be taken between the two calls: RunCalculation fills these values, and
    // RunCurrentCodes is the one that must leave them alone.
    const WorkingValues before = e.problem.work;
    const CalcResults results = e.problem.results;
    RunCurrentCodes(e.problem, e.inputs);
    EXPECT_EQ(e.problem.work.BXM, before.BXM);
    EXPECT_EQ(e.problem.work.Mx, before.Mx);
    EXPECT_EQ(e.problem.work.soil.size(), before.soil.size());
    EXPECT_EQ(e.problem.results.totalSettlement, results.totalSettlement);
}

// Missing sizes, a height below the bar centroid, a resultant outside the
// base: notes in Vietnamese, no check that cannot be computed.
TEST(CurrentCodesRun, AbsurdInputsGiveNotes) {
    {
        Problem empty;
        ResetProblem(empty);
        // The problem has only been reset and no calculation has run on it, so there are no sizes
        // to work with. The run comes back with a single note and without checks.
        const CurrentCodeRun run = RunCurrentCodes(empty, DefaultCurrentCodeInputs());
        EXPECT_TRUE(run.checks.empty());
        ASSERT_EQ(run.notes.size(), 1u);
    }
    {
        fundo::testing::ScratchDir s;
        Example e = Example1(s);
        e.inputs.barCentroidM = 0.6;  // h0 = 0 exactly
        const Computed c = Compute(e);
        // An h0 of exactly zero already counts as not computable. The concrete checks drop out
        // with a note, while the soil checks, which do not need h0, are still made.
        EXPECT_EQ(c.run.Find("code.punching"), nullptr);
        EXPECT_NE(c.run.Find("code.settlement"), nullptr);
        EXPECT_NE(std::find(c.run.notes.begin(), c.run.notes.end(),
                            "Chiều cao làm việc h0 = H − a không dương: không kiểm tra bê tông"),
                  c.run.notes.end());
    }
    {
        fundo::testing::ScratchDir s;
        Example e = OneWayLifted(s);
        e.problem.loads = {"300", "0", "0", "0", "300"};  // design e = L/2 exactly
        const Computed c = Compute(e);
        EXPECT_EQ(c.run.Find("code.punching"), nullptr);
        // The soil checks survive because the footing's weight pulls the service resultant back
        // inside: e = 260.87/347.27 = 0.751 m, below L/2 = 1.0. The design loads leave the weight
        // out and put it right on the edge.
        EXPECT_NE(c.run.Find("code.rtc.mean"), nullptr);
    }
}

// ---- the JSON of fundo-calc ---------------------------------------------------

TEST(CurrentCodesJson, SectionOfFundoCalc) {
    fundo::testing::ScratchDir s;
    Example e = Example2(s);
    // The allowable settlement belongs to the classic parameters, and with no current-code inputs
    // in the file the section is expected to take over its 3.5.
    e.problem.params.allowableSettlement = "3.5";
    // The example's own inputs are not copied into the problem here, so the file goes out without
    // them. That is why the section is expected to show B20 and not Example 2's B25.
    WriteDataFile(e.problem, e.problem.currentDataFile);
    std::ostringstream out, err;
    const int rc = RunCalcTool({"--json", e.problem.currentDataFile}, out, err);
    EXPECT_LE(rc, 1);
    const std::string json = out.str();
    const auto at = json.find("\"currentCode\": {");
    ASSERT_NE(at, std::string::npos) << json.substr(0, 400);
    EXPECT_GT(at, json.find("\"record\": {"));
    // The search starts at the section, so a text that also occurs earlier in the record cannot
    // satisfy one of the keys by accident.
    const std::string section = json.substr(at);
    for (const char* key :
         {"\"inputs\": {", "\"concreteClass\": \"B20\"", "\"cornerLimit\": \"1.2R\"", "\"punchingMoments\": \"A\"",
          "\"groundwaterDepth\": null", "\"allowableSettlementCm\": 3.5", "\"id\": \"code.rtc.mean\"",
          "\"mark\": \"[confirmed]\"", "\"mark\": \"[unconfirmed]\"", "\"clauseMark\": \"[one source]\"",
          "\"inputMarks\": {\"m1\": \"[unconfirmed]\", \"m2\": \"[unconfirmed]\", \"ktc\": \"[one source]\"",
          "\"marks\": [{\"what\": \"4.6.19\", \"mark\": \"[unconfirmed]\"}]", "\"classic\": {\"id\": \"rtc.mean\"",
          "\"classic\": {\"id\": \"settlement\"", "\"classic\": {\"id\": \"reinforcement.x\"",
          "\"utilization\": ", "\"id\": \"code.settlement.points\"", "\"notes\": ["}) {
        EXPECT_NE(section.find(key), std::string::npos) << key;
    }
    // The file carries no current-code inputs yet: every one is a default.
    EXPECT_NE(section.find("\"defaults\": [\"concreteClass\", \"steelGrade\""), std::string::npos);
    // A refused input leaves no working values: no section.
    e.problem.loads.Nz = "12,5";
    WriteDataFile(e.problem, e.problem.currentDataFile);
    std::ostringstream out2, err2;
    RunCalcTool({"--json", e.problem.currentDataFile}, out2, err2);
    // The key itself stays in the output with the value null, so a reader can rely on finding it
    // and has to test the value before looking inside.
    EXPECT_NE(out2.str().find("\"currentCode\": null"), std::string::npos);
}

}  // namespace
