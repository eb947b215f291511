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

// Guards a value that a report prints or a loop depends on.
inline double Finite(double x) {
    if (!std::isfinite(x)) {
        StopNoConvergence();
    }
    return x;
}

// Report field: fixed-point, refusing nan and inf.
inline std::string Fix(double x, int width, int decimals) { return FormatFixed(Finite(x), width, decimals); }
inline std::string Fix2(double x) { return Fix(x, 0, 2); }

inline bool IsDesign(const Problem& p) { return p.options.problemKind == ProblemKind::Design; }
inline bool StepMode(const Problem& p) { return p.options.stepMode && IsDesign(p); }
inline bool Circular(const Problem& p) { return p.options.footingShape == 1; }
// Column widths as the footing-strength steps see them.
inline double ColumnX(const Problem& p) { return Circular(p) ? p.work.DZC : p.work.BXC; }
inline double ColumnY(const Problem& p) { return Circular(p) ? p.work.DZC : p.work.AYC; }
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

// The smaller of two; when equal, the first.
inline double Min(double a, double b) { return b < a ? b : a; }
inline double Max(double a, double b) { return b > a ? b : a; }

}  // namespace fundo
