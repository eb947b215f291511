// Settlement under the base centre by elementary-layer summation.
#pragma once

#include <vector>

#include "engine/report.h"
#include "model/problem.h"

namespace fundo {

// Builds .LUN into `reports` and fills the settlement results; true when the
// settlement is not computed or does not exceed the allowance. A table
// stopped by one of its bounds is built up to the stop before the
// calculation stops.
bool ComputeSettlement(Problem& p, ReportSet& reports);

enum class SettlementOutcome {
    Holds,
    Exceeds,
    // Exceeds, and so would every base at least as large in both directions:
    // enlarging cannot help.
    ExceedsForEveryLargerBase,
};

// One settlement calculation for the current sizes, its report not built
// yet: the enlargement loops compute a run per pass and build the report of
// the last one only.
class SettlementRun {
public:
    // Computes the table and fills the settlement results.
    explicit SettlementRun(Problem& p);

    SettlementOutcome outcome() const { return outcome_; }
    // The table ended on one of its bounds (point count, a slice that cannot
    // advance, a value that is not finite): writing it stops the calculation.
    bool stopped() const { return stopped_; }

    // Builds .LUN for this run into `reports` (nothing when the settlement
    // is not computed); a stopped table is built up to its stop, then the
    // calculation stops. The results must still be this run's.
    void WriteReport(Problem& p, ReportSet& reports) const;

    struct Slice {
        double h, sbtMean, sglMean, s;
    };

private:
    bool computed_ = false;
    bool stopped_ = false;
    SettlementOutcome outcome_ = SettlementOutcome::Holds;
    std::vector<Slice> slices_;  // slices_[k - 1] lies below point k
    double total_ = 0.0;
};

}  // namespace fundo
