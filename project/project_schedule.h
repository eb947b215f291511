// The schedule of footings of a run project ("BẢNG THỐNG KÊ MÓNG"): per
// type its columns, sizes, bars each way, governing checks, verdict and
// quantities, and the project's totals. Plain values (no Qt); the text, the
// JSON and the XLSX are made from it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "project/project.h"
#include "project/project_run.h"

namespace fundo {

inline constexpr const char* kFootingScheduleTitle = "BẢNG THỐNG KÊ MÓNG";
// What --xlsx says when the program was built without the XLSX writer.
inline constexpr const char* kNoXlsxNotice = "Bản dựng này không ghi được XLSX";

// The bars of one direction of a type.
struct TypeBars {
    double requiredCm2 = 0;  // AsX or AsY of the type
    bool given = false;      // a diameter and a spacing are known
    bool byHand = false;     // from the type's drawing choices, not a proposal
    std::string diameterText, spacingText;  // mm, as shown
    double diameterMm = 0, spacingMm = 0;
    long long count = 0;     // over the footing side
    double providedCm2 = 0;  // count · π · d² / 4
    double lengthMm = 0;     // one bar: the side less the end covers
    double weightKg = 0;     // all bars of this direction of one footing
};

struct ScheduleRow {
    std::string type;
    std::vector<std::string> columns;
    std::size_t count = 0;  // footings of the type: its columns
    bool sized = false;
    FootingSizes sizes;  // length unit of the template
    double depth = 0;    // foundation depth, length unit of the template
    TypeBars barsBXM, barsAYM;
    std::vector<GoverningCheck> checks;
    bool holds = false;
    // One footing and the type's count of them; 0 when the type has no sizes.
    double concreteM3 = 0, steelKg = 0;
    double totalConcreteM3 = 0, totalSteelKg = 0;
};

struct FootingSchedule {
    std::string lengthUnit;
    std::vector<ScheduleRow> rows;
    std::size_t footings = 0;
    double concreteM3 = 0, steelKg = 0;  // of the whole project
};

// The bars of a direction: the type's bars chosen by hand when its drawing
// choices give a diameter and a spacing above 0; otherwise the first bar
// proposal (BarProposals of the area) that, laid over the side, gives
// strictly more steel than required, as the bar chooser weighs it. None
// when no proposal does. `sideMm`: the footing side the bars are counted over.
TypeBars ChooseBars(double requiredCm2, double sideMm, const std::string& diameterByHand,
                        const std::string& spacingByHand, bool byHand);

// The schedule of `result` (a run of `project`): rows in the types' order.
FootingSchedule BuildFootingSchedule(const Project& project, const ProjectResult& result);

// The schedule as --project prints it after the types.
std::string FootingScheduleText(const FootingSchedule& schedule);

// Writes the schedule as an XLSX workbook of one sheet to `path`: built in a
// temporary file, then written over `path` through a temporary file renamed
// (WriteFileAtomically). FileError when it cannot; with the notice above
// when this build has no XLSX writer.
void WriteFootingScheduleXlsx(const FootingSchedule& schedule, const std::string& path);

// Whether this build writes XLSX.
bool XlsxAvailable();

}  // namespace fundo
