#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fundo {

// The whole command-line tool; returns the exit code (0 ran to the end,
// 1 stopped, 2 unreadable file, format error or bad arguments).
int RunCalcTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fundo
