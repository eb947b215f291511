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
#include "model/current_code_inputs.h"
#include "model/problem.h"

namespace fundo {

// How well the sources agree on a rule or a clause number.
enum class SourceMark { Confirmed, OneSource, Unconfirmed };

// The JSON keys of the inputs that are at their default.
std::vector<std::string> DefaultedInputs(const CurrentCodeInputs& in);

const char* SourceMarkText(SourceMark m);  // "[confirmed]", "[one source]", "[unconfirmed]"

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

// A value, rule or clause number of a check whose sources are weaker than
// two that agree, named as the report shows it ("ktc = 1,0/1,1").
struct MarkedItem {
    std::string what;
    SourceMark mark = SourceMark::OneSource;

    bool operator==(const MarkedItem&) const = default;
};

// One check by the current code, with what the side-by-side report needs.
struct CurrentCodeCheck {
    RecordCheck check;                              // id "code.…"; values in kN, m, kPa
    std::string clause;                             // as the sources give it
    SourceMark mark = SourceMark::Confirmed;        // of the rule
    SourceMark clauseMark = SourceMark::Confirmed;  // of the clause number (the weakest shown)
    // Each part of the row that carries a mark, so that the report names
    // what the mark is about; mark and clauseMark are the weakest of them.
    std::vector<MarkedItem> marks;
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

// The mark of an input's value as the report lists it, by its key of
// DefaultedInputs: ktc (one source), m1 and m2 (their table is another
// code's), S_gh from the limit table, and the settings of the rules not
// settled. Confirmed for the others.
SourceMark InputMark(const CurrentCodeRun& run, const std::string& key);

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
