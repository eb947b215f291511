// The footing checked again by the current Vietnamese codes, beside the
// classic method: the soil by TCVN 9362:2012 (standard loads N/n) and the
// concrete by TCVN 5574:2018 (design loads). It reads a problem as the
// classic run left it and changes nothing in it, so the four reports stay
// what the classic method prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/calculation_record.h"
#include "model/problem.h"

namespace fundo {

enum class ConcreteClass { B15 = 0, B20 = 1, B25 = 2, B30 = 3, B35 = 4, B40 = 5 };
enum class SteelGrade { CB240T = 0, CB300V = 1, CB400V = 2, CB500V = 3 };

// How well the sources agree on a rule or a clause number.
enum class SourceMark { Confirmed, OneSource, Unconfirmed };

// The corner pressure's limit: 1.2·R (one reading, the stricter) or 1.5·R.
enum class CornerLimit { TwelveTenthsR = 0, FifteenTenthsR = 1 };
// Punching with moments: reading A takes the full column moments, the
// moment part capped at F/Fb,ult; reading B half of them, capped at
// 0.5·F/Fb,ult. A is never below B.
enum class PunchingMoments { Full = 0, Halved = 1 };
// The minimum steel ratio: 0.1 % or 0.05 %.
enum class MinSteelRatio { OneTenthPercent = 0, FiveHundredthsPercent = 1 };
// A, B, D of R: the table interpolated between whole degrees, or the closed form.
enum class BearingCoefficients { Table = 0, ClosedForm = 1 };

// What the current codes need beyond the classic problem. Fixed units,
// whatever the problem's: metres, centimetres for S_gh, kN/m³.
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

CurrentCodeInputs DefaultCurrentCodeInputs();

// The JSON keys of the inputs that are at their default.
std::vector<std::string> DefaultedInputs(const CurrentCodeInputs& in);

const char* ConcreteClassName(ConcreteClass c);  // "B20"
const char* SteelGradeName(SteelGrade g);        // "CB300-V"
const char* SourceMarkText(SourceMark m);        // "[confirmed]", "[one source]", "[unconfirmed]"

struct ConcreteStrength {
    double Rb, Rbt, Eb;  // MPa, design values before γb1
};
struct SteelStrength {
    double Rs, Rsc, Rsw;  // MPa
};
ConcreteStrength ConcreteOf(ConcreteClass c);
SteelStrength SteelOf(SteelGrade g);

struct BearingCoefficientsABD {
    double A, B, D;
};
// Bảng 14: interpolated between whole degrees over 0…45°; outside it the closed form.
BearingCoefficientsABD TableCoefficients(double phiDegrees);
BearingCoefficientsABD ClosedFormCoefficients(double phiDegrees);

// One check by the current code, with what the side-by-side report needs.
struct CurrentCodeCheck {
    RecordCheck check;                              // id "code.…"; values in kN, m, kPa
    std::string clause;                             // as the sources give it
    SourceMark mark = SourceMark::Confirmed;        // of the rule
    SourceMark clauseMark = SourceMark::Confirmed;  // of the clause number
    // The classic check it stands beside ("rtc.mean"; "reinforcement.x" and
    // "reinforcement.y" name the rows of the classic table), empty when none.
    std::string classicId;
    std::string difference;    // what differs from the classic method
    std::string reading;       // the reading of a rule not settled that was used, and the other one
    double utilization = 0.0;  // demand / capacity; nan where there is none (p_min ≥ 0)
};

struct CurrentCodeRun {
    CurrentCodeInputs inputs;
    std::vector<std::string> defaulted;  // DefaultedInputs(inputs)
    double allowableSettlementCm = 0.0;  // S_gh used
    std::vector<CurrentCodeCheck> checks;
    std::vector<RecordTable> tables;  // "code.settlement.points"
    // What could not be computed, and why; also flags like partial contact.
    std::vector<std::string> notes;

    const CurrentCodeCheck* Find(const std::string& id) const;
};

// kN per force unit of the problem: 1 T = 9.81 kN, 1 KG = 0.00981 kN.
double KilonewtonsPer(ForceUnit unit);
// Metres per length unit of the problem.
double MetresPer(LengthUnit unit);

// The checks for the problem's working values as the classic run left
// them (final sizes, loads with the moments about the footing centre, the
// working soil profile). Needs the validation to have run; a value that is
// missing or absurd leaves its checks out, with a note.
CurrentCodeRun RunCurrentCodes(const Problem& p, const CurrentCodeInputs& in);

// The run as the JSON object "currentCode", each check with the classic
// check of `classic` it stands beside; lines after the first indented by `indent`.
std::string CurrentCodeJson(const CurrentCodeRun& run, const CalculationRecord& classic, int indent = 0);

}  // namespace fundo
