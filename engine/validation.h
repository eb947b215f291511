// Input validation (texts -> working values) and the step-mode value prompt.
#pragma once

#include <string>

#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

// Checks the input texts in their fixed order, converts them into working
// values, and stops at the first bad one with its notice (false).
bool ValidateProblem(Problem& problem, UserInterface& ui);

// Step-mode prompt: `prompt` is "question=proposed value"; asks until the
// answer is a number within [min, max].
double AskValue(UserInterface& ui, const std::string& prompt, double min, double max);

}  // namespace fundo
