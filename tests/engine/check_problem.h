// The small problem most engine tests start from: a square check footing on
// one soil layer, with values chosen so the pressures come out round.
#pragma once

#include <string>

#include "engine/validation.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"

namespace fundo::testing {

// A check problem with the given sizes; σtb = Nz/4 + 3 for a 2 × 2 base.
inline Problem CheckProblem(const ScratchDir& s, const std::string& bxm, const std::string& aym,
                            const std::string& hzm) {
    Problem p;
    ResetProblem(p);
    p.currentDataFile = s.File("bai.FDO");
    p.options.problemKind = ProblemKind::Check;
    p.column = {"0.4", "0.4", ""};
    p.footing.BXM = bxm;
    p.footing.AYM = aym;
    p.footing.HZM = hzm;
    p.footing.depth = "1.5";
    p.loads = {"100", "0", "0", "0", "0"};
    p.soilLayers = {"5\t1.8\t30\t1\t1000"};
    p.params = {"1150", "90", "28000", "2", "2", "0.4", "8", "", ""};
    return p;
}

// The same problem as a design problem (aspect ratio 1).
inline Problem DesignProblem(const ScratchDir& s) {
    Problem p = CheckProblem(s, "", "", "");
    p.options.problemKind = ProblemKind::Design;
    p.footing.aspectRatio = "1";
    return p;
}

inline bool Validate(Problem& p) {
    ScriptedUserInterface ui;
    return ValidateProblem(p, ui);
}

}  // namespace fundo::testing
