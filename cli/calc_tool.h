#pragma once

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
