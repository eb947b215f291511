/*
 * Checks how a problem typed in as text is validated, turned into numbers in its work area, and
 * how a single value is asked for again until it is acceptable. Tests start from a valid check or
 * design problem, change some fields and run ValidateProblem with a scripted interface that
 * records the notices. The tests of conversions read the results from work after a successful
 * validation. AskValue is tested apart, with answers queued in the interface before the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/validation.h"
#include "model/scripted_ui.h"

using namespace fundo;

namespace {

// A check problem that passes as it stands, so a refusal in a test comes from that test's own
// edit. The footing height of 0 is accepted, while -0.1 is refused in case 14.
Problem ValidCheck() {
    Problem p;
    ResetProblem(p);
    p.options.problemKind = ProblemKind::Check;
    p.column = {"0.5", "0.4", ""};
    p.footing.BXM = "1.5";
    p.footing.AYM = "2";
    p.footing.HZM = "0";
    p.footing.depth = "1.5";
    p.loads = {"100", "0", "0", "0", "0"};
    // Tab-separated rows hold thickness, unit weight, friction angle, cohesion and modulus. The
    // spaces around 3 and 1000 are deliberate test input: they are tolerated in a row, although a
    // load typed as "1 " is refused in case 8.
    p.soilLayers = {"1.5\t1.8\t20\t1\t500", " 3\t1.9\t30\t0.5\t1000 "};
    p.params = {"1150", "90", "28000", "1", "2", "0.4", "8", "", ""};
    return p;
}

// Builds on the check problem, so a change there reaches the design cases too. The aspect ratio is
// added because design mode validates it, accepting 2 but refusing 0.99 and 2.01.
Problem ValidDesign() {
    Problem p = ValidCheck();
    p.options.problemKind = ProblemKind::Design;
    p.footing.aspectRatio = std::string("1");  // the literal: a false -Wrestrict in GCC 12
    return p;
}

using Edit = std::function<void(Problem&)>;

}  // namespace

// The number in a case name is the position of the check in the validation order. An invalid case
// expects exactly one notice, so validation has to stop at the first failure: with all four shears
// and moments empty, only Qx is reported.
TEST(Validation, MessagesInOrder) {
    struct Case {
        const char* name;
        bool design;
        // Applied to a fresh baseline. Offset limits depend on that baseline: (1.5 - 0.5) / 2 =
        // 0.5 across and (2 - 0.4) / 2 = 0.8 along, and a value equal to the limit is already
        // refused, while -0.25 passes.
        Edit edit;
        // Texts are compared exactly, including the layer number padded to three places, as in "
        // 2" and " 20".
        std::vector<std::string> notices;  // empty: valid
    } cases[] = {
        {"valid check", false, [](Problem&) {}, {}},
        {"valid design", true, [](Problem&) {}, {}},
        {"1 user Rtc", true, [](Problem& p) { p.options.rtcMethod = RtcMethod::UserValue; p.params.userRtc = "0"; },
         {"Giá trị áp lực tiêu chuẩn không phù hợp"}},
        {"1 checked before 2", true,
         [](Problem& p) { p.options.rtcMethod = RtcMethod::UserValue; p.options.puMethod = PuMethod::UserValue; },
         {"Giá trị áp lực tiêu chuẩn không phù hợp"}},
        {"2 user Pu", true, [](Problem& p) { p.options.puMethod = PuMethod::UserValue; p.params.userPu = "abc"; },
         {"Giá trị sức chịu tải của nền không phù hợp"}},
        {"user Pu unused with method 0", true, [](Problem& p) { p.params.userPu = "abc"; }, {}},
        {"3 DZC", true, [](Problem& p) { p.options.footingShape = FootingShape::CircularColumn; p.column.DZC = "-1"; },
         {"Đường kính của cột không phù hợp"}},
        {"4 BXC", true, [](Problem& p) { p.column.BXC = "0"; }, {"Kích thước ngang của cột không phù hợp"}},
        {"5 AYC", true, [](Problem& p) { p.column.AYC = "0,4"; }, {"Kích thước dọc của cột không phù hợp"}},
        {"6 Nz", true, [](Problem& p) { p.loads.Nz = "12,5"; }, {"Giá trị lực dọc chân cột không phù hợp"}},
        {"7 all empty", true, [](Problem& p) { p.loads.Qx = p.loads.Qy = p.loads.Mx = p.loads.My = ""; },
         {"Giá trị lực cắt chân cột Qx không phù hợp"}},
        {"8 Qy", true, [](Problem& p) { p.loads.Qy = "1 "; }, {"Giá trị lực cắt chân cột Qy không phù hợp"}},
        {"9 Mx", true, [](Problem& p) { p.loads.Mx = "1e999"; }, {"Giá trị mô men chân cột Mx không phù hợp"}},
        {"10 My", true, [](Problem& p) { p.loads.My = "x"; }, {"Giá trị mô men chân cột My không phù hợp"}},
        {"11 ratio 2.01", true, [](Problem& p) { p.footing.aspectRatio = "2.01"; },
         {"Hệ số tỷ lệ giữa kích thước dọc và ngang đáy móng không phù hợp"}},
        {"11 ratio 2", true, [](Problem& p) { p.footing.aspectRatio = "2"; }, {}},
        {"11 ratio 0.99", true, [](Problem& p) { p.footing.aspectRatio = "0.99"; },
         {"Hệ số tỷ lệ giữa kích thước dọc và ngang đáy móng không phù hợp"}},
        {"12 BXM < BXC", false, [](Problem& p) { p.footing.BXM = "0.49"; },
         {"Kích thước ngang đáy móng không phù hợp"}},
        {"13 AYM", false, [](Problem& p) { p.footing.AYM = ""; }, {"Kích thước dọc đáy móng không phù hợp"}},
        {"13 circular uses DZC", false,
         [](Problem& p) {
             p.options.footingShape = FootingShape::CircularColumn;
             // The diameter of 1.8 lies between the two footing sizes, so 2 passes and 1.7 fails.
             // Compared with the baseline column size of 0.4, the 1.7 would have been accepted.
             p.column.DZC = "1.8";
             p.footing.BXM = "2";
             p.footing.AYM = "1.7";
         },
         {"Kích thước dọc đáy móng không phù hợp"}},
        {"14 HZM", false, [](Problem& p) { p.footing.HZM = "-0.1"; }, {"Chiều cao móng không phù hợp"}},
        {"15 offset 0.5", false,
         [](Problem& p) { p.footing.eccentricCheck = true; p.footing.offsetX = "0.5"; p.footing.offsetY = "0"; },
         {"Giá trị lệch tâm ngang của cột không phù hợp"}},
        {"15 offset 0.25", false,
         [](Problem& p) { p.footing.eccentricCheck = true; p.footing.offsetX = "-0.25"; p.footing.offsetY = "0"; },
         {}},
        {"16 offset Y", false,
         [](Problem& p) { p.footing.eccentricCheck = true; p.footing.offsetX = "0"; p.footing.offsetY = "0.8"; },
         {"Giá trị lệch tâm dọc của cột không phù hợp"}},
        {"offsets unused without the flag", false, [](Problem& p) { p.footing.offsetX = "x"; }, {}},
        {"17 depth", true, [](Problem& p) { p.footing.depth = "0"; }, {"Giá trị độ sâu đặt móng không phù hợp"}},
        {"18 no layer", true, [](Problem& p) { p.soilLayers.clear(); }, {"Chưa có số liệu về các lớp đất"}},
        {"18 friction 0 layer 2", true, [](Problem& p) { p.soilLayers[1] = "3\t1.9\t0\t0.5\t1000"; },
         {"Giá trị góc ma sát trong lớp đất thứ   2 không phù hợp"}},
        {"18 thickness", true, [](Problem& p) { p.soilLayers[0] = "x\t1.8\t20\t1\t500"; },
         {"Giá trị bề dày lớp đất thứ   1 không phù hợp"}},
        {"18 unit weight", true, [](Problem& p) { p.soilLayers[0] = "1\t0\t20\t1\t500"; },
         {"Giá trị trọng lượng thể tích lớp đất thứ   1 không phù hợp"}},
        {"18 cohesion", true, [](Problem& p) { p.soilLayers[1] = "1\t1\t20\t0\t500"; },
         {"Giá trị lực dính c lớp đất thứ   2 không phù hợp"}},
        {"18 missing modulus", true, [](Problem& p) { p.soilLayers[1] = "1\t1\t20\t1"; },
         {"Giá trị mô đun biến dạng lớp đất thứ   2 không phù hợp"}},
        {"18 21 layers", true,
         [](Problem& p) { p.soilLayers.assign(21, "1\t1.8\t20\t1\t500"); }, {"Số lớp đất vượt quá 20 lớp"}},
        // The count is checked before any row is parsed.
        {"18 count before a bad row", true,
         [](Problem& p) { p.soilLayers.assign(21, "1\t1.8\t20\t1\t500"); p.soilLayers[2] = "1"; },
         {"Số lớp đất vượt quá 20 lớp"}},
        {"18 twenty layers pass the count", true,
         [](Problem& p) { p.soilLayers.assign(20, "1\t1.8\t20\t1\t500"); p.soilLayers[19] = "1"; },
         {"Giá trị trọng lượng thể tích lớp đất thứ  20 không phù hợp"}},
        {"19 Rn", true, [](Problem& p) { p.params.Rn = ""; }, {"Giá trị cường độ chịu nén của vật liệu không phù hợp"}},
        {"20 Rk", true, [](Problem& p) { p.params.Rk = "0"; }, {"Giá trị cường độ chịu kéo của vật liệu không phù hợp"}},
        {"21 Ra", true, [](Problem& p) { p.params.Ra = "-1"; },
         {"Giá trị cường độ chịu kéo / nén của thép không phù hợp"}},
        {"22 Fs 0.99", true, [](Problem& p) { p.params.safetyFactor = "0.99"; },
         {"Hệ số an toàn xác định sức chịu tải của nền không phù hợp"}},
        {"23 gamma tb", true, [](Problem& p) { p.params.meanUnitWeight = "0"; },
         {"Giá trị trọng lượng riêng trung bình của móng và đất đắp không phù hợp"}},
        {"24 slice", true, [](Problem& p) { p.params.sliceThickness = ""; },
         {"Chiều dày một lớp đất phân tố (khi tính lún) không phù hợp"}},
        {"25 allowance", true, [](Problem& p) { p.params.allowableSettlement = "0"; },
         {"Giá trị độ lún cho phép không hợp lý"}},
    };
    for (const auto& c : cases) {
        // Problem and interface are rebuilt for each case, so neither edits nor recorded notices
        // carry over to the next.
        Problem p = c.design ? ValidDesign() : ValidCheck();
        c.edit(p);
        ScriptedUserInterface ui;
        EXPECT_EQ(ValidateProblem(p, ui), c.notices.empty()) << c.name;
        // Comparing the whole list also catches a second notice after the expected one.
        EXPECT_EQ(ui.notices, c.notices) << c.name;
    }
}

TEST(Validation, CheckModeConversions) {
    Problem p = ValidCheck();
    // Here the ratio 2 / 2.5 = 0.8 falls below 1, so its inverse 1.25 is expected, and the area is
    // 2.5 * 2 = 5.
    p.footing.BXM = "2.5";
    p.footing.AYM = "2";
    p.footing.eccentricCheck = true;
    p.footing.offsetX = "0.25";
    p.footing.offsetY = "-0.1";
    p.loads = {"100", "1", "2", "10", "20"};
    ScriptedUserInterface ui;
    ASSERT_TRUE(ValidateProblem(p, ui));
    const auto& w = p.work;
    EXPECT_DOUBLE_EQ(w.aspectRatio, 1.25);  // AYM/BXM inverted, never below 1
    EXPECT_DOUBLE_EQ(w.F, 5.0);
    EXPECT_DOUBLE_EQ(w.ex, 0.25);
    EXPECT_DOUBLE_EQ(w.ey, -0.1);
    // The vertical load of 100 acting at the offsets adds to the moments with opposite signs: Mx
    // becomes 10 + 10 = 20 and My becomes 20 + 25 = 45. The shears 1 and 2 do not enter these
    // values.
    EXPECT_DOUBLE_EQ(w.Mx, 10 - 100 * -0.1);
    EXPECT_DOUBLE_EQ(w.My, 20 + 100 * 0.25);
    ASSERT_EQ(w.soil.size(), 2u);
    EXPECT_DOUBLE_EQ(w.soil[0].thickness, 1.5);
    EXPECT_DOUBLE_EQ(w.soil[0].unitWeight, 1.8);
    EXPECT_DOUBLE_EQ(w.soil[0].frictionAngle, 20);
    EXPECT_DOUBLE_EQ(w.soil[0].cohesion, 1);
    EXPECT_DOUBLE_EQ(w.soil[0].modulus, 500);
    // The last layer was entered as 3, but its thickness is replaced by 100000; the first layer
    // keeps its 1.5.
    EXPECT_DOUBLE_EQ(w.soil[1].thickness, 100000);
    EXPECT_DOUBLE_EQ(w.safetyFactor, 1);

    // Without eccentricity the offsets are zero and the moments stay.
    Problem q = ValidCheck();
    // A leftover value from an earlier run, which validation must reset because the eccentricity
    // flag is not set.
    q.work.ex = 5;
    q.loads.Mx = "3";
    ASSERT_TRUE(ValidateProblem(q, ui));
    EXPECT_EQ(q.work.ex, 0.0);
    EXPECT_EQ(q.work.Mx, 3.0);
    // With the baseline sizes 2 / 1.5 is already above 1, so it is not inverted.
    EXPECT_DOUBLE_EQ(q.work.aspectRatio, 2.0 / 1.5);
}

// Design mode sets just the marker of the chosen side and clears what an earlier calculation left
// in work.
TEST(Validation, DesignModeSideMarkers) {
    // Sides 0 to 3 match one marker index each; -1 matches none, so all four markers must end up
    // false.
    for (int side = -1; side <= 3; ++side) {
        Problem p = ValidDesign();
        p.work.HZM = 7;
        p.work.ex = 1;
        // All markers start true, so a validation that only set the chosen one would fail here.
        p.work.sideMarkers = {true, true, true, true};
        p.footing.eccentricDesign = true;
        p.footing.offsetSide = static_cast<OffsetSide>(side);
        ScriptedUserInterface ui;
        ASSERT_TRUE(ValidateProblem(p, ui));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p.work.sideMarkers[static_cast<std::size_t>(k)], k == side) << side;
        }
        EXPECT_EQ(p.work.HZM, 0.0);
        EXPECT_EQ(p.work.ex, 0.0);
    }
    Problem p = ValidDesign();
    p.footing.offsetSide = OffsetSide::Right;  // flag off: no marker
    ScriptedUserInterface ui;
    ASSERT_TRUE(ValidateProblem(p, ui));
    EXPECT_FALSE(p.work.sideMarkers[SideIndex(OffsetSide::Right)]);
}

// The text after the last "=" is the proposed value, and it is cut from the prompt that the user
// sees. The bounds used here are half and five times the proposal: 1.234 / 2 = 0.617 and 1.234 * 5
// = 6.17.
TEST(Validation, AskValueRefusesUntilInBounds) {
    ScriptedUserInterface ui;
    // The first answer is not a number and the second exceeds 6.17, so each costs one notice and a
    // new prompt. The third is accepted despite its leading space, which makes three prompts and
    // two notices.
    ui.valueAnswers = {"abc", "12.34", " 2.5"};
    const double v = AskValue(ui, "Kích thước BXM của móng (tính theo Rtc) :1.234 . Hãy đưa vào giá trị bạn chọn.= 1.234 ",
                              0.617, 6.17);
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"Gía trị đưa vào không phải là số",
                                                    "Gía trị đưa vào không quá lớn hoặc quá nhỏ"}));
    ASSERT_EQ(ui.prompts.size(), 3u);
    EXPECT_EQ(ui.prompts[0], "Kích thước BXM của móng (tính theo Rtc) :1.234 . Hãy đưa vào giá trị bạn chọn.");
    ScriptedUserInterface again;
    // An answer below the proposal is fine as long as it is not under 0.617.
    again.valueAnswers = {"0.9"};
    EXPECT_DOUBLE_EQ(AskValue(again, "q=1.234", 0.617, 6.17), 0.9);
    // Out of answers: the proposed value is kept.
    ScriptedUserInterface none;
    EXPECT_DOUBLE_EQ(AskValue(none, "q=1.234", 0.617, 6.17), 1.234);
    // A proposed value that can never pass does not hang.
    ScriptedUserInterface stuck;
    // The proposal reads as 0, which is under the lower bound of 0.0002, so with no answers left
    // the lower bound itself is returned.
    EXPECT_DOUBLE_EQ(AskValue(stuck, "q=0.000", 0.0002, 0.002), 0.0002);
}
