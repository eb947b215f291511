// Pieces shared by the engine steps: the stop signal for a calculation that
// cannot go on, loop bounds, and number fields that refuse nan and inf.
#pragma once

#include <cmath>
#include <string>

#include "model/numbers.h"
#include "model/problem.h"

namespace fundo {

inline constexpr const char* kNoConvergenceNotice = "Quá trình lặp không hội tụ - Hãy kiểm tra lại số liệu";

// Bounds on loops the method itself leaves open.
inline constexpr int kMaxHalvings = 200;
inline constexpr int kMaxEnlargements = 2000;
inline constexpr int kMaxSettlementPoints = 10000;
// Settlement points one calculation may compute in its enlargement loops
// (ten full tables; an ordinary design needs a few hundred): beyond it a
// loop gives up as if it had not converged, so no input makes a run grind.
inline constexpr long kMaxSettlementWork = 100000;

// Thrown inside a calculation that must stop with a notice; RunCalculation
// catches it, shows the notice and returns false.
struct CalcStop {
    std::string notice;
};

[[noreturn]] inline void StopNoConvergence() { throw CalcStop{kNoConvergenceNotice}; }

// Counts the passes of a loop the method leaves open, allowing `maxPasses`
// of them. A loop calls Pass() as each pass begins; the pass beyond the
// last one allowed stops the calculation as not converging. A loop that
// gives up by itself asks Spent() first instead.
class LoopGuard {
public:
    explicit LoopGuard(int maxPasses = kMaxEnlargements) : maxPasses_(maxPasses) {}

    void Pass() {
        if (Spent()) {
            StopNoConvergence();
        }
        ++passes_;
    }
    bool Spent() const { return passes_ >= maxPasses_; }

private:
    int maxPasses_;
    int passes_ = 0;
};

// Guards a value that a report prints or a loop depends on: nan and inf
// stop the calculation.
inline double FiniteOrStop(double x) {
    if (!std::isfinite(x)) {
        StopNoConvergence();
    }
    return x;
}

// Report fields: fixed-point, refusing nan and inf.
inline std::string FiniteFixed(double x, int width, int decimals) {
    return FormatFixed(FiniteOrStop(x), width, decimals);
}
// The decimals of the reports' number fields and of their size block; the
// record gives a value printed so these decimals.
inline constexpr int kFieldDecimals = 2;
inline std::string FiniteTwoDecimals(double x) { return FiniteFixed(x, 0, kFieldDecimals); }

inline bool IsDesign(const Problem& p) { return p.options.problemKind == ProblemKind::Design; }
inline bool StepMode(const Problem& p) { return p.options.stepMode && IsDesign(p); }
inline bool CircularColumn(const Problem& p) { return p.options.footingShape == FootingShape::CircularColumn; }
// Plain-concrete footings get no punching check and no reinforcement; no
// form selected counts as the monolithic one.
inline bool ReinforcedFooting(const Problem& p) {
    switch (p.options.constructionForm) {
        case ConstructionForm::None:
        case ConstructionForm::Monolithic:
        case ConstructionForm::Reinforced: return true;
        default: return false;
    }
}
// Column widths as the footing-strength steps see them.
inline double ColumnX(const Problem& p) { return CircularColumn(p) ? p.work.DZC : p.work.BXC; }
inline double ColumnY(const Problem& p) { return CircularColumn(p) ? p.work.DZC : p.work.AYC; }
// No footing is larger than this (1000 m, in centimetres): a loop that
// would grow the base beyond it cannot reach an acceptable size.
inline constexpr double kMaxBaseCm = 100000.0;

// True when both plan sizes multiplied by `factor` stay within any footing.
inline bool CanGrowBase(const Problem& p, double factor) {
    const double cm = p.units.lengthToCm();
    return p.work.BXM * factor * cm <= kMaxBaseCm && p.work.AYM * factor * cm <= kMaxBaseCm;
}

// Multiplies both plan sizes by `factor` and updates the area; stops the
// calculation instead of growing beyond any footing.
inline void GrowBase(Problem& p, double factor) {
    if (!CanGrowBase(p, factor)) {
        StopNoConvergence();
    }
    auto& w = p.work;
    w.BXM *= factor;
    w.AYM *= factor;
    w.F = w.BXM * w.AYM;
}

}  // namespace fundo
