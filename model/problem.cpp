#include "model/problem.h"

namespace fundo {

const char* LengthUnitLabel(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Centimetre: return "Cm";
        case LengthUnit::Millimetre: return "Mm";
        default: return "Mét";
    }
}

const char* ForceUnitLabel(ForceUnit unit) {
    switch (unit) {
        case ForceUnit::Kilogram: return "KG";
        case ForceUnit::Kilonewton: return "KN";
        default: return "Tấn";
    }
}

double UnitSystem::lengthToCm() const {
    switch (lengthUnit) {
        case LengthUnit::Centimetre: return 1.0;
        case LengthUnit::Millimetre: return 0.1;
        default: return 100.0;
    }
}

const char* UnitSystem::lengthLabel() const { return LengthUnitLabel(lengthUnit); }
const char* UnitSystem::forceLabel() const { return ForceUnitLabel(forceUnit); }

// Program start: every text empty but the two the parameter dialog starts
// with; options at their first codes, design mode, metres and tonnes.
Problem::Problem() {
    params.safetyFactor = "1.5";
    // A string, not the literal: GCC 12 warns falsely (-Wrestrict) on assigning
    // a one-character literal in optimised builds.
    params.allowableSettlement = std::string("8");
}

// Clears the problem for a new one. DZC, userRtc, userPu, offsetSide,
// stepMode, reportFlag and the units stay as they were; the title
// information, the stored drawing choices, the current-code inputs and the
// kept lines of the file go with the old problem (the
// main window puts the user's defaults in). The windows clear their own
// state (the soil dialog's entry texts, the results commands).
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
    p.params.allowableSettlement = std::string("8");  // a string: see Problem()
    p.soilLayers.clear();
    p.drawing = DrawingTexts{};
    p.results.barProposalsBXM.clear();
    p.results.barProposalsAYM.clear();
    p.options.footingShape = FootingShape::RectangularColumn;
    p.options.constructionForm = ConstructionForm::Monolithic;
    p.options.rtcMethod = RtcMethod::Computed;
    p.options.puMethod = PuMethod::Computed;
    p.options.settlementMethod = SettlementMethod::Summation;
    p.options.problemKind = ProblemKind::Design;
    p.footing.eccentricCheck = false;
    p.footing.eccentricDesign = false;
    p.title = TitleInfo{};
    p.drawingChoices.reset();
    p.currentCode = DefaultCurrentCodeInputs();
    p.keptFileLines.clear();
}

}  // namespace fundo
