// The fifth report: every check of the current codes beside the classic
// check it stands for, written beside the four reports with the same header
// conventions (UTF-8, CR LF, the title lines, the units and sizes blocks).
// The four reports are never touched.
#pragma once

#include <string>

#include "engine/calculation_record.h"
#include "engine/current_codes.h"
#include "model/problem.h"

namespace fundo {

inline constexpr const char* kCurrentCodeReportExtension = ".TCV";
inline constexpr const char* kCurrentCodeReportTitle =
    "Kết quả tính theo tiêu chuẩn hiện hành (TCVN 9362:2012, TCVN 5574:2018)";

// True when the classic run got past the validation, so that the working
// values exist for the current codes to check, and its reports were written.
bool CurrentCodesCanRun(const CalculationRecord& classic);

// The report's text for `run` (of the problem as the classic run left it)
// beside the classic run's record.
std::string CurrentCodeReportText(const Problem& p, const CurrentCodeRun& run, const CalculationRecord& classic);

// Runs the current codes with the problem's inputs and writes the report
// beside the data file (written over atomically), recording its path in the
// results; throws FileError when it cannot be written (the path then stays
// empty). Returns the run.
CurrentCodeRun WriteCurrentCodeReport(Problem& p, const CalculationRecord& classic);

}  // namespace fundo
