// The one problem the program works on: the input texts exactly as typed,
// the option codes, the units, the working values the validation parses,
// and the results of the last calculation.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace fundo {

// Length and force units chosen for the problem; the engine computes in them.
struct UnitSystem {
    int lengthUnit = 0;  // 0 "Mét", 1 "Cm", 2 "Mm"
    int forceUnit = 0;   // 0 "Tấn", 1 "KG", 2 "KN"

    // Centimetres per length unit; follows lengthUnit alone.
    double lengthToCm() const;
    const char* lengthLabel() const;
    const char* forceLabel() const;
};

const char* LengthUnitLabel(int code);
const char* ForceUnitLabel(int code);

enum class ProblemKind { Design, Check };

// A code of -1 means "nothing selected" (a radio group with no item chosen).
struct ProblemOptions {
    int footingShape = 0;      // HDM: 0 rectangular column, 1 circular column
    int constructionForm = 0;  // CTM: 0 monolithic; -1 none selected
    int rtcMethod = 0;         // RTC: 0 computed, 1 user value
    int puMethod = 0;          // PU: 0 computed, 1 user value, 2 not computed
    int settlementMethod = 0;  // LUN: 0 summation, 1 not computed
    bool stepMode = false;     // STEP
    bool reportFlag = false;   // REP
    ProblemKind problemKind = ProblemKind::Design;
};

struct ColumnSection {
    std::string BXC, AYC, DZC;
};

struct FootingGeometry {
    std::string BXM, AYM, HZM, depth, aspectRatio;
    bool eccentricCheck = false;
    std::string offsetX, offsetY;
    bool eccentricDesign = false;
    int offsetSide = 0;  // 0 left, 1 right, 2 top, 3 bottom; -1 none selected
};

struct ColumnLoads {
    std::string Nz, Qx, Qy, Mx, My;
};

struct CalcParameters {
    std::string Rn, Rk, Ra, safetyFactor, meanUnitWeight, sliceThickness, allowableSettlement;
    std::string userRtc, userPu;
};

// Texts of the drawing-parameters form that a new problem clears and a
// calculation fills (the four size fields).
struct DrawingTexts {
    std::string sizeBXM, sizeAYM, sizeHZM, stepHeight;  // ediktngang, ediktdoc, ediccao, edi_hgiat
    std::string labelBXM, labelAYM;                     // lbldiengiai_pa, lbldiengiai_pb
    bool manualChoice = false;                          // chkchon
    std::string manualDiameterBXM, manualSpacingBXM;    // edi_dkpa, edi_kcpa
    std::string manualDiameterAYM, manualSpacingAYM;    // edi_dkpb, edi_kcpb
    std::string notes;                                  // mem_ghichu
};

// One layer of the working soil profile (order as the working copy keeps it).
struct WorkingLayer {
    double unitWeight = 0;     // γ
    double frictionAngle = 0;  // φ, degrees
    double cohesion = 0;       // c
    double modulus = 0;        // E0
    double thickness = 0;      // h
};

using SoilProfile = std::vector<WorkingLayer>;

// Side markers of the design-mode column offset, indexed by offsetSide.
enum OffsetSide { SideLeft = 0, SideRight = 1, SideTop = 2, SideBottom = 3 };

struct WorkingValues {
    double Nz = 0, Qx = 0, Qy = 0, Mx = 0, My = 0;
    double BXC = 0, AYC = 0, DZC = 0;
    double BXM = 0, AYM = 0, HZM = 0, depth = 0, aspectRatio = 0, F = 0;
    double ex = 0, ey = 0;
    double Rn = 0, Rk = 0, Ra = 0, safetyFactor = 0, meanUnitWeight = 0, sliceThickness = 0, allowableSettlement = 0;
    std::array<bool, 4> sideMarkers{};
    SoilProfile soil;
};

struct SettlementPoint {
    int k = 0;
    double z = 0;        // depth from the top of layer 1
    double sigmaBt = 0;  // self-weight stress
    double sigmaGl = 0;  // additional stress
};

struct EdgePressures {
    double PXphai = 0, PYduoi = 0, PXtrai = 0, PYtren = 0;
};

struct CalcResults {
    double serviceBasePressure = 0;
    double additionalBasePressure = 0;
    std::vector<SettlementPoint> settlementPoints;  // rows 1..pointCount at [0..pointCount-1]
    int pointCount = 0;
    double compressibleDepth = 0;
    double totalSettlement = 0;
    double designBasePressure = 0;
    EdgePressures edgePressures;
    double AsX = 0, AsY = 0;
    // Bar proposals (items of lstthep_pa from AsX and lstthep_pb from AsY).
    std::vector<std::string> barProposalsBXM, barProposalsAYM;
    // Paths of the reports written, empty until written.
    std::string reportRtc, reportCln, reportLun, reportClm;
};

struct Problem {
    UnitSystem units;
    ProblemOptions options;
    ColumnSection column;
    FootingGeometry footing;
    ColumnLoads loads;
    // Soil layer list entries: the five texts joined by TAB, top layer first.
    std::vector<std::string> soilLayers;
    // The five entry texts of the soil dialog (thickness, γ, φ, c, E0).
    std::array<std::string, 5> soilEntryTexts;
    CalcParameters params;
    DrawingTexts drawing;

    WorkingValues work;
    CalcResults results;

    // Problem-level state held for the main window.
    std::string currentDataFile = "Baitoan1";
    bool problemModified = false;
    bool resultsEnabled = false;  // the results commands of the main window

    Problem();
};

// The new-problem defaults (see the comment in problem.cpp for what stays).
void ResetProblem(Problem& problem);

}  // namespace fundo
