/*
 * Gives the current-code settings their fixed texts and tests each numeric input against its own
 * range, answering with an empty string or a Vietnamese reason.
 */
#include "model/current_code_inputs.h"

#include <cmath>

#include "model/numbers.h"

namespace fundo {

const char* ConcreteClassName(ConcreteClass c) {
    // Indexed by the enum's value, so the names must stay in the order of ConcreteClass; raising
    // the count without adding a name leaves a null pointer at the end.
    static const char* const names[kConcreteClassCount] = {"B15", "B20", "B25", "B30", "B35", "B40"};
    return names[static_cast<int>(c)];
}

const char* SteelGradeName(SteelGrade g) {
    static const char* const names[kSteelGradeCount] = {"CB240-T", "CB300-V", "CB400-V", "CB500-V"};
    return names[static_cast<int>(g)];
}

const char* CornerLimitText(CornerLimit c) { return c == CornerLimit::TwelveTenthsR ? "1.2R" : "1.5R"; }
const char* PunchingMomentsText(PunchingMoments m) { return m == PunchingMoments::Full ? "A" : "B"; }
const char* MinSteelRatioText(MinSteelRatio m) { return m == MinSteelRatio::OneTenthPercent ? "0.1%" : "0.05%"; }
const char* BearingCoefficientsText(BearingCoefficients c) {
    return c == BearingCoefficients::Table ? "table" : "closedForm";
}

std::string CodeNumberProblem(CodeNumber which, double value) {
    // Wide enough for any real footing, narrow enough that a slip of the
    // keyboard (a factor of 11, a depth of 1e9) does not pass unnoticed.
    struct Range {
        const char* name;
        double lo;
        // Tells whether lo itself is accepted; hi is accepted for every input.
        bool loIncluded;
        double hi;
    };
    // A new CodeNumber needs its own case: without one the range stays empty and the null name
    // reaches std::string below.
    Range r{};
    switch (which) {
        case CodeNumber::GammaB1: r = {"Hệ số γb1", 0.0, false, 1.5}; break;
        case CodeNumber::M1: r = {"Hệ số m1", 0.0, false, 3.0}; break;
        case CodeNumber::M2: r = {"Hệ số m2", 0.0, false, 3.0}; break;
        case CodeNumber::Ktc: r = {"Hệ số ktc", 0.0, false, 2.0}; break;
        case CodeNumber::LoadFactor: r = {"Hệ số vượt tải n", 0.0, false, 3.0}; break;
        case CodeNumber::BarCentroid: r = {"Khoảng cách a đến trọng tâm cốt thép (m)", 0.0, false, 1.0}; break;
        case CodeNumber::AllowableSettlement: r = {"Độ lún giới hạn S_gh (cm)", 0.0, false, 1000.0}; break;
        case CodeNumber::GroundwaterDepth: r = {"Độ sâu mực nước ngầm (m)", 0.0, true, 1000.0}; break;
        case CodeNumber::WaterUnitWeight: r = {"Trọng lượng riêng của nước γw (kN/m3)", 0.0, false, 30.0}; break;
    }
    // Zero shows the difference: it is refused for GammaB1 but accepted for GroundwaterDepth,
    // where it means water at the top of the first layer.
    const bool aboveLow = r.loIncluded ? value >= r.lo : value > r.lo;
    if (std::isfinite(value) && aboveLow && value <= r.hi) {
        return {};
    }
    // The wording follows loIncluded, so the stated bound matches the test above.
    return std::string(r.name) + (r.loIncluded ? " phải không nhỏ hơn " : " phải lớn hơn ") + FormatGeneral(r.lo) +
           " và không lớn hơn " + FormatGeneral(r.hi);
}

}  // namespace fundo
