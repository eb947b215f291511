#include "model/problem.h"

namespace fundo {

const char* LengthUnitLabel(int code) {
    switch (code) {
        case 1: return "Cm";
        case 2: return "Mm";
        default: return "Mét";
    }
}

const char* ForceUnitLabel(int code) {
    switch (code) {
        case 1: return "KG";
        case 2: return "KN";
        default: return "Tấn";
    }
}

double UnitSystem::lengthToCm() const {
    switch (lengthUnit) {
        case 1: return 1.0;
        case 2: return 0.1;
        default: return 100.0;
    }
}

const char* UnitSystem::lengthLabel() const { return LengthUnitLabel(lengthUnit); }
const char* UnitSystem::forceLabel() const { return ForceUnitLabel(forceUnit); }

// Program start: every text empty but the two the parameter dialog starts
// with; options at their first codes, design mode, metres and tonnes.
Problem::Problem() {
    params.safetyFactor = "1.5";
    params.allowableSettlement = "8";
}

// Clears the problem for a new one. DZC, userRtc, userPu, offsetSide,
// stepMode, reportFlag and the units stay as they were.
void ResetProblem(Problem& p) {
    p.column.BXC.clear();
    p.column.AYC.clear();
    p.footing.BXM.clear();
    p.footing.AYM.clear();
    p.footing.HZM.clear();
    p.footing.depth.clear();
    p.footing.aspectRatio.clear();
    p.footing.offsetX.clear();
    p.footing.offsetY.clear();
    p.loads = ColumnLoads{};
    p.params.Rn.clear();
    p.params.Rk.clear();
    p.params.Ra.clear();
    p.params.meanUnitWeight.clear();
    p.params.sliceThickness.clear();
    p.params.safetyFactor = "2.5";
    p.params.allowableSettlement = "8";
    p.soilLayers.clear();
    p.soilEntryTexts = {};
    p.drawing = DrawingTexts{};
    p.results.barProposalsBXM.clear();
    p.results.barProposalsAYM.clear();
    p.options.footingShape = 0;
    p.options.constructionForm = 0;
    p.options.rtcMethod = 0;
    p.options.puMethod = 0;
    p.options.settlementMethod = 0;
    p.options.problemKind = ProblemKind::Design;
    p.footing.eccentricCheck = false;
    p.footing.eccentricDesign = false;
    p.resultsEnabled = false;
}

}  // namespace fundo
