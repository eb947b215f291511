// The whole calculation: validation, sizing or checking, settlement,
// footing height, enlargement, reinforcement, overturning.
#pragma once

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

}  // namespace fundo
