#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/problem.h"
#include "model/scripted_ui.h"
#include "model/user_interface.h"

namespace fundo {

// Each option of a tool says one thing: a second use would leave one of the
// two unheard, so it is refused. Records `option` in `given`; false, with
// the message on `err`, when it is there already.
bool FirstUse(std::vector<std::string>& given, const std::string& option, std::ostream& err);

// One option of a command-line tool: its name, the placeholder of its
// value in the usage (empty when it takes none), and what it does with the
// value (an empty text for an option without one): false when it refuses
// the value, which then should look like `expected`.
struct ToolOption {
    const char* name;
    std::string value{};
    std::function<bool(const std::string& value)> set{};
    std::string expected{};
};

// The answers file of the step-mode prompts, one answer per line (no file
// named: nothing to read). False, with the reason on `err`, when it cannot
// be read.
bool LoadAnswers(const std::string& answersFile, ScriptedUserInterface& ui, std::ostream& err);

// Loads a data file into `problem` (reset first). False when it cannot be
// read (the reason on `err`) or has a format error (the reader's notice).
bool LoadProblem(const std::string& dataFile, Problem& problem, UserInterface& ui, std::ostream& err);

// The whole command-line tool; returns the exit code (0 ran to the end,
// 1 stopped, 2 unreadable file, format error or bad arguments).
int RunCalcTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fundo
