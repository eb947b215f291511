// The one problem the program works on: the input texts exactly as typed,
// the option codes, the units, the working values the validation parses,
// and the results of the last calculation.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/current_code_inputs.h"
#include "model/title_info.h"

namespace fundo {

// Every option is stored in the data file, and shown by its dialog, as its
// code: the enumerator's value. None (-1) exists only where a radio group
// can be left with no item chosen.
template <typename Option>
constexpr int CodeOf(Option option) {
    return static_cast<int>(option);
}

enum class LengthUnit { Metre = 0, Centimetre = 1, Millimetre = 2 };  // "Mét", "Cm", "Mm"
enum class ForceUnit { Tonne = 0, Kilogram = 1, Kilonewton = 2 };     // "Tấn", "KG", "KN"

// Length and force units chosen for the problem; the engine computes in them.
struct UnitSystem {
    LengthUnit lengthUnit = LengthUnit::Metre;
    ForceUnit forceUnit = ForceUnit::Tonne;

    // Centimetres per length unit; follows lengthUnit alone.
    double lengthToCm() const;
    const char* lengthLabel() const;
    const char* forceLabel() const;
};

const char* LengthUnitLabel(LengthUnit unit);
const char* ForceUnitLabel(ForceUnit unit);

enum class ProblemKind { Design, Check };

// HDM: the footing is rectangular in both; only the column differs.
enum class FootingShape { RectangularColumn = 0, CircularColumn = 1 };

// CTM. The dialog offers Monolithic only; the file and the engine know the
// others (Reinforced is treated like Monolithic; the plain-concrete footings
// carry their spreading ratio 0.5, 0.67, 0.75, 1.0 in the name).
enum class ConstructionForm {
    None = -1,
    Monolithic = 0,
    Reinforced = 1,
    Plain050 = 2,
    Plain067 = 3,
    Plain075 = 4,
    Plain100 = 5,
};

// RTC: by limit-equilibrium theory, or the user's value.
enum class RtcMethod { Computed = 0, UserValue = 1 };
// PU: by Terzaghi, the user's value, or not computed.
enum class PuMethod { Computed = 0, UserValue = 1, NotComputed = 2 };
// LUN: by elementary-layer summation, or not computed.
enum class SettlementMethod { Summation = 0, NotComputed = 1 };

struct ProblemOptions {
    FootingShape footingShape = FootingShape::RectangularColumn;
    ConstructionForm constructionForm = ConstructionForm::Monolithic;
    RtcMethod rtcMethod = RtcMethod::Computed;
    PuMethod puMethod = PuMethod::Computed;
    SettlementMethod settlementMethod = SettlementMethod::Summation;
    bool stepMode = false;    // STEP
    bool reportFlag = false;  // REP
    ProblemKind problemKind = ProblemKind::Design;
};

struct ColumnSection {
    std::string BXC, AYC, DZC;
};

// PHUONGLECH: the edge a design-mode eccentric column stands flush with.
enum class OffsetSide { None = -1, Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct FootingGeometry {
    std::string BXM, AYM, HZM, depth, aspectRatio;
    bool eccentricCheck = false;
    std::string offsetX, offsetY;
    bool eccentricDesign = false;
    OffsetSide offsetSide = OffsetSide::Left;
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

    bool operator==(const DrawingTexts&) const = default;
};

// The bar chooser's last confirmation as the data file keeps it after its
// end marker, with what it was confirmed against: a later calculation shows
// it again only for the same footing (drawing/drawing_parameters.h).
struct StoredDrawingChoices {
    // The form's texts at "Nhận"; the two labels are not kept, a showing
    // rebuilds them from the rows or the manual bars.
    DrawingTexts texts;
    int selectedBXM = -1, selectedAYM = -1;  // rows of the lists, -1 none
    std::string itemBXM, itemAYM;            // the items those rows showed
    bool dowels = false;
    std::string dowelDiameter, dowelCount, dowelTieDiameter, dowelTieSpacing;
    // The calculation it was confirmed after: the four size texts it filled,
    // AsX and AsY with two decimals, and the memo it filled.
    std::string calcBXM, calcAYM, calcHZM, calcH1M, calcAsX, calcAsY, calcMemo;

    bool operator==(const StoredDrawingChoices&) const = default;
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

// Index of a side in WorkingValues::sideMarkers (not for OffsetSide::None).
constexpr std::size_t SideIndex(OffsetSide side) { return static_cast<std::size_t>(side); }

struct WorkingValues {
    double Nz = 0, Qx = 0, Qy = 0, Mx = 0, My = 0;
    double BXC = 0, AYC = 0, DZC = 0;
    double BXM = 0, AYM = 0, HZM = 0, depth = 0, aspectRatio = 0, F = 0;
    double ex = 0, ey = 0;
    double Rn = 0, Rk = 0, Ra = 0, safetyFactor = 0, meanUnitWeight = 0, sliceThickness = 0, allowableSettlement = 0;
    std::array<bool, 4> sideMarkers{};  // design-mode offset, indexed by SideIndex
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
    // The side-by-side report by the current codes, empty until written.
    std::string reportCodes;
};

// Lines of the data file after its end marker that this version does not
// read, kept as read and written back on save, so that a file of a newer
// version loses nothing here: the lines before the first section header
// (`header` empty), the unknown lines of a known section (under its
// header), or a whole unknown section.
struct KeptFileLines {
    std::string header;
    std::vector<std::string> lines;

    bool operator==(const KeptFileLines&) const = default;
};

struct Problem {
    UnitSystem units;
    ProblemOptions options;
    ColumnSection column;
    FootingGeometry footing;
    ColumnLoads loads;
    // Soil layer list entries: the five texts joined by TAB, top layer first.
    std::vector<std::string> soilLayers;
    CalcParameters params;
    DrawingTexts drawing;
    // Stored after the data file's end marker; not an input of the calculation.
    TitleInfo title;
    std::optional<StoredDrawingChoices> drawingChoices;
    // The inputs of the checks by the current codes, beside the classic
    // calculation (which never reads them); defaults when the file has none.
    CurrentCodeInputs currentCode;
    std::vector<KeptFileLines> keptFileLines;

    WorkingValues work;
    CalcResults results;

    // Problem-level state held for the main window.
    std::string currentDataFile = "Baitoan1";
    bool problemModified = false;

    Problem();
};

// The new-problem defaults (see the comment in problem.cpp for what stays).
void ResetProblem(Problem& problem);

}  // namespace fundo
