// The `sheetconv` command: FILE.kqv [OUT.dxf] -> a DXF drawing of the footing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fundo {

// The DXF beside the parameter file, under its base name: the file name cut
// at its last "." (a dot in a folder name does not count), then ".dxf".
std::string DefaultDxfPath(const std::string& parameterFile);

// Runs the command; returns the exit code: 0 written (its path on `out`),
// 2 bad arguments, a parameter file that cannot be read or used, or a DXF
// that cannot be written (the reason on `err`, naming the file).
int RunSheetConverter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fundo
