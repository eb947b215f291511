// What the current Vietnamese codes need beyond the classic problem: the
// materials by class and grade, the factors of the soil's design pressure,
// the load factor, the bar centroid, S_gh, the groundwater, and the
// settings of the rules whose reading is not settled. The problem carries
// them and the data file stores them after its end marker; the classic
// calculation never reads them (engine/current_codes.h does).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fundo {

enum class ConcreteClass { B15 = 0, B20 = 1, B25 = 2, B30 = 3, B35 = 4, B40 = 5 };
enum class SteelGrade { CB240T = 0, CB300V = 1, CB400V = 2, CB500V = 3 };
inline constexpr int kConcreteClassCount = 6;
inline constexpr int kSteelGradeCount = 4;

// The corner pressure's limit: 1.2·R (one reading, the stricter) or 1.5·R.
enum class CornerLimit { TwelveTenthsR = 0, FifteenTenthsR = 1 };
// Punching with moments: reading A takes the full column moments, the
// sum of M/Mb,ult capped at F/Fb,ult; reading B half of them, capped at
// 0.5·F/Fb,ult. A is never below B.
enum class PunchingMoments { Full = 0, Halved = 1 };
// The minimum steel ratio: 0.1 % or 0.05 %.
enum class MinSteelRatio { OneTenthPercent = 0, FiveHundredthsPercent = 1 };
// A, B, D of R: the table interpolated between whole degrees, or the closed form.
enum class BearingCoefficients { Table = 0, ClosedForm = 1 };

// Fixed units, whatever the problem's: metres, centimetres for S_gh, kN/m³.
struct CurrentCodeInputs {
    ConcreteClass concrete = ConcreteClass::B20;
    SteelGrade steel = SteelGrade::CB300V;
    double gammaB1 = 0.9;        // γb1: 0.9 with long-term loads, 1.0 short-term only
    double m1 = 1.0;             // soil working-condition factor
    double m2 = 1.0;             // structure working-condition factor
    double ktc = 1.1;            // 1.0 when φ, c come from direct tests, 1.1 from tables
    double loadFactor = 1.15;    // n: N_tc = N/n, M_tc = M/n
    double barCentroidM = 0.05;  // a, from the bottom face to the bars' centroid: h0 = H − a
    // S_gh; none: the problem's allowable settlement.
    std::optional<double> allowableSettlementCm;
    // Groundwater level below the top of the first layer; none: no groundwater.
    std::optional<double> groundwaterDepthM;
    double waterUnitWeight = 10.0;  // γw, for the buoyant weight below the water
    // The settings of the rules whose reading is not settled, each at the
    // stricter reading by default.
    CornerLimit cornerLimit = CornerLimit::TwelveTenthsR;
    PunchingMoments punchingMoments = PunchingMoments::Full;
    MinSteelRatio minSteelRatio = MinSteelRatio::OneTenthPercent;
    // p_min < 0 accepted when the contact is one-way, 3·c0 ≥ 0.75·L and the
    // triangular p_max ≤ 1.2·R; off: p_min < 0 fails.
    bool acceptPartialContact = false;
    // p_min/p_max ≥ 0.25 (buildings with heavy cranes); off: not checked.
    bool minPressureRatio = false;
    BearingCoefficients coefficients = BearingCoefficients::Table;

    bool operator==(const CurrentCodeInputs&) const = default;
};

inline CurrentCodeInputs DefaultCurrentCodeInputs() { return CurrentCodeInputs{}; }

const char* ConcreteClassName(ConcreteClass c);  // "B20"
const char* SteelGradeName(SteelGrade g);        // "CB300-V"
// The settings as the JSON record and the data file write them.
const char* CornerLimitText(CornerLimit c);                   // "1.2R", "1.5R"
const char* PunchingMomentsText(PunchingMoments m);           // "A", "B"
const char* MinSteelRatioText(MinSteelRatio m);               // "0.1%", "0.05%"
const char* BearingCoefficientsText(BearingCoefficients c);   // "table", "closedForm"

// The numeric inputs, for the ranges the dialog and the data file's reader share.
enum class CodeNumber {
    GammaB1,
    M1,
    M2,
    Ktc,
    LoadFactor,
    BarCentroid,
    AllowableSettlement,
    GroundwaterDepth,
    WaterUnitWeight,
};
// Empty when `value` may be that input, else the Vietnamese reason
// ("Hệ số γb1 phải lớn hơn 0 và không lớn hơn 1.5").
std::string CodeNumberProblem(CodeNumber which, double value);

}  // namespace fundo
