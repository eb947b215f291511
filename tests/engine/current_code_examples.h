// The formula sheet's two worked examples as problems of the product, with
// their current-code inputs: shared by the engine's checks and the fifth
// report's golden files.
#pragma once

#include "model/current_code_inputs.h"
#include "model/problem.h"
#include "tests/common/scratch_dir.h"

namespace fundo::testing {

// A check problem in kN and metres. Cohesionless sand is given 1e-9 kPa:
// the input refuses a zero cohesion, and D·c then moves R by 1e-8 kPa.
struct Example {
    Problem problem;
    CurrentCodeInputs inputs;
};

// Example 1: centric square footing on sand.
inline Example Example1(const ScratchDir& s) {
    Example e;
    Problem& p = e.problem;
    ResetProblem(p);
    p.currentDataFile = s.File("vd1.FDO");
    p.units = {LengthUnit::Metre, ForceUnit::Kilonewton};
    p.options.problemKind = ProblemKind::Check;
    p.options.puMethod = PuMethod::NotComputed;
    p.column = {"0.4", "0.4", ""};
    p.footing.BXM = "2.4";
    p.footing.AYM = "2.4";
    p.footing.HZM = "0.6";
    p.footing.depth = "1.5";
    p.loads = {"1200", "0", "0", "0", "0"};
    p.soilLayers = {"1.0\t17\t10\t1\t5000", "10\t18.5\t30\t1e-9\t20000"};
    p.params = {"11500", "900", "260000", "2", "20", "0.4", "8", "", ""};
    e.inputs.concrete = ConcreteClass::B20;
    e.inputs.steel = SteelGrade::CB300V;
    e.inputs.gammaB1 = 1.0;
    e.inputs.m1 = 1.4;
    e.inputs.m2 = 1.0;
    e.inputs.ktc = 1.0;
    e.inputs.barCentroidM = 0.05;
    return e;
}

// Example 2: eccentric rectangular footing on clay with a soft layer below,
// moments in both directions. M_B = Mx − Qy·HZM in the product's signs, so
// the sheet's Q_B = 15 adding to M_B = 60 is Qy = −15.
inline Example Example2(const ScratchDir& s) {
    Example e;
    Problem& p = e.problem;
    ResetProblem(p);
    p.currentDataFile = s.File("vd2.FDO");
    p.units = {LengthUnit::Metre, ForceUnit::Kilonewton};
    p.options.problemKind = ProblemKind::Check;
    p.options.puMethod = PuMethod::NotComputed;
    p.column = {"0.5", "0.3", ""};
    p.footing.BXM = "3.0";
    p.footing.AYM = "2.2";
    p.footing.HZM = "0.7";
    p.footing.depth = "1.8";
    p.loads = {"900", "40", "-15", "60", "180"};
    p.soilLayers = {"0.8\t17\t10\t1\t5000", "3.2\t19\t16\t25\t10000", "10\t18.2\t10\t10\t4500"};
    p.params = {"13050", "945", "350000", "2", "20", "0.4", "8", "", ""};
    e.inputs.concrete = ConcreteClass::B25;
    e.inputs.steel = SteelGrade::CB400V;
    e.inputs.gammaB1 = 0.9;
    e.inputs.m1 = 1.2;
    e.inputs.m2 = 1.0;
    e.inputs.ktc = 1.0;
    e.inputs.barCentroidM = 0.05;
    return e;
}

}  // namespace fundo::testing
