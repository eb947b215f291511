// The whole calculation: validation, sizing or checking, settlement,
// footing height, enlargement, reinforcement, overturning.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/calculation_record.h"
#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

inline constexpr const char* kInvalidInputNotice = "Số liệu đưa vào có lỗi . Hãy kiểm tra lại";
// The record's step of the validation: a stop there leaves no working values.
inline constexpr const char* kValidationStep = "Kiểm tra số liệu";

// True when the calculation ran to its end. When `record` is given it
// receives what the run computed, up to its stop.
bool RunCalculation(Problem& problem, UserInterface& ui, CalculationRecord* record = nullptr);

// The same without touching the disk: the reports the run built go to
// `reports` (path, content, in the order they were first built) instead of
// their files. Many of these may run at once, each on its own problem and
// user interface: the engine keeps no state of its own.
bool RunCalculationInMemory(Problem& problem, UserInterface& ui, CalculationRecord* record,
                            std::vector<std::pair<std::string, std::string>>& reports);

// The same building no report text at all, for runs whose reports nobody
// reads: the problem and the record end as they do above.
bool RunCalculationWithoutReports(Problem& problem, UserInterface& ui, CalculationRecord* record);

}  // namespace fundo
